// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The computation core on a table of cases, without Qt, so that it runs on every platform
// the program builds for: the reader, the display rule, the hit check and the plot's
// coordinates. Prints one line per case; the lines of two platforms must be identical.
// A case with an expected text fails the run when its line does not contain it.
//   core_cases [--precision 53]   the option first sets the x87 precision control to 53
//                                 bits, as Windows and its DLLs may: the lines stay the same
#include "ballistics/ballistics.h"
#include "geometry/geometry.h"
#include "arithmetic/error.h"
#include "arithmetic/float_mode.h"
#include "numtext/numtext.h"

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using arithmetic::Extended;
using numtext::Separators;

namespace {

const Separators comma{U',', U'\u00a0'};
const Separators point{U'.', U','};

std::string hex(double d)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, std::bit_cast<std::uint64_t>(d));
    return buf;
}

std::string hex(Extended x)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04x:%016" PRIx64, x.bits().signExponent, x.bits().significand);
    return buf;
}

// The verdict by its name (the window's words for it are the window's).
const char *name(ballistics::Verdict v)
{
    switch (v) {
    case ballistics::Verdict::Short: return "short";
    case ballistics::Verdict::Over: return "over";
    case ballistics::Verdict::Hit: break;
    }
    return "hit";
}

// A double as the user sees it (comma) and as its bits.
std::string number(double d) { return numtext::floatToStr(d, comma) + " " + hex(d); }

// The result of f, or the message of the error it raises.
// Each case runs as a press does, in the mode the click dispatch sets.
std::string outcome(const std::function<std::string()> &f)
{
    const arithmetic::FloatMode mode;
    try {
        return f();
    } catch (const arithmetic::Error &e) {
        return std::string("error: ") + e.what();
    }
}

struct Case {
    std::string line;     // what this platform computes
    std::string expected; // a part of the line; empty: compared across platforms only
};

std::vector<Case> cases;

void add(const std::string &what, const std::function<std::string()> &f, const std::string &expected = "")
{
    cases.push_back({what + " -> " + outcome(f), expected});
}

void reader(const std::string &text, const Separators &sep, const std::string &expected = "")
{
    add("read \"" + text + "\"" + (sep.decimal == U',' ? " (comma)" : " (point)"),
        [&] { return number(numtext::strToFloat(text, sep)); }, expected.empty() ? "" : "-> " + expected);
}

void display(double d, const std::string &expected = "")
{
    add("show " + hex(d), [d] { return numtext::floatToStr(d, comma); }, expected.empty() ? "" : "-> " + expected);
}

void hit(double V0, double A, double S, double H, const std::string &expected = "")
{
    char what[128];
    std::snprintf(what, sizeof what, "throw V0=%.17g A=%.17g S=%.17g H=%.17g", V0, A, S, H);
    add(what, [=] {
        const double L = ballistics::heightAtWall(V0, A, S);
        return number(L) + " " + name(ballistics::verdict(L, H));
    }, expected.empty() ? "" : "-> " + expected);
}

// The flight's points: how many, the first three, the ones at about 0.5, 1, 2.5 s and the
// last, a checksum of all, and the error if one ends it.
void flight(double V0, double A, const std::string &expected = "")
{
    char what[96];
    std::snprintf(what, sizeof what, "flight V0=%.17g A=%.17g", V0, A);
    add(what, [=] {
        std::vector<std::pair<std::int32_t, std::int32_t>> points;
        std::string error;
        try {
            ballistics::flight(V0, A, [&points](const ballistics::Position &p) {
                const geometry::Pixel at = geometry::point(p.along, p.up);
                points.emplace_back(at.X, at.Y);
            });
        } catch (const arithmetic::Error &e) {
            error = std::string(" error: ") + e.what();
        }
        std::uint64_t sum = 14695981039346656037u;
        for (const auto &[X, Y] : points)
            sum = (sum ^ static_cast<std::uint32_t>(X) ^ (std::uint64_t{static_cast<std::uint32_t>(Y)} << 32)) * 1099511628211u;
        std::string s = std::to_string(points.size()) + " points";
        for (const std::size_t i : {0, 1, 2, 99, 199, 499, 1000})
            if (i < points.size())
            {
                // Appended piece by piece: GCC 12 at -O3 takes `" " + std::to_string(..)`
                // for an overlapping copy (a false -Wrestrict, GCC bug 105651).
                s += ' ';
                s += std::to_string(i + 1);
                s += ":(";
                s += std::to_string(points[i].first);
                s += ',';
                s += std::to_string(points[i].second);
                s += ')';
            }
        char digest[24];
        std::snprintf(digest, sizeof digest, " #%016" PRIx64, sum);
        return s + digest + error;
    }, expected);
}

// The flight's position at STEP (1 for the first), in metres as its bits, along and up.
void position(double V0, double A, std::size_t step, const std::string &along = "", const std::string &up = "")
{
    char what[112];
    std::snprintf(what, sizeof what, "position V0=%.17g A=%.17g step %zu", V0, A, step);
    add(what, [=] {
        std::size_t n = 0;
        std::string at = "no such step";
        ballistics::flight(V0, A, [&](const ballistics::Position &p) {
            if (++n == step)
                at = "along " + hex(p.along) + " up " + hex(p.up);
        });
        return at;
    }, along.empty() ? "" : "-> along " + along + " up " + up);
}

// The wall's column and top row, and a tick label, as the plot computes them.
void wall(double S, double H, const std::string &expected = "")
{
    char what[96];
    std::snprintf(what, sizeof what, "wall S=%.17g H=%.17g", S, H);
    add(what, [=] {
        const std::int32_t X = geometry::wallColumn(S);
        const std::int32_t Y = geometry::wallTop(H);
        return std::to_string(X) + " " + std::to_string(Y);
    }, expected.empty() ? "" : "-> " + expected);
}

// The x87 precision control at 53 bits, the rest of the control word as it is.
bool setPrecision53()
{
#if defined(__x86_64__) || defined(__i386__)
    std::uint16_t cw;
    asm volatile("fnstcw %0" : "=m"(cw));
    cw = static_cast<std::uint16_t>((cw & ~0x0300u) | 0x0200u);
    asm volatile("fldcw %0" : : "m"(cw));
    return true;
#else
    return false;
#endif
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::string(argv[1]) == "--precision" && std::string(argv[2]) == "53") {
        if (!setPrecision53()) {
            std::printf("no x87 here\n");
            return 1;
        }
    } else if (argc != 1) {
        std::printf("usage: core_cases [--precision 53]\n");
        return 2;
    }
    add("PI", [] { return hex(ballistics::PI); }, "4000:c8f5c28f5c28f5c3");
    add("G", [] { return hex(ballistics::G); }, "4002:9cf5c28f5c28f5c3");
    for (const double A : {45.0, 30.0, 90.0, 1e-300, 123456.789, 1e15})
        add("sin cos tan of radians(" + number(A) + ")", [A] {
            const Extended r = ballistics::radians(A);
            return hex(r) + " " + hex(sin(r)) + " " + hex(cos(r)) + " " + hex(tan(r));
        });

    reader("1,5", comma, "1,5 3ff8000000000000");
    reader("1.5", comma, "error: \"1.5\" is an invalid float");
    reader(" 12 ", comma, "12 4028000000000000");
    reader(",5", comma, "0,5 3fe0000000000000");
    reader("2e3", point, "2000 409f400000000000");
    reader("0.1", point);
    reader("3.14", point);
    reader("9.81", point);
    reader("10.194", point);
    reader("123456789012345678901234567890", point);
    reader("0.000000000000000000000000000000000001", point);
    reader("1.7976931348623157e308", point);
    reader("1.797693134862315808e308", point);
    reader("2.2250738585072014e-308", point);
    reader("4.9406564584124654e-324", point);
    reader("2.4703282292062328e-324", point);
    reader("1e-400", point, "0 0000000000000000");
    reader("1e400", point, "error: Floating point overflow");
    reader("1e-9862", point);
    reader("1e-10000", point, "error: Floating point overflow");
    reader("-0", point, "-0 8000000000000000");

    display(7.921, "7,921");
    display(-0.0, "-0");
    display(2.0 / 3, "0,66666666666666");
    display(1e15, "1E15");
    display(-1e14, "-1E14");
    display(1234567890123.456, "1234567890123,46");
    display(5e-324);
    display(1.7976931348623157e308);

    hit(20, 45, 30, 3, number(7.921) + " over");
    hit(20, 45, 30, 8, number(7.921) + " hit");
    hit(15, 30, 25, 2, number(-3.736) + " short");
    hit(20, 30, 20, 5.001, number(5.001) + " hit");
    hit(20, 30, 20, 5, number(5.001) + " over");
    hit(10, 45, 10.194, 1, "-0 8000000000000000 hit");
    hit(20, 45, 0, -1, "0 0000000000000000 over");
    hit(20, 90, 10, 1, number(-1921175.099) + " short");
    hit(0, 45, 30, 3, "error: Division by zero");
    hit(0, 45, 0, 3, "error: Invalid floating point operation");
    hit(1e200, 45, 1e200, 3);
    hit(1e-200, 45, 1e-200, 3);
    hit(7.5, 12.25, 4.125, 1);
    hit(33.3, 61.7, 77.7, 10);

    flight(20, 45, "-> 1001 points 1:(6,179) 2:(6,179) 3:(7,178) 100:(76,122) 200:(146,88) 500:(359,133) ");
    // Level at 10 m/s: the columns lie next to half a pixel, and the digest moves when the
    // positions pass through doubles on their way to the pixels.
    flight(10, 0, "-> 1001 points 1:(6,180) 2:(6,180) 3:(6,180) 100:(55,192) 200:(105,229) "
                  "500:(255,487) 1001:(505,1409) #c31e4a78d2c0a1fc");
    flight(15, 30);
    flight(20, 90, "-> 1001 points ");
    flight(1e18, 45, " error: Invalid floating point operation");
    flight(1e-300, 1e-300);
    flight(-20, -45);

    // Level (no sine or cosine in it: its heights are the fall alone) and at 45 degrees.
    position(10, 0, 1, "3ffa:ccccccccccccce00", "bff2:8094e5d5b24e9dc7");
    position(10, 0, 2, "3ffb:ccccccccccccce00", "bff4:8094e5d5b24e9dc7");
    position(10, 0, 100, "4001:a000000000001e00", "bfff:9cf5c28f5c29309f");
    position(10, 0, 1000, "4004:c7fffffffffc4a00", "c005:f53ffffffff6e621");
    position(10, 0, 1001, "4004:c8333333332f7c00", "c005:f5bda17b0f61b7e8");
    position(20, 45, 1, "3ffb:90df84a151570d5b", "3ffb:9081b48a8d5550e4");
    position(20, 45, 2, "3ffc:90df84a151570d5b", "3ffc:90416a17a27c2995");
    position(20, 45, 100, "4001:e25d3f3c0f182dfb", "4001:baf1adc834be78bd");
    position(20, 45, 1000, "4005:8d7a4785896c6231", "c004:cfc519f8f1384a1e");
    position(20, 45, 1001, "4005:8d9e7f66b1c0b71b", "c004:d077fbef9151d824");

    wall(30, 3, "305 90");
    wall(39.45, 1, "400 150");
    wall(0.05, -2);
    wall(1e17, 1);
    wall(1e18, 1, "error: Invalid floating point operation");
    for (const int N : {50, 100, 150, 400})
        add("tick " + std::to_string(N), [N] { return std::to_string(geometry::tickLabel(N)); },
            "-> " + std::to_string(N / 10));

    int failures = 0;
    for (const Case &c : cases) {
        std::printf("%s\n", c.line.c_str());
        if (c.line.find(c.expected) == std::string::npos) {
            std::printf("  expected: %s\n", c.expected.c_str());
            ++failures;
        }
    }
    std::printf("%zu cases, %d without their expected text\n", cases.size(), failures);
    return failures == 0 ? 0 : 1;
}
