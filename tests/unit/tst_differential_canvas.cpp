// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas and the plot are optimised; this proves they draw exactly what the plain
// rendering of the picture's rules draws (tests/reference/plain_picture.h, whose line tests
// every pixel against the ideal segment and whose rounding is its own). Both draw the same
// random plots and random canvas operations, which must match pixel for pixel, pen
// position included.
#include "forms/canvas.h"
#include "plot/plot.h"
#include "plain_picture.h"
#include "raster/font.h"

#include <QTest>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>


namespace {

// The same picture, pen and brush on both canvases.
struct Pair {
    Pair() { clear(); }
    void clear()
    {
        a.fill(0, 0, a.width(), a.height(), lcl::clWhite);
        b.fill(lcl::clWhite);
    }
    bool same() const
    {
        return std::equal(a.data(), a.data() + a.width() * a.height(), reinterpret_cast<const QRgb *>(b.constBits()));
    }
    bool samePen() const { return product.PenPos() == raster::Point{plain.penPosition().x(), plain.penPosition().y()}; }
    raster::Picture a{400, 200};
    QImage b{400, 200, QImage::Format_RGB32};
    lcl::TCanvas product{a};
    plain::Canvas plain{b};
};

class Random {
public:
    double shot(double lo, double hi)
    {
        if (coin(0.2)) // any magnitude, past the 64-bit coordinates too
            return (coin(0.5) ? -1 : 1) * std::pow(10.0, real(-5, 20));
        return std::round(real(lo, hi) * 100) / 100;
    }
    std::int32_t coordinate()
    {
        switch (integer(0, 3)) {
        case 0: return integer(-1'000'000'000, 1'000'000'000);
        case 1: return integer(-30, 30) + (coin(0.5) ? INT32_MIN + 30 : INT32_MAX - 30);
        default: return integer(-50, 450);
        }
    }
    std::string text()
    {
        static const std::string samples[] = {"5", "10", "35", "-20", "0", "1234567890", "Wj|", "j\u0192f", "Бросок", "Траектория", "", " ", "%@&"};
        return samples[integer(0, std::size(samples) - 1)];
    }
    lcl::TColor colour() { return 0xFF000000u | static_cast<lcl::TColor>(integer(0, 0xFFFFFF)); }
    bool coin(double p) { return std::bernoulli_distribution(p)(rng_); }
    double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    std::int32_t integer(std::int64_t lo, std::int64_t hi)
    {
        return static_cast<std::int32_t>(std::uniform_int_distribution<std::int64_t>(lo, hi)(rng_));
    }

private:
    std::mt19937_64 rng_{400200};
};

template <class F> bool faults(F &&f)
{
    try {
        f();
        return false;
    } catch (const arithmetic::FloatError &) {
        return true;
    }
}

} // namespace

class TestCanvasDifferential : public QObject {
    Q_OBJECT

private slots:
    // Series of plots on one picture, as presses make them: the frame black at first, then
    // red; shots that fault part-way leave what they drew.
    void plots()
    {
        Pair p;
        Random r;
        for (int i = 0; i < 600; ++i) {
            if (i % 50 == 0) {
                p.clear();
                p.product.Pen.Color = p.plain.pen = lcl::clBlack;
            }
            const double V0 = r.shot(0, 60), A = r.shot(-10, 100), S = r.shot(-5, 50), H = r.shot(-5, 10);
            const bool fault = faults([&] { plot::drawThrow(p.product, V0, A, S, H); });
            QCOMPARE(faults([&] { plain::drawThrow(p.plain, V0, A, S, H); }), fault);
            QVERIFY2(p.same(), qPrintable(QString("plot %1: V0=%2 A=%3 S=%4 H=%5").arg(i).arg(V0).arg(A).arg(S).arg(H)));
            QVERIFY(p.samePen());
        }
    }

    // Each drawing operation alone, with any coordinates and colours.
    void operations()
    {
        Pair p;
        Random r;
        for (int i = 0; i < 20000; ++i) {
            if (r.coin(0.1)) {
                p.product.Pen.Color = p.plain.pen = r.colour();
                p.product.Brush.Color = p.plain.brush = r.colour();
            }
            const std::int32_t x = r.coordinate(), y = r.coordinate();
            switch (r.integer(0, 3)) {
            case 0: {
                const auto near = [&r](std::int32_t v) {
                    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
                        std::int64_t{v} + r.integer(-2, 2), INT32_MIN, INT32_MAX));
                };
                const std::int32_t x2 = r.coin(0.3) ? near(x) : r.coordinate();
                const std::int32_t y2 = r.coin(0.3) ? near(y) : r.coordinate();
                p.product.Rectangle(x, y, x2, y2);
                p.plain.rectangle(x, y, x2, y2);
                break;
            }
            case 1: {
                const std::string t = r.text();
                p.product.TextOut(x, y, t);
                p.plain.textOut(x, y, t);
                break;
            }
            case 2:
                p.product.MoveTo(x, y);
                p.plain.moveTo(x, y);
                break;
            default:
                p.product.LineTo(x, y);
                p.plain.lineTo(x, y);
            }
            QVERIFY2(p.same(), qPrintable(QString("operation %1").arg(i)));
            QVERIFY(p.samePen());
        }
    }

    // Text at the ends of the coordinate range draws nothing and wraps the pen position in
    // 32 bits, with no overflow on the way (the sanitizer build checks that).
    void textAtTheLimits()
    {
        raster::Picture picture(400, 200);
        const raster::Picture blank = picture;
        lcl::TCanvas canvas(picture);
        const std::int32_t width = raster::font::width("35");
        canvas.TextOut(INT32_MAX - 1, INT32_MAX - 1, "35");
        QVERIFY((canvas.PenPos() == raster::Point{static_cast<std::int32_t>(0x7FFFFFFEu + static_cast<std::uint32_t>(width)), INT32_MAX - 1}));
        canvas.TextOut(INT32_MIN, INT32_MIN, "35");
        QVERIFY((canvas.PenPos() == raster::Point{INT32_MIN + width, INT32_MIN}));
        QVERIFY(std::equal(picture.data(), picture.data() + 400 * 200, blank.data()));
    }
};

QTEST_APPLESS_MAIN(TestCanvasDifferential)
#include "tst_differential_canvas.moc"
