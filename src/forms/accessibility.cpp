// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>

namespace lcl {

namespace {

// A widget with the role given, and the modal state of a modal window.
class RoleAccessible : public QAccessibleWidget {
public:
    RoleAccessible(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (widget()->isWindow() && widget()->windowModality() != Qt::NonModal && widget()->isVisible())
            s.modal = true;
        return s;
    }
};

// Qt asks with each class name of the object's class chain, the most derived first.
QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String("lcl::TImage"))
        return new RoleAccessible(widget, QAccessible::Graphic);
    if (className == QLatin1String("lcl::ErrorReport"))
        return new RoleAccessible(widget, QAccessible::AlertMessage);
    if (className == QLatin1String("lcl::TNotice"))
        return new RoleAccessible(widget, QAccessible::Notification);
    if (className == QLatin1String("lcl::TStatusBar"))
        return new RoleAccessible(widget, QAccessible::StatusBar);
    // A plain widget made a window (Qt's own windows, dialogs and main windows, have
    // their roles already).
    if (className == QLatin1String("QWidget") && widget->isWindow())
        return new RoleAccessible(widget, QAccessible::Window);
    return nullptr;
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Qt 6.4: a field entered with Tab selects its text, and Qt tells of that selection, and of the
// caret, before it tells of the focus. A reader that learns of the caret first takes the
// field as focused without saying so, and then says nothing of the focus: an empty field
// would be entered in silence. An empty field has nothing to select, so it is given its
// focus as for any other reason; a field with text selects it as before.
class FocusFirst : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        auto *field = qobject_cast<QLineEdit *>(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (!field || !field->text().isEmpty()
            || (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason))
            return false;
        QFocusEvent other(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(field, &other);
        return true;
    }
};
#endif

} // namespace

void installAccessibility()
{
    QAccessible::installFactory(factory);
}

void tellFocusFirst([[maybe_unused]] QWidget *field)
{
    // Orca 48 on Qt 6.8 speaks an empty field entered with Tab or Shift+Tab as it is; given
    // its focus this way, the field entered with Shift+Tab goes unspoken.
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    field->installEventFilter(new FocusFirst(field));
#endif
}

TNotice::TNotice(QWidget *parent, const QList<QWidget *> &controls)
    : QWidget(parent), controls_(controls)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
}

void TNotice::Renewed()
{
    // Named by the line it shows, in the order the labels read, so that a reader says the
    // line once and not each label again beside it.
    QStringList line;
    for (const QWidget *control : controls_) {
        if (const auto *label = qobject_cast<const QLabel *>(control))
            line << label->text().simplified();
    }
    setAccessibleName(line.join(u' '));
    tell();
}

void TNotice::Renewed(const QString &description)
{
    setAccessibleDescription(description);
    tell();
}

QString TNotice::told() const
{
    const QString description = accessibleDescription();
    return description.isEmpty() ? accessibleName() : accessibleName() + QStringLiteral(". ") + description;
}

// The one place that picks how a reader is told, by what the Qt in use offers.
void TNotice::tell()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // An announcement: on AT-SPI an object:announcement, which Orca 48 speaks as it comes.
    QAccessibleAnnouncementEvent said(this, told());
    QAccessible::updateAccessibility(&said);
#else
    // Qt 6.4 has no announcement. Of what it has, a notification shown without the focus
    // moving is what Orca 43 reads out: its name, then its description.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    // Windows readers are told of neither: they are sent the text.
    announce(this, told());
#endif
}

// --- Announcements -------------------------------------------------------------------------
// What Windows readers are sent for a text to be said at once. Qt 6.8 has an announcement
// event, which its UI Automation bridge raises as a notification. Qt 6.4 has none, and its
// bridge raises nothing for a notification shown or a name changed; it does raise a UI
// Automation notification (UiaRaiseNotificationEvent: kind Other, processing
// ImportantMostRecent, the text as its display string) for a value change whose value is a
// string, on any object. Narrator and NVDA read a notification from the foreground program.
// On Linux nothing is sent here: the alert and the notices tell Orca, and Qt warns of a value
// change on an object without a value.
void announce([[maybe_unused]] QWidget *where, [[maybe_unused]] const QString &text)
{
#ifdef Q_OS_WIN
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent said(where, text);
#else
    QAccessibleValueChangeEvent said(where, text);
#endif
    QAccessible::updateAccessibility(&said);
#endif
}

TStatusBar::TStatusBar(QWidget *parent, qsizetype panels) : QWidget(parent), panels_(panels)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
}

void TStatusBar::SetPanelText(qsizetype panel, const QString &text)
{
    panels_[panel] = text;
    QStringList shown = panels_;
    shown.removeAll(QString());
    setAccessibleName(shown.join(QStringLiteral(". ")));
}

} // namespace lcl
