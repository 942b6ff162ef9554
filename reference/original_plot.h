// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas and the plot written plainly, the reference the optimised ones are compared with
// (tests/unit/tst_differential_canvas) and measured against (bench/): every pixel of a rectangle
// drawn twice, each label painted with a QPainter of its own, a line found by testing each
// pixel it could cover against the ideal segment, and the ticks in loops of their own.
#pragma once

#include "ballistics/ballistics.h"
#include "geometry/geometry.h"
#include "forms/canvas.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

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
    // the pen moves to (X, Y). Along the line's longer axis (x if neither is longer) it
    // covers one pixel per step, the one nearest the ideal segment there, halves taken away
    // from the start.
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

inline TCanvas::TCanvas(QImage &image, const QFont &font) : image_(image), font_(font)
{
    font_.setStyleStrategy(QFont::NoAntialias);
}

inline void TCanvas::SetPixel(std::int32_t X, std::int32_t Y, TColor color)
{
    if (X >= 0 && Y >= 0 && X < image_.width() && Y < image_.height())
        reinterpret_cast<QRgb *>(image_.scanLine(Y))[X] = color;
}

// Fills columns x1..x2-1 and rows y1..y2-1, clipped to the image.
inline void TCanvas::fill(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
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

inline void TCanvas::Rectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2)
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

inline void TCanvas::MoveTo(std::int32_t X, std::int32_t Y)
{
    penX_ = X;
    penY_ = Y;
}

// Each pixel of the image within the line's bounding box is tested on its own. With `major`
// the line's length along its longer axis and `minor` along the other, the pixel i steps
// along the longer axis from the start and m steps along the other is covered when
// 0 <= i < major and m is i * minor / major rounded to nearest, halves up:
// m - 1/2 <= i * minor / major < m + 1/2.
inline void TCanvas::LineTo(std::int32_t X, std::int32_t Y)
{
    const std::int64_t x0 = penX_, y0 = penY_;
    penX_ = X;
    penY_ = Y;
    const std::int64_t dx = std::int64_t{X} - x0, dy = std::int64_t{Y} - y0;
    const std::int64_t adx = std::abs(dx), ady = std::abs(dy);
    const bool xLonger = adx >= ady;
    const Int128 major = xLonger ? adx : ady, minor = xLonger ? ady : adx;
    if (major == 0)
        return;
    const std::int64_t left = std::max<std::int64_t>(std::min(x0, std::int64_t{X}), 0);
    const std::int64_t right = std::min<std::int64_t>(std::max(x0, std::int64_t{X}), image_.width() - 1);
    const std::int64_t top = std::max<std::int64_t>(std::min(y0, std::int64_t{Y}), 0);
    const std::int64_t bottom = std::min<std::int64_t>(std::max(y0, std::int64_t{Y}), image_.height() - 1);
    for (std::int64_t y = top; y <= bottom; ++y)
        for (std::int64_t x = left; x <= right; ++x) {
            const Int128 alongX = dx < 0 ? x0 - x : x - x0; // steps from the start, >= 0 in the box
            const Int128 alongY = dy < 0 ? y0 - y : y - y0;
            const Int128 i = xLonger ? alongX : alongY, m = xLonger ? alongY : alongX;
            if (i < major && 2 * m * major - major <= 2 * i * minor && 2 * i * minor < 2 * m * major + major)
                SetPixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), Pen.Color);
        }
}

inline void TCanvas::TextOut(std::int32_t X, std::int32_t Y, const QString &Text)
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


namespace detail {

using geometry::minus;
using geometry::originX;
using geometry::originY;
using geometry::pixel;
using geometry::plus;
using arithmetic::Extended;

inline QString tickLabel(std::int32_t N)
{
    return QString::number(pixel(Extended(N) / geometry::scale));
}

} // namespace detail

inline void drawThrow(TCanvas &canvas, double V0, double A, double S, double H)
{
    using namespace detail;
    canvas.Rectangle(0, 0, 400, 200);
    canvas.Pen.Color = clRed;

    ballistics::flight(V0, A, [&canvas](const ballistics::Position &p) {
        const std::int32_t Y = minus(originY, pixel(p.up * geometry::scale));
        canvas.SetPixel(plus(originX, pixel(p.along * geometry::scale)), Y, canvas.Pen.Color);
    });

    canvas.MoveTo(0, originY);
    canvas.LineTo(400, originY);
    canvas.MoveTo(originX, 0);
    canvas.LineTo(originX, 400);

    const std::int32_t wallX = plus(originX, pixel(Extended(S) * geometry::scale));
    canvas.MoveTo(wallX, originY);
    canvas.LineTo(wallX, minus(originY, pixel(Extended(H) * geometry::wallScale)));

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
