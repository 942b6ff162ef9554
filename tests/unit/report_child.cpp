// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Starts up as the program does, types abc into the first field, presses "Бросок" and
// answers the error report as argv[1] says: ok, cancel, enter, escape or close. Prints what it
// saw, so the test can tell an ended program from one still running.
//   report_child ANSWER [--failing-reports N]   the style fails the next N reports as they
//                                               are made (a throw from the icon's size, as
//                                               a failing allocation would throw)
#include "forms/application.h"
#include "forms/errorreport.h"
#include "report_view.h"
#include "unit1/unit1.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

class FailingStyle : public QProxyStyle {
public:
    explicit FailingStyle(int failures) : failures_(failures) {}
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_MessageBoxIconSize && failures_ > 0) {
            --failures_;
            throw std::bad_alloc();
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    mutable int failures_;
};

// A key pressed in a dialog, where the keyboard sends it: to the control with its focus.
void press(QWidget *dialog, Qt::Key key)
{
    QWidget *focus = dialog->focusWidget();
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(focus ? focus : dialog, &event);
}

} // namespace

int main(int argc, char *argv[])
{
    const char *answer = argc > 1 ? argv[1] : "ok";
    lcl::TApplication application(argc, argv);
    lcl::Application->Initialize();
    lcl::Application->CreateForm(Form1);
    if (argc > 3 && !std::strcmp(argv[2], "--failing-reports"))
        QApplication::setStyle(new FailingStyle(std::atoi(argv[3])));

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
        if (auto *plain = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            watcher.stop();
            std::printf("plain report: %s\n", qPrintable(plain->text().section('\n', 0, 0)));
            std::fflush(stdout);
            if (!std::strcmp(answer, "enter") || !std::strcmp(answer, "escape"))
                press(plain, std::strcmp(answer, "enter") ? Qt::Key_Escape : Qt::Key_Return);
            else
                plain->button(std::strcmp(answer, "ok") ? QMessageBox::Cancel : QMessageBox::Ok)->click();
            return;
        }
        auto *box = qobject_cast<lcl::ErrorReport *>(QApplication::activeModalWidget());
        if (!box)
            return;
        watcher.stop();
        std::printf("report: %s\n", qPrintable(reportview::text(*box).section('\n', 0, 0)));
        std::fflush(stdout);
        if (!std::strcmp(answer, "cancel")) {
            reportview::button(*box, QDialogButtonBox::Cancel)->click();
        } else if (!std::strcmp(answer, "escape")) {
            press(box, Qt::Key_Escape);
        } else if (!std::strcmp(answer, "enter")) {
            press(box, Qt::Key_Return);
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
