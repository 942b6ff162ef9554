// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a failed press shows, and what it leaves behind.
#include "fixture.h"
#include "forms/controls.h"

#include <QAccessible>
#include <QClipboard>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace {

// Starts with two line feeds, so a message's first line plus this constant is the whole text of a
// report. The expected texts and character positions below are worked out from that sum.
const QString sentences = u"\n\nPress OK to ignore and risk data corruption.\n"
                          "Press Cancel to kill the program."_s;

// Presses "Бросок" with `text` in the first field and the rest good, answers the report with
// OK after `inspect` has looked at it, and returns what it showed.
ReportWatcher::Seen pressWith(const QString &text, std::function<void(lcl::ErrorReport &)> inspect)
{
    // A new window for each call keeps one press's labels out of the next. The watcher has to
    // exist before the click, since the report comes up because of it. What it saw is returned by
    // value and so outlives both.
    Window w;
    w.type("20", "45", "30", "3");
    w->Edit1->setText(text);
    ReportWatcher watcher(QDialogButtonBox::Ok, std::move(inspect));
    Window::click(w->Button1);
    return watcher.seen();
}

// Whether every piece of the report's text is plain text in the view's own font: no bold,
// no heading, no image.
bool plainText(const QTextEdit *view)
{
    // Walks the document's blocks and, within each, its runs of equal format. Text read as markup
    // would leave a trace here: <h1>1</h1> would become a block with heading level 1, and <b>x</b>
    // a run heavier than normal.
    const QTextDocument *doc = view->document();
    bool plain = true;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() != 0)
            plain = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // A point size of 0 means the run sets none of its own and takes the view's font.
            if (format.isImageFormat() || format.fontWeight() > QFont::Normal ||
                format.fontPointSize() != 0 || format.isAnchor())
                plain = false;
        }
    }
    return plain;
}

} // namespace

// Qt Test runs each slot ending in _data first, then its partner once for each row.
class TestErrorReport : public QObject {
    Q_OBJECT

private slots:
    // Runs before every row, so no test inherits separators set by another. The expected texts,
    // such as 7.921, are written with a decimal point.
    void init() { lcl::Application->SetUserSeparators(pointSeparators); }
    void report_data();
    void report();
    void hostileText_data();
    void hostileText();
    void longText_data();
    void longText();
    void copy();
    void copySelectionAcrossLines_data();
    void copySelectionAcrossLines();
    void copyWithoutMnemonics();
    void textOnTheDialogsColours();
    void notANumberKeepsEarlierFields();
    void faultKeepsNewFields_data();
    void faultKeepsNewFields();
    void fullStop_data();
    void fullStop();
    void answers_data();
    void answers();
    void everyPressThroughTheDispatch_data();
    void everyPressThroughTheDispatch();
};

void TestErrorReport::report_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("message");

    // The four fields are, in order, the speed V0, the angle A, the distance S and the height H.
    QTest::newRow("not a number") << QStringList{"abc", "45", "30", "3"}
                                  << "\"abc\" is an invalid float.";
    QTest::newRow("empty field") << QStringList{"20", "", "30", "3"} << "\"\" is an invalid float.";
    QTest::newRow("blanks kept in the message") << QStringList{"20", "45", " 3 0", "3"}
                                                << "\" 3 0\" is an invalid float.";
    // Well formed, but past the largest double, about 1.8e308, so the message is about overflow
    // and not about an invalid float.
    QTest::newRow("too large a number") << QStringList{"20", "45", "1e400", "3"}
                                        << "Floating point overflow.";
    // With no speed, a distance of 30 leads to a nonzero number over zero, while a distance of 0
    // in the next row leads to 0/0, which is an invalid operation. The two faults have different
    // messages.
    QTest::newRow("no speed") << QStringList{"0", "45", "30", "3"} << "Division by zero.";
    QTest::newRow("no speed, no distance") << QStringList{"0", "45", "0", "3"}
                                           << "Invalid floating point operation.";
    // Each field fits a double, but distance over speed is about 1e300, and its square, which the
    // fall needs, about 1e600. An 80-bit extended holds that and a double does not, so the
    // overflow comes from the calculation and not from reading a field.
    QTest::newRow("height beyond a double") << QStringList{"1e-200", "45", "1e100", "3"}
                                            << "Floating point overflow.";
}

void TestErrorReport::report()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, message);

    Window w;
    // A good press first gives the labels known texts, so the checks at the end can tell that the
    // failed press changed nothing.
    w.type("20", "45", "30", "3");
    Window::click(w->Button1);
    w.type(fields[0], fields[1], fields[2], fields[3]);
    ReportWatcher watcher(QDialogButtonBox::Ok);
    Window::click(w->Button1);

    const auto &seen = watcher.seen();
    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QStringLiteral("tst_errorreport"));
    QCOMPARE(seen.text, message + "\n\nPress OK to ignore and risk data corruption.\n"
                                  "Press Cancel to kill the program.");
    QCOMPARE(seen.buttons, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // OK being the default is what lets Enter carry on with the program.
    QCOMPARE(seen.defaultButton, QDialogButtonBox::Ok);
    // OK: the window is as the last good press left it.
    QCOMPARE(w->Label10->text(), u"7.921"_s);
    QCOMPARE(w->Label12->text(), u"перелет"_s);
    QVERIFY(w->isVisible());
}

void TestErrorReport::hostileText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("firstLine");

    // Puts the text expected on screen between the quotes of the message. The field and its shown
    // form differ only in the rows with carriage returns or control characters.
    const auto row = [](const char *name, const QString &field, const QString &shown) {
        QTest::newRow(name) << field << u"\""_s + shown + u"\" is an invalid float."_s;
    };
    row("bold", u"<b>x</b>"_s, u"<b>x</b>"_s);
    row("image", u"<img src=x>"_s, u"<img src=x>"_s);
    row("heading", u"<h1>1</h1>"_s, u"<h1>1</h1>"_s);
    row("entities and ampersands", u"&amp; &lt; &&x"_s, u"&amp; &lt; &&x"_s);
    row("tabs", u"1\t2\t\t3"_s, u"1\t2\t\t3"_s);
    row("line break", u"1\n2"_s, u"1\n2"_s);
    // Pasted with Windows line ends: each CR LF one line break, a lone CR one too.
    row("carriage return and line feed", u"1\r\n2\r\n"_s, u"1\n2\n"_s);
    row("lone carriage return", u"1\r2"_s, u"1\n2"_s);
    // Direction marks must come through unchanged: they are neither removed nor replaced by
    // visible symbols.
    row("bidirectional marks", u"\u202e12\u202c\u200f3\u2067x\u2069"_s,
        u"\u202e12\u202c\u200f3\u2067x\u2069"_s);
    // The literal is split because \02 would be read as a single octal escape. The length 3 is
    // given because the conversion would otherwise stop at the zero.
    row("NUL", QString::fromUtf16(u"1\0" "2", 3), u"1\u24002"_s);
    // Control characters appear as their Unicode control pictures, U+2400 plus the code: 0x01
    // becomes U+2401 and 0x1B becomes U+241B. Delete, 0x7F, has its own picture, U+2421. Tabs and
    // line breaks are exempt, as the rows above show.
    row("control characters", u"\u0001\u001b[31m\u007f"_s, u"\u2401\u241b[31m\u2421"_s);
}

// Whatever a field holds, the report shows it character for character, as plain text.
void TestErrorReport::hostileText()
{
    QFETCH(QString, field);
    QFETCH(QString, firstLine);

    // Starts false, so the test also fails if the report never came up to be inspected.
    bool plain = false;
    const auto seen = pressWith(field, [&](lcl::ErrorReport &box) {
        plain = plainText(reportview::textView(box));
    });
    QVERIFY(seen.shown);
    QCOMPARE(seen.text, firstLine + sentences);
    QVERIFY(plain);
}

void TestErrorReport::longText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("scrolls");
    // 150 + 1 + 149 + 3 characters with no space between them: the view has to break inside a word
    // to keep them all visible.
    QTest::newRow("303 characters, no break") << QString(150, u'q') + u'Z' + QString(149, u'w') + "END"
                                              << false;
    QTest::newRow("words of a few lines") << QString(u"word "_s).repeated(80).trimmed() << false;
    // 4000 times 7 characters, less the trailing blank, makes 27,999.
    QTest::newRow("more than a screen") << QString(u"longer "_s).repeated(4000).trimmed() << true;
}

// The whole message is inside the dialog's text, where it can be read, and the dialog is
// inside the screen; text longer than a screen scrolls through it all.
void TestErrorReport::longText()
{
    QFETCH(QString, field);
    QFETCH(bool, scrolls);

    const QString report = u"\""_s + field + u"\" is an invalid float."_s + sentences;
    // A failed check inside the lambda returns from the lambda only, not from the test. This flag
    // is set on its last line, so it proves that every check there was reached and passed.
    bool checked = false;
    const auto seen = pressWith(field, [&](lcl::ErrorReport &box) {
        // The available area leaves out panels and docks, and the frame geometry includes the
        // title bar, so the whole window is compared with the space really free.
        const QRect free = box.screen()->availableGeometry();
        QVERIFY2(free.contains(box.frameGeometry()), "the dialog is larger than the screen");
        QTextEdit *view = reportview::textView(box);
        // No sideways range at all: long lines must wrap, not run off to the right.
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
        const QScrollBar *bar = view->verticalScrollBar();
        QCOMPARE(bar->maximum() > 0, scrolls);
        QVERIFY(!scrolls || bar->isVisible());
        // Every character's place lies within the visible width; without scrolling, also
        // within the visible height.
        QTextCursor cursor(view->document());
        const QRect visible = view->viewport()->rect();
        // Runs up to and including the size, because a cursor can also stand after the last
        // character. Positions match the report's indices since each line break takes one position
        // in the document.
        for (int i = 0; i <= report.size(); ++i) {
            cursor.setPosition(i);
            // The cursor's rectangle is relative to the viewport and moves as the text scrolls;
            // adding the bar's value turns it into a place within the whole text.
            const QRect at = view->cursorRect(cursor).translated(0, bar->value());
            // QRect's right edge is the last pixel inside, so a cursor standing after a full line
            // may lie one pixel beyond it.
            QVERIFY2(at.left() >= 0 && at.right() <= visible.right() + 1, qPrintable(QString::number(i)));
            QVERIFY2(scrolls || visible.contains(at), qPrintable(QString::number(i)));
        }
        checked = true;
    });
    QVERIFY(seen.shown);
    QCOMPARE(seen.text, report);
    QVERIFY(checked);
}

// Ctrl+C puts the whole report on the clipboard, as message boxes on the users' platform
// do; with a part of the text selected, that part.
void TestErrorReport::copy()
{
    const QString field = QString(150, u'q') + u'Z' + QString(149, u'w') + "END";
    QString whole, part;
    pressWith(field, [&](lcl::ErrorReport &box) {
        // Emptied first, so text left by an earlier copy cannot pass for this one.
        QGuiApplication::clipboard()->clear();
        // The key goes to whatever holds the focus when the report opens, as a user's would,
        // without clicking into the text first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        whole = QGuiApplication::clipboard()->text();
        QTextCursor cursor(reportview::textView(box)->document());
        cursor.setPosition(1);
        // Position 0 is the opening quote, so 1 to 151 selects exactly the 150 letters q.
        cursor.setPosition(151, QTextCursor::KeepAnchor);
        reportview::textView(box)->setTextCursor(cursor);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        part = QGuiApplication::clipboard()->text();
    });
    const QString rule = u"---------------------------\n"_s;
    // Title, text and captions stand between rules, and each caption is followed by three blanks,
    // the last one included.
    QCOMPARE(whole, rule + u"tst_errorreport\n"_s + rule + u"\""_s + field +
                        u"\" is an invalid float."_s + sentences + u'\n' + rule + u"OK   Cancel   \n"_s + rule);
    QCOMPARE(part, QString(150, u'q'));
}

void TestErrorReport::copySelectionAcrossLines_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shown"); // the field as the report's lines show it
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // The first line is 26 characters long, so 20 to 40 takes "float.", both line feeds and "Press
    // OK to " with its blank.
    QTest::newRow("the message into the sentences") << u"abc"_s << u"abc"_s << 20 << 40;
    // Position 0 is the quote and 3 the line break, so 2 to 5 copies the 2, the break and the 3.
    QTest::newRow("across the field's line break") << u"12\n34"_s << u"12\n34"_s << 2 << 5;
    // Positions count in the shown text, where the pasted CR LF is a single character.
    QTest::newRow("across a pasted CR LF") << u"12\r\n34"_s << u"12\n34"_s << 1 << 30;
    // The end of -1 stands for the report's full length, which the test fills in.
    QTest::newRow("all of it") << u"1\n2"_s << u"1\n2"_s << 0 << -1;
}

// A selection over line breaks is copied as the text reads, each break a line feed.
void TestErrorReport::copySelectionAcrossLines()
{
    QFETCH(QString, field);
    QFETCH(QString, shown);
    QFETCH(int, from);
    QFETCH(int, to);

    const QString report = u"\""_s + shown + u"\" is an invalid float."_s + sentences;
    if (to < 0)
        to = int(report.size());
    QString copied;
    pressWith(field, [&](lcl::ErrorReport &box) {
        QTextEdit *view = reportview::textView(box);
        QTextCursor cursor(view->document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        view->setTextCursor(cursor);
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        copied = QGuiApplication::clipboard()->text();
    });
    // Qt keeps a paragraph break in a selection as U+2029, so this comparison also proves that the
    // copy turned it into a line feed.
    QCOMPARE(copied, report.mid(from, to - from));
}

// The buttons' captions are copied as they read, without the marks of their shortcut keys,
// which some desktops' themes give them.
void TestErrorReport::copyWithoutMnemonics()
{
    QString whole;
    pressWith(u"abc"_s, [&](lcl::ErrorReport &box) {
        auto *buttons = box.findChild<QDialogButtonBox *>();
        QVERIFY(buttons);
        // The ampersands are set by hand, so the test does not depend on the desktop's theme
        // adding them.
        buttons->button(QDialogButtonBox::Ok)->setText(u"&OK"_s);
        buttons->button(QDialogButtonBox::Cancel)->setText(u"&Cancel"_s);
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        whole = QGuiApplication::clipboard()->text();
    });
    // The leading line feed ties the match to the start of the line, so a stray mark before OK
    // would fail it.
    QVERIFY2(whole.contains(u"\nOK   Cancel   \n"_s), qPrintable(whole));
}

// The report's text is drawn in the dialog's text colour on the dialog's background, as a
// message's is, not in an edit's: under a theme whose edits are light and windows dark it
// still reads well.
void TestErrorReport::textOnTheDialogsColours()
{
    // Windows dark with light text, edits the reverse: colours taken from the wrong pair show up
    // at once.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    palette.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    QApplication::setPalette(palette);
    QColor background;
    double contrast = 1;
    pressWith(u"abc"_s, [&](lcl::ErrorReport &box) {
        auto *view = box.findChild<QTextEdit *>(u"reportText"_s);
        QVERIFY(view);
        const QImage grab = view->grab().toImage();
        // Counts the pixels of each colour. Letters cover far less than the space around them, so
        // the commonest colour is the background.
        QHash<QRgb, int> counts;
        for (int y = 0; y < grab.height(); ++y)
            for (int x = 0; x < grab.width(); ++x)
                ++counts[grab.pixel(x, y)];
        int most = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > most)
                most = it.value(), background = QColor(it.key());
        }
        // Smoothed letter edges give colours between text and background, so the greatest contrast
        // found is that of the text itself. The starting value 1 is the ratio of a colour to
        // itself.
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            contrast = std::max(contrast, lcl::contrastRatio(QColor(it.key()), background));
    });
    // Restored before the checks, because a failing check leaves the function and the palette
    // would stay for the tests after it.
    QApplication::setPalette(QPalette());
    QCOMPARE(background, QColor(0x30, 0x30, 0x30));
    // 4.5 to 1 is the WCAG minimum for text of normal size. The dialog's own pair reaches about
    // 11.6 here, while the edit's black on this background would give only about 1.6.
    QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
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
    // Fields are stored one by one as they are read: 21 and 46 are in place when "x" fails. S and
    // H keep 30 and 3 from the first press, although the 4 typed for H is a good number.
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
    // All four fields are good numbers here; the zero speed faults only in the calculation, after
    // every one of them has been stored.
    w.type("0", "30", distance, "2");
    ReportWatcher watcher;
    Window::click(w->Button1);
    QVERIFY(watcher.seen().shown);
    QCOMPARE(V0, 0.0);
    QCOMPARE(A, 30.0);
    QCOMPARE(S, distance.toDouble());
    QCOMPARE(H, 2.0);
    // The label still has the caption it starts with, as no press in this window has succeeded.
    QCOMPARE(w->Label10->text(), u"Label10"_s);
    QCOMPARE(w->Label12->text(), u"Label12"_s);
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
    // Only the first line is compared. An empty message gets no full stop, so its line stays
    // empty.
    QCOMPARE(lcl::TApplication::reportText(message.toStdString()).section('\n', 0, 0), firstLine);
}

void TestErrorReport::answers_data()
{
    QTest::addColumn<QString>("answer");
    // How many attempts at a report fail: with 0 the full one appears, with 1 the plain one, with
    // 2 neither, and then the answer is never asked for.
    QTest::addColumn<int>("failingReports");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<int>("exitCode");
    const QString report = u"report: \"abc\" is an invalid float."_s;
    const QString plain = u"plain report: \"abc\" is an invalid float."_s;
    QTest::newRow("OK goes on") << "ok" << 0 << report << true << 0;
    QTest::newRow("Cancel ends") << "cancel" << 0 << report << false << 0;
    QTest::newRow("Enter goes on") << "enter" << 0 << report << true << 0;
    QTest::newRow("Escape ends") << "escape" << 0 << report << false << 0;
    QTest::newRow("closing ends") << "close" << 0 << report << false << 0;
    QTest::newRow("report fails, plain one: OK goes on") << "ok" << 1 << plain << true << 0;
    QTest::newRow("report fails, plain one: Cancel ends") << "cancel" << 1 << plain << false << 0;
    QTest::newRow("report fails, plain one: Enter goes on") << "enter" << 1 << plain << true << 0;
    QTest::newRow("report fails, plain one: Escape ends") << "escape" << 1 << plain << false << 0;
    QTest::newRow("both fail: ends, message on stderr") << "ok" << 2 << QString() << false << 1;
}

// Every answer but OK ends the program at once, with exit code 0. A report that fails as
// it is made gives way to a plain one, and when that fails too the program ends cleanly.
void TestErrorReport::answers()
{
    QFETCH(QString, answer);
    QFETCH(int, failingReports);
    QFETCH(QString, shown);
    QFETCH(bool, goesOn);
    QFETCH(int, exitCode);

    // A separate process, because several of the answers end the program and would take the test
    // with them.
    QProcess child;
    QStringList arguments{answer};
    if (failingReports > 0)
        arguments << u"--failing-reports"_s << QString::number(failingReports);
    child.start(QStringLiteral(REPORT_CHILD), arguments);
    QVERIFY(child.waitForFinished(20000));
    // A crash would not count as a normal exit, so ending by a fault cannot pass for ending on
    // request.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), exitCode);
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // The child's "alive" line is expected only when the program goes on after the report;
    // otherwise the shown text, if there was any, must be the last thing printed.
    QCOMPARE(lines, (goesOn ? QStringList{shown, u"alive"_s} : shown.isEmpty() ? QStringList() : QStringList{shown}));
    // With no report on screen the message must reach stderr. Only its last line is compared, so
    // other output may come before it, and the message there has no full stop.
    if (shown.isEmpty())
        QCOMPARE(QString::fromUtf8(child.readAllStandardError()).trimmed().section(u'\n', -1),
                 u"\"abc\" is an invalid float"_s);
}

void TestErrorReport::everyPressThroughTheDispatch_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("plot");
    // Two buttons and five ways to press them make ten rows.
    for (const bool plot : {false, true}) {
        const char *button = plot ? "Траектория" : "Бросок";
        for (const char *how : {"mouse", "Space", "click()", "animateClick()", "accessible press"})
            QTest::addRow("%s, %s", button, how) << QString::fromLatin1(how) << plot;
    }
}

// A press's errors must not cross Qt's event loop: however a button is pressed, a bad field
// shows the report, and the window goes on.
void TestErrorReport::everyPressThroughTheDispatch()
{
    QFETCH(QString, how);
    QFETCH(bool, plot);
    Window w;
    w.type("abc", "45", "30", "3");
    QPushButton *button = plot ? w->Button2 : w->Button1;
    ReportWatcher watcher;
    if (how == "mouse") {
        Window::click(button);
    } else if (how == "Space") {
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
    } else if (how == "click()") {
        button->click();
    } else if (how == "animateClick()") {
        // Returns at once and releases the button a moment later from a timer, so the report is
        // not up yet when this call ends.
        button->animateClick();
    } else {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
        QVERIFY(accessible && accessible->actionInterface());
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    // Keeps the event loop running until the report has been seen, which the delayed presses need;
    // for the direct ones it is true at once.
    QTRY_VERIFY(watcher.seen().shown);
    QVERIFY(watcher.seen().text.startsWith(u"\"abc\" is an invalid float."_s));
    QVERIFY(w->isVisible());
    // The bad field stops the press before anything is drawn or written, whichever button it was.
    QVERIFY(w->Image1->Picture().isNull());
    QCOMPARE(w->Label10->text(), u"Label10"_s);
}

BALLTHROW_TEST_MAIN(TestErrorReport)
#include "tst_errorreport.moc"
