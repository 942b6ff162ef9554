// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told beyond what Qt's widgets tell it by themselves: a top-level
// window is a frame, the image control a picture, the error report an alert (modal while it
// is open), a notice a notification, read out each time it is renewed, and the status bar
// a status bar, read when the user asks for it.
#pragma once

#include <QList>
#include <QWidget>

namespace lcl {

// Lets the accessibility bus see the roles above; called once, with the application.
void installAccessibility();

// Has a reader say TEXT at once, as WHERE's, without the focus moving, on the systems whose
// readers are told of a window's news that way (Windows, through UI Automation; see
// accessibility.cpp); elsewhere it does nothing, the roles above telling the reader.
void announce(QWidget *where, const QString &text);

// Has a reader told of an empty field's focus when Tab enters it, where the Qt in use needs
// it (see accessibility.cpp); elsewhere it does nothing.
void tellFocusFirst(QWidget *field);

// A notice of some controls that a reader reads out, without the focus moving to it, each
// time it is renewed: the results after a press, or the picture once it is drawn. It has no
// size, so it draws nothing, takes no clicks, and a reader exploring the window finds the
// controls it tells of and not the notice again beside them.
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

    // What a reader is told: the name, then the description.
    QString told() const;

private:
    void tell();

    QList<QWidget *> controls_;
};

// The status bar of a window as a reader knows it: a line that says what the window showed
// last, read when the user asks for the status bar (Orca: Insert+KP_Enter twice; NVDA:
// NVDA+End). It has no size and draws nothing; its name is the line, its panels' texts in
// order, the empty ones left out.
class TStatusBar : public QWidget {
    Q_OBJECT

public:
    TStatusBar(QWidget *parent, qsizetype panels);

    void SetPanelText(qsizetype panel, const QString &text);

private:
    QStringList panels_;
};

} // namespace lcl
