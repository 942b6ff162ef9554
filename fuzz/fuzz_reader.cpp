// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the number reader: any text under any separator settings either reads as a value
// within the reader's own rounding of what its digits say, or fails as a non-number (exactly
// when the text breaks the grammar) or with an overflow (only where the value or the power
// of ten is out of range). Input: one byte choosing the separators, then the text.
#include "common.h"

#include "arithmetic/error.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include <re2/re2.h>

namespace {

struct Expected {
    bool number = false;
    std::string normalised; // the text as the grammar sees it: D replaced, ends trimmed
};

// The grammar, written apart from the reader: separator checks, replacement, trimming, the
// length limit, then one regular expression. RE2 matches in linear time and is not
// instrumented, so the run's time and coverage go to the reader; Latin-1 makes every byte
// one character, whatever the text's encoding.
Expected expected(const std::string &text, const numtext::Separators &sep)
{
    Expected e;
    const std::string d = numtext::utf8(sep.decimal);
    if (sep.thousands != U'\0' && sep.thousands != sep.decimal
        && text.find(numtext::utf8(sep.thousands)) != std::string::npos)
        return e;
    if (sep.decimal != U'.' && text.find('.') != std::string::npos)
        return e;
    std::string s = text;
    if (const auto at = s.find(d); at != std::string::npos)
        s.replace(at, d.size(), ".");
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!s.empty() && blank(s.back()))
        s.pop_back();
    std::size_t b = 0;
    while (b < s.size() && blank(s[b]))
        ++b;
    s.erase(0, b);
    // This limit and the power limit below are stated again here, not taken from
    // numtext.h, so that a change there fails here.
    if (s.size() > 255)
        return e;
    static const RE2 grammar(R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)", RE2::Latin1);
    e.number = RE2::FullMatch(s, grammar);
    e.normalised = s;
    return e;
}

// The decimal power the digits are scaled by, and the number of digits accumulated.
struct Shape {
    long long power = 0;
    long long digits = 0;
};

Shape shape(const std::string &s)
{
    Shape r;
    std::size_t i = 0;
    if (s[i] == '+' || s[i] == '-')
        ++i;
    bool fraction = false;
    for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
        if (s[i] == '.') {
            fraction = true;
            continue;
        }
        ++r.digits;
        if (fraction)
            --r.power;
    }
    if (i < s.size()) {
        ++i;
        const bool negative = s[i] == '-';
        if (s[i] == '+' || s[i] == '-')
            ++i;
        long long exponent = 0;
        for (; i < s.size(); ++i)
            exponent = std::min(exponent * 10 + (s[i] - '0'), 100'000'000LL);
        r.power += negative ? -exponent : exponent;
    }
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const numtext::Separators sep = fuzz::separators(data[0]);
    const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
    const Expected want = expected(text, sep);

    double got = 0;
    bool overflow = false;
    try {
        got = numtext::strToFloat(text, sep);
    } catch (const arithmetic::ConvertError &e) {
        if (want.number)
            fuzz::fail("a number was rejected", text);
        // The message travels as a C string: a text with a NUL shows up to the NUL.
        const std::string message = "\"" + text + "\" is an invalid float";
        if (std::strcmp(e.what(), message.c_str()) != 0)
            fuzz::fail("wrong message", text, e.what());
        return 0;
    } catch (const arithmetic::FloatError &e) {
        if (e.kind() != arithmetic::FloatError::Kind::Overflow)
            fuzz::fail("a fault other than overflow", text, e.what());
        overflow = true;
    } catch (...) {
        fuzz::fail("an unexpected exception", text);
    }
    if (!want.number)
        fuzz::fail("a non-number was accepted", text, want.normalised);

    const Shape sh = shape(want.normalised);
    const long long magnitude = sh.power < 0 ? -sh.power : sh.power;
    // Building either power beyond 10^4932 overflows, whatever the digits.
    constexpr long long powerLimit = 4930 + 4932;
    if (magnitude > powerLimit) {
        if (!overflow)
            fuzz::fail("a power beyond the extended range did not overflow", text);
        return 0;
    }

    // Correctly rounded reference; an overflow counts as one step beyond the largest double.
    errno = 0;
    const double reference = std::strtod(want.normalised.c_str(), nullptr);
    const bool negative = want.normalised[0] == '-';
    if (overflow)
        got = negative ? -HUGE_VAL : HUGE_VAL;
    else if (std::signbit(got) != negative)
        fuzz::fail("wrong sign", text);

    // Each accumulation step and each multiplication of the power rounds to 64 bits
    // (relative 2^-64, which is 2^-11 of a double's unit); the store rounds once more.
    const long long steps = sh.digits + magnitude + 2;
    const std::uint64_t bound = 1 + static_cast<std::uint64_t>((steps * 101 / 100) / 2048 + 1);
    const std::uint64_t off = fuzz::ulpsBetween(got, reference);
    if (off > bound)
        fuzz::fail("too far from the correctly rounded value", text,
                   "got " + std::to_string(got) + ", reference " + std::to_string(reference) + ", "
                       + std::to_string(off) + " ulps, bound " + std::to_string(bound));
    return 0;
}
