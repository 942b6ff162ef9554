// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rounding operations of the extended types, done by GNU MPFR: precision 64, the x87
// exponent range, subnormals through mpfr_subnormalize. MPFR rounds every operation
// correctly, which is also what the x87 does for + - * / and every conversion, so the two
// agree bit for bit; for sin, cos and tan MPFR is the reference both types use.
#include "extended_portable.h"
#include "long_double.h"

#include <cfloat>
#if BALLTHROW_LONG_DOUBLE_IS_X87
#include "extended_x87.h"
#endif

#include <gmp.h>
#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstring>

namespace arithmetic {

namespace {

constexpr int precision = 64;
constexpr int bias = 16383;
// MPFR writes x = m * 2^e with 1/2 <= m < 1. The largest extended is just below 2^16384;
// the smallest normal is 2^-16382 (e = -16381); the smallest subnormal 2^-16445 (e = -16444).
constexpr mpfr_exp_t emax = 16384;
constexpr mpfr_exp_t eminNormal = -16381;
constexpr mpfr_exp_t emin = -16444;

// The x87 exponent range for one operation, MPFR's own restored afterwards, so any other
// user of MPFR in the process is unaffected.
class X87Range {
public:
    X87Range() noexcept : emin_(mpfr_get_emin()), emax_(mpfr_get_emax())
    {
        mpfr_set_emin(emin);
        mpfr_set_emax(emax);
    }
    ~X87Range()
    {
        mpfr_set_emin(emin_);
        mpfr_set_emax(emax_);
    }
    X87Range(const X87Range &) = delete;
    X87Range &operator=(const X87Range &) = delete;

private:
    mpfr_exp_t emin_, emax_;
};

// An MPFR number of precision 64 over limbs on the stack: no allocation per operation.
// Its significand is the limbs of one 64-bit integer, least significant first: one limb
// where GMP's are 64 bits, two where they are 32 (armhf, i386).
class Number {
public:
    Number() noexcept { mpfr_custom_init_set(x_, MPFR_ZERO_KIND, 0, precision, limb_); }
    explicit Number(ExtendedBits b) noexcept
    {
        const bool negative = (b.signExponent & 0x8000u) != 0;
        const int e = b.signExponent & 0x7FFF;
        int kind = MPFR_REGULAR_KIND;
        mpfr_exp_t exp = 0;
        std::uint64_t m = b.significand;
        if (e == 0x7FFF) {
            kind = (b.significand << 1) == 0 ? MPFR_INF_KIND : MPFR_NAN_KIND;
        } else if (b.significand == 0) {
            kind = MPFR_ZERO_KIND;
        } else if (e == 0) { // subnormal: normalise
            const int k = std::countl_zero(b.significand);
            m = b.significand << k;
            exp = eminNormal - k;
        } else {
            exp = e - bias + 1;
        }
        for (int i = 0; i < limbs; ++i)
            limb_[i] = static_cast<mp_limb_t>(m >> (i * GMP_NUMB_BITS));
        mpfr_custom_init_set(x_, negative && kind != MPFR_NAN_KIND ? -kind : kind, exp, precision, limb_);
    }
    Number(const Number &) = delete;
    Number &operator=(const Number &) = delete;

    mpfr_ptr get() noexcept { return x_; }
    mpfr_srcptr get() const noexcept { return x_; }

    ExtendedBits bits() const noexcept
    {
        const std::uint16_t sign = mpfr_signbit(x_) ? 0x8000 : 0;
        if (mpfr_nan_p(x_))
            return {0xFFFF, 0xC000000000000000u}; // the x87's default NaN
        if (mpfr_inf_p(x_))
            return {static_cast<std::uint16_t>(sign | 0x7FFF), 0x8000000000000000u};
        if (mpfr_zero_p(x_))
            return {sign, 0};
        const mpfr_exp_t e = mpfr_get_exp(x_);
        const std::uint64_t m = significand();
        if (e >= eminNormal)
            return {static_cast<std::uint16_t>(sign | (e + bias - 1)), m};
        return {sign, m >> (eminNormal - e)}; // subnormalised: the bits shifted out are zero
    }

    // A regular number's significand, its top bit set.
    std::uint64_t significand() const noexcept
    {
        std::uint64_t m = 0;
        for (int i = 0; i < limbs; ++i)
            m |= std::uint64_t{limb_[i]} << (i * GMP_NUMB_BITS);
        return m;
    }

private:
    static constexpr int limbs = precision / GMP_NUMB_BITS;
    static_assert(GMP_NAIL_BITS == 0 && limbs * GMP_NUMB_BITS == precision, "whole limbs hold a significand");

    mp_limb_t limb_[limbs] = {};
    mpfr_t x_;
};

[[noreturn]] void fault(FloatError::Kind kind) { throw FloatError(kind); }

// Rounds r, the correctly rounded result with ternary value t in the x87 range, to a
// subnormal where it is one, and raises the fault a non-finite result means.
PortableExtended finish(Number &r, int t)
{
    mpfr_subnormalize(r.get(), t, MPFR_RNDN);
    if (mpfr_inf_p(r.get()))
        fault(FloatError::Kind::Overflow);
    if (mpfr_nan_p(r.get()))
        fault(FloatError::Kind::Invalid);
    return PortableExtended::fromBits(r.bits());
}

// Whether r, rounded once to 64 bits in a range wider than the x87's, is the x87's result
// as it stands: a normal extended, or an exact zero. Anything else, a subnormal, an
// overflow or a fault, is done again in the x87 range.
bool normal(const Number &r, int t) noexcept
{
    if (mpfr_zero_p(r.get()))
        return t == 0;
    if (!mpfr_regular_p(r.get()))
        return false;
    const mpfr_exp_t e = mpfr_get_exp(r.get());
    return e >= eminNormal && e <= emax;
}

// MPFR's own range, unless some other user of MPFR has narrowed it, holds every extended
// and every product and quotient of two.
bool wideRange() noexcept { return mpfr_get_emin() < 2 * emin && mpfr_get_emax() > 2 * emax; }

template <class Op> PortableExtended binary(Op op, PortableExtended a, PortableExtended b)
{
    const Number x(a.bits()), y(b.bits());
    Number r;
    if (wideRange() && normal(r, op(r.get(), x.get(), y.get(), MPFR_RNDN)))
        return PortableExtended::fromBits(r.bits());
    const X87Range range;
    return finish(r, op(r.get(), x.get(), y.get(), MPFR_RNDN));
}

template <class Op> PortableExtended unary(Op op, PortableExtended a)
{
    const Number x(a.bits());
    Number r;
    if (wideRange() && normal(r, op(r.get(), x.get(), MPFR_RNDN)))
        return PortableExtended::fromBits(r.bits());
    const X87Range range;
    return finish(r, op(r.get(), x.get(), MPFR_RNDN));
}

} // namespace

PortableExtended operator+(PortableExtended a, PortableExtended b) { return binary(mpfr_add, a, b); }
PortableExtended operator-(PortableExtended a, PortableExtended b) { return binary(mpfr_sub, a, b); }
PortableExtended operator*(PortableExtended a, PortableExtended b) { return binary(mpfr_mul, a, b); }
PortableExtended operator/(PortableExtended a, PortableExtended b)
{
    if (b == 0.0)
        fault(a == 0.0 ? FloatError::Kind::Invalid : FloatError::Kind::ZeroDivide);
    return binary(mpfr_div, a, b);
}

double PortableExtended::toDouble() const
{
    const Number x(b_);
    const double d = mpfr_get_d(x.get(), MPFR_RNDN); // one rounding, subnormals included
    if (std::isinf(d))
        fault(FloatError::Kind::Overflow);
    return d;
}

// The x87 format as bytes; where long double is only a double, MPFR's long double functions
// (built for the platform's usual long double) are not called.
PortableExtended PortableExtended::fromRaw(long double v)
{
#if BALLTHROW_LONG_DOUBLE_IS_X87
    unsigned char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    ExtendedBits b;
    std::memcpy(&b.significand, bytes, 8);
    std::memcpy(&b.signExponent, bytes + 8, 2);
    return fromBits(b);
#elif LDBL_MANT_DIG == DBL_MANT_DIG
    return PortableExtended(static_cast<double>(v));
#else
    const X87Range range;
    Number r;
    return finish(r, mpfr_set_ld(r.get(), v, MPFR_RNDN));
#endif
}

long double PortableExtended::raw() const noexcept
{
#if BALLTHROW_LONG_DOUBLE_IS_X87
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &b_.significand, 8);
    std::memcpy(bytes + 8, &b_.signExponent, 2);
    long double v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
#elif LDBL_MANT_DIG == DBL_MANT_DIG
    const Number x(b_);
    return mpfr_get_d(x.get(), MPFR_RNDN);
#else
    const Number x(b_);
    return mpfr_get_ld(x.get(), MPFR_RNDN);
#endif
}

PortableExtended trunc(PortableExtended x) noexcept
{
    const Number a(x.bits());
    Number r;
    mpfr_trunc(r.get(), a.get()); // exact at the same precision
    return PortableExtended::fromBits(r.bits());
}

std::int64_t round64(PortableExtended x)
{
    const Number a(x.bits());
    Number r;
    mpfr_rint(r.get(), a.get(), MPFR_RNDN); // ties to even; exact at the same precision
    if (mpfr_nan_p(r.get()) || mpfr_cmp_si_2exp(r.get(), -1, 63) < 0 || mpfr_cmp_ui_2exp(r.get(), 1, 63) >= 0)
        fault(FloatError::Kind::Invalid);
    if (mpfr_zero_p(r.get()))
        return 0;
    // -2^63 <= r < 2^63 is an integer of e <= 64 bits, the significand's top e bits.
    const mpfr_exp_t e = mpfr_get_exp(r.get());
    const std::uint64_t m = r.significand() >> (64 - e);
    return static_cast<std::int64_t>(mpfr_signbit(r.get()) ? 0 - m : m); // -2^63 included
}

PortableExtended sin(PortableExtended x) { return unary(mpfr_sin, x); }
PortableExtended cos(PortableExtended x) { return unary(mpfr_cos, x); }
PortableExtended tan(PortableExtended x) { return unary(mpfr_tan, x); }

#if BALLTHROW_LONG_DOUBLE_IS_X87
// The hardware type takes the same functions, so no platform differs in the last bit.
X87Extended sin(X87Extended x) { return X87Extended::fromBits(sin(PortableExtended::fromBits(x.bits())).bits()); }
X87Extended cos(X87Extended x) { return X87Extended::fromBits(cos(PortableExtended::fromBits(x.bits())).bits()); }
X87Extended tan(X87Extended x) { return X87Extended::fromBits(tan(PortableExtended::fromBits(x.bits())).bits()); }
#endif

} // namespace arithmetic
