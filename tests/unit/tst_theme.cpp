// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every label's text reads well on what it is drawn on, under the theme the test is started
// with (QT_STYLE_OVERRIDE, as a user's desktop sets it) and after a switch of the palette or
// the style while the window is open, before and after a plot turns the window white, in
// the active window, an inactive one and a disabled one: measured from the pixels of the
// window's grab. The labels' own backgrounds follow the theme.
#include "fixture.h"
#include "forms/controls.h"

#include <QHash>
#include <QLabel>
#include <QStyle>
#include <QStyleFactory>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

struct Measured {
    QColor background; // the colour most of the label's pixels have
    double contrast;   // of the pixel that differs most from it
};

Measured measure(const QImage &grab, const QRect &rect)
{
    QHash<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++counts[grab.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most)
            most = it.value(), background = it.key();
    }
    double contrast = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        contrast = std::max(contrast, lcl::contrastRatio(QColor(it.key()), QColor(background)));
    return {QColor(background), contrast};
}

// A theme the desktop may switch to: each colour group's text differs from the others'.
QPalette handMadePalette(bool dark)
{
    const QColor window = dark ? QColor(0x2b, 0x2b, 0x2b) : QColor(0xf5, 0xf5, 0xf5);
    QPalette palette(dark ? QColor(0x3c, 0x3c, 0x3c) : QColor(0xe8, 0xe8, 0xe8), window);
    palette.setColor(QPalette::Active, QPalette::WindowText, dark ? QColor(0xe0, 0xe0, 0xe0) : QColor(0x20, 0x20, 0x20));
    palette.setColor(QPalette::Inactive, QPalette::WindowText, dark ? QColor(0xc0, 0xc0, 0xc0) : QColor(0x40, 0x40, 0x40));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, dark ? QColor(0x80, 0x80, 0x80) : QColor(0xa0, 0xa0, 0xa0));
    palette.setColor(QPalette::Inactive, QPalette::Window, dark ? QColor(0x33, 0x33, 0x33) : QColor(0xe4, 0xe4, 0xe4));
    return palette;
}

// The colour roles in which A and B differ, as "group/role" pairs; empty where they agree.
// Qt 6.6's Accent is left out: resetting the application palette does not give it back (it
// turns black), and nothing the program draws uses it.
QString differences(const QPalette &a, const QPalette &b)
{
    QStringList found;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto r = QPalette::ColorRole(role);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
            if (r == QPalette::Accent)
                continue;
#endif
            if (a.brush(group, r) != b.brush(group, r))
                found << QStringLiteral("%1/%2: %3, not %4")
                             .arg(group)
                             .arg(role)
                             .arg(a.color(group, r).name(), b.color(group, r).name());
        }
    return found.join(u"; "_s);
}

} // namespace

class TestTheme : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void readable_data();
    void readable();
    void menuBarColour();
    void plotsAddNothing();

private:
    QString style_;
    QPalette palette_;
};

void TestTheme::initTestCase()
{
    const QByteArray wanted = qgetenv("EXPECT_STYLE");
    if (!wanted.isEmpty() && QApplication::style()->name().compare(wanted, Qt::CaseInsensitive) != 0)
        QFAIL(qPrintable("the style " + wanted + " is not installed (adwaita-qt6)"));
    style_ = QApplication::style()->name();
    palette_ = QApplication::palette();
}

void TestTheme::init()
{
    lcl::Application->SetUserSeparators(pointSeparators);
    const QString changed = differences(QApplication::palette(), palette_);
    QVERIFY2(changed.isEmpty(), qPrintable(u"the theme is not the one the test started with: "_s + changed));
}

// Back to the theme the test started with.
void TestTheme::cleanup()
{
    QApplication::setStyle(QStyleFactory::create(style_));
    QApplication::setPalette(QPalette()); // the style's again
}

void TestTheme::readable_data()
{
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("change"); // of the theme: "", a palette or a style
    QTest::addColumn<bool>("changeFirst"); // before the presses, else after them
    QTest::newRow("as it opens") << 0 << QString() << false;
    QTest::newRow("after a throw") << 1 << QString() << false;
    QTest::newRow("after a plot") << 2 << QString() << false;
    QTest::newRow("a throw after a plot") << 3 << QString() << false;
    // The other of the two styles the test runs under, a light and a dark one.
    const QString style = QApplication::style()->name().compare(u"Fusion"_s, Qt::CaseInsensitive) == 0
                              ? u"Adwaita-Dark"_s
                              : u"Fusion"_s;
    for (const QString &change : {u"dark"_s, u"light"_s, u"window colours"_s, style}) {
        const QByteArray name = change.toLatin1();
        QTest::addRow("%s, while open", name.data()) << 0 << change << true;
        QTest::addRow("%s, then a plot", name.data()) << 2 << change << true;
        QTest::addRow("%s, after a plot", name.data()) << 2 << change << false;
    }
}

void TestTheme::readable()
{
    QFETCH(int, presses);
    QFETCH(QString, change);
    QFETCH(bool, changeFirst);
    Window w;
    const auto switchTheme = [&] {
        const QColor before = QApplication::palette("QMenuBar").color(QPalette::Window);
        if (change == u"dark"_s || change == u"light"_s) {
            QApplication::setPalette(handMadePalette(change == u"dark"_s));
        } else if (change == u"window colours"_s) {
            // Only what the program's own backgrounds take from the theme, so that their
            // palettes, which set those roles, do not change with it.
            QPalette palette = QApplication::palette();
            const QPalette dark = handMadePalette(true);
            for (const QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText})
                for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                    palette.setColor(group, role, dark.color(group, role));
            QApplication::setPalette(palette);
        }
        else if (!change.isEmpty())
            QApplication::setStyle(change);
        QCoreApplication::processEvents();
        if (!change.isEmpty())
            QVERIFY(QApplication::palette("QMenuBar").color(QPalette::Window) != before);
    };
    if (changeFirst)
        switchTheme();
    w.type("20", "45", "30", "3");
    QPushButton *order[] = {w->Button1, w->Button2, w->Button1};
    for (int i = 0; i < presses; ++i)
        Window::click(order[i]);
    if (!changeFirst)
        switchTheme();

    // The backgrounds the program chose: the theme's for the first two labels, white for
    // the window once it has a plot.
    const QPalette theme = QApplication::palette();
    const QColor own[] = {QApplication::palette("QMenuBar").color(QPalette::Window),
                          theme.color(QPalette::Inactive, QPalette::Window)};
    const bool white = presses >= 2;

    QWidget other;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (group == QPalette::Inactive) {
            other.show();
            other.activateWindow();
            QTRY_VERIFY(!w->isActiveWindow());
        } else if (group == QPalette::Disabled) {
            w->setEnabled(false);
        }
        const QImage grab = w->grab().toImage();
        QCOMPARE(grab.size(), w->size());
        for (QLabel *label : w->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            const Measured m = measure(grab, label->geometry());
            const int index = label == w->Label1 ? 0 : label == w->Label2 ? 1 : -1;
            const QColor background = index >= 0 ? own[index]
                                      : white     ? QColor(Qt::white)
                                                  : theme.color(group, QPalette::Window);
            // On a background of the program's choice the text reads well in every colour
            // group; on the theme's own it is the theme's, which dims it where inactive or
            // disabled.
            const double wanted = index >= 0 || white || group == QPalette::Active ? 4.5 : 1;
            const QString where = QStringLiteral("%1 (colour group %2)").arg(label->objectName()).arg(group);
            QVERIFY2(m.background == background,
                     qPrintable(where + u": background "_s + m.background.name() + u", not "_s + background.name()));
            // The theme's text colour wherever it reads well.
            const QColor themeText = theme.color(group, QPalette::WindowText);
            if (lcl::contrastRatio(themeText, background) >= 4.5)
                QCOMPARE(label->palette().color(group, QPalette::WindowText), themeText);
            QVERIFY2(m.contrast >= wanted, qPrintable(QStringLiteral("%1: contrast %2 on %3, not %4")
                                                          .arg(where)
                                                          .arg(m.contrast, 0, 'f', 2)
                                                          .arg(m.background.name())
                                                          .arg(wanted, 0, 'f', 2)));
        }
    }
    w->setEnabled(true);
}

// Label1 takes the menu bar's colour, where the theme gives menu bars a palette of their own
// (a style may make it its own colour again: Adwaita does).
void TestTheme::menuBarColour()
{
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, QColor(0x4a, 0x6e, 0xa9));
    QApplication::setPalette(palette, "QMenuBar");
    const QColor menuBar = QApplication::palette("QMenuBar").color(QPalette::Window);
    Window w;
    const QImage grab = w->grab().toImage();
    QCOMPARE(measure(grab, w->Label1->geometry()).background, menuBar);
    QVERIFY(measure(grab, w->Label1->geometry()).contrast >= 4.5);
    QCOMPARE(measure(grab, w->Label3->geometry()).background, QApplication::palette().color(QPalette::Window));
}

// Each plot sets the window's background again, and leaves no more behind than the first.
void TestTheme::plotsAddNothing()
{
    Window w;
    w.type("20", "45", "30", "3");
    Window::click(w->Button2);
    const qsizetype children = w->children().size();
    for (int i = 0; i < 3; ++i)
        Window::click(w->Button2);
    QCOMPARE(w->children().size(), children);
}

BALLTHROW_TEST_MAIN(TestTheme)
#include "tst_theme.moc"
