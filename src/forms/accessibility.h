// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told beyond what Qt's widgets tell it by themselves: a top-level
// window is a frame, the image control a picture, the error report an alert (modal while it
// is open), and a notice a notification, read out each time it is renewed.
#pragma once

#include <QList>
#include <QWidget>

class QLabel;

namespace lcl {

// Lets the accessibility bus see the roles above; called once, with the application.
void installAccessibility();

// Has a reader told of an empty field's focus when Tab enters it (see accessibility.cpp).
void tellFocusFirst(QWidget *field);

// A line of labels that a reader reads out, without the focus moving to it, each time
// Renewed() is called: the results after a press. It lies where the labels are, beneath
// them, and draws nothing and takes no clicks; the labels stay where they are.
class TNotice : public QWidget {
    Q_OBJECT

public:
    TNotice(QWidget *parent, const QList<QLabel *> &labels);

    // Tells the reader that what the labels show is new.
    void Renewed();

private:
    QList<QLabel *> labels_;
};

} // namespace lcl
