// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "font.h"

namespace raster::font {

namespace {

// Drawn as they read: '#' ink, '.' none, a row of six to each string.
struct Drawn {
    char c;
    const char *rows[glyphHeight];
};
// The order is free, since lookup goes by character; were one listed twice, the earlier entry
// would win.
constexpr Drawn drawn[] = {
    {'0', {".####.", "##..##", "#....#", "#....#", "#....#", "#....#", "#....#", "##..##", ".####."}},
    {'1', {"..##..", ".#.#..", "...#..", "...#..", "...#..", "...#..", "...#..", "...#..", ".#####"}},
    {'2', {".####.", "#....#", ".....#", ".....#", "....#.", "...#..", "..#...", ".#....", "######"}},
    {'3', {".####.", "#....#", ".....#", ".....#", "..###.", ".....#", ".....#", "#....#", ".####."}},
    {'4', {"....#.", "...##.", "..#.#.", ".#..#.", "#...#.", "######", "....#.", "....#.", "....#."}},
    {'5', {"######", "#.....", "#.....", "#####.", ".....#", ".....#", ".....#", "#....#", ".####."}},
    {'6', {"..###.", ".#....", "#.....", "#####.", "#....#", "#....#", "#....#", "#....#", ".####."}},
    {'7', {"######", ".....#", "....#.", "....#.", "...#..", "...#..", "..#...", "..#...", "..#..."}},
    {'8', {".####.", "#....#", "#....#", "#....#", ".####.", "#....#", "#....#", "#....#", ".####."}},
    {'9', {".####.", "#....#", "#....#", "#....#", "#....#", ".#####", ".....#", "....#.", ".###.."}},
    {'-', {"......", "......", "......", "......", ".####.", "......", "......", "......", "......"}},
};
// Follows the list, so a character added to it reaches the table and the lookup with no other
// edit.
constexpr int glyphCount = sizeof drawn / sizeof drawn[0];

// Packs each row with its leftmost pixel in bit 5: ".####." sets bits 4 to 1, giving 0x1E, and
// "#....#" gives 0x21.
constexpr Glyph bits(const Drawn &d)
{
    // Starts with no ink, because the loops only ever set bits.
    Glyph g{};
    for (int y = 0; y < glyphHeight; ++y)
        for (int x = 0; x < glyphWidth; ++x)
            if (d.rows[y][x] == '#')
                g.rows[y] = static_cast<std::uint8_t>(g.rows[y] | (1u << (glyphWidth - 1 - x)));
    return g;
}

// The two arrays run in parallel: g[i] is the glyph of c[i].
struct Table {
    char c[glyphCount];
    Glyph g[glyphCount];
};
// Built by the compiler, so a missing row, or one under five characters, stops the build instead
// of being misread at run time.
constexpr Table table = [] {
    Table t{};
    for (int i = 0; i < glyphCount; ++i) {
        t.c[i] = drawn[i].c;
        t.g[i] = bits(drawn[i]);
    }
    return t;
}();

} // namespace

// The pointer leads into the static table, so it stays valid throughout and is not the caller's to
// free.
const Glyph *glyph(char c)
{
    for (int i = 0; i < glyphCount; ++i)
        if (table.c[i] == c)
            return &table.g[i];
    return nullptr;
}

} // namespace raster::font
