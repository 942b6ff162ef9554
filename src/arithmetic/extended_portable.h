// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The extended type in software: the x87 80-bit format held as its bits, every rounding
// operation done by GNU MPFR at 64 bits of precision over the x87 exponent range with
// subnormals emulated (extended_mpfr.cpp), so each result equals the hardware's bit for
// bit on any platform. Include extended.h, not this header.
#pragma once

#include "error.h"
#include "extended_bits.h"
#include "extended_interface.h"

#include <cstdint>

namespace arithmetic {

class PortableExtended {
public:
    constexpr PortableExtended() noexcept = default;
    constexpr PortableExtended(double d) noexcept : b_(fromDouble(d)) {} // exact
    static constexpr PortableExtended fromBits(ExtendedBits b) noexcept { return PortableExtended(b); }
    constexpr ExtendedBits bits() const noexcept { return b_; }

    // To and from the platform's long double, as the x87 type has them: exact where long
    // double is the x87 format; rounded to nearest (overflow faulting) where it is wider,
    // and where it is narrower raw() rounds to it.
    static PortableExtended fromRaw(long double v);
    long double raw() const noexcept;

    friend PortableExtended operator+(PortableExtended a, PortableExtended b);
    friend PortableExtended operator-(PortableExtended a, PortableExtended b);
    friend PortableExtended operator*(PortableExtended a, PortableExtended b);
    friend PortableExtended operator/(PortableExtended a, PortableExtended b);
    constexpr PortableExtended operator-() const noexcept
    {
        return ExtendedBits{static_cast<std::uint16_t>(b_.signExponent ^ 0x8000u), b_.significand};
    }

    friend constexpr bool operator<(PortableExtended a, PortableExtended b) noexcept { return compare(a, b) == Order::Less; }
    friend constexpr bool operator>(PortableExtended a, PortableExtended b) noexcept { return compare(a, b) == Order::Greater; }
    friend constexpr bool operator<=(PortableExtended a, PortableExtended b) noexcept
    {
        const Order o = compare(a, b);
        return o == Order::Less || o == Order::Equal;
    }
    friend constexpr bool operator>=(PortableExtended a, PortableExtended b) noexcept
    {
        const Order o = compare(a, b);
        return o == Order::Greater || o == Order::Equal;
    }
    friend constexpr bool operator==(PortableExtended a, PortableExtended b) noexcept { return compare(a, b) == Order::Equal; }

    constexpr bool signbit() const noexcept { return (b_.signExponent & 0x8000u) != 0; }

    // The store into a double: one rounding to nearest; too large for a double overflows,
    // too small becomes a subnormal or zero.
    double toDouble() const;

    [[noreturn]] static void fault(FloatError::Kind kind) { throw FloatError(kind); }

private:
    constexpr PortableExtended(ExtendedBits b) noexcept : b_(b) {}

    constexpr bool isZero() const noexcept { return (b_.signExponent & 0x7FFFu) == 0 && b_.significand == 0; }
    constexpr bool isNaN() const noexcept
    {
        return (b_.signExponent & 0x7FFFu) == 0x7FFF && (b_.significand << 1) != 0;
    }

    static constexpr ExtendedBits fromDouble(double d) noexcept
    {
        const std::uint64_t u = bitCast<std::uint64_t>(d);
        const auto sign = static_cast<std::uint16_t>((u >> 48) & 0x8000u);
        const auto e = static_cast<int>((u >> 52) & 0x7FF);
        const std::uint64_t f = u & ((std::uint64_t{1} << 52) - 1);
        if (e == 0 && f == 0)
            return {sign, 0};
        if (e == 0) { // a subnormal double is a normal extended
            const int k = std::countl_zero(f);
            return {static_cast<std::uint16_t>(sign | (15372 - k)), f << k};
        }
        if (e == 0x7FF) // infinity, or a NaN with its payload
            return {static_cast<std::uint16_t>(sign | 0x7FFF), (std::uint64_t{1} << 63) | (f << 11)};
        return {static_cast<std::uint16_t>(sign | (e - 1023 + 16383)), (std::uint64_t{1} << 63) | (f << 11)};
    }

    enum class Order { Less, Equal, Greater, Unordered };
    static constexpr Order compare(PortableExtended a, PortableExtended b) noexcept
    {
        if (a.isNaN() || b.isNaN())
            return Order::Unordered;
        if (a.isZero() && b.isZero())
            return Order::Equal;
        if (a.signbit() != b.signbit())
            return a.signbit() ? Order::Less : Order::Greater;
        // Same sign: the encoding orders magnitudes as (exponent, significand) does.
        const auto ea = a.b_.signExponent & 0x7FFFu, eb = b.b_.signExponent & 0x7FFFu;
        Order magnitude = Order::Equal;
        if (ea != eb)
            magnitude = ea < eb ? Order::Less : Order::Greater;
        else if (a.b_.significand != b.b_.significand)
            magnitude = a.b_.significand < b.b_.significand ? Order::Less : Order::Greater;
        if (magnitude == Order::Equal || !a.signbit())
            return magnitude;
        return magnitude == Order::Less ? Order::Greater : Order::Less;
    }

    ExtendedBits b_;
};

// Drops the fraction, rounding towards zero; stays extended, keeps the sign of zero.
PortableExtended trunc(PortableExtended x) noexcept;

// Rounds to nearest, ties to even, into a signed 64-bit integer; a value outside that range
// is an invalid operation.
std::int64_t round64(PortableExtended x);

// Correctly rounded to the format.
PortableExtended sin(PortableExtended x);
PortableExtended cos(PortableExtended x);
PortableExtended tan(PortableExtended x);

static_assert(ExtendedType<PortableExtended>);

} // namespace arithmetic
