// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The forms layer's names for the raster canvas the image control draws on, and its
// colours.
#pragma once

#include "raster/canvas.h"

namespace lcl {

using TCanvas = raster::Canvas;
using TColor = raster::Color;
inline constexpr TColor clBlack = raster::black;
inline constexpr TColor clWhite = raster::white;
inline constexpr TColor clRed = raster::red;

} // namespace lcl
