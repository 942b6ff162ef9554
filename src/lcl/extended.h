// The extended-precision number every formula of the program is evaluated in: the x87
// 80-bit format (64-bit significand, round to nearest even). A value becomes a double only
// where the program stores it into a double variable (toDouble).
//
// Invalid operation, division by zero and overflow are not masked: each operation checks
// its own result and throws FloatError, so the operation that faults decides the message
// and nothing after it runs. Operands are always finite (a fault never yields a value), so
// a non-finite result is the fault itself. Underflow and inexact results raise nothing.
//
// Beware: in C++ an operation on two doubles is a double operation. Convert one operand
// first, Extended(S) * S, so the product is an extended one.
#pragma once

#include "error.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384,
              "long double must be the x87 80-bit extended format");

namespace lcl {

class Extended {
public:
    constexpr Extended() noexcept = default;
    constexpr Extended(double d) noexcept : v_(d) {} // exact: every double is an extended
    static constexpr Extended fromRaw(long double v) noexcept { return Extended(v, Raw{}); }
    constexpr long double raw() const noexcept { return v_; }

    friend Extended operator+(Extended a, Extended b) { return checked(a.v_ + b.v_); }
    friend Extended operator-(Extended a, Extended b) { return checked(a.v_ - b.v_); }
    friend Extended operator*(Extended a, Extended b) { return checked(a.v_ * b.v_); }
    friend Extended operator/(Extended a, Extended b)
    {
        if (b.v_ == 0)
            fault(a.v_ == 0 ? FloatError::Kind::Invalid : FloatError::Kind::ZeroDivide);
        return checked(a.v_ / b.v_);
    }
    constexpr Extended operator-() const noexcept { return fromRaw(-v_); }

    friend constexpr bool operator<(Extended a, Extended b) noexcept { return a.v_ < b.v_; }
    friend constexpr bool operator>(Extended a, Extended b) noexcept { return a.v_ > b.v_; }
    friend constexpr bool operator<=(Extended a, Extended b) noexcept { return a.v_ <= b.v_; }
    friend constexpr bool operator>=(Extended a, Extended b) noexcept { return a.v_ >= b.v_; }
    friend constexpr bool operator==(Extended a, Extended b) noexcept { return a.v_ == b.v_; }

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
    struct Raw {};
    constexpr Extended(long double v, Raw) noexcept : v_(v) {}

    friend Extended sin(Extended);
    friend Extended cos(Extended);
    friend Extended tan(Extended);

    static Extended checked(long double r)
    {
        if (std::isinf(r))
            fault(FloatError::Kind::Overflow);
        if (std::isnan(r))
            fault(FloatError::Kind::Invalid);
        return fromRaw(r);
    }

    long double v_ = 0;
};

// Drops the fraction, rounding towards zero; stays extended, keeps the sign of zero.
inline Extended trunc(Extended x) noexcept { return Extended::fromRaw(std::trunc(x.raw())); }

// Rounds to nearest, ties to even, into a signed 64-bit integer; a value outside that range
// is an invalid operation.
inline std::int64_t round64(Extended x)
{
    const long double r = std::nearbyint(x.raw());
    if (!(r >= -0x1p63L && r < 0x1p63L))
        Extended::fault(FloatError::Kind::Invalid);
    return static_cast<std::int64_t>(r);
}

inline Extended sin(Extended x) { return Extended::checked(std::sin(x.raw())); }
inline Extended cos(Extended x) { return Extended::checked(std::cos(x.raw())); }
inline Extended tan(Extended x) { return Extended::checked(std::tan(x.raw())); }

} // namespace lcl
