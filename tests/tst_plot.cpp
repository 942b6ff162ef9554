// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// "Траектория": the picture, pixel by pixel, after real clicks.
#include "fixture.h"

#include <QFontMetrics>

using namespace Qt::StringLiterals;

namespace {

bool red(const QImage &p, int x, int y) { return p.pixel(x, y) == lcl::clRed; }

// The font the picture's labels are drawn in: the image's, as its canvas takes it.
QFont labelFont(const TForm1 &form) { return lcl::TCanvas::TextFont(form.Image1->font()); }

int labelWidth(const TForm1 &form, const QString &text)
{
    return QFontMetrics(labelFont(form)).horizontalAdvance(text);
}

int labelHeight(const TForm1 &form) { return QFontMetrics(labelFont(form)).height(); }

} // namespace

class TestPlot : public QObject {
    Q_OBJECT

private slots:
    void init() { lcl::Application->SetUserSeparators(pointSeparators); }
    void frameTakesThePreviousPen();
    void axesAndTicks();
    void wall_data();
    void wall();
    void flight();
    void shownAsDrawn();
    void windowTurnsWhite();
    void badFieldChangesNothing();
    void coordinateFaultKeepsWhatWasDrawn();
    void labelsInTheImagesFont();
};

void TestPlot::frameTakesThePreviousPen()
{
    Window w;
    w.type("1", "45", "0", "0");
    Window::click(w->Button2);
    const QImage &first = w->Image1->Picture();
    QCOMPARE(first.size(), QSize(400, 200));
    for (const QPoint p : {QPoint(200, 0), QPoint(399, 100), QPoint(0, 60), QPoint(300, 199)})
        QCOMPARE(first.pixel(p), lcl::clBlack);
    QCOMPARE(first.pixel(200, 100), lcl::clWhite);

    Window::click(w->Button2);
    const QImage &second = w->Image1->Picture();
    for (const QPoint p : {QPoint(200, 0), QPoint(399, 100), QPoint(0, 60), QPoint(300, 199)})
        QCOMPARE(second.pixel(p), lcl::clRed);
    QCOMPARE(w->Image1->Canvas()->Pen.Color, lcl::clRed);
}

void TestPlot::axesAndTicks()
{
    Window w;
    w.type("1", "45", "0", "0");
    Window::click(w->Button2);
    const QImage &p = w->Image1->Picture();
    const int h = labelHeight(*w);

    // Ground ticks at 55, 105, ... 355, each label's white cell cutting the ground line.
    for (int N = 50; N <= 350; N += 50) {
        const int width = labelWidth(*w, QString::number(N / 10));
        for (int y = 181; y < 200; ++y)
            QVERIFY2(red(p, N + 5, y), qPrintable(QString("tick %1 row %2").arg(N + 5).arg(y)));
        QVERIFY(red(p, N + 6, 180));
        for (int x = N + 7; x < N + 7 + width; ++x)
            QVERIFY2(!red(p, x, 180), qPrintable(QString("gap at %1").arg(x)));
        QVERIFY(red(p, N + 7 + width, 180));
    }
    QVERIFY(red(p, 399, 180)); // the last label starts beyond the edge
    QVERIFY(red(p, 5, 199)); // the axis reaches the bottom

    // Axis ticks at rows 130, 80 and 30: each label's cell starts at column 0 and hides
    // its tick over its width, and the axis too where the label is wider than 5 pixels.
    for (int N = 50; N <= 150; N += 50) {
        const int row = 180 - N;
        const int width = labelWidth(*w, QString::number(N / 10));
        for (int x = 0; x < 10; ++x)
            QCOMPARE(red(p, x, row), x >= width);
        QCOMPARE(red(p, 5, row + h / 2), width <= 5);
        QVERIFY(red(p, 5, row + h)); // below the cell the axis goes on
    }
    QVERIFY(red(p, 5, 0));
    QVERIFY(!red(p, 3, 40));
}

void TestPlot::wall_data()
{
    QTest::addColumn<QString>("distance");
    QTest::addColumn<QString>("height");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("top");    // first row drawn
    QTest::addColumn<int>("bottom"); // last row drawn

    QTest::newRow("30 pixels per metre up") << "30" << "3" << 305 << 91 << 180;
    QTest::newRow("negative height draws down") << "33" << "-1" << 335 << 180 << 199;
    QTest::newRow("last column on the picture") << "39.44" << "2" << 399 << 121 << 180;
    QTest::newRow("beyond the right edge") << "39.45" << "2" << 400 << 0 << -1;
}

void TestPlot::wall()
{
    QFETCH(QString, distance);
    QFETCH(QString, height);
    QFETCH(int, column);
    QFETCH(int, top);
    QFETCH(int, bottom);

    Window w;
    w.type("1", "45", distance, height);
    Window::click(w->Button2);
    const QImage &p = w->Image1->Picture();
    const int x = qMin(column, 399);
    for (int y = 0; y < 200; ++y) {
        if (y == 180 || (x == 399 && column == 400))
            continue; // the ground line, and the frame, are not the wall
        const bool tick = (x - 5) % 50 == 0 && y > 180;
        QCOMPARE(red(p, x, y), tick || (column == x && y >= top && y <= bottom));
    }
}

void TestPlot::flight()
{
    Window w;
    w.type("20", "45", "0", "0");
    Window::click(w->Button2);
    const QImage &p = w->Image1->Picture();
    for (const QPoint pt : {QPoint(6, 179), QPoint(7, 178), QPoint(76, 122), QPoint(146, 88),
                            QPoint(359, 133)})
        QVERIFY2(red(p, pt.x(), pt.y()), qPrintable(QString("%1,%2").arg(pt.x()).arg(pt.y())));

    // The apex: row 78 is reached, nothing above it except the axis and the frame.
    int highest = 200;
    for (int y = 1; y < 180; ++y)
        for (int x = 10; x < 399; ++x)
            if (red(p, x, y))
                highest = qMin(highest, y);
    QCOMPARE(highest, 78);
    QVERIFY(!red(p, 146, 87));
}

void TestPlot::shownAsDrawn()
{
    Window w;
    w.type("20", "45", "30", "3");
    Window::click(w->Button1);
    Window::click(w->Button2);
    QCOMPARE(w->Label10->text(), u"7.921"_s);
    QCOMPARE(w->Label12->text(), u"перелет"_s);

    // What the user sees is the picture itself; on a high-DPI screen every picture pixel
    // is a crisp block of screen pixels.
    const QPixmap grabbed = w->Image1->grab();
    const qreal ratio = grabbed.devicePixelRatio();
    const QImage &picture = w->Image1->Picture();
    const QImage expected = picture.scaled(picture.size() * ratio, Qt::IgnoreAspectRatio,
                                           Qt::FastTransformation);
    QImage shown = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(1);
    QCOMPARE(shown, expected);
}

void TestPlot::windowTurnsWhite()
{
    Window w;
    const QColor menuBar = w->Label1->palette().color(QPalette::Window);
    const QColor inactive = w->Label2->palette().color(QPalette::Window);
    w.type("1", "45", "0", "0");
    Window::click(w->Button2);
    QCOMPARE(w->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(w->Label1->palette().color(QPalette::Window), menuBar);
    QCOMPARE(w->Label2->palette().color(QPalette::Window), inactive);
    const QImage shown = w->grab().toImage();
    const QPoint corner(w->width() - 1, w->height() - 1); // the window's own background
    QVERIFY(!w->childAt(corner));
    QCOMPARE(shown.pixelColor(corner), QColor(Qt::white));
    QCOMPARE(shown.pixelColor(w->Label1->geometry().center()), menuBar);
}

void TestPlot::badFieldChangesNothing()
{
    Window w;
    w.type("20", "45", "30", "x");
    ReportWatcher watcher;
    Window::click(w->Button2);
    QVERIFY(watcher.seen().shown);
    QVERIFY(w->Image1->Picture().isNull());
    QVERIFY(!w->autoFillBackground());

    w.type("20", "45", "30", "3");
    Window::click(w->Button2);
    const QImage before = w->Image1->Picture();
    w.type("abc", "45", "30", "3");
    ReportWatcher again;
    Window::click(w->Button2);
    QVERIFY(again.seen().shown);
    QCOMPARE(w->Image1->Picture(), before);
}

void TestPlot::coordinateFaultKeepsWhatWasDrawn()
{
    Window w;
    w.type("1e18", "45", "30", "3");
    ReportWatcher watcher;
    Window::click(w->Button2);
    QVERIFY(watcher.seen().shown);
    QVERIFY(watcher.seen().text.startsWith("Invalid floating point operation.\n"));
    const QImage &p = w->Image1->Picture();
    QCOMPARE(p.pixel(200, 0), lcl::clBlack); // the frame was drawn
    QVERIFY(!red(p, 200, 180));               // the ground line was not
    QCOMPARE(w->Label10->text(), u"Label10"_s);
}

// Before the first plot there is no picture; the labels are drawn in the image's font,
// unsmoothed.
void TestPlot::labelsInTheImagesFont()
{
    Window w;
    QVERIFY(w->Image1->Picture().isNull());
    w.type("1", "45", "0", "0");
    Window::click(w->Button2);
    const QFont font = w->Image1->Canvas()->Font();
    QCOMPARE(font, labelFont(*w));
    QCOMPARE(font.family(), w->Image1->font().family());
    QVERIFY(font.styleStrategy() & QFont::NoAntialias);
}

BALLTHROW_TEST_MAIN(TestPlot)
#include "tst_plot.moc"
