// The canvas and the plot are optimised; this proves they still draw exactly what their
// plain first versions drew. Those versions are kept here verbatim (the canvas drew every
// pixel of a rectangle twice and painted each label with a QPainter of its own), and both
// draw the same random plots and random canvas operations, which must match pixel for
// pixel, pen position included.
#include "ballistics.h"
#include "lcl/canvas.h"
#include "plot.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <random>

namespace original {

using lcl::clBlack;
using lcl::clRed;
using lcl::clWhite;
using lcl::TColor;

class TCanvas {
public:
    struct TPen { TColor Color = clBlack; };
    struct TBrush { TColor Color = clWhite; };

    TCanvas(QImage &image, const QFont &font);

    TPen Pen;
    TBrush Brush;

    // Outlines columns X1..X2-1 and rows Y1..Y2-1 with the pen and fills the inside with
    // the brush.
    void Rectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2);
    void MoveTo(std::int32_t X, std::int32_t Y);
    // A line in the pen colour from the pen position to (X, Y), the end point excluded;
    // the pen moves to (X, Y).
    void LineTo(std::int32_t X, std::int32_t Y);
    // Black text on a cell of the brush colour, as wide as the text and as high as a line
    // of the font; the pen moves to the cell's top-right corner.
    void TextOut(std::int32_t X, std::int32_t Y, const QString &Text);
    void SetPixel(std::int32_t X, std::int32_t Y, TColor color);

    QPoint PenPos() const { return {penX_, penY_}; }
    const QFont &Font() const { return font_; }

private:
    void fill(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, TColor color);

    QImage &image_;
    QFont font_;
    std::int32_t penX_ = 0;
    std::int32_t penY_ = 0;
};

__extension__ using Int128 = __int128; // a step count times a length exceeds 64 bits

TCanvas::TCanvas(QImage &image, const QFont &font) : image_(image), font_(font)
{
    font_.setStyleStrategy(QFont::NoAntialias);
}

void TCanvas::SetPixel(std::int32_t X, std::int32_t Y, TColor color)
{
    if (X >= 0 && Y >= 0 && X < image_.width() && Y < image_.height())
        reinterpret_cast<QRgb *>(image_.scanLine(Y))[X] = color;
}

// Fills columns x1..x2-1 and rows y1..y2-1, clipped to the image.
void TCanvas::fill(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                   TColor color)
{
    x1 = std::max<std::int64_t>(x1, 0);
    y1 = std::max<std::int64_t>(y1, 0);
    x2 = std::min<std::int64_t>(x2, image_.width());
    y2 = std::min<std::int64_t>(y2, image_.height());
    for (std::int64_t y = y1; y < y2; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image_.scanLine(static_cast<int>(y)));
        std::fill(row + x1, row + std::max(x1, x2), color);
    }
}

void TCanvas::Rectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2)
{
    std::int64_t x1 = X1, y1 = Y1, x2 = X2, y2 = Y2;
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    if (x1 == x2 || y1 == y2)
        return;
    fill(x1, y1, x2, y2, Pen.Color);
    fill(x1 + 1, y1 + 1, x2 - 1, y2 - 1, Brush.Color);
}

void TCanvas::MoveTo(std::int32_t X, std::int32_t Y)
{
    penX_ = X;
    penY_ = Y;
}

// Bresenham's line, with the minor coordinate of step i being round(i * minor / major),
// halves rounded away from the start. Only the steps whose major coordinate lies on the
// image are visited, so a line billions of pixels long costs no more than one across it.
void TCanvas::LineTo(std::int32_t X, std::int32_t Y)
{
    const std::int64_t x0 = penX_, y0 = penY_;
    penX_ = X;
    penY_ = Y;
    const std::int64_t dx = std::int64_t{X} - x0, dy = std::int64_t{Y} - y0;
    const std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const std::int64_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    if (major == 0)
        return;
    const std::int64_t majorStart = xMajor ? x0 : y0, minorStart = xMajor ? y0 : x0;
    const std::int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t majorSize = xMajor ? image_.width() : image_.height();

    // Steps i in [0, major) whose major coordinate falls in [0, majorSize).
    std::int64_t first = majorStep > 0 ? -majorStart : majorStart - majorSize + 1;
    std::int64_t last = majorStep > 0 ? majorSize - 1 - majorStart : majorStart;
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, major - 1);
    if (first > last)
        return;

    // offset(i) = floor((2 i minor + major) / (2 major)), kept as quotient and remainder.
    const Int128 start = static_cast<Int128>(2) * first * minor + major;
    std::int64_t offset = static_cast<std::int64_t>(start / (2 * major));
    std::int64_t rest = static_cast<std::int64_t>(start % (2 * major));
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t a = majorStart + majorStep * i;
        const std::int64_t b = minorStart + minorStep * offset;
        if (xMajor ? (b >= 0 && b < image_.height()) : (b >= 0 && b < image_.width()))
            SetPixel(static_cast<std::int32_t>(xMajor ? a : b),
                     static_cast<std::int32_t>(xMajor ? b : a), Pen.Color);
        rest += 2 * minor;
        if (rest >= 2 * major) { // minor <= major: at most one carry
            rest -= 2 * major;
            ++offset;
        }
    }
}

void TCanvas::TextOut(std::int32_t X, std::int32_t Y, const QString &Text)
{
    const QFontMetrics metrics(font_);
    const int width = metrics.horizontalAdvance(Text);
    fill(X, Y, std::int64_t{X} + width, std::int64_t{Y} + metrics.height(), Brush.Color);
    QPainter painter(&image_);
    painter.setFont(font_);
    painter.setPen(QColor::fromRgb(clBlack));
    painter.drawText(X, Y + metrics.ascent(), Text);
    penX_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(X) + static_cast<std::uint32_t>(width));
    penY_ = Y;
}


namespace {

using ballistics::minus;
using ballistics::originX;
using ballistics::originY;
using ballistics::pixel;
using ballistics::plus;
using lcl::Extended;

QString tickLabel(std::int32_t N)
{
    return QString::number(pixel(Extended(N) / ballistics::scale));
}

} // namespace

void drawThrow(TCanvas &canvas, double V0, double A, double S, double H)
{
    canvas.Rectangle(0, 0, 400, 200);
    canvas.Pen.Color = clRed;

    ballistics::flight(V0, A, [&canvas](std::int32_t X, std::int32_t Y) {
        canvas.SetPixel(X, Y, canvas.Pen.Color);
    });

    canvas.MoveTo(0, originY);
    canvas.LineTo(400, originY);
    canvas.MoveTo(originX, 0);
    canvas.LineTo(originX, 400);

    const std::int32_t wallX = plus(originX, pixel(Extended(S) * ballistics::scale));
    canvas.MoveTo(wallX, originY);
    canvas.LineTo(wallX, minus(originY, pixel(Extended(H) * ballistics::wallScale)));

    for (std::int32_t N = 0; N < 400;) {
        N += 50;
        canvas.MoveTo(N + originX, originY);
        canvas.LineTo(N + originX, 200);
        canvas.TextOut(N + 7, originY, tickLabel(N));
    }
    for (std::int32_t N = 0; N < 200;) {
        N += 50;
        canvas.MoveTo(0, originY - N);
        canvas.LineTo(10, originY - N);
        canvas.TextOut(0, originY - N, tickLabel(N));
    }
}

} // namespace original

namespace {

// The same picture, pen and brush on both canvases.
struct Pair {
    explicit Pair(const QFont &f) : font(f) { clear(); }
    void clear()
    {
        a.fill(lcl::clWhite);
        b.fill(lcl::clWhite);
    }
    QFont font;
    QImage a{400, 200, QImage::Format_RGB32};
    QImage b{400, 200, QImage::Format_RGB32};
    lcl::TCanvas now{a, font};
    original::TCanvas before{b, font};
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
    QString text()
    {
        static const QString samples[] = {"5", "10", "35", "-20", "0", "1234567890", "Wj|", "j\u0192f", "Бросок", "Траектория", "", " ", "%@&"};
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
    } catch (const lcl::FloatError &) {
        return true;
    }
}

} // namespace

class TestCanvasDifferential : public QObject {
    Q_OBJECT

private slots:
    void plots_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("default font") << QString();
        QTest::newRow("DejaVu Sans 13px") << QStringLiteral("DejaVu Sans");
        QTest::newRow("DejaVu Serif 9pt") << QStringLiteral("DejaVu Serif");
        QTest::newRow("italic, glyphs reaching out of their cell") << QStringLiteral("italic");
    }

    // Series of plots on one picture, as presses make them: the frame black at first, then
    // red; shots that fault part-way leave what they drew.
    void plots()
    {
        QFETCH(QString, family);
        QFont font;
        if (family == "DejaVu Sans") {
            font = QFont(family);
            font.setPixelSize(13);
        } else if (family == "italic") {
            font = QFont("DejaVu Serif", 14, QFont::Bold, true);
        } else if (!family.isEmpty()) {
            font = QFont(family, 9);
        }
        Pair p(font);
        Random r;
        for (int i = 0; i < 600; ++i) {
            if (i % 50 == 0) {
                p.clear();
                p.now.Pen.Color = p.before.Pen.Color = lcl::clBlack;
            }
            const double V0 = r.shot(0, 60), A = r.shot(-10, 100), S = r.shot(-5, 50), H = r.shot(-5, 10);
            const bool fault = faults([&] { plot::drawThrow(p.now, V0, A, S, H); });
            QCOMPARE(faults([&] { original::drawThrow(p.before, V0, A, S, H); }), fault);
            QVERIFY2(p.a == p.b, qPrintable(QString("plot %1: V0=%2 A=%3 S=%4 H=%5").arg(i).arg(V0).arg(A).arg(S).arg(H)));
            QCOMPARE(p.now.PenPos(), p.before.PenPos());
        }
    }

    // Each drawing operation alone, with any coordinates and colours.
    void operations()
    {
        Pair p{QFont()};
        Random r;
        for (int i = 0; i < 20000; ++i) {
            if (r.coin(0.1)) {
                p.now.Pen.Color = p.before.Pen.Color = r.colour();
                p.now.Brush.Color = p.before.Brush.Color = r.colour();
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
                p.now.Rectangle(x, y, x2, y2);
                p.before.Rectangle(x, y, x2, y2);
                break;
            }
            case 1: {
                // The first version added the ascent to Y in int, which overflows within a
                // line's height of the largest coordinate; stay clear of that there.
                const QString t = r.text();
                const std::int32_t ty = std::min(y, INT32_MAX - 1000);
                p.now.TextOut(x, ty, t);
                p.before.TextOut(x, ty, t);
                break;
            }
            case 2:
                p.now.MoveTo(x, y);
                p.before.MoveTo(x, y);
                break;
            default:
                p.now.LineTo(x, y);
                p.before.LineTo(x, y);
            }
            QVERIFY2(p.a == p.b, qPrintable(QString("operation %1").arg(i)));
            QCOMPARE(p.now.PenPos(), p.before.PenPos());
        }
    }

    // Text at the ends of the coordinate range draws nothing and wraps the pen position in
    // 32 bits, with no overflow on the way (the sanitizer build checks that).
    void textAtTheLimits()
    {
        QImage picture(400, 200, QImage::Format_RGB32);
        picture.fill(lcl::clWhite);
        const QImage blank = picture;
        lcl::TCanvas canvas(picture, QFont());
        const int width = QFontMetrics(canvas.Font()).horizontalAdvance("35");
        canvas.TextOut(INT32_MAX - 1, INT32_MAX - 1, "35");
        QCOMPARE(canvas.PenPos(), QPoint(static_cast<std::int32_t>(0x7FFFFFFEu + static_cast<std::uint32_t>(width)), INT32_MAX - 1));
        canvas.TextOut(INT32_MIN, INT32_MIN, "35");
        QCOMPARE(canvas.PenPos(), QPoint(INT32_MIN + width, INT32_MIN));
        QVERIFY(picture == blank);
    }
};

QTEST_MAIN(TestCanvasDifferential)
#include "tst_differential_canvas.moc"
