// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a failed press shows, and what it leaves behind.
#include "fixture.h"

#include <QProcess>

class TestErrorReport : public QObject {
    Q_OBJECT

private slots:
    void init() { lcl::Application->SetUserSeparators(pointSeparators); }
    void report_data();
    void report();
    void notANumberKeepsEarlierFields();
    void faultKeepsNewFields_data();
    void faultKeepsNewFields();
    void fullStop_data();
    void fullStop();
    void answers_data();
    void answers();
    void handlersOnlyThroughTheDispatch();
};

void TestErrorReport::report_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("message");

    QTest::newRow("not a number") << QStringList{"abc", "45", "30", "3"}
                                  << "\"abc\" is an invalid float.";
    QTest::newRow("empty field") << QStringList{"20", "", "30", "3"} << "\"\" is an invalid float.";
    QTest::newRow("blanks kept in the message") << QStringList{"20", "45", " 3 0", "3"}
                                                << "\" 3 0\" is an invalid float.";
    QTest::newRow("too large a number") << QStringList{"20", "45", "1e400", "3"}
                                        << "Floating point overflow.";
    QTest::newRow("no speed") << QStringList{"0", "45", "30", "3"} << "Division by zero.";
    QTest::newRow("no speed, no distance") << QStringList{"0", "45", "0", "3"}
                                           << "Invalid floating point operation.";
    QTest::newRow("height beyond a double") << QStringList{"1e-200", "45", "1e100", "3"}
                                            << "Floating point overflow.";
}

void TestErrorReport::report()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, message);

    Window w;
    w.type("20", "45", "30", "3");
    Window::click(w->Button1);
    w.type(fields[0], fields[1], fields[2], fields[3]);
    ReportWatcher watcher(QMessageBox::Ok);
    Window::click(w->Button1);

    const auto &seen = watcher.seen();
    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QStringLiteral("tst_errorreport"));
    QCOMPARE(seen.text, message + "\n\nPress OK to ignore and risk data corruption.\n"
                                  "Press Cancel to kill the program.");
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(seen.defaultButton, QMessageBox::Ok);
    // OK: the window is as the last good press left it.
    QCOMPARE(w->Label10->text(), u"7.921"_qs);
    QCOMPARE(w->Label12->text(), u"перелет"_qs);
    QVERIFY(w->isVisible());
}

void TestErrorReport::notANumberKeepsEarlierFields()
{
    Window w;
    w.type("20", "45", "30", "3");
    Window::click(w->Button1);
    w.type("21", "46", "x", "4");
    ReportWatcher watcher;
    Window::click(w->Button1);
    QVERIFY(watcher.seen().shown);
    QCOMPARE(V0, 21.0);
    QCOMPARE(A, 46.0);
    QCOMPARE(S, 30.0);
    QCOMPARE(H, 3.0);
}

void TestErrorReport::faultKeepsNewFields_data()
{
    QTest::addColumn<QString>("distance");
    QTest::newRow("division by zero") << "30";
    QTest::newRow("invalid operation") << "0";
}

void TestErrorReport::faultKeepsNewFields()
{
    QFETCH(QString, distance);
    Window w;
    w.type("0", "30", distance, "2");
    ReportWatcher watcher;
    Window::click(w->Button1);
    QVERIFY(watcher.seen().shown);
    QCOMPARE(V0, 0.0);
    QCOMPARE(A, 30.0);
    QCOMPARE(S, distance.toDouble());
    QCOMPARE(H, 2.0);
    QCOMPARE(w->Label10->text(), u"Label10"_qs);
    QCOMPARE(w->Label12->text(), u"Label12"_qs);
}

void TestErrorReport::fullStop_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("appended") << "Division by zero" << "Division by zero.";
    QTest::newRow("already there") << "Done." << "Done.";
    QTest::newRow("empty stays empty") << "" << "";
}

void TestErrorReport::fullStop()
{
    QFETCH(QString, message);
    QFETCH(QString, firstLine);
    QCOMPARE(lcl::TApplication::reportText(message.toStdString()).section('\n', 0, 0), firstLine);
}

void TestErrorReport::answers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("goesOn");
    QTest::newRow("OK goes on") << "ok" << true;
    QTest::newRow("Cancel ends") << "cancel" << false;
    QTest::newRow("Escape ends") << "escape" << false;
    QTest::newRow("closing ends") << "close" << false;
}

// Every answer but OK ends the program at once, with exit code 0.
void TestErrorReport::answers()
{
    QFETCH(QString, answer);
    QFETCH(bool, goesOn);

    QProcess child;
    child.start(QStringLiteral(REPORT_CHILD), {answer});
    QVERIFY(child.waitForFinished(20000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    QVERIFY2(out.contains("report: \"abc\" is an invalid float."), qPrintable(out));
    QCOMPARE(out.contains("alive"), goesOn);
}

// The handlers throw a press's errors, which must not cross Qt's event loop: only the
// dispatch calls them. No code outside the window can, and they are no slots, so no
// connect by name reaches them either.
template <class Form>
concept handlerCallable = requires(Form &form) { form.Button1Click(nullptr); }
                          || requires(Form &form) { form.Button2Click(nullptr); };
static_assert(!handlerCallable<TForm1>);

void TestErrorReport::handlersOnlyThroughTheDispatch()
{
    for (const char *handler : {"Button1Click(QObject*)", "Button2Click(QObject*)"})
        QCOMPARE(TForm1::staticMetaObject.indexOfMethod(handler), -1);
}

BALLTHROW_TEST_MAIN(TestErrorReport)
#include "tst_errorreport.moc"
