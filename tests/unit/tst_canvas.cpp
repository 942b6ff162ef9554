// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface: which pixels a line, a rectangle and a text cell cover.
#include "forms/canvas.h"
#include "raster/font.h"

#include <QPoint>
#include <QRect>
#include <QTest>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

using lcl::TCanvas;

namespace {

QList<QPoint> redPixels(const raster::Picture &image)
{
    QList<QPoint> points;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == lcl::clRed)
                points << QPoint(x, y);
    return points;
}

raster::Picture blank(int w, int h) { return raster::Picture(w, h, lcl::clWhite); }

QPoint penPos(const TCanvas &canvas) { return {canvas.PenPos().X, canvas.PenPos().Y}; }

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
    void textOut_data();
    void textOut();
    void digitsDiffer();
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

    raster::Picture image = blank(20, 20);
    TCanvas canvas(image);
    canvas.Pen.Color = lcl::clRed;
    canvas.MoveTo(10, 10);
    canvas.LineTo(to.x(), to.y());
    std::sort(pixels.begin(), pixels.end(), less);
    QCOMPARE(redPixels(image), pixels);
    QCOMPARE(penPos(canvas), to);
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

    raster::Picture image = blank(8, 8);
    TCanvas canvas(image);
    canvas.Pen.Color = lcl::clRed;
    canvas.MoveTo(from.x(), from.y());
    canvas.LineTo(to.x(), to.y());
    std::sort(pixels.begin(), pixels.end(), less);
    QCOMPARE(redPixels(image), pixels);
}

void TestCanvas::rectangle()
{
    constexpr lcl::TColor blue = 0xFF0000FFu;
    raster::Picture image(6, 5, blue);
    TCanvas canvas(image);
    canvas.Pen.Color = lcl::clRed;
    canvas.Rectangle(1, 1, 5, 4); // columns 1..4, rows 1..3
    const char *expected[] = {"bbbbbb", "brrrrb", "brwwrb", "brrrrb", "bbbbbb"};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const char c = expected[y][x];
            const lcl::TColor want = c == 'r' ? lcl::clRed : c == 'w' ? lcl::clWhite : blue;
            QVERIFY2(image.pixel(x, y) == want, qPrintable(QString("at %1,%2").arg(x).arg(y)));
        }
}

void TestCanvas::textOut_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("digits") << "15";
    QTest::newRow("minus") << "-20";
    QTest::newRow("not in the font: blank cells") << "a?";
}

// The cell in the brush colour and, in it, each character's glyph in black at its place;
// nothing outside the cell; the pen at the cell's top-right corner.
void TestCanvas::textOut()
{
    QFETCH(QString, text);
    const std::string t = text.toStdString();
    raster::Picture image(60, 40, lcl::clRed);
    TCanvas canvas(image);
    canvas.TextOut(3, 4, t);

    const QRect cell(3, 4, int(t.size()) * raster::font::advance, raster::font::lineHeight);
    QCOMPARE(penPos(canvas), QPoint(cell.right() + 1, 4));
    int black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const lcl::TColor p = image.pixel(x, y);
            if (!cell.contains(x, y)) {
                QCOMPARE(p, lcl::clRed);
                continue;
            }
            const int at = (x - cell.left()) / raster::font::advance;
            const int gx = (x - cell.left()) % raster::font::advance - raster::font::glyphLeft;
            const int gy = y - cell.top() - raster::font::glyphTop;
            const raster::font::Glyph *g = raster::font::glyph(t[at]);
            const bool ink = g && gx >= 0 && gx < raster::font::glyphWidth && gy >= 0 &&
                gy < raster::font::glyphHeight && (g->rows[gy] >> (raster::font::glyphWidth - 1 - gx) & 1u);
            QVERIFY2(p == (ink ? lcl::clBlack : lcl::clWhite), qPrintable(QString("at %1,%2").arg(x).arg(y)));
            black += ink;
        }
    QCOMPARE(black > 0, t != "a?");
}

// Every digit has ink, inside its glyph's box, and no two digits look alike.
void TestCanvas::digitsDiffer()
{
    std::vector<std::vector<std::uint8_t>> seen;
    for (const char c : std::string("0123456789-")) {
        const raster::font::Glyph *g = raster::font::glyph(c);
        QVERIFY2(g, &c);
        std::vector<std::uint8_t> rows(std::begin(g->rows), std::end(g->rows));
        QVERIFY(std::any_of(rows.begin(), rows.end(), [](std::uint8_t r) { return r != 0; }));
        QVERIFY(std::all_of(rows.begin(), rows.end(), [](std::uint8_t r) { return r < (1u << raster::font::glyphWidth); }));
        QVERIFY(std::find(seen.begin(), seen.end(), rows) == seen.end());
        seen.push_back(rows);
    }
}

QTEST_APPLESS_MAIN(TestCanvas)

#include "tst_canvas.moc"
