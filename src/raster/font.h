// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The font the picture's labels are written in: the digits and the minus sign as bitmaps of
// the program's own, so that a label has the same pixels wherever the picture is drawn,
// whatever fonts the system has. Every character is one cell, `advance` wide and
// `lineHeight` high; a character the font lacks is a blank cell.
#pragma once

#include <cstdint>
#include <string_view>

namespace raster::font {

inline constexpr std::int32_t advance = 8;
inline constexpr std::int32_t lineHeight = 16;

// The ink of one character: bit (glyphWidth - 1 - x) of row y is the pixel at (x, y) of
// the glyph, whose top-left corner lies at (glyphLeft, glyphTop) in the character's cell.
inline constexpr std::int32_t glyphWidth = 6;
inline constexpr std::int32_t glyphHeight = 9;
inline constexpr std::int32_t glyphLeft = 1;
inline constexpr std::int32_t glyphTop = 3;
struct Glyph {
    std::uint8_t rows[glyphHeight];
};

// The glyph of c, or nullptr for a character drawn as a blank cell.
const Glyph *glyph(char c);

// A text's width in pixels: "35" -> 16.
inline std::int32_t width(std::string_view text) { return static_cast<std::int32_t>(text.size()) * advance; }

} // namespace raster::font
