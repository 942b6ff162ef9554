// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What both fuzz targets share: separator settings chosen by an input byte, and a distance
// between doubles counted in representable values.
#pragma once

#include "numtext/numtext.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// Decimal separators the reader meets in practice, one of them two bytes long in UTF-8 and
// one three bytes long; group separators including none and the same as the decimal one.
inline numtext::Separators separators(std::uint8_t choice)
{
    static constexpr char32_t decimal[] = {U'.', U',', U'\u066b', U'\''};
    static constexpr char32_t group[] = {U'\0', U',', U'.', U' ', U'\u00a0', U'\u2019', U'\''};
    return {decimal[choice % 4], group[(choice / 4) % 7]};
}

// The position of a double on the line of all doubles; -0 and +0 share position 0.
inline std::int64_t ordinal(double d)
{
    const auto b = std::bit_cast<std::int64_t>(d);
    return b < 0 ? -(b & INT64_MAX) : b;
}

inline std::uint64_t ulpsBetween(double a, double b)
{
    const std::int64_t x = ordinal(a), y = ordinal(b);
    return x > y ? static_cast<std::uint64_t>(x) - static_cast<std::uint64_t>(y)
                 : static_cast<std::uint64_t>(y) - static_cast<std::uint64_t>(x);
}

[[noreturn]] inline void fail(const char *what, const std::string &text, const std::string &detail = {})
{
    std::string shown;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
            shown += hex;
        } else {
            shown += c;
        }
    }
    std::fprintf(stderr, "\n*** %s\n    text: \"%s\"\n    %s\n", what, shown.c_str(), detail.c_str());
    std::abort();
}

} // namespace fuzz
