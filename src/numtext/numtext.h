// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Number text: the one rule by which a field's text becomes a double, and the one rule by
// which a double becomes a caption. Locale-free: the user's separators are passed in (the
// application reads them at start-up), and nothing here depends on the C library's locale.
// Texts are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace numtext {

struct Separators {
    char32_t decimal = U'.';   // D
    char32_t thousands = U','; // K; U'\0' when the locale groups with nothing
};

// A character as UTF-8: U'\u066b' -> "\xd9\xab".
std::string utf8(char32_t c);

// The longest text, after trimming, that can be a number: 255 characters; a longer one is
// not a number, whatever it holds.
inline constexpr std::size_t maxNumberLength = 255;

// The reader applies its power of ten in at most two steps, 10^4930 first and then the
// rest; where a large exponent overflows follows from that. Both are built by repeated
// multiplication, and the largest power of ten in the extended range is 10^4932, so the
// two steps reach 10^(4930 + 4932) and a negative exponent beyond that overflows while its
// power is built.
inline constexpr std::int32_t powerSplit = 4930;

// Reads a number: an optional sign, digits, optionally D and digits (not both runs empty),
// optionally E or e with an optional sign and digits; blanks and control characters at
// either end are ignored. K anywhere, or "." when D is not ".", makes the text no number,
// and so does one longer than maxNumberLength after the trimming.
// The digits are accumulated in extended precision and scaled by a power of ten built by
// repeated multiplication (split at powerSplit), so the result is that rule's own rounding,
// not the nearest double. With D "," and K no-break space:
//   "1,5" -> 1.5    " 12 " -> 12    ",5" -> 0.5    "2e3" -> 2000    "1e-400" -> 0
//   "1e-9862" -> 0    "1" and 254 zeros (255 characters) -> 1e254
//   "1.5", "1,2,3", "", "E5", "1e+"   -> ConvertError "\"1.5\" is an invalid float"
//   "1" and 255 zeros (256 characters) -> ConvertError
//   "1e400", "1e-9863", "1e-10000"    -> FloatError "Floating point overflow"
double strToFloat(std::string_view text, const Separators &sep);

// Shows a double with 15 significant digits of its exact value, rounded half away from
// zero, in fixed notation cut to 16 characters (17 with a sign) and stripped of trailing
// zeros; from 1E15 (-1E14 when negative) in exponent form. With D ",":
//   7.921 -> "7,921"   -0.0 -> "-0"   2.0/3 -> "0,66666666666666"
//   1e15 -> "1E15"     1234567890123.456 -> "1234567890123,46"
std::string floatToStr(double value, const Separators &sep);

} // namespace numtext
