// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "geometry.h"

namespace geometry {

std::array<Tick, tickCount> ticks()
{
    std::array<Tick, tickCount> t{};
    std::size_t i = 0;
    for (std::int32_t N = tickSpacing; N <= width; N += tickSpacing)
        t[i++] = {N + originX, originY, N + originX, height, N + originX + 2, originY, tickLabel(N)};
    for (std::int32_t N = tickSpacing; N <= height; N += tickSpacing)
        t[i++] = {0, originY - N, 10, originY - N, 0, originY - N, tickLabel(N)};
    return t;
}

} // namespace geometry
