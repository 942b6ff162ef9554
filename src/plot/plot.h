// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of a throw: frame, flight, ground line, vertical axis, wall and labelled
// ticks, drawn on a raster canvas where geometry.h puts them; and the picture told in
// words. No Qt: the window and the page show what this draws and says.
#pragma once

#include "raster/canvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plot {

// Where the picture put the flight and the wall, in its pixel coordinates: each position
// marked, in the order drawn, wherever it fell (inside the picture or not), and the wall's
// column and the row where its line ends.
struct Drawing {
    struct Mark {
        std::int32_t X, Y;
    };
    std::vector<Mark> marks;
    std::int32_t wallX = 0, wallTop = 0;
};

// Draws over whatever the canvas holds. The frame takes the pen colour the canvas comes
// with (black on a new canvas); everything after it is red, and the pen stays red.
// A coordinate beyond 64 bits throws FloatError; what was drawn until then stays.
Drawing drawThrow(raster::Canvas &canvas, double V0, double A, double S, double H);

// The drawing as a sighted reader of the picture tells it, in Russian: the flight's path in
// the order it runs (its highest point, where it meets the wall's line and whether it meets
// the wall as drawn or passes over it, where it comes down on the ground line, where it
// leaves the picture or comes back), each place read on the picture's scales in metres,
// with `decimal` (UTF-8) between metres and tenths. The text is UTF-8.
std::string describe(const Drawing &drawing, const std::string &decimal);

} // namespace plot
