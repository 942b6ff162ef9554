// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The software extended type against the x87 hardware: random operations of every kind,
// operands drawn across the whole format, compared bit for bit and fault for fault.
//   tst_extended_diff [operations per kind] [seed]
// Prints one line per kind and exits non-zero on the first kind with a mismatch.
#include "arithmetic/extended_portable.h"
#include "arithmetic/extended_x87.h"

#include <bit>
#include <cmath>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>

using arithmetic::ExtendedBits;
using arithmetic::FloatError;
using Hw = arithmetic::X87Extended;
using Sw = arithmetic::PortableExtended;

namespace {

std::mt19937_64 rng;

std::uint64_t bits64() { return rng(); }
int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// Significands with the patterns rounding cares about: random, with long runs of zeros or
// ones at the bottom (ties and carries), or only a few bits set.
std::uint64_t significand()
{
    std::uint64_t m = bits64();
    switch (uniform(0, 5)) {
    case 0: m &= ~std::uint64_t{0} << uniform(1, 63); break;        // trailing zeros
    case 1: m |= (std::uint64_t{1} << uniform(1, 63)) - 1; break;   // trailing ones
    case 2: m = (std::uint64_t{1} << uniform(0, 63)) | (std::uint64_t{1} << uniform(0, 63)); break;
    default: break;
    }
    return m;
}

std::uint16_t sign() { return rng() & 1 ? 0x8000 : 0; }

ExtendedBits normal(int exponent)
{
    return {static_cast<std::uint16_t>(sign() | exponent), significand() | (std::uint64_t{1} << 63)};
}

// An operand of any class: zero, subnormal, normal anywhere, near the top and bottom of
// the range, near 1, near the 2^63 limit of the integer rounding, or a double.
ExtendedBits operand()
{
    switch (uniform(0, 11)) {
    case 0: return {sign(), 0};
    case 1: return {sign(), significand() >> uniform(1, 63)};                 // subnormal
    case 2: return normal(uniform(1, 8));                                     // smallest normals
    case 3: return normal(uniform(32760, 32766));                             // huge
    case 4: return normal(16383 + uniform(-70, 70));                          // ordinary
    case 5: return normal(16383 + uniform(60, 64));                           // near 2^63
    case 6: {                                                                 // n + 1/2 and neighbours
        const int e = uniform(0, 62);
        std::uint64_t m = (significand() | (std::uint64_t{1} << 63)) & (~std::uint64_t{0} << (62 - e));
        m |= std::uint64_t{1} << (62 - e);
        m += static_cast<std::uint64_t>(uniform(-1, 1));
        return {static_cast<std::uint16_t>(sign() | (16383 + e)), m | (std::uint64_t{1} << 63)};
    }
    case 7: {                                                                 // a double, any class
        double d;
        do
            d = std::bit_cast<double>(bits64());
        while (!std::isfinite(d));
        return Sw(d).bits();
    }
    case 8: return normal(15360 + uniform(-60, 60));                          // double's bottom
    case 9: return normal(17407 + uniform(-3, 1));                            // double's top
    default: return normal(uniform(1, 32766));
    }
}

// A second operand placed so the result lands near a boundary: cancellation for + and -,
// underflow or overflow for * and /.
ExtendedBits partner(ExtendedBits a, char op)
{
    if (uniform(0, 2) == 0)
        return operand();
    const int ea = a.signExponent & 0x7FFF;
    int e = 0;
    switch (op) {
    case '+': case '-': e = ea + uniform(-66, 66); break;
    case '*': e = (uniform(0, 1) ? 0 : 32766) - ea + 16383 + uniform(-66, 66); break;
    case '/': e = ea - (uniform(0, 1) ? 0 : 32766) + 16383 + uniform(-66, 66); break;
    }
    if (e < 1 || e > 32766)
        return operand();
    ExtendedBits b = normal(e);
    if (uniform(0, 3) == 0) // the same significand: exact cancellation, exact quotient
        b.significand = a.significand | (std::uint64_t{1} << 63);
    return b;
}

struct Outcome {
    std::optional<FloatError::Kind> fault;
    std::uint64_t hi = 0, lo = 0;
    bool subnormal = false; // an extended or double result below the normal range
    friend bool operator==(const Outcome &a, const Outcome &b) { return a.fault == b.fault && a.hi == b.hi && a.lo == b.lo; }
};

template <class F> Outcome run(F &&f)
{
    try {
        return f();
    } catch (const FloatError &e) {
        return {e.kind(), 0, 0};
    }
}

Outcome of(ExtendedBits b)
{
    return {std::nullopt, b.signExponent, b.significand, (b.signExponent & 0x7FFF) == 0 && b.significand != 0};
}

std::string show(const Outcome &o)
{
    char buf[64];
    if (o.fault)
        std::snprintf(buf, sizeof buf, "%s", FloatError::messageFor(*o.fault));
    else
        std::snprintf(buf, sizeof buf, "%04" PRIx64 ":%016" PRIx64, o.hi, o.lo);
    return buf;
}

std::string show(ExtendedBits b)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04x:%016" PRIx64, b.signExponent, b.significand);
    return buf;
}

bool failed = false;

// Runs n cases of one kind: each draws its operands and gives both outcomes.
void kind(const char *name, long n, const std::function<std::string(Outcome &, Outcome &)> &one)
{
    long faults = 0, subnormals = 0, mismatches = 0;
    for (long i = 0; i < n; ++i) {
        Outcome hw, sw;
        const std::string operands = one(hw, sw);
        faults += hw.fault.has_value();
        subnormals += hw.subnormal;
        if (!(hw == sw) && ++mismatches <= 5)
            std::printf("  %s %s: x87 %s, portable %s\n", name, operands.c_str(), show(hw).c_str(),
                        show(sw).c_str());
    }
    std::printf("%-9s %ld operations, %ld faults, %ld subnormal results, %ld mismatches\n", name, n, faults,
                subnormals, mismatches);
    failed = failed || mismatches != 0;
}

template <class Op> void binary(const char *name, char op, long n, Op f)
{
    kind(name, n, [&](Outcome &hw, Outcome &sw) {
        const ExtendedBits a = operand(), b = partner(a, op);
        hw = run([&] { return of(f(Hw::fromBits(a), Hw::fromBits(b)).bits()); });
        sw = run([&] { return of(f(Sw::fromBits(a), Sw::fromBits(b)).bits()); });
        return show(a) + " " + op + " " + show(b);
    });
}

template <class Op> void unary(const char *name, long n, Op f)
{
    kind(name, n, [&](Outcome &hw, Outcome &sw) {
        const ExtendedBits a = operand();
        hw = run([&] { return f(Hw::fromBits(a)); });
        sw = run([&] { return f(Sw::fromBits(a)); });
        return show(a);
    });
}

} // namespace

int main(int argc, char **argv)
{
    const long n = argc > 1 ? std::atol(argv[1]) : 100000;
    rng.seed(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261221);

    binary("add", '+', n, [](auto a, auto b) { return a + b; });
    binary("subtract", '-', n, [](auto a, auto b) { return a - b; });
    binary("multiply", '*', n, [](auto a, auto b) { return a * b; });
    binary("divide", '/', n, [](auto a, auto b) { return a / b; });
    kind("compare", n, [](Outcome &hw, Outcome &sw) {
        const ExtendedBits a = operand(), b = uniform(0, 3) == 0 ? ExtendedBits{static_cast<std::uint16_t>(a.signExponent ^ (rng() & 0x8000)), a.significand} : partner(a, '+');
        const auto relations = [](auto x, auto y) {
            return Outcome{std::nullopt, 0,
                           std::uint64_t{x < y} | std::uint64_t{x > y} << 1 | std::uint64_t{x <= y} << 2
                               | std::uint64_t{x >= y} << 3 | std::uint64_t{x == y} << 4};
        };
        hw = relations(Hw::fromBits(a), Hw::fromBits(b));
        sw = relations(Sw::fromBits(a), Sw::fromBits(b));
        return show(a) + " ? " + show(b);
    });
    kind("double", n, [](Outcome &hw, Outcome &sw) {
        double d;
        do
            d = std::bit_cast<double>(uniform(0, 3) == 0   ? bits64() & 0x800FFFFFFFFFFFFFu // subnormal
                                      : uniform(0, 7) == 0 ? bits64() & 0x8000000000000000u // zero, signed
                                                           : bits64());
        while (!std::isfinite(d));
        hw = of(Hw(d).bits());
        sw = of(Sw(d).bits());
        return std::to_string(d);
    });
    unary("store", n, [](auto x) {
        const double d = x.toDouble();
        return Outcome{std::nullopt, 0, std::bit_cast<std::uint64_t>(d), std::fpclassify(d) == FP_SUBNORMAL};
    });
    unary("negate", n, [](auto x) { return of((-x).bits()); });
    unary("trunc", n, [](auto x) { return of(trunc(x).bits()); });
    unary("round64", n, [](auto x) { return Outcome{std::nullopt, 0, static_cast<std::uint64_t>(round64(x))}; });
    // Both types take these from MPFR; this checks the hardware type's way there and back.
    unary("sin", n, [](auto x) { return of(sin(x).bits()); });
    unary("cos", n, [](auto x) { return of(cos(x).bits()); });
    unary("tan", n, [](auto x) { return of(tan(x).bits()); });

    std::printf(failed ? "the types differ\n" : "the types agree\n");
    return failed ? 1 : 0;
}
