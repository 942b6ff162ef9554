// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility.h"

#include "errorreport.h"
#include "image.h"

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

// Qt asks with each class name of the object's class chain, the most derived first. The
// names are the classes' own, so that a class renamed keeps its role.
QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    const auto is = [&className](const QMetaObject &meta) {
        return className == QLatin1String(meta.className());
    };
    if (is(TImage::staticMetaObject))
        return new RoleAccessible(widget, QAccessible::Graphic);
    if (is(ErrorReport::staticMetaObject))
        return new RoleAccessible(widget, QAccessible::AlertMessage);
    if (is(TNotice::staticMetaObject))
        return new RoleAccessible(widget, QAccessible::Notification);
    if (is(TStatusBar::staticMetaObject))
        return new RoleAccessible(widget, QAccessible::StatusBar);
    // A plain widget made a window (Qt's own windows, dialogs and main windows, have
    // their roles already).
    if (is(QWidget::staticMetaObject) && widget->isWindow())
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
#endif
}

// --- Announcements -------------------------------------------------------------------------
// What Windows readers are sent for a text to be said at once: Qt's announcement event, which
// its UI Automation bridge raises as a notification (UiaRaiseNotificationEvent, kind Other,
// processing All). Narrator and NVDA read a notification from the foreground program. On
// Linux nothing is sent here: the alert and the notices tell Orca.
void announce([[maybe_unused]] QWidget *where, [[maybe_unused]] const QString &text)
{
#ifdef Q_OS_WIN
    // Before 6.8 Qt's bridge raises nothing a reader says for a notice or the report.
    static_assert(QT_VERSION >= QT_VERSION_CHECK(6, 8, 0), "the Windows program needs Qt 6.8 or later");
    QAccessibleAnnouncementEvent said(where, text);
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
