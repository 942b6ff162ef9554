// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot.h"

#include "ballistics.h"

namespace plot {

using ballistics::originX;
using ballistics::originY;
using ballistics::minus;
using ballistics::pixel;
using ballistics::plus;
using lcl::Extended;

namespace {

QString tickLabel(std::int32_t N)
{
    return QString::number(pixel(Extended(N) / ballistics::scale));
}

} // namespace

std::int32_t wallColumn(double S)
{
    return plus(originX, pixel(Extended(S) * ballistics::scale));
}

std::int32_t wallTop(double H)
{
    return minus(originY, pixel(Extended(H) * ballistics::wallScale));
}

void drawThrow(lcl::TCanvas &canvas, double V0, double A, double S, double H)
{
    canvas.Rectangle(0, 0, 400, 200);
    canvas.Pen.Color = lcl::clRed;

    ballistics::flight(V0, A, [&canvas](std::int32_t X, std::int32_t Y) {
        canvas.SetPixel(X, Y, canvas.Pen.Color);
    });

    canvas.MoveTo(0, originY);
    canvas.LineTo(400, originY);
    canvas.MoveTo(originX, 0);
    canvas.LineTo(originX, 400);

    const std::int32_t wallX = wallColumn(S);
    canvas.MoveTo(wallX, originY);
    canvas.LineTo(wallX, wallTop(H));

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

} // namespace plot
