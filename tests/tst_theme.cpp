// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every label's text reads well on what it is drawn on, under the theme the test is started
// with (QT_STYLE_OVERRIDE, as a user's desktop sets it), before and after a plot turns the
// window white: measured from the pixels of the window's grab.
#include "fixture.h"
#include "forms/controls.h"

#include <QHash>
#include <QLabel>
#include <QStyle>

#include <cstdlib>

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

} // namespace

class TestTheme : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { lcl::Application->SetUserSeparators(pointSeparators); }
    void readable_data();
    void readable();
};

void TestTheme::initTestCase()
{
    const QByteArray wanted = qgetenv("EXPECT_STYLE");
    if (!wanted.isEmpty() && QApplication::style()->name().compare(wanted, Qt::CaseInsensitive) != 0)
        QFAIL(qPrintable("the style " + wanted + " is not installed (adwaita-qt6)"));
}

void TestTheme::readable_data()
{
    QTest::addColumn<int>("presses");
    QTest::newRow("as it opens") << 0;
    QTest::newRow("after a throw") << 1;
    QTest::newRow("after a plot") << 2;
    QTest::newRow("a throw after a plot") << 3;
}

void TestTheme::readable()
{
    QFETCH(int, presses);
    Window w;
    const QColor ownBackground[] = {w->Label1->palette().color(QPalette::Window),
                                    w->Label2->palette().color(QPalette::Window)};
    w.type("20", "45", "30", "3");
    QPushButton *order[] = {w->Button1, w->Button2, w->Button1};
    for (int i = 0; i < presses; ++i)
        Window::click(order[i]);

    const QImage grab = w->grab().toImage();
    QCOMPARE(grab.size(), w->size());
    for (QLabel *label : w->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        const Measured m = measure(grab, label->geometry());
        QVERIFY2(m.contrast >= 4.5, qPrintable(QStringLiteral("%1: contrast %2 on %3")
                                                   .arg(label->objectName())
                                                   .arg(m.contrast, 0, 'f', 2)
                                                   .arg(m.background.name())));
        if (label == w->Label1 || label == w->Label2)
            QCOMPARE(m.background, ownBackground[label == w->Label2]);
        else if (presses >= 2)
            QCOMPARE(m.background, QColor(Qt::white));
    }
}

BALLTHROW_TEST_MAIN(TestTheme)
#include "tst_theme.moc"
