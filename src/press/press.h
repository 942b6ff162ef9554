// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a press of "Бросок" or "Траектория" does with the fields' texts, whatever shows it:
// the window and the page call these and only put the results on their controls. Errors
// are thrown (arithmetic::Error); the caller catches them where it dispatches the click.
// Texts are UTF-8.
#pragma once

#include "numtext/numtext.h"
#include "plot/plot.h"
#include "raster/canvas.h"

#include <array>
#include <exception>
#include <string>
#include <string_view>

namespace press {

// The four fields' texts into the shot's four values, V0, A, S, H in that order, each
// stored as soon as it is read: a bad field leaves the ones before it new and itself and
// the ones after it as they were.
void readShot(const std::array<std::string_view, 4> &fields, const numtext::Separators &sep,
              const std::array<double *, 4> &shot);

// The captions "Бросок" shows: L as text and the verdict's word.
// V0 = 20, A = 45, S = 30, H = 3, D "," -> {"7,921", "перелет"}.
struct Captions {
    std::string L;
    std::string verdict;
};
Captions throwCaptions(double V0, double A, double S, double H, const numtext::Separators &sep);

// Draws the throw over what the canvas holds (plot::drawThrow) and tells what was drawn
// (plot::describe), with the user's decimal separator.
std::string plotThrow(raster::Canvas &canvas, double V0, double A, double S, double H,
                      const numtext::Separators &sep);

// The report's words for an error: the message an arithmetic::Error carries, NULs
// included, or what() of another exception, or "Unknown error".
std::string messageOf(const std::exception_ptr &error);

// The error report's text for an error's message: the message with a full stop unless it
// has one (or is empty), each control character but tab and the line breaks shown as its
// Unicode picture (U+2400 for NUL, U+2421 for DEL), then an empty line and the two answers:
//   "Division by zero" -> "Division by zero.\n\nPress OK to ignore and risk data
//   corruption.\nPress Cancel to kill the program."
std::string reportMessage(std::string_view message);
std::string reportText(std::string_view message);

// The report's title: the program's name, as its executable is called.
inline constexpr std::string_view reportTitle = "ballthrow";

} // namespace press
