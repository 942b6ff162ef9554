// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas.h"

#include "font.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace raster {

Picture::Picture(std::int32_t width, std::int32_t height, Color fill)
    : width_(std::max<std::int32_t>(width, 0)), height_(std::max<std::int32_t>(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill)
{
}

// The first row pixel by pixel, the others as copies of it.
void Picture::fill(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, Color color)
{
    x1 = std::max<std::int64_t>(x1, 0);
    y1 = std::max<std::int64_t>(y1, 0);
    x2 = std::min<std::int64_t>(x2, width_);
    y2 = std::min<std::int64_t>(y2, height_);
    if (x1 >= x2 || y1 >= y2)
        return;
    Color *const first = pixels_.data() + index(x1, y1);
    std::fill(first, first + (x2 - x1), color);
    const auto bytes = static_cast<std::size_t>(x2 - x1) * sizeof(Color);
    for (std::int64_t y = y1 + 1; y < y2; ++y)
        std::memcpy(pixels_.data() + index(x1, y), first, bytes);
}

// The outline in the pen colour, the inside in the brush colour, each pixel written once.
void Canvas::Rectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2)
{
    std::int64_t x1 = X1, y1 = Y1, x2 = X2, y2 = Y2;
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    if (x1 == x2 || y1 == y2)
        return;
    picture_.fill(x1, y1, x2, y1 + 1, Pen.Color);
    picture_.fill(x1, y2 - 1, x2, y2, Pen.Color);
    picture_.fill(x1, y1 + 1, x1 + 1, y2 - 1, Pen.Color);
    picture_.fill(x2 - 1, y1 + 1, x2, y2 - 1, Pen.Color);
    picture_.fill(x1 + 1, y1 + 1, x2 - 1, y2 - 1, Brush.Color);
}

void Canvas::MoveTo(std::int32_t X, std::int32_t Y)
{
    penX_ = X;
    penY_ = Y;
}

// Bresenham's line, with the minor coordinate of step i being round(i * minor / major),
// halves rounded away from the start. Only the steps whose major coordinate lies on the
// picture are visited, so a line billions of pixels long costs no more than one across it.
void Canvas::LineTo(std::int32_t X, std::int32_t Y)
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
    const std::int64_t majorSize = xMajor ? picture_.width() : picture_.height();

    // Steps i in [0, major) whose major coordinate falls in [0, majorSize).
    std::int64_t first = majorStep > 0 ? -majorStart : majorStart - majorSize + 1;
    std::int64_t last = majorStep > 0 ? majorSize - 1 - majorStart : majorStart;
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, major - 1);
    if (first > last)
        return;

    // offset(i) = floor((2 i minor + major) / (2 major)), kept as quotient and remainder.
    // 2 i minor + major can pass 2^63, but i minor < 2^64 (both are below 2^32): divided by
    // major first, what is left, below 3 major, adds at most one carry.
    const std::uint64_t product = static_cast<std::uint64_t>(first) * static_cast<std::uint64_t>(minor);
    const auto umajor = static_cast<std::uint64_t>(major);
    std::int64_t offset = static_cast<std::int64_t>(product / umajor);
    std::int64_t rest = static_cast<std::int64_t>(2 * (product % umajor)) + major;
    if (rest >= 2 * major) {
        rest -= 2 * major;
        ++offset;
    }
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t a = majorStart + majorStep * i;
        const std::int64_t b = minorStart + minorStep * offset;
        if (xMajor)
            picture_.set(a, b, Pen.Color);
        else
            picture_.set(b, a, Pen.Color);
        rest += 2 * minor;
        if (rest >= 2 * major) { // minor <= major: at most one carry
            rest -= 2 * major;
            ++offset;
        }
    }
}

void Canvas::TextOut(std::int32_t X, std::int32_t Y, std::string_view Text)
{
    const std::int32_t width = font::width(Text);
    picture_.fill(X, Y, std::int64_t{X} + width, std::int64_t{Y} + font::lineHeight, Brush.Color);
    std::int64_t cell = X;
    for (const char c : Text) {
        if (const font::Glyph *g = font::glyph(c)) {
            for (std::int32_t y = 0; y < font::glyphHeight; ++y)
                for (std::int32_t x = 0; x < font::glyphWidth; ++x)
                    if (g->rows[y] >> (font::glyphWidth - 1 - x) & 1u)
                        picture_.set(cell + font::glyphLeft + x, std::int64_t{Y} + font::glyphTop + y, black);
        }
        cell += font::advance;
    }
    penX_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(X) + static_cast<std::uint32_t>(width));
    penY_ = Y;
}

} // namespace raster
