// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Starts up as the program does, types abc into the first field, presses "Бросок" and
// answers the error report as argv[1] says: ok, cancel, escape or close. Prints what it
// saw, so the test can tell an ended program from one still running.
#include "forms/application.h"
#include "forms/errorreport.h"
#include "report_view.h"
#include "unit1/unit1.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    const char *answer = argc > 1 ? argv[1] : "ok";
    lcl::TApplication application(argc, argv);
    lcl::Application->Initialize();
    lcl::Application->CreateForm(Form1);

    QTimer::singleShot(0, Form1, [] {
        Form1->Edit1->setText("abc");
        Form1->Button1->click();
        // Back from the report with OK: the program goes on.
        std::printf("alive\n");
        std::fflush(stdout);
        Form1->close();
    });
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, &watcher, [&watcher, answer] {
        auto *box = qobject_cast<lcl::ErrorReport *>(QApplication::activeModalWidget());
        if (!box)
            return;
        watcher.stop();
        std::printf("report: %s\n", qPrintable(reportview::text(*box).section('\n', 0, 0)));
        std::fflush(stdout);
        if (!std::strcmp(answer, "cancel")) {
            reportview::button(*box, QDialogButtonBox::Cancel)->click();
        } else if (!std::strcmp(answer, "escape")) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &escape);
        } else if (!std::strcmp(answer, "close")) {
            box->close();
        } else {
            reportview::button(*box, QDialogButtonBox::Ok)->click();
        }
    });
    watcher.start(5);

    lcl::Application->Run();
    return 0;
}
