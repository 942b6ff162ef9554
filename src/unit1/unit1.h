// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the four fields of a throw, "Бросок" for the height at the wall and the
// verdict, "Траектория" for the picture of the flight.
#pragma once

#include "ui_unit1.h"

namespace lcl {
class TNotice;
class TStatusBar;
}

#include <QWidget>

class TForm1 : public QWidget, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

private:
    // The click handlers: they throw the press's errors, so they are reachable only through
    // the application's click dispatch (lcl::bindClick), never as slots of their own.
    void Button1Click(QObject *Sender);
    void Button2Click(QObject *Sender);

    lcl::TNotice *results_;
    lcl::TNotice *drawn_;
    lcl::TStatusBar *status_;
};

extern TForm1 *Form1;

// The shot: speed (m/s), angle (degrees), distance to the wall and its height (m). Each
// press reads them afresh, field by field, before it does anything else.
extern double V0, A, S, H;
