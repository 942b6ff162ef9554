// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// "Траектория": the picture, pixel by pixel, after real clicks.
#include "fixture.h"
#include "ballistics/ballistics.h"
#include "geometry/geometry.h"

#include "raster/font.h"

using namespace Qt::StringLiterals;
#include <cmath>
#include <vector>

namespace {

bool red(const QImage &p, int x, int y) { return p.pixel(x, y) == lcl::clRed; }

// The labels' cells, in the picture's own font.
int labelWidth(const TForm1 &, const QString &text) { return raster::font::width(text.toStdString()); }

int labelHeight(const TForm1 &) { return raster::font::lineHeight; }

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
    void flightInMetres_data();
    void flightInMetres();
    void pointsNextToHalfAPixel_data();
    void pointsNextToHalfAPixel();
    void shownAsDrawn();
    void windowTurnsWhite();
    void badFieldChangesNothing();
    void coordinateFaultKeepsWhatWasDrawn();
    void noPictureBeforeTheFirstPlot();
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
    // 202.5 and 22.5 pixels, 207.5 and 37.5: exact halves, rounded to the even neighbour.
    QTest::newRow("halves to even, down") << "20.25" << "0.75" << 207 << 159 << 180;
    QTest::newRow("halves to even, up") << "20.75" << "1.25" << 213 << 143 << 180;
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

namespace {

std::vector<ballistics::Position> positions(double V0, double A)
{
    std::vector<ballistics::Position> all;
    ballistics::flight(V0, A, [&all](const ballistics::Position &p) { all.push_back(p); });
    return all;
}

} // namespace

void TestPlot::flightInMetres_data()
{
    QTest::addColumn<double>("speed");
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("index"); // from 1
    QTest::addColumn<double>("along");
    QTest::addColumn<double>("up");

    // Worked out apart, in exact arithmetic rounded as the flight rounds (T summed in
    // doubles, so that the last one is 5.0049999999999155 s).
    QTest::newRow("20 m/s, 45°, first") << 20.0 << 45.0 << 1 << 0.070738826916719982 << 0.070559893110536592;
    QTest::newRow("20 m/s, 45°, 100th") << 20.0 << 45.0 << 100 << 7.0738826916720026 << 5.8420018110536622;
    QTest::newRow("20 m/s, 45°, last") << 20.0 << 45.0 << 1001 << 70.809565743635503 << -52.117171996349917;
    QTest::newRow("15 m/s, 30°, 500th") << 15.0 << 30.0 << 500 << 32.480928540204459 << -11.914871150883132;
    QTest::newRow("15 m/s, 30°, last") << 15.0 << 30.0 << 1001 << 65.02681893748904 << -85.350132169065574;
    // 90° with the exercise's pi is not quite upright.
    QTest::newRow("20 m/s, 90°, 200th") << 20.0 << 90.0 << 200 << 0.01592653421466652 << 15.0949936586367;
}

// The positions in metres, before any pixel: 1001 of them, each where the formulas put it.
void TestPlot::flightInMetres()
{
    QFETCH(double, speed);
    QFETCH(double, angle);
    QFETCH(int, index);
    QFETCH(double, along);
    QFETCH(double, up);

    const auto all = positions(speed, angle);
    QCOMPARE(all.size(), std::size_t{1001});
    const ballistics::Position &p = all[std::size_t(index - 1)];
    const auto near = [](double got, double expected) {
        return std::fabs(got - expected) <= 1e-15 * std::fabs(expected);
    };
    QVERIFY2(near(p.along.toDouble(), along), qPrintable(QString::number(p.along.toDouble(), 'g', 17)));
    QVERIFY2(near(p.up.toDouble(), up), qPrintable(QString::number(p.up.toDouble(), 'g', 17)));
}

void TestPlot::pointsNextToHalfAPixel_data()
{
    QTest::addColumn<double>("speed");
    QTest::addColumn<int>("index"); // from 1
    QTest::addColumn<int>("column");

    // Thrown flat, a point is 100 T pixels (V0 10) or 50 T (V0 5) from the throwing point,
    // and T, summed in doubles, lies just off the halves: 0.5 + 1e-17 pixels rounds up,
    // 1.5 - 6e-17 down. A double product, or truncation, would show here.
    QTest::newRow("10 m/s, 1st: 0.5 + 1e-17") << 10.0 << 1 << 6;
    QTest::newRow("10 m/s, 3rd: 1.5 - 6e-17") << 10.0 << 3 << 6;
    QTest::newRow("10 m/s, 5th: 2.5 + 1e-16") << 10.0 << 5 << 8;
    QTest::newRow("10 m/s, 9th: 4.5 - 2e-16") << 10.0 << 9 << 9;
    QTest::newRow("5 m/s, 10th: 2.5 - 2e-16") << 5.0 << 10 << 7;
    QTest::newRow("5 m/s, 18th: 4.5 + 5e-16") << 5.0 << 18 << 10;
}

void TestPlot::pointsNextToHalfAPixel()
{
    QFETCH(double, speed);
    QFETCH(int, index);
    QFETCH(int, column);

    const ballistics::Position p = positions(speed, 0)[std::size_t(index - 1)];
    const geometry::Pixel at = geometry::point(p.along, p.up);
    QCOMPARE(at.X, column);
    QCOMPARE(at.Y, 180);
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

// Before the first plot there is no picture; the first one makes it the image's size.
void TestPlot::noPictureBeforeTheFirstPlot()
{
    Window w;
    QVERIFY(w->Image1->Picture().isNull());
    w.type("1", "45", "0", "0");
    Window::click(w->Button2);
    QCOMPARE(w->Image1->Picture().size(), w->Image1->size());
}

BALLTHROW_TEST_MAIN(TestPlot)
#include "tst_plot.moc"
