// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the GUI tests share: the program's own start-up in place of QTEST_MAIN, a fresh
// main window per test, typing and clicking as a user does, and a watcher that answers
// the error report and remembers what it showed.
#pragma once

#include "forms/application.h"
#include "forms/errorreport.h"
#include "report_view.h"
#include "numtext/numtext.h"
#include "unit1/unit1.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// Starts up as the program does (minus Run) and runs the test object.
#define BALLTHROW_TEST_MAIN(TestObject)                                                    \
    int main(int argc, char *argv[])                                                      \
    {                                                                                     \
        lcl::TApplication application(argc, argv);                                        \
        lcl::Application->Initialize();                                                   \
        TestObject tc;                                                                    \
        return QTest::qExec(&tc, argc, argv);                                             \
    }

// A freshly created, shown main window, as after start-up.
class Window {
public:
    Window() : form_(std::make_unique<TForm1>())
    {
        Form1 = form_.get();
        form_->show();
        // A constructor cannot QVERIFY; the failure is recorded and the test goes on to fail.
        QTest::qVerify(QTest::qWaitForWindowExposed(form_.get()), "qWaitForWindowExposed(form)",
                       "the main window was not exposed", __FILE__, __LINE__);
    }
    ~Window() { Form1 = nullptr; }
    TForm1 *operator->() const { return form_.get(); }
    TForm1 &operator*() const { return *form_; }

    // Replaces the text of the four fields by typing.
    void type(const QString &v0, const QString &a, const QString &s, const QString &h) const
    {
        QLineEdit *edits[] = {form_->Edit1, form_->Edit2, form_->Edit3, form_->Edit4};
        const QString texts[] = {v0, a, s, h};
        for (int i = 0; i < 4; ++i) {
            edits[i]->clear();
            QTest::keyClicks(edits[i], texts[i]);
        }
    }
    static void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

private:
    std::unique_ptr<TForm1> form_;
};

// Answers the next error report with `answer` and records what it showed; `inspect`, if
// given, looks at the shown dialog first.
class ReportWatcher {
public:
    using Button = QDialogButtonBox::StandardButton;
    struct Seen {
        bool shown = false;
        QString title, text;
        QDialogButtonBox::StandardButtons buttons;
        Button defaultButton = QDialogButtonBox::NoButton;
    };

    explicit ReportWatcher(Button answer = QDialogButtonBox::Ok,
                           std::function<void(lcl::ErrorReport &)> inspect = {})
    {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this, answer, inspect] {
            auto *box = qobject_cast<lcl::ErrorReport *>(QApplication::activeModalWidget());
            if (!box)
                return;
            timer_.stop();
            // Failed or not, the report is answered below, so that the test does not hang in it.
            QTest::qVerify(QTest::qWaitForWindowExposed(box), "qWaitForWindowExposed(box)",
                           "the error report was not exposed", __FILE__, __LINE__);
            seen_.shown = true;
            seen_.title = box->windowTitle();
            seen_.text = reportview::text(*box);
            seen_.buttons = reportview::buttons(*box)->standardButtons();
            for (const Button b : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel}) {
                if (reportview::button(*box, b)->isDefault())
                    seen_.defaultButton = b;
            }
            if (inspect)
                inspect(*box);
            reportview::button(*box, answer)->click();
        });
        timer_.start(5);
    }
    const Seen &seen() const { return seen_; }

private:
    QTimer timer_;
    Seen seen_;
};

inline const numtext::Separators commaSeparators{U',', U'\u00a0'};
inline const numtext::Separators pointSeparators{U'.', U','};
