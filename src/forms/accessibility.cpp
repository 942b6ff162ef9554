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
    // A plain widget made a window (Qt's own windows, dialogs and main windows, have
    // their roles already).
    if (className == QLatin1String("QWidget") && widget->isWindow())
        return new RoleAccessible(widget, QAccessible::Window);
    return nullptr;
}

// A field entered with Tab selects its text, and Qt tells of that selection, and of the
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

} // namespace

void installAccessibility()
{
    QAccessible::installFactory(factory);
}

void tellFocusFirst(QWidget *field)
{
    field->installEventFilter(new FocusFirst(field));
}

TNotice::TNotice(QWidget *parent, const QList<QWidget *> &controls)
    : QWidget(parent), controls_(controls)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QRect where;
    for (const QWidget *control : controls_)
        where |= control->geometry();
    setGeometry(where);
    lower();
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
    tell(accessibleName());
}

void TNotice::Renewed(const QString &description)
{
    setAccessibleDescription(description);
    // Said in one go where a reader is sent one text: the name, then what it shows.
    tell(accessibleName() + QStringLiteral(". ") + description);
}

// A reader that reads notifications as AT-SPI tells of them (Orca) reads a notification
// shown anew, name and description; one that is sent a text is sent SAID.
void TNotice::tell(const QString &said)
{
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    announce(this, said);
}

// --- Announcements -------------------------------------------------------------------------
// What each system's readers are sent for a text to be said at once.
//
// Windows (UI Automation): Qt 6.4's bridge raises a UI Automation notification
// (UiaRaiseNotificationEvent: kind Other, processing ImportantMostRecent, the text as its
// display string) for a value change whose value is a string, on any object; Narrator and
// NVDA read a notification from the foreground program. Qt 6.4 has no announcement event,
// and its bridge raises nothing for a notification shown or a name changed.
// Linux (AT-SPI): nothing here; Orca reads the notice shown anew (TNotice::tell), and Qt
// warns of a value change on an object without a value.
void announce(QWidget *where, const QString &text)
{
#ifdef Q_OS_WIN
    QAccessibleValueChangeEvent said(where, text);
    QAccessible::updateAccessibility(&said);
#else
    Q_UNUSED(where)
    Q_UNUSED(text)
#endif
}

} // namespace lcl
