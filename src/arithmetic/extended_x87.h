// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The extended type over the x87 hardware: long double where it is the 80-bit format.
// Operands are always finite (a fault never yields a value), so a non-finite result is
// the fault itself. Include extended.h, not this header.
#pragma once

#include "error.h"
#include "extended_bits.h"
#include "extended_interface.h"
#include "long_double.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

static_assert(BALLTHROW_LONG_DOUBLE_IS_X87,
              "X87Extended needs long double in the x87 80-bit format: build with BALLTHROW_PORTABLE_EXTENDED");

namespace arithmetic {

class X87Extended {
public:
    constexpr X87Extended() noexcept = default;
    constexpr X87Extended(double d) noexcept : v_(d) {} // exact: every double is an extended
    static constexpr X87Extended fromRaw(long double v) noexcept { return X87Extended(v, Raw{}); }
    constexpr long double raw() const noexcept { return v_; }

    static constexpr X87Extended fromBits(ExtendedBits b) noexcept
    {
        return fromRaw(std::bit_cast<long double>(Layout{b.significand, b.signExponent, {}}));
    }
    ExtendedBits bits() const noexcept
    {
        Layout l;
        std::memcpy(&l, &v_, 10); // the other bytes of a long double are padding
        return {l.signExponent, l.significand};
    }

    friend X87Extended operator+(X87Extended a, X87Extended b) { return checked(a.v_ + b.v_); }
    friend X87Extended operator-(X87Extended a, X87Extended b) { return checked(a.v_ - b.v_); }
    friend X87Extended operator*(X87Extended a, X87Extended b) { return checked(a.v_ * b.v_); }
    friend X87Extended operator/(X87Extended a, X87Extended b)
    {
        if (b.v_ == 0)
            fault(a.v_ == 0 ? FloatError::Kind::Invalid : FloatError::Kind::ZeroDivide);
        return checked(a.v_ / b.v_);
    }
    constexpr X87Extended operator-() const noexcept { return fromRaw(-v_); }

    friend constexpr bool operator<(X87Extended a, X87Extended b) noexcept { return a.v_ < b.v_; }
    friend constexpr bool operator>(X87Extended a, X87Extended b) noexcept { return a.v_ > b.v_; }
    friend constexpr bool operator<=(X87Extended a, X87Extended b) noexcept { return a.v_ <= b.v_; }
    friend constexpr bool operator>=(X87Extended a, X87Extended b) noexcept { return a.v_ >= b.v_; }
    friend constexpr bool operator==(X87Extended a, X87Extended b) noexcept { return a.v_ == b.v_; }

    bool signbit() const noexcept { return std::signbit(v_); }

    // The store into a double: one rounding to nearest; too large for a double overflows,
    // too small becomes a subnormal or zero.
    double toDouble() const
    {
        const double d = static_cast<double>(v_);
        if (std::isinf(d))
            fault(FloatError::Kind::Overflow);
        return d;
    }

    [[noreturn]] static void fault(FloatError::Kind kind) { throw FloatError(kind); }

private:
    static X87Extended checked(long double r)
    {
        if (std::isinf(r))
            fault(FloatError::Kind::Overflow);
        if (std::isnan(r))
            fault(FloatError::Kind::Invalid);
        return fromRaw(r);
    }

    struct Raw {};
    constexpr X87Extended(long double v, Raw) noexcept : v_(v) {}

    struct Layout {
        std::uint64_t significand;
        std::uint16_t signExponent;
        std::uint16_t padding[(sizeof(long double) - 10) / 2];
    };
    static_assert(sizeof(Layout) == sizeof(long double));

    long double v_ = 0;
};

// Drops the fraction, rounding towards zero; stays extended, keeps the sign of zero.
inline X87Extended trunc(X87Extended x) noexcept { return X87Extended::fromRaw(std::trunc(x.raw())); }

// Rounds to nearest, ties to even, into a signed 64-bit integer; a value outside that range
// is an invalid operation.
inline std::int64_t round64(X87Extended x)
{
    const long double r = std::rint(x.raw()); // the current rounding: to nearest, ties to even
    if (!(r >= -0x1p63L && r < 0x1p63L))
        X87Extended::fault(FloatError::Kind::Invalid);
    return static_cast<std::int64_t>(r);
}

// Correctly rounded, the same functions as PortableExtended's (extended_mpfr.cpp).
X87Extended sin(X87Extended x);
X87Extended cos(X87Extended x);
X87Extended tan(X87Extended x);

static_assert(ExtendedType<X87Extended>);

} // namespace arithmetic
