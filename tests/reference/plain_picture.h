// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of a throw rendered plainly from its stated rules, with nothing of the
// product's canvas, plot or geometry: the numbers (400 x 200 pixels, the throwing point at
// column 5 on row 180, 10 pixels a metre, 30 for the wall's height, a tick every 50
// pixels), the rounding of a length to a pixel and the 32-bit coordinates are worked out
// here again. Only the positions in metres (ballistics::flight, checked on its own) and the
// labels' glyphs (raster/font.h) are the product's. The tests compare the product's picture with this one pixel for pixel
// (tst_differential_canvas) and the benchmarks measure against it (bench/).
//
// Written for plainness, not speed: a rectangle fills its inside twice, a label sets its
// glyphs' pixels one by one, and a line tests each pixel of its bounding box against the
// ideal segment.
#pragma once

#include "arithmetic/error.h"
#include "ballistics/ballistics.h"

#include "raster/font.h"

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace plain {

// Products of two 64-bit lengths, and a significand shifted by up to 127 places.
__extension__ using Wide = __int128;
__extension__ using UnsignedWide = unsigned __int128;

inline constexpr QRgb black = 0xFF000000u;
inline constexpr QRgb white = 0xFFFFFFFFu;
inline constexpr QRgb red = 0xFFFF0000u;

// 32-bit coordinates wrap around, as two's complement does.
inline std::int32_t wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }
inline std::int32_t add(std::int32_t a, std::int32_t b) { return wrap(std::int64_t{a} + b); }
inline std::int32_t sub(std::int32_t a, std::int32_t b) { return wrap(std::int64_t{a} - b); }

// A length in pixels as a coordinate: to the nearest integer, an exact half to the even
// one, held in a signed 64-bit integer of which the low 32 bits are the coordinate. A value
// beyond 64 bits (or not a number) is an invalid operation. Read off the value's own bits:
// significand times 2^(exponent - 16383 - 63).
inline std::int32_t coordinate(arithmetic::Extended v)
{
    const auto b = v.bits();
    const bool negative = (b.signExponent & 0x8000) != 0;
    const int exponent = b.signExponent & 0x7FFF;
    const std::uint64_t significand = b.significand;
    const auto invalid = [] { return arithmetic::FloatError(arithmetic::FloatError::Kind::Invalid); };
    if (exponent == 0x7FFF)
        throw invalid();
    const int shift = 16383 + 63 - exponent; // binary places below the units
    UnsignedWide magnitude;
    if (shift <= 0) {
        if (significand != 0 && -shift >= 64)
            throw invalid();
        magnitude = static_cast<UnsignedWide>(significand) << -shift;
    } else if (shift > 65) {
        magnitude = 0; // below a half
    } else {
        const UnsignedWide s = significand, one = 1;
        const UnsignedWide whole = s >> shift, rest = s & ((one << shift) - 1), half = one << (shift - 1);
        magnitude = whole + (rest > half || (rest == half && (whole & 1)) ? 1 : 0);
    }
    const UnsignedWide limit = static_cast<UnsignedWide>(1) << 63;
    if (magnitude > limit || (magnitude == limit && !negative))
        throw invalid();
    const auto low = static_cast<std::uint32_t>(magnitude);
    return static_cast<std::int32_t>(negative ? 0u - low : low);
}

class Canvas {
public:
    explicit Canvas(QImage &image) : image_(image) {}

    QRgb pen = black;
    QRgb brush = white;

    QPoint penPosition() const { return {x_, y_}; }

    // Columns X1 to X2 - 1 and rows Y1 to Y2 - 1: the outline in the pen colour, the inside
    // in the brush colour; nothing where either side is empty.
    void rectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2)
    {
        const std::int64_t left = std::min(X1, X2), right = std::max(X1, X2);
        const std::int64_t top = std::min(Y1, Y2), bottom = std::max(Y1, Y2);
        if (left == right || top == bottom)
            return;
        fill(left, top, right, bottom, pen);
        fill(left + 1, top + 1, right - 1, bottom - 1, brush);
    }

    void moveTo(std::int32_t X, std::int32_t Y) { x_ = X, y_ = Y; }

    // From the pen position to (X, Y), that end left out, and the pen goes there. Along the
    // longer axis (x when neither is longer) every step covers one pixel: with `major` the
    // line's length on that axis and `minor` on the other, step i covers the pixel m steps
    // across where i * minor / major lies in [m - 1/2, m + 1/2).
    void lineTo(std::int32_t X, std::int32_t Y)
    {
        const std::int64_t x0 = x_, y0 = y_;
        moveTo(X, Y);
        const std::int64_t dx = X - x0, dy = Y - y0;
        const bool alongX = std::abs(dx) >= std::abs(dy);
        const Wide major = alongX ? std::abs(dx) : std::abs(dy);
        const Wide minor = alongX ? std::abs(dy) : std::abs(dx);
        if (major == 0)
            return;
        for (std::int64_t y = std::max<std::int64_t>(std::min<std::int64_t>(y0, Y), 0);
             y <= std::min<std::int64_t>(std::max<std::int64_t>(y0, Y), image_.height() - 1); ++y)
            for (std::int64_t x = std::max<std::int64_t>(std::min<std::int64_t>(x0, X), 0);
                 x <= std::min<std::int64_t>(std::max<std::int64_t>(x0, X), image_.width() - 1); ++x) {
                const Wide stepsX = dx < 0 ? x0 - x : x - x0, stepsY = dy < 0 ? y0 - y : y - y0;
                const Wide i = alongX ? stepsX : stepsY, m = alongX ? stepsY : stepsX;
                if (i < major && (2 * m - 1) * major <= 2 * i * minor && 2 * i * minor < (2 * m + 1) * major)
                    pixel(x, y, pen);
            }
    }

    // The text in black on a cell of the brush colour, the text's width by the font's line
    // height; the pen goes to the cell's top-right corner. Each character is a cell of the
    // font's advance with its glyph's bits in it.
    void textOut(std::int32_t X, std::int32_t Y, const std::string &text)
    {
        namespace font = raster::font;
        const std::int64_t width = static_cast<std::int64_t>(text.size()) * font::advance;
        fill(X, Y, X + width, std::int64_t{Y} + font::lineHeight, brush);
        for (std::size_t i = 0; i < text.size(); ++i) {
            const font::Glyph *glyph = font::glyph(text[i]);
            for (int y = 0; glyph && y < font::glyphHeight; ++y)
                for (int x = 0; x < font::glyphWidth; ++x)
                    if (glyph->rows[y] & (1u << (font::glyphWidth - 1 - x)))
                        pixel(X + static_cast<std::int64_t>(i) * font::advance + font::glyphLeft + x,
                              std::int64_t{Y} + font::glyphTop + y, black);
        }
        moveTo(wrap(X + width), Y);
    }

    void pixel(std::int64_t x, std::int64_t y, QRgb colour)
    {
        if (x >= 0 && y >= 0 && x < image_.width() && y < image_.height())
            reinterpret_cast<QRgb *>(image_.scanLine(static_cast<int>(y)))[x] = colour;
    }

private:
    void fill(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom, QRgb colour)
    {
        left = std::max<std::int64_t>(left, 0);
        right = std::min<std::int64_t>(right, image_.width());
        for (std::int64_t y = std::max<std::int64_t>(top, 0); y < std::min<std::int64_t>(bottom, image_.height()); ++y) {
            auto *row = reinterpret_cast<QRgb *>(image_.scanLine(static_cast<int>(y)));
            std::fill(row + left, row + std::max(left, right), colour);
        }
    }

    QImage &image_;
    std::int32_t x_ = 0, y_ = 0;
};

// The whole picture of a throw, in the order it is drawn: the frame in the pen the canvas
// has, then in red the flight's points, the ground line, the vertical axis, the wall and
// the labelled ticks.
inline void drawThrow(Canvas &canvas, double V0, double A, double S, double H)
{
    using arithmetic::Extended;
    canvas.rectangle(0, 0, 400, 200);
    canvas.pen = red;
    ballistics::flight(V0, A, [&canvas](const ballistics::Position &p) {
        const std::int32_t row = sub(180, coordinate(p.up * 10.0)); // the row first: its fault wins
        const std::int32_t column = add(5, coordinate(p.along * 10.0));
        canvas.pixel(column, row, canvas.pen);
    });
    canvas.moveTo(0, 180);
    canvas.lineTo(400, 180);
    canvas.moveTo(5, 0);
    canvas.lineTo(5, 400);
    const std::int32_t wall = add(5, coordinate(Extended(S) * 10.0));
    canvas.moveTo(wall, 180);
    canvas.lineTo(wall, sub(180, coordinate(Extended(H) * 30.0)));
    const auto label = [](std::int32_t N) { return std::to_string(coordinate(Extended(N) / 10.0)); };
    for (std::int32_t N = 0; N < 400;) {
        N += 50;
        canvas.moveTo(N + 5, 180);
        canvas.lineTo(N + 5, 200);
        canvas.textOut(N + 7, 180, label(N));
    }
    for (std::int32_t N = 0; N < 200;) {
        N += 50;
        canvas.moveTo(0, 180 - N);
        canvas.lineTo(10, 180 - N);
        canvas.textOut(0, 180 - N, label(N));
    }
}

} // namespace plain
