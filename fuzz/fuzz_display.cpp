// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the display rule with every finite double: the text follows the rule's grammar and
// length, carries the sign of the value, shows at most 15 significant digits, and reads back
// with the reader (same separators) to within one unit of the last place it shows.
// Input: eight bytes of the double's bit pattern, then one byte choosing the separators.
#include "common.h"

#include "arithmetic/error.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include <re2/re2.h>

namespace {

// The text with the decimal separator written as ".", so one expression covers every setting.
std::string withPoint(std::string text, const std::string &d)
{
    if (const auto at = text.find(d); at != std::string::npos)
        text.replace(at, d.size(), ".");
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 8)
        return 0;
    double value;
    std::memcpy(&value, data, 8);
    if (!std::isfinite(value))
        return 0;
    const numtext::Separators sep = fuzz::separators(size > 8 ? data[8] : 0);
    const std::string d = numtext::utf8(sep.decimal);

    const std::string text = numtext::floatToStr(value, sep);
    const std::string plain = withPoint(text, d);
    if (plain.find(d) != std::string::npos && d != ".")
        fuzz::fail("more than one decimal separator", text);

    // Fixed: an integer part without leading zeros, a fraction not ending in 0.
    // Exponent form: one non-zero digit, a fraction not ending in 0, an exponent >= 14.
    // RE2 (Latin-1: a byte is a character) keeps the run's time and coverage on the rule.
    static const RE2 fixed(R"(-?(0|[1-9][0-9]*)(\.[0-9]*[1-9])?)", RE2::Latin1);
    static const RE2 exponent(R"(-?[1-9](\.[0-9]*[1-9])?E(1[4-9]|[2-9][0-9]|[1-3][0-9][0-9]))",
                              RE2::Latin1);
    const bool isFixed = RE2::FullMatch(plain, fixed);
    const bool isExponent = !isFixed && RE2::FullMatch(plain, exponent);
    if (!isFixed && !isExponent)
        fuzz::fail("text outside the grammar", text);
    const bool negative = plain[0] == '-';
    if (negative != std::signbit(value))
        fuzz::fail("wrong sign", text);

    const std::size_t point = plain.find('.');
    const std::size_t mantissaEnd = isExponent ? plain.find('E') : plain.size();
    const std::size_t places = point == std::string::npos ? 0 : mantissaEnd - point - 1;
    std::size_t significant = 0;
    bool leading = true;
    for (std::size_t i = 0; i < mantissaEnd; ++i) {
        if (plain[i] < '0' || plain[i] > '9')
            continue;
        leading = leading && plain[i] == '0';
        significant += leading ? 0 : 1;
    }
    if (significant > 15)
        fuzz::fail("more than 15 significant digits", text);
    // Fixed texts are cut to 16 characters, 17 with the sign; the exponent form is used
    // exactly where the integer part would not fit.
    if (isFixed && plain.size() > (negative ? 17u : 16u))
        fuzz::fail("fixed text too long", text);
    if (isExponent && plain.size() > (negative ? 1u : 0u) + 16 + 1 + 3)
        fuzz::fail("exponent text too long", text);

    int exp10 = 0;
    if (isExponent)
        exp10 = std::stoi(plain.substr(mantissaEnd + 1));
    // From 1E15 (-1E14) after rounding to 15 digits: the thresholds are the smallest
    // doubles whose 16th digit rounds them up to there.
    if (isExponent != (std::fabs(value) >= (negative ? 99999999999999.95 : 999999999999999.5)))
        fuzz::fail("exponent form on the wrong side of its threshold", text);
    if (isExponent && exp10 < (negative ? 14 : 15))
        fuzz::fail("exponent below the threshold", text);

    long double back = 0;
    try {
        back = numtext::strToFloat(text, sep);
    } catch (const arithmetic::FloatError &e) {
        // Rounding the largest doubles to 15 digits goes past the double range, so their
        // text overflows the reader; it must still be that close to the value.
        back = std::strtold(plain.c_str(), nullptr);
        if (e.kind() != arithmetic::FloatError::Kind::Overflow || std::fabs(back) <= DBL_MAX)
            fuzz::fail("the text does not read back", text, e.what());
    } catch (const arithmetic::Error &e) {
        fuzz::fail("the text does not read back", text, e.what());
    }
    // One unit of the last place shown, plus the reader's own few units of a double.
    const long double unit = std::pow(10.0L, exp10 - static_cast<int>(places));
    const long double slack = 8 * (std::nextafter(std::fabs(value), DBL_MAX) - std::fabs(value));
    const long double off = std::fabs(back - static_cast<long double>(value));
    if (off > unit + slack)
        fuzz::fail("reads back too far from the value", text,
                   std::to_string(static_cast<double>(off)) + " > " + std::to_string(static_cast<double>(unit)));
    return 0;
}
