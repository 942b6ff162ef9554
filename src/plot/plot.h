// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of a throw: frame, flight, ground line, vertical axis, wall and labelled
// ticks, drawn on a canvas where geometry.h puts them.
#pragma once

#include "forms/canvas.h"

namespace plot {

// Draws over whatever the canvas holds. The frame takes the pen colour the canvas comes
// with (black on a new canvas); everything after it is red, and the pen stays red.
// A coordinate beyond 64 bits throws FloatError; what was drawn until then stays.
void drawThrow(lcl::TCanvas &canvas, double V0, double A, double S, double H);

} // namespace plot
