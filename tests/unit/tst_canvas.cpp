// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface: which pixels a line, a rectangle and a text cell cover.
#include "forms/canvas.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTest>

#include <limits>

using lcl::TCanvas;

namespace {

QList<QPoint> redPixels(const QImage &image)
{
    QList<QPoint> points;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == lcl::clRed)
                points << QPoint(x, y);
    return points;
}

QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(lcl::clWhite);
    return image;
}

bool less(const QPoint &a, const QPoint &b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); }

} // namespace

class TestCanvas : public QObject {
    Q_OBJECT

private slots:
    void lineTo_data();
    void lineTo();
    void longLinesAreClipped_data();
    void longLinesAreClipped();
    void rectangle();
    void textOut();
};

void TestCanvas::lineTo_data()
{
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QList<QPoint>>("pixels");

    // From (10, 10); the end point is never drawn; a half step rounds away from the start.
    QTest::newRow("east, shallow") << QPoint(14, 12)
                                   << QList<QPoint>{{10, 10}, {11, 11}, {12, 11}, {13, 12}};
    QTest::newRow("south, steep") << QPoint(12, 14)
                                  << QList<QPoint>{{10, 10}, {11, 11}, {11, 12}, {12, 13}};
    QTest::newRow("south, steep, west") << QPoint(8, 14)
                                        << QList<QPoint>{{10, 10}, {9, 11}, {9, 12}, {8, 13}};
    QTest::newRow("west, shallow, down") << QPoint(6, 12)
                                         << QList<QPoint>{{10, 10}, {9, 11}, {8, 11}, {7, 12}};
    QTest::newRow("west, shallow, up") << QPoint(6, 8)
                                       << QList<QPoint>{{10, 10}, {9, 9}, {8, 9}, {7, 8}};
    QTest::newRow("north, steep, west") << QPoint(8, 6)
                                        << QList<QPoint>{{10, 10}, {9, 9}, {9, 8}, {8, 7}};
    QTest::newRow("north, steep, east") << QPoint(12, 6)
                                        << QList<QPoint>{{10, 10}, {11, 9}, {11, 8}, {12, 7}};
    QTest::newRow("east, shallow, up") << QPoint(14, 8)
                                       << QList<QPoint>{{10, 10}, {11, 9}, {12, 9}, {13, 8}};
    QTest::newRow("diagonal") << QPoint(13, 13) << QList<QPoint>{{10, 10}, {11, 11}, {12, 12}};
    QTest::newRow("horizontal") << QPoint(13, 10) << QList<QPoint>{{10, 10}, {11, 10}, {12, 10}};
    QTest::newRow("vertical, up") << QPoint(10, 7) << QList<QPoint>{{10, 10}, {10, 9}, {10, 8}};
    QTest::newRow("to itself") << QPoint(10, 10) << QList<QPoint>{};
    QTest::newRow("gentle") << QPoint(17, 11)
                            << QList<QPoint>{{10, 10}, {11, 10}, {12, 10}, {13, 10},
                                             {14, 11}, {15, 11}, {16, 11}};
}

void TestCanvas::lineTo()
{
    QFETCH(QPoint, to);
    QFETCH(QList<QPoint>, pixels);

    QImage image = blank(20, 20);
    TCanvas canvas(image, QApplication::font());
    canvas.Pen.Color = lcl::clRed;
    canvas.MoveTo(10, 10);
    canvas.LineTo(to.x(), to.y());
    std::sort(pixels.begin(), pixels.end(), less);
    QCOMPARE(redPixels(image), pixels);
    QCOMPARE(canvas.PenPos(), to);
}

void TestCanvas::longLinesAreClipped_data()
{
    constexpr int big = std::numeric_limits<int>::max();
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QList<QPoint>>("pixels");

    QList<QPoint> row5, diagonal, column3, belowDiagonal;
    for (int i = 0; i < 8; ++i) {
        row5 << QPoint(i, 5);
        diagonal << QPoint(i, i);
        column3 << QPoint(3, i);
        if (i >= 2)
            belowDiagonal << QPoint(i, i - 2);
    }
    QTest::newRow("across the 32-bit range") << QPoint(-big, 5) << QPoint(big, 5) << row5;
    QTest::newRow("diagonal from far outside") << QPoint(-1000, -1000) << QPoint(1000, 1000)
                                               << diagonal;
    QTest::newRow("vertical, both ends outside") << QPoint(3, big) << QPoint(3, -big) << column3;
    // The image is reached after 2^31 - 1 steps, the minor length near 2^32: the first
    // visible step's 2 i minor + major passes 2^63, and its offset is a half rounded up.
    // Step i is at y = -big + floor(i - 3i / (2^32 - 2) + 1/2).
    QTest::newRow("from far outside, near the diagonal") << QPoint(-big, -big) << QPoint(big, big - 3)
                                                         << belowDiagonal;
    QTest::newRow("passes beside the image") << QPoint(-big, -big) << QPoint(-big + 5, big)
                                             << QList<QPoint>{};
}

void TestCanvas::longLinesAreClipped()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QList<QPoint>, pixels);

    QImage image = blank(8, 8);
    TCanvas canvas(image, QApplication::font());
    canvas.Pen.Color = lcl::clRed;
    canvas.MoveTo(from.x(), from.y());
    canvas.LineTo(to.x(), to.y());
    std::sort(pixels.begin(), pixels.end(), less);
    QCOMPARE(redPixels(image), pixels);
}

void TestCanvas::rectangle()
{
    QImage image(6, 5, QImage::Format_RGB32);
    image.fill(Qt::blue);
    TCanvas canvas(image, QApplication::font());
    canvas.Pen.Color = lcl::clRed;
    canvas.Rectangle(1, 1, 5, 4); // columns 1..4, rows 1..3
    const char *expected[] = {"bbbbbb", "brrrrb", "brwwrb", "brrrrb", "bbbbbb"};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const char c = expected[y][x];
            const QRgb want = c == 'r' ? lcl::clRed : c == 'w' ? lcl::clWhite : QColor(Qt::blue).rgb();
            QVERIFY2(image.pixel(x, y) == want, qPrintable(QString("at %1,%2").arg(x).arg(y)));
        }
}

void TestCanvas::textOut()
{
    QImage image = blank(60, 40);
    image.fill(lcl::clRed);
    TCanvas canvas(image, QApplication::font());
    canvas.TextOut(3, 4, "15");

    const QFontMetrics metrics(canvas.Font());
    const QRect cell(3, 4, metrics.horizontalAdvance("15"), metrics.height());
    QCOMPARE(canvas.PenPos(), QPoint(cell.right() + 1, 4));
    int black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (cell.contains(x, y)) {
                QVERIFY(p == lcl::clWhite || p == lcl::clBlack); // no smoothing
                black += p == lcl::clBlack;
            } else {
                QCOMPARE(p, lcl::clRed);
            }
        }
    QVERIFY(black > 0);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestCanvas tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_canvas.moc"
