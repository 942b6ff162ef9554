// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The extended type the build chose, against the rules of the x87 format: rounding to
// nearest even, subnormals, signed zeros and the three faults; the constants and the
// correctly rounded sin, cos and tan against MPFR.
#include "ballistics/ballistics.h"
#include "arithmetic/error.h"
#include "arithmetic/extended.h"
#include "arithmetic/float_mode.h"

#include <QTest>

#include <gmp.h>
#include <mpfr.h>

#include <bit>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif
#include <cfloat>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

using arithmetic::Extended;
using arithmetic::ExtendedBits;
using Kind = arithmetic::FloatError::Kind;

namespace {

constexpr std::uint64_t top = std::uint64_t{1} << 63;

Extended bits(std::uint16_t se, std::uint64_t m) { return Extended::fromBits({se, m}); }
Extended pow2(int e) { return bits(static_cast<std::uint16_t>(16383 + e), top); }

const Extended largest = bits(0x7FFE, ~std::uint64_t{0});
const Extended smallestNormal = bits(1, top);
const Extended smallestSubnormal = bits(0, 1);

// What an operation gives: its bits, or the fault it raises.
struct Outcome {
    std::optional<Kind> fault;
    std::uint64_t hi = 0, lo = 0;
    friend bool operator==(const Outcome &, const Outcome &) = default;
};

Outcome value(Extended x) { return {std::nullopt, x.bits().signExponent, x.bits().significand}; }
Outcome integer(std::int64_t i) { return {std::nullopt, 0, static_cast<std::uint64_t>(i)}; }
Outcome real(double d) { return {std::nullopt, 0, std::bit_cast<std::uint64_t>(d)}; }
Outcome fault(Kind k) { return {k, 0, 0}; }

Outcome run(const std::function<Outcome()> &f)
{
    try {
        return f();
    } catch (const arithmetic::FloatError &e) {
        return fault(e.kind());
    }
}

// A significand into and out of GMP whole, as one 64-bit word: a long, and a limb, may be
// only 32 bits (armhf, i386). Out of it, the magnitude.
void setSignificand(mpz_t z, std::uint64_t m) { mpz_import(z, 1, -1, sizeof m, 0, 0, &m); }
std::uint64_t significand(const mpz_t z)
{
    std::uint64_t m = 0; // what z's 64 bits at most fill
    mpz_export(&m, nullptr, -1, sizeof m, 0, 0, z);
    return m;
}

// The number nearest to the decimal text, or the correctly rounded function, from MPFR.
Extended mpfrNearest(const char *text)
{
    mpfr_t x;
    mpfr_init2(x, 64);
    mpfr_set_str(x, text, 10, MPFR_RNDN);
    mpz_t z;
    mpz_init(z);
    const mpfr_exp_t e = mpfr_get_z_2exp(z, x); // x = z * 2^e, z has 64 bits
    const std::uint64_t m = significand(z);
    mpz_clear(z);
    mpfr_clear(x);
    return bits(static_cast<std::uint16_t>(e + 63 + 16383), m);
}

} // namespace

Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(Extended)

namespace QTest {
template <> char *toString(const ExtendedBits &b)
{
    return QTest::toString(QString::asprintf("%04x:%016llx", b.signExponent, static_cast<unsigned long long>(b.significand)));
}
} // namespace QTest

class TestExtended : public QObject {
    Q_OBJECT

private slots:
    void operations_data();
    void operations();
    void comparisons();
    void constants();
    void trigonometry_data();
    void trigonometry();
    void floatModeRestoresTheCaller();
};

void TestExtended::operations_data()
{
    QTest::addColumn<Outcome>("actual");
    QTest::addColumn<Outcome>("expected");
    const auto row = [](const char *name, const std::function<Outcome()> &f, Outcome expected) {
        QTest::newRow(name) << run(f) << expected;
    };
    const Extended one = 1.0, half = 0.5;
    const Extended ulp = pow2(-63), halfUlp = pow2(-64);

    row("1/3 to nearest", [&] { return value(one / 3.0); }, value(bits(0x3FFD, 0xAAAAAAAAAAAAAAAB)));
    row("tie to even, down", [&] { return value(one + halfUlp); }, value(one));
    row("tie to even, up", [&] { return value(one + ulp + halfUlp); }, value(bits(0x3FFF, top | 2)));
    row("x - x is +0", [&] { return value(one - one); }, value(0.0));
    row("-0 + -0 is -0", [&] { return value(Extended(-0.0) + -0.0); }, value(-0.0));
    row("largest + 1 stays", [&] { return value(largest + one); }, value(largest));
    row("largest + largest overflows", [&] { return value(largest + largest); }, fault(Kind::Overflow));
    row("largest * 2 overflows", [&] { return value(largest * 2.0); }, fault(Kind::Overflow));
    row("-largest - largest overflows", [&] { return value(-largest - largest); }, fault(Kind::Overflow));
    row("1 / 0", [&] { return value(one / 0.0); }, fault(Kind::ZeroDivide));
    row("-1 / -0", [&] { return value(-one / -0.0); }, fault(Kind::ZeroDivide));
    row("0 / 0", [&] { return value(Extended(0.0) / -0.0); }, fault(Kind::Invalid));
    row("smallest normal / 2 is subnormal", [&] { return value(smallestNormal / 2.0); }, value(bits(0, top >> 1)));
    row("half the smallest subnormal ties to 0", [&] { return value(smallestSubnormal * half); }, value(0.0));
    row("1.5 smallest subnormals ties to 2", [&] { return value(smallestSubnormal * 3.0 / 2.0); }, value(bits(0, 2)));
    row("underflow keeps the sign", [&] { return value(-smallestSubnormal * 0.25); }, value(-0.0));
    row("subnormal * 2^64 is exact", [&] { return value(smallestSubnormal * pow2(64)); }, value(pow2(64 - 16445)));

    row("store: 1/3", [&] { return real((one / 3.0).toDouble()); }, real(1.0 / 3));
    row("store: largest double", [&] { return real(Extended(DBL_MAX).toDouble()); }, real(DBL_MAX));
    row("store: half an ulp above the largest double overflows",
        [&] { return real((Extended(DBL_MAX) + pow2(1023 - 53)).toDouble()); }, fault(Kind::Overflow));
    row("store: just below that stays",
        [&] { return real((Extended(DBL_MAX) + pow2(1023 - 54)).toDouble()); }, real(DBL_MAX));
    row("store: largest extended overflows", [&] { return real(largest.toDouble()); }, fault(Kind::Overflow));
    row("store: half the smallest double ties to 0", [&] { return real(pow2(-1075).toDouble()); }, real(0.0));
    row("store: a little more is the smallest double",
        [&] { return real((pow2(-1075) + pow2(-1100)).toDouble()); }, real(std::numeric_limits<double>::denorm_min()));
    row("store: -tiny is -0", [&] { return real((-smallestSubnormal).toDouble()); }, real(-0.0));

    row("trunc -0.5 is -0", [&] { return value(trunc(Extended(-0.5))); }, value(-0.0));
    row("trunc 2.9", [&] { return value(trunc(Extended(2.9))); }, value(2.0));
    row("trunc keeps huge", [&] { return value(trunc(largest)); }, value(largest));
    row("trunc subnormal", [&] { return value(trunc(smallestSubnormal)); }, value(0.0));

    row("round 2.5 to even", [&] { return integer(round64(Extended(2.5))); }, integer(2));
    row("round 3.5 to even", [&] { return integer(round64(Extended(3.5))); }, integer(4));
    row("round -2.5 to even", [&] { return integer(round64(Extended(-2.5))); }, integer(-2));
    row("round 2^63 - 1", [&] { return integer(round64(pow2(63) - 1.0)); }, integer(INT64_MAX));
    row("round 2^63 - 0.5 ties up to 2^63", [&] { return integer(round64(pow2(63) - 0.5)); }, fault(Kind::Invalid));
    row("round 2^63", [&] { return integer(round64(pow2(63))); }, fault(Kind::Invalid));
    row("round -2^63", [&] { return integer(round64(-pow2(63))); }, integer(INT64_MIN));
    row("round -2^63 - 1", [&] { return integer(round64(-pow2(63) - 1.0)); }, fault(Kind::Invalid));
    row("round -2^63 + 0.5 ties to -2^63", [&] { return integer(round64(-pow2(63) + 0.5)); }, integer(INT64_MIN));
}

void TestExtended::operations()
{
    QFETCH(Outcome, actual);
    QFETCH(Outcome, expected);
    QCOMPARE(actual.fault.has_value(), expected.fault.has_value());
    if (expected.fault)
        QCOMPARE(arithmetic::FloatError::messageFor(*actual.fault), arithmetic::FloatError::messageFor(*expected.fault));
    QCOMPARE(actual.hi, expected.hi);
    QCOMPARE(actual.lo, expected.lo);
}

void TestExtended::comparisons()
{
    const Extended zero = 0.0, negativeZero = -0.0, tiny = smallestSubnormal;
    QVERIFY(zero == negativeZero && zero <= negativeZero && zero >= negativeZero);
    QVERIFY(!(negativeZero < zero) && !(zero > negativeZero));
    QVERIFY(negativeZero.signbit() && !zero.signbit());
    QVERIFY(tiny > zero && -tiny < negativeZero && -tiny < tiny);
    QVERIFY(smallestNormal > tiny && largest > smallestNormal && -largest < -smallestNormal);
    QVERIFY(Extended(1.0) + pow2(-63) > 1.0);
    QVERIFY(!(Extended(2.0) < 2.0) && Extended(2.0) <= 2.0 && !(Extended(-3.0) >= -2.0));
}

void TestExtended::constants()
{
    QCOMPARE(ballistics::PI.bits(), mpfrNearest("3.14").bits());
    QCOMPARE(ballistics::G.bits(), mpfrNearest("9.81").bits());
    QCOMPARE(ballistics::timeStep.bits(), mpfrNearest("0.005").bits());
#if BALLTHROW_LONG_DOUBLE_IS_X87
    QCOMPARE(Extended::fromRaw(3.14L).bits(), ballistics::PI.bits());
#endif
#if LDBL_MANT_DIG >= 64 // where long double holds an extended, through it and back is exact
    for (const Extended x : {ballistics::PI, -smallestSubnormal, largest, Extended(-0.0)})
        QCOMPARE(Extended::fromRaw(x.raw()).bits(), x.bits());
#endif
    // The double constructor is exact: the double back from the extended is the same.
    for (const double d : {0.1, -3.14, 5e-324, -2.2250738585072014e-308, 1.7976931348623157e308})
        QCOMPARE(std::bit_cast<std::uint64_t>(Extended(d).toDouble()), std::bit_cast<std::uint64_t>(d));
}

void TestExtended::trigonometry_data()
{
    QTest::addColumn<Extended>("x");
    QTest::newRow("45 degrees") << ballistics::radians(45);
    QTest::newRow("30 degrees") << ballistics::radians(30);
    QTest::newRow("90 degrees, cos near 0") << ballistics::radians(90);
    QTest::newRow("-1e-300") << Extended(-1e-300);
    QTest::newRow("2^63 radians") << pow2(63);
    QTest::newRow("largest") << largest;
}

void TestExtended::trigonometry()
{
    QFETCH(Extended, x);
    // MPFR on its own, at 64 bits; the results here are normal numbers or exact.
    const auto expected = [&x](int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t)) {
        mpfr_t a, r;
        mpfr_inits2(64, a, r, static_cast<mpfr_ptr>(nullptr));
        mpz_t z;
        mpz_init(z);
        setSignificand(z, x.bits().significand);
        const int exponent = x.bits().signExponent & 0x7FFF;
        mpfr_set_z_2exp(a, z, exponent == 0 ? -16445 : exponent - 16383 - 63, MPFR_RNDN);
        if (x.signbit())
            mpfr_neg(a, a, MPFR_RNDN);
        f(r, a, MPFR_RNDN);
        const mpfr_exp_t e = mpfr_get_z_2exp(z, r);
        const Extended magnitude = mpfr_zero_p(r) ? Extended(0.0) : bits(static_cast<std::uint16_t>(e + 63 + 16383), significand(z));
        mpz_clear(z);
        const bool negative = mpfr_signbit(r);
        mpfr_clears(a, r, static_cast<mpfr_ptr>(nullptr));
        return negative ? -magnitude : magnitude;
    };
    QCOMPARE(sin(x).bits(), expected(mpfr_sin).bits());
    QCOMPARE(cos(x).bits(), expected(mpfr_cos).bits());
    QCOMPARE(tan(x).bits(), expected(mpfr_tan).bits());
}

#if defined(__x86_64__) || defined(__i386__)
// Outside the function that sets the modes, so that no arithmetic moves across them.
[[gnu::noinline]] Extended overflow(Extended x)
{
    for (int i = 0; i < 20; ++i)
        x = x * x;
    return x;
}

// What a press that overflows does: its mode opened, the fault raised and caught.
[[gnu::noinline]] bool overflowingPress()
{
    const arithmetic::FloatMode mode;
    try {
        (void)overflow(Extended(1e300));
    } catch (const arithmetic::FloatError &) {
        return true;
    }
    return false;
}
#endif

// A press's mode ends with the caller's back, flags included: a caller that unmasks the
// faults (as a debugging host may) is not trapped by what the press raised, and finds its
// own precision and SSE mode again.
void TestExtended::floatModeRestoresTheCaller()
{
#if defined(__x86_64__) || defined(__i386__)
    std::uint16_t saved = 0;
    asm volatile("fnstcw %0" : "=m"(saved) : : "memory");
    // 53-bit precision; invalid, division by zero and overflow unmasked.
    const std::uint16_t caller = 0x0272;
    // Flags the earlier cases left would trap as soon as they are unmasked: cleared first.
    asm volatile("fnclex\n\tfldcw %0" : : "m"(caller) : "memory");
#if defined(__SSE__)
    const unsigned savedSse = _mm_getcsr();
    const unsigned callerSse = 0x1F80 | 0x8000; // flushing to zero
    _mm_setcsr(callerSse);
#endif
    const bool overflowed = overflowingPress();
    std::uint16_t after = 0;
    asm volatile("fnstcw %0" : "=m"(after) : : "memory");
#if defined(__SSE__)
    const unsigned afterSse = _mm_getcsr() & ~0x3Fu; // less the SSE status flags
    _mm_setcsr(savedSse);
#endif
    // x87 arithmetic in the caller's mode: a pending flag it unmasked would trap here.
    volatile long double one = 1;
    const long double two = one + one;
    asm volatile("fnclex\n\tfldcw %0" : : "m"(saved) : "memory");
    QVERIFY(overflowed);
    QCOMPARE(after, caller);
#if defined(__SSE__)
    QCOMPARE(afterSse, callerSse);
#endif
    QCOMPARE(double(two), 2.0);
#else
    QSKIP("the floating-point mode is the x86's");
#endif
}

QTEST_APPLESS_MAIN(TestExtended)
#include "tst_extended.moc"
