// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext.h"

#include "arithmetic/extended.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace numtext {

using arithmetic::ConvertError;
using arithmetic::Extended;

std::string utf8(char32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The power of ten is built by repeated multiplication, each product rounded: the rounding
// of every step is part of the result. Beyond the extended range this overflows.
Extended powerOfTen(std::int32_t n)
{
    Extended p = 1.0;
    for (std::int32_t i = 0; i < n; ++i)
        p = p * 10.0;
    return p;
}

Extended scale(Extended v, std::int32_t n)
{
    const bool up = n >= 0;
    std::int32_t m = up ? n : -n;
    if (m > powerSplit) {
        v = up ? v * powerOfTen(powerSplit) : v / powerOfTen(powerSplit);
        m -= powerSplit;
    }
    return up ? v * powerOfTen(m) : v / powerOfTen(m);
}

} // namespace

double strToFloat(std::string_view text, const Separators &sep)
{
    // Appended piece by piece: GCC 12 at -O3 takes `"\"" + std::string(text)` for an
    // overlapping copy (a false -Wrestrict, GCC bug 105651).
    const auto notANumber = [text]() -> ConvertError {
        std::string message;
        message.reserve(text.size() + 24);
        message += '"';
        message += text;
        message += "\" is an invalid float";
        return ConvertError(message);
    };

    const std::string d = utf8(sep.decimal);
    if (sep.thousands != U'\0' && sep.thousands != sep.decimal
        && text.find(utf8(sep.thousands)) != std::string_view::npos)
        throw notANumber();
    if (sep.decimal != U'.' && text.find('.') != std::string_view::npos)
        throw notANumber();

    std::string s(text);
    if (const auto at = s.find(d); at != std::string::npos) {
        s[at] = '.';
        s.erase(at + 1, d.size() - 1);
    }
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    if (e - b > maxNumberLength)
        throw notANumber();

    std::size_t i = b;
    const bool negative = i < e && s[i] == '-';
    if (i < e && (s[i] == '+' || s[i] == '-'))
        ++i;

    Extended value = 0.0;
    int digits = 0, fractionDigits = 0;
    for (; i < e && isDigit(s[i]); ++i, ++digits)
        value = value * 10.0 + double(s[i] - '0');
    if (i < e && s[i] == '.') {
        for (++i; i < e && isDigit(s[i]); ++i, ++fractionDigits)
            value = value * 10.0 + double(s[i] - '0');
    }
    if (digits + fractionDigits == 0)
        throw notANumber();

    // Past a few thousand every exponent overflows the same way, so saturating here keeps
    // the result of every exponent that fits 32 bits and gives the rest the same fate.
    constexpr std::int32_t exponentCap = 1'000'000;
    std::int32_t exponent = 0;
    if (i < e && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        const bool negativeExponent = i < e && s[i] == '-';
        if (i < e && (s[i] == '+' || s[i] == '-'))
            ++i;
        if (i == e || !isDigit(s[i]))
            throw notANumber();
        for (; i < e && isDigit(s[i]); ++i)
            if (exponent < exponentCap)
                exponent = exponent * 10 + (s[i] - '0');
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != e)
        throw notANumber();

    if (negative)
        value = -value;
    return scale(value, exponent - fractionDigits).toDouble();
}

std::string floatToStr(double value, const Separators &sep)
{
    if (std::isnan(value))
        return "Nan";
    if (std::isinf(value))
        return value < 0 ? "-Inf" : "Inf";

    const bool negative = std::signbit(value);
    const std::string d = utf8(sep.decimal);
    constexpr int places = 15;

    // The exact decimal value of the double: at most 767 significant digits.
    std::array<char, 800> buf;
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
    // libc++ before 14 (emscripten 3.1.6's) has no to_chars for floating point; printf's
    // digits are exact there too (musl's), and nowhere else is this taken.
    const int n = std::snprintf(buf.data(), buf.size(), "%.766e", std::fabs(value));
    const char *const end = buf.data() + n;
#else
    const char *const end = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value),
                                          std::chars_format::scientific, 766).ptr;
#endif
    std::string digits;
    digits.reserve(767);
    const char *p = buf.data();
    for (; *p != 'e'; ++p)
        if (*p != '.')
            digits += *p;
    int exp10 = 0;
    std::from_chars(p + 1 + (p[1] == '+'), end, exp10);

    // 15 significant digits, or 15 places after the point below 1; half away from zero.
    const int keep = exp10 >= 0 ? places : places + 1 + exp10;
    std::string kept;
    if (keep >= 0) {
        kept = digits.substr(0, static_cast<std::size_t>(keep));
        if (digits[static_cast<std::size_t>(keep)] >= '5') {
            int k = keep - 1;
            for (; k >= 0 && kept[static_cast<std::size_t>(k)] == '9'; --k)
                kept[static_cast<std::size_t>(k)] = '0';
            if (k >= 0) {
                ++kept[static_cast<std::size_t>(k)];
            } else {
                kept.insert(kept.begin(), '1');
                ++exp10;
            }
        }
    }
    if (value == 0 || kept.find_first_not_of('0') == std::string::npos) {
        kept.clear();
        exp10 = 0;
    }
    const std::string sign = negative ? "-" : "";

    // Exponent form once the integer part alone fills the 16 characters.
    if (static_cast<int>(sign.size()) + exp10 + 1 >= 16) {
        kept.erase(kept.find_last_not_of('0') + 1);
        std::string t = sign + kept.substr(0, 1);
        if (kept.size() > 1)
            t += d + kept.substr(1);
        return t + "E" + std::to_string(exp10);
    }

    // Fixed notation with 15 places, cut after the 16th character (17th with the sign).
    std::string fixed;
    if (exp10 >= 0) {
        kept.resize(static_cast<std::size_t>(exp10 + 1 + places), '0');
        fixed = kept.substr(0, static_cast<std::size_t>(exp10 + 1)) + "."
                + kept.substr(static_cast<std::size_t>(exp10 + 1));
    } else {
        std::string fraction(static_cast<std::size_t>(-exp10 - 1), '0');
        fraction += kept;
        fraction.resize(places, '0');
        fixed = "0." + fraction;
    }
    fixed.resize(16);
    fixed.erase(fixed.find_last_not_of('0') + 1);
    if (fixed.back() == '.')
        fixed.pop_back();
    else
        fixed.replace(fixed.find('.'), 1, d);
    return sign + fixed;
}

} // namespace numtext
