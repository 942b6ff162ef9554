// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as it opens: caption, geometry, every control, focus order, keyboard.
#include "fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

#include "forms/placement.h"

using namespace Qt::StringLiterals;

// Checks the main window against fixed expectations, mostly on a new Window per test row, so text,
// focus or a picture left by one row can't leak into the next. The slots ending in _data fill a
// table, and Qt Test then runs the slot of the same name once per row. The keyboard tests type the
// same four values, send key events straight to a widget and read the outcome from Label10, Image1
// or the clicked signal. The placement rule is tested as plain arithmetic, apart from the real
// window that is moved and changes state.
class TestWindow : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function and again before each data row, so the
    // application-wide separators start out the same even if an earlier test changed them.
    void init() { lcl::Application->SetUserSeparators(pointSeparators); }
    void window();
    void fitted_data();
    void fitted();
    void movedStaysPut_data();
    void movedStaysPut();
    void controls_data();
    void controls();
    void ownBackgrounds();
    void tabOrder();
    void enterPressesNothing();
    void keyPressesFocusedButton_data();
    void keyPressesFocusedButton();
    void heldEnterPressesOnce();
};

void TestWindow::window()
{
    Window w;
    QCOMPARE(w->windowTitle(), u"Бросание мяча в стенку"_s);
    // For a top-level window pos() includes the frame, while size() is the client area alone.
    QCOMPARE(w->pos(), QPoint(1, 538));
    QCOMPARE(w->size(), QSize(684, 406));
    QCOMPARE(w->Label10->text(), u"Label10"_s);
    QCOMPARE(w->Label12->text(), u"Label12"_s);
    // With no picture at the start, the later tests can take a non-null one as proof that
    // something was drawn.
    QVERIFY(w->Image1->Picture().isNull());
}

void TestWindow::fitted_data()
{
    QTest::addColumn<QRect>("free");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QPoint>("expected");
    // The frame's outer size, larger than the 684 by 406 client area. Placed at (1, 538), it ends
    // at x = 695 and y = 973.
    const QSize framed(694, 435);
    QTest::newRow("fits: stays") << QRect(0, 0, 1920, 1054) << framed << QPoint(1, 538);
    // The free area ends exactly where the frame does, so this is the smallest one that moves
    // nothing.
    QTest::newRow("just fits") << QRect(0, 0, 695, 973) << framed << QPoint(1, 538);
    // The bottom edge decides: 742 - 435 = 307. The width fits, so x stays 1.
    QTest::newRow("too low: up") << QRect(0, 0, 1366, 742) << framed << QPoint(1, 307);
    // Here 640 - 694 = -54 would put the left edge off the screen, so x stops at 0, while y
    // becomes 480 - 435 = 45.
    QTest::newRow("too wide and low") << QRect(0, 0, 640, 480) << framed << QPoint(0, 45);
    // The wanted position lies left of and above the free area, so both coordinates rise to its
    // corner.
    QTest::newRow("panel on top and left") << QRect(40, 600, 1000, 600) << framed << QPoint(40, 600);
    // When the frame can't fit either way, the top left corner wins and the overflow goes right
    // and down.
    QTest::newRow("larger than the screen") << QRect(0, 0, 600, 400) << framed << QPoint(0, 0);
    // This area ends at x = 0, so x becomes 0 - 694 = -694. Negative coordinates are valid, and y
    // stays because 973 is within 1024.
    QTest::newRow("second screen") << QRect(-1280, 0, 1280, 1024) << framed << QPoint(-694, 538);
}

void TestWindow::fitted()
{
    QFETCH(QRect, free);
    QFETCH(QSize, frame);
    QFETCH(QPoint, expected);
    QCOMPARE(lcl::fittedPosition({1, 538}, frame, free), expected);
}

void TestWindow::movedStaysPut_data()
{
    QTest::addColumn<QList<Qt::WindowState>>("states");
    // Full screen drops the frame and normal brings it back: its margins change.
    QTest::newRow("full screen and back") << QList{Qt::WindowFullScreen, Qt::WindowNoState};
    QTest::newRow("maximised and back") << QList{Qt::WindowMaximized, Qt::WindowNoState};
    QTest::newRow("minimised, full screen, back")
        << QList{Qt::WindowMinimized, Qt::WindowFullScreen, Qt::WindowNoState};
}

// Once placed, the window is where its user last put it, whatever the frame does later.
void TestWindow::movedStaysPut()
{
    QFETCH(QList<Qt::WindowState>, states);
    Window w;
    const QPoint moved(300, 100);
    w->move(moved);
    // A window system may carry out the move later, so the position is polled instead of read
    // once.
    QTRY_COMPARE(w->pos(), moved);
    const QMargins framed = w->windowHandle()->frameMargins();
    // Without a frame there would be no margins to lose and regain, and the test would prove
    // nothing.
    QVERIFY(!framed.isNull());
    for (const Qt::WindowState state : states) {
        w->setWindowState(state);
        // Runs the event loop, so that each state change is handled before the next is asked for.
        QTest::qWait(20);
    }
    // The frame must be back first, because pos() depends on its margins.
    QCOMPARE(w->windowHandle()->frameMargins(), framed);
    QCOMPARE(w->pos(), moved);
}

void TestWindow::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    const auto row = [](const char *name, const char *kind, QRect r, const QString &text) {
        QTest::newRow(name) << QString::fromLatin1(name) << QByteArray(kind) << r << text;
    };
    // Captions are compared exactly, including their leading and trailing spaces.
    row("Label1", "QLabel", {18, 19, 34, 16}, u"V0  =  "_s);
    row("Label2", "QLabel", {18, 48, 35, 16}, u" A=     "_s);
    row("Label3", "QLabel", {19, 72, 33, 16}, u"S=      "_s);
    row("Label4", "QLabel", {19, 112, 33, 16}, u"H=     "_s);
    row("Edit1", "QLineEdit", {58, 18, 58, 23}, u""_s);
    row("Edit2", "QLineEdit", {58, 47, 58, 23}, u""_s);
    row("Edit3", "QLineEdit", {58, 72, 58, 23}, u""_s);
    row("Edit4", "QLineEdit", {59, 102, 57, 23}, u""_s);
    row("Label5", "QLabel", {128, 18, 23, 16}, u"М/с"_s);
    row("Label6", "QLabel", {127, 46, 25, 16}, u"град"_s);
    row("Label7", "QLabel", {127, 73, 25, 16}, u"м     "_s);
    row("Label8", "QLabel", {128, 103, 25, 16}, u"м     "_s);
    row("Button1", "QPushButton", {37, 146, 109, 47}, u"Бросок"_s);
    row("Label9", "QLabel", {10, 226, 30, 16}, u"L=     "_s);
    row("Label10", "QLabel", {48, 225, 41, 16}, u"Label10"_s);
    row("Label11", "QLabel", {158, 225, 28, 16}, u"м      "_s);
    row("Label12", "QLabel", {38, 277, 41, 16}, u"Label12"_s);
    row("Image1", "lcl::TImage", {195, 17, 400, 200}, u""_s);
    row("Button2", "QPushButton", {328, 240, 136, 46}, u"Траектория"_s);
}

void TestWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    Window w;
    // Only direct children count, since the expected geometry is relative to the window itself.
    auto *control = w->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(control);
    QCOMPARE(QByteArray(control->metaObject()->className()), kind);
    QVERIFY(control->toolTip().isEmpty());
    if (auto *label = qobject_cast<QLabel *>(control)) {
        // Laid out as designed, wider only where the font needs it for the caption.
        QCOMPARE(label->pos(), geometry.topLeft());
        QCOMPARE(label->height(), geometry.height());
        // If a 34 pixel label's caption needs 40, the width must be 40; if it needs 30, it stays
        // 34.
        QCOMPARE(label->width(), qMax(geometry.width(), label->sizeHint().width()));
        QCOMPARE(label->text(), text);
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        return;
    }
    QCOMPARE(control->geometry(), geometry);
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        QCOMPARE(edit->text(), text);
    } else if (auto *button = qobject_cast<QPushButton *>(control)) {
        QCOMPARE(button->text(), text);
        // Either property could let Enter in a dialog's edit field press the button.
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    } else {
        QCOMPARE(control->focusPolicy(), Qt::NoFocus);
    }
}

void TestWindow::ownBackgrounds()
{
    Window w;
    for (QLabel *label : w->findChildren<QLabel *>()) {
        // Just these two labels paint their own background; the other labels and the window must
        // not.
        const bool own = label == w->Label1 || label == w->Label2;
        QCOMPARE(label->autoFillBackground(), own);
    }
    QVERIFY(!w->autoFillBackground());
}

void TestWindow::tabOrder()
{
    Window w;
    // Edit1 stands at the end again to check that Tab wraps round from the last button.
    const QList<QWidget *> order = {w->Edit1, w->Edit2, w->Edit3, w->Edit4,
                                    w->Button1, w->Button2, w->Edit1};
    w->Edit1->setFocus();
    QCOMPARE(QApplication::focusWidget(), w->Edit1);
    for (int i = 1; i < order.size(); ++i) {
        // The key goes to whatever has the focus now, so each step starts where the last one
        // ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order[i]);
    }
}

void TestWindow::enterPressesNothing()
{
    Window w;
    // With values filled in, a button pressed by mistake would change Label10 or Image1 and be
    // noticed.
    w.type("20", "45", "30", "3");
    for (QLineEdit *edit : {w->Edit1, w->Edit4}) {
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_Enter);
    }
    QCOMPARE(w->Label10->text(), u"Label10"_s);
    QVERIFY(w->Image1->Picture().isNull());
}

void TestWindow::keyPressesFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("presses");
    QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << true;
    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true;
    // The keypad key carries KeypadModifier by nature, so that flag alone must not block the
    // press.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
    QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    QTest::newRow("Shift+keypad Enter")
        << int(Qt::Key_Enter) << (Qt::KeypadModifier | Qt::ShiftModifier) << false;
    QTest::newRow("Alt+Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::AltModifier) << false;
}

// Each key presses the focused button once, or, with a modifier, not at all, and makes no
// button the default.
void TestWindow::keyPressesFocusedButton()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, presses);
    Window w;
    w.type("20", "45", "30", "3");
    w->Button1->setFocus();
    QTest::keyClick(w->Button1, Qt::Key(key), modifiers);
    QCOMPARE(w->Label10->text(), presses ? u"7.921"_s : u"Label10"_s);
    // Button1 must leave the picture empty, or the check after Button2 couldn't tell which button
    // drew it.
    QVERIFY(w->Image1->Picture().isNull());
    w->Button2->setFocus();
    QTest::keyClick(w->Button2, Qt::Key(key), modifiers);
    QCOMPARE(!w->Image1->Picture().isNull(), presses);
    QVERIFY(!w->Button1->isDefault() && !w->Button2->isDefault());
}

// Enter presses as it goes down, and a held Enter's repeats press nothing more.
void TestWindow::heldEnterPressesOnce()
{
    Window w;
    w.type("20", "45", "30", "3");
    QSignalSpy clicks(w->Button1, &QAbstractButton::clicked);
    w->Button1->setFocus();
    // One real press and two auto-repeats, with no release sent, so the single click counted can
    // only come from a key going down.
    for (const bool repeat : {false, true, true}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(w->Button1, &press);
    }
    QCOMPARE(clicks.count(), 1);
}

BALLTHROW_TEST_MAIN(TestWindow)
#include "tst_window.moc"
