// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot.h"

#include "ballistics/ballistics.h"
#include "geometry/geometry.h"

#include <algorithm>
#include <map>
#include <string>

namespace plot {

using namespace geometry;

Drawing drawThrow(raster::Canvas &canvas, double V0, double A, double S, double H)
{
    Drawing drawn;
    canvas.Rectangle(0, 0, width, height);
    canvas.Pen.Color = raster::red;

    drawn.marks.reserve(1001);
    ballistics::flight(V0, A, [&canvas, &drawn](const ballistics::Position &p) {
        const Pixel at = point(p.along, p.up);
        canvas.SetPixel(at.X, at.Y, canvas.Pen.Color);
        drawn.marks.push_back({at.X, at.Y});
    });

    canvas.MoveTo(0, originY);
    canvas.LineTo(width, originY);
    canvas.MoveTo(originX, 0);
    canvas.LineTo(originX, axisEnd);

    // The wall's top is found after the pen is at its foot: where it faults, the pen stays
    // there.
    drawn.wallX = wallColumn(S);
    canvas.MoveTo(drawn.wallX, originY);
    drawn.wallTop = wallTop(H);
    canvas.LineTo(drawn.wallX, drawn.wallTop);

    for (const Tick &t : ticks()) {
        canvas.MoveTo(t.fromX, t.fromY);
        canvas.LineTo(t.toX, t.toY);
        canvas.TextOut(t.labelX, t.labelY, std::to_string(t.label));
    }
    return drawn;
}

namespace {

using Mark = Drawing::Mark;

bool inside(const Mark &m) { return m.X >= 0 && m.Y >= 0 && m.X < width && m.Y < height; }

// A distance of `pixels` on the picture, in metres at the scale its ticks are labelled
// with (10 pixels a metre), to a tenth (a pixel) and without a zero tenth: 79 -> "7,9",
// 90 -> "9", -5 -> "-0,5".
static_assert(scale == 10);
std::string metres(std::int64_t pixels, const std::string &decimal)
{
    const std::uint64_t magnitude = pixels < 0 ? 0 - static_cast<std::uint64_t>(pixels) : static_cast<std::uint64_t>(pixels);
    std::string text = (pixels < 0 ? "-" : "") + std::to_string(magnitude / 10);
    if (magnitude % 10 != 0)
        text += decimal + std::to_string(magnitude % 10);
    return text + " м";
}

} // namespace

std::string describe(const Drawing &drawing, const std::string &decimal)
{
    const std::vector<Mark> &marks = drawing.marks;
    const auto up = [&](const Mark &m) { return metres(std::int64_t{originY} - m.Y, decimal); };
    const auto along = [&](const Mark &m) { return metres(std::int64_t{m.X} - originX, decimal); };

    // What the path does, keyed by the mark where it does it, so that it is told in the
    // order the path runs.
    std::multimap<std::size_t, std::string> told;

    // Out of the picture and back in, through which edge.
    for (std::size_t i = 1; i < marks.size(); ++i) {
        const Mark &was = marks[i - 1], &is = marks[i];
        if (inside(was) && !inside(is)) {
            if (is.Y < 0)
                told.emplace(i, std::string("уходит за верхний край рисунка над отметкой ") + along(was));
            else if (is.Y >= height)
                told.emplace(i, std::string("уходит за нижний край рисунка на отметке ") + along(was));
            else
                told.emplace(i, std::string("уходит за ") + (is.X >= width ? "правый" : "левый")
                                    + " край рисунка на высоте " + up(was));
        } else if (!inside(was) && inside(is)) {
            const std::string edge = was.Y < 0 ? std::string("сверху над отметкой ") + along(is)
                : was.Y >= height          ? std::string("снизу на отметке ") + along(is)
                                           : std::string("сбоку на высоте ") + up(is);
            told.emplace(i, std::string("возвращается на рисунок ") + edge);
        }
    }

    // The highest point, where the picture shows it and the path rises to it: the middle of
    // the marks on its highest row, the first run of them.
    const auto top = std::min_element(marks.begin(), marks.end(),
                                      [](const Mark &a, const Mark &b) { return a.Y < b.Y; });
    if (top != marks.end() && top != marks.begin() && inside(*top)) {
        const auto topEnd = std::find_if(top, marks.end(), [&](const Mark &m) { return m.Y != top->Y; });
        const auto middle = top + (topEnd - top - 1) / 2;
        told.emplace(middle - marks.begin(), std::string("поднимается до ") + up(*middle)
                                                 + std::string(" над отметкой ") + along(*middle));
    }

    // The ground line, where the path first comes down on it from above.
    const auto above = std::find_if(marks.begin(), marks.end(), [](const Mark &m) { return m.Y < originY; });
    const auto ground = std::find_if(above, marks.end(), [](const Mark &m) { return m.Y >= originY; });
    if (ground != marks.end() && inside(*ground))
        told.emplace(ground - marks.begin(),
                     std::string("опускается на линию земли на отметке ") + along(*ground));

    // The wall: its line runs from the ground line to its top, the top itself not drawn.
    std::string wall;
    const bool wallDrawn = drawing.wallX >= 0 && drawing.wallX < width && drawing.wallTop != originY;
    const auto atWall = std::find_if(marks.begin(), marks.end(),
                                     [&](const Mark &m) { return m.X >= drawing.wallX; });
    if (!wallDrawn) {
        wall = std::string("Стенки на рисунке не видно.");
    } else if (atWall == marks.end() || atWall->Y >= height) {
        wall = std::string("До стенки траектория не доходит.");
    } else if (atWall->Y < 0) {
        wall = std::string("Над стенкой траектория проходит выше рисунка.");
    } else {
        // Its line from the ground line towards its top, that row itself not drawn: upwards
        // for a positive height, downwards for a negative one.
        const bool upwards = drawing.wallTop < originY;
        const std::int32_t wallEnd = upwards ? drawing.wallTop + 1 : drawing.wallTop - 1;
        const std::int32_t highest = std::min(originY, wallEnd), lowest = std::max(originY, wallEnd);
        const std::string wallHeight = metres(std::int64_t{originY} - drawing.wallTop, decimal);
        const std::string at = up(*atWall);
        std::string crossing;
        if (!upwards)
            crossing = (atWall->Y < highest ? std::string("проходит над стенкой на высоте ")
                        : atWall->Y <= lowest ? std::string("пересекает стенку на высоте ")
                                              : std::string("проходит под стенкой на высоте "))
                + at + std::string(" (стенка нарисована вниз от линии земли до ") + wallHeight + ')';
        else if (atWall->Y < highest)
            crossing = std::string("проходит над стенкой на высоте ") + at + std::string(", выше её верха (") + wallHeight + ')';
        else if (atWall->Y <= lowest)
            crossing = std::string("пересекает стенку на высоте ") + at + std::string(", ниже её верха (") + wallHeight + ')';
        else
            crossing = std::string("доходит до стенки ниже линии земли, на высоте ") + at;
        told.emplace(atWall - marks.begin(), crossing);
    }

    std::string path;
    for (const auto &[at, what] : told)
        path += (path.empty() ? "" : ", ") + what;
    std::string text = std::none_of(marks.begin(), marks.end(), inside)
        ? std::string("Траектории на рисунке не видно.")
        : "Траектория " + (path.empty() ? std::string("видна") : path) + '.';
    if (!wall.empty())
        text += ' ' + wall;
    return text;
}

} // namespace plot
