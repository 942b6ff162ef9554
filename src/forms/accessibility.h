// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told beyond what Qt's widgets tell it by themselves: a top-level
// window is a frame, the image control a picture, the error report an alert (modal while it
// is open), and a notice a notification, read out each time it is renewed.
#pragma once

#include <QList>
#include <QWidget>

namespace lcl {

// Lets the accessibility bus see the roles above; called once, with the application.
void installAccessibility();

// Has a reader say TEXT at once, as WHERE's, without the focus moving: what a notice or the
// error report tells of, on the systems whose readers are told of it this way (see
// accessibility.cpp); elsewhere it does nothing.
void announce(QWidget *where, const QString &text);

// Has a reader told of an empty field's focus when Tab enters it (see accessibility.cpp).
void tellFocusFirst(QWidget *field);

// A notice of some controls that a reader reads out, without the focus moving to it, each
// time it is renewed: the results after a press, or the picture once it is drawn. It lies
// where the controls are, beneath them, and draws nothing and takes no clicks; the
// controls stay where they are.
class TNotice : public QWidget {
    Q_OBJECT

public:
    TNotice(QWidget *parent, const QList<QWidget *> &controls);

    // Tells the reader that what the controls show is new; the notice is named by the line
    // its labels read.
    void Renewed();
    // The same, for controls whose text does not say what they show (a picture): the
    // notice keeps the name it was given and is described as given.
    void Renewed(const QString &description);

private:
    void tell(const QString &said);

    QList<QWidget *> controls_;
};

} // namespace lcl
