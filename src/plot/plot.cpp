// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot.h"

#include "ballistics/ballistics.h"
#include "geometry/geometry.h"

namespace plot {

using namespace geometry;

void drawThrow(lcl::TCanvas &canvas, double V0, double A, double S, double H)
{
    canvas.Rectangle(0, 0, width, height);
    canvas.Pen.Color = lcl::clRed;

    ballistics::flight(V0, A, [&canvas](const ballistics::Position &p) {
        const Pixel at = point(p.along, p.up);
        canvas.SetPixel(at.X, at.Y, canvas.Pen.Color);
    });

    canvas.MoveTo(0, originY);
    canvas.LineTo(width, originY);
    canvas.MoveTo(originX, 0);
    canvas.LineTo(originX, axisEnd);

    const std::int32_t wallX = wallColumn(S);
    canvas.MoveTo(wallX, originY);
    canvas.LineTo(wallX, wallTop(H));

    for (const Tick &t : ticks()) {
        canvas.MoveTo(t.fromX, t.fromY);
        canvas.LineTo(t.toX, t.toY);
        canvas.TextOut(t.labelX, t.labelY, QString::number(t.label));
    }
}

} // namespace plot
