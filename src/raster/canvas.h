// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A raster picture and the drawing surface over it, with one-pixel, unsmoothed drawing:
// every line, rectangle and label is rasterised here, pixel by pixel, so what is drawn is
// exactly what the coordinates say, on every platform. Coordinates may lie anywhere in the
// 32-bit range; what falls outside the picture is simply not drawn.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace raster {

// 0xAARRGGBB, as Qt's QRgb and its 32-bit image formats hold a pixel.
using Color = std::uint32_t;
inline constexpr Color black = 0xFF000000u;
inline constexpr Color white = 0xFFFFFFFFu;
inline constexpr Color red = 0xFFFF0000u;

struct Point {
    std::int32_t X, Y;
    friend bool operator==(const Point &, const Point &) = default;
};

// Pixels, a row after another from the top.
class Picture {
public:
    Picture(std::int32_t width, std::int32_t height, Color fill = white);

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    Color pixel(std::int32_t x, std::int32_t y) const { return pixels_[index(x, y)]; }
    const Color *data() const { return pixels_.data(); }
    Color *data() { return pixels_.data(); }
    bool contains(std::int64_t x, std::int64_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Sets the pixel where it lies on the picture.
    void set(std::int64_t x, std::int64_t y, Color color)
    {
        if (contains(x, y))
            pixels_[index(x, y)] = color;
    }
    // Fills columns x1..x2-1 and rows y1..y2-1 where they lie on the picture.
    void fill(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, Color color);

private:
    std::size_t index(std::int64_t x, std::int64_t y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }
    std::int32_t width_, height_;
    std::vector<Color> pixels_;
};

class Canvas {
public:
    struct TPen { raster::Color Color = black; };
    struct TBrush { raster::Color Color = white; };

    explicit Canvas(Picture &picture) : picture_(picture) {}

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
    // Black text in the labels' font (font.h) on a cell of the brush colour, as wide as the
    // text and as high as a line of the font; the pen moves to the cell's top-right corner.
    void TextOut(std::int32_t X, std::int32_t Y, std::string_view Text);
    void SetPixel(std::int32_t X, std::int32_t Y, Color color) { picture_.set(X, Y, color); }

    Point PenPos() const { return {penX_, penY_}; }
    const Picture &picture() const { return picture_; }

private:
    Picture &picture_;
    std::int32_t penX_ = 0;
    std::int32_t penY_ = 0;
};

} // namespace raster
