// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The picture's geometry, free of any window: its size, the throwing point, the scales, how
// a length in metres becomes a pixel coordinate, and where the wall and the ticks go. The
// plot draws with it and places the flight with it, and the table of core cases prints it
// on every platform, so each of these numbers is written here and nowhere else.
#pragma once

#include "arithmetic/extended.h"

#include <array>
#include <cstdint>

namespace geometry {

using arithmetic::Extended;

// The picture, in pixels; rows grow downwards.
inline constexpr std::int32_t width = 400;
inline constexpr std::int32_t height = 200;

// The throwing point, on the ground line.
inline constexpr std::int32_t originX = 5;
inline constexpr std::int32_t originY = 180;

// Pixels per metre: the flight, the wall's distance and the tick labels at 10; the wall's
// height at 30, so the wall stands three times as tall as the flight's scale would draw it.
inline constexpr double scale = 10;
inline constexpr double wallScale = 30;

// The vertical axis runs from the top down to this row, past the picture's bottom.
inline constexpr std::int32_t axisEnd = 400;

// A real value as a pixel coordinate: rounded to nearest, ties to even, through a signed
// 64-bit integer whose low 32 bits are kept. Beyond 64 bits: FloatError.
inline std::int32_t pixel(Extended v)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(arithmetic::round64(v)));
}

// A pixel coordinate offset by another, wrapping around in 32 bits as the coordinates do.
inline std::int32_t plus(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t minus(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// The column of a point `along` metres from the throwing point, and the row of one `up`
// metres above it, at the flight's scale: column(3) -> 35, row(1.5) -> 165.
inline std::int32_t column(Extended along) { return plus(originX, pixel(along * scale)); }
inline std::int32_t row(Extended up) { return minus(originY, pixel(up * scale)); }

// The pixel of a point `along` metres from the throwing point and `up` metres above it. The
// row is rounded first: where both are beyond 64 bits, the row's fault is the one raised.
struct Pixel {
    std::int32_t X, Y;
};
inline Pixel point(Extended along, Extended up)
{
    const std::int32_t Y = row(up);
    return {column(along), Y};
}

// The wall's column at distance S, and the row where its line ends (that row itself not
// drawn) for height H: S = 30, H = 3 -> column 305, top 90.
inline std::int32_t wallColumn(double S) { return column(Extended(S)); }
inline std::int32_t wallTop(double H) { return minus(originY, pixel(Extended(H) * wallScale)); }

// The number a tick N pixels from the throwing point is labelled with, in metres: 50 -> 5.
inline std::int32_t tickLabel(std::int32_t N) { return pixel(Extended(N) / scale); }

// A tick: a mark from (fromX, fromY) to (toX, toY), the end point not drawn, and its label
// with its top-left corner at (labelX, labelY).
struct Tick {
    std::int32_t fromX, fromY, toX, toY;
    std::int32_t labelX, labelY;
    std::int32_t label;
};

inline constexpr std::int32_t tickSpacing = 50;
inline constexpr std::size_t tickCount = width / tickSpacing + height / tickSpacing;

// Every 50 pixels: eight marks down from the ground line to the bottom, N = 50 ... 400 to
// the right of the throwing point, each labelled two pixels right of it on the ground line;
// then four marks 10 pixels long at the left edge, N = 50 ... 200 above the ground line,
// each labelled over its mark. In the order they are drawn. Out of line, for the speed of
// the callers' x87 loops (bench_core's PlotCoordinates).
std::array<Tick, tickCount> ticks();

} // namespace geometry
