// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic against an independent reference: GNU MPFR at 64 bits with the exponent
// range and subnormals of the x87 extended format rounds every operation correctly, so the
// hit check and the plot's coordinates, evaluated with it step by step, must give the
// program's results bit for bit. A step done in double, a contraction or a reordering shows
// here. Sine, cosine and tangent are correctly rounded in the program too, so they are no
// exception: the reference takes them from MPFR on its own values, and a slip in the
// program's way to them (its conversions to and from MPFR, its exponent range) shows as well.
#include "ballistics/ballistics.h"
#include "geometry/geometry.h"
#include "arithmetic/error.h"

#include <QTest>

#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

using arithmetic::FloatError;
using Kind = FloatError::Kind;

namespace {

// A fault of the reference, the counterpart of FloatError.
struct Fault {
    Kind kind;
};

// One 64-bit value of the reference, always rounded and subnormalised as the x87 does.
class Ref {
public:
    Ref() { mpfr_init2(v_, 64); }
    Ref(double d) : Ref() { mpfr_set_d(v_, d, MPFR_RNDN); }
    explicit Ref(const char *decimal) : Ref() { finish(mpfr_set_str(v_, decimal, 10, MPFR_RNDN)); }
    Ref(const Ref &o) : Ref() { mpfr_set(v_, o.v_, MPFR_RNDN); }
    Ref &operator=(const Ref &o)
    {
        mpfr_set(v_, o.v_, MPFR_RNDN);
        return *this;
    }
    ~Ref() { mpfr_clear(v_); }

    friend Ref operator+(const Ref &a, const Ref &b) { return op(mpfr_add, a, b); }
    friend Ref operator-(const Ref &a, const Ref &b) { return op(mpfr_sub, a, b); }
    friend Ref operator*(const Ref &a, const Ref &b) { return op(mpfr_mul, a, b); }
    friend Ref operator/(const Ref &a, const Ref &b)
    {
        if (mpfr_zero_p(b.v_))
            throw Fault{mpfr_zero_p(a.v_) ? Kind::Invalid : Kind::ZeroDivide};
        return op(mpfr_div, a, b);
    }

    // The store into a double: one correct rounding, overflow beyond the double range.
    double toDouble() const
    {
        const double d = mpfr_get_d(v_, MPFR_RNDN);
        if (std::isinf(d))
            throw Fault{Kind::Overflow};
        return d;
    }

    Ref trunc() const
    {
        Ref r;
        mpfr_trunc(r.v_, v_);
        return r;
    }

    // Ties to even, into a signed 64-bit integer, low 32 bits kept.
    std::int32_t pixel() const
    {
        Ref r;
        mpfr_rint(r.v_, v_, MPFR_RNDN);
        Ref low, high;
        mpfr_set_si_2exp(low.v_, -1, 63, MPFR_RNDN);
        mpfr_set_si_2exp(high.v_, 1, 63, MPFR_RNDN);
        if (!(mpfr_cmp(r.v_, low.v_) >= 0 && mpfr_cmp(r.v_, high.v_) < 0))
            throw Fault{Kind::Invalid};
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(mpfr_get_si(r.v_, MPFR_RNDN)));
    }

    Ref trig(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t)) const
    {
        Ref r;
        r.finish(f(r.v_, v_, MPFR_RNDN));
        return r;
    }

    // The x87 encoding, to compare with the program's constants whatever the platform's
    // long double is.
    arithmetic::ExtendedBits bits() const
    {
        const std::uint16_t sign = mpfr_signbit(v_) ? 0x8000 : 0;
        if (mpfr_zero_p(v_))
            return {sign, 0};
        const mpfr_exp_t e = mpfr_get_exp(v_); // v = m * 2^e, 1/2 <= m < 1
        Ref m;
        mpfr_abs(m.v_, v_, MPFR_RNDN);
        mpfr_mul_2si(m.v_, m.v_, 64 - e, MPFR_RNDN); // exact: 64 bits of precision
        const std::uint64_t significand = mpfr_get_uj(m.v_, MPFR_RNDN);
        const long biased = e - 1 + 16383;
        if (biased >= 1)
            return {static_cast<std::uint16_t>(sign | biased), significand};
        return {sign, significand >> (1 - biased)}; // subnormal: the shifted-out bits are 0
    }

private:
    static Ref op(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t), const Ref &a, const Ref &b)
    {
        Ref r;
        r.finish(f(r.v_, a.v_, b.v_, MPFR_RNDN));
        return r;
    }
    void finish(int inexact)
    {
        mpfr_subnormalize(v_, inexact, MPFR_RNDN);
        if (mpfr_inf_p(v_))
            throw Fault{Kind::Overflow};
        if (mpfr_nan_p(v_))
            throw Fault{Kind::Invalid};
    }

    mpfr_t v_;
};

Ref sinOf(const Ref &x) { return x.trig(mpfr_sin); }
Ref cosOf(const Ref &x) { return x.trig(mpfr_cos); }
Ref tanOf(const Ref &x) { return x.trig(mpfr_tan); }

const Ref &pi() { static const Ref r("3.14"); return r; }
const Ref &g() { static const Ref r("9.81"); return r; }

// The sign of zero counts.
std::uint64_t bits(double d) { return std::bit_cast<std::uint64_t>(d); }

Ref radians(double A) { return Ref(A) * pi() / Ref(180.0); }

// A result or the fault that ended it.
template <class T> struct Outcome {
    std::optional<T> value;
    std::optional<Kind> fault;
    bool operator==(const Outcome &) const = default;
};

Outcome<std::uint64_t> refHeight(double V0, double A, double S)
{
    try {
        const Ref r = radians(A);
        const Ref rise = tanOf(r) * Ref(S);
        const Ref along = cosOf(r) * Ref(V0);
        const Ref divisor = along * along * Ref(2.0);
        const Ref drop = Ref(S) * Ref(S) * g() / divisor;
        const double L = (rise - drop).toDouble();
        return {bits(((Ref(L) * Ref(1000.0)).trunc() / Ref(1000.0)).toDouble()), {}};
    } catch (const Fault &f) {
        return {{}, f.kind};
    }
}

Outcome<std::uint64_t> programHeight(double V0, double A, double S)
{
    try {
        return {bits(ballistics::heightAtWall(V0, A, S)), {}};
    } catch (const FloatError &e) {
        return {{}, e.kind()};
    }
}

struct Flight {
    std::vector<std::pair<std::int32_t, std::int32_t>> points;
    std::optional<Kind> fault;
    bool operator==(const Flight &) const = default;
};

Flight refFlight(double V0, double A)
{
    Flight f;
    try {
        static const Ref step("0.005");
        const Ref r = radians(A);
        const Ref up = sinOf(r) * Ref(V0);
        const Ref along = cosOf(r) * Ref(V0);
        double T = 0;
        while (T < 5) {
            T = (Ref(T) + step).toDouble();
            const Ref height = (up * Ref(T) - Ref(T) * g() * Ref(T) / Ref(2.0)) * Ref(10.0);
            const std::int32_t Y = static_cast<std::int32_t>(180u - static_cast<std::uint32_t>(height.pixel()));
            const Ref distance = along * Ref(T) * Ref(10.0);
            const std::int32_t X = static_cast<std::int32_t>(5u + static_cast<std::uint32_t>(distance.pixel()));
            f.points.emplace_back(X, Y);
        }
    } catch (const Fault &e) {
        f.fault = e.kind;
    }
    return f;
}

Flight programFlight(double V0, double A)
{
    Flight f;
    try {
        ballistics::flight(V0, A, [&f](const ballistics::Position &p) {
            const geometry::Pixel at = geometry::point(p.along, p.up);
            f.points.emplace_back(at.X, at.Y);
        });
    } catch (const FloatError &e) {
        f.fault = e.kind();
    }
    return f;
}

template <class F> Outcome<std::int32_t> run(F &&f)
{
    try {
        return {f(), {}};
    } catch (const Fault &e) {
        return {{}, e.kind};
    } catch (const FloatError &e) {
        return {{}, e.kind()};
    }
}

// Shots as a user types them, and shots of any magnitude, with zeros among them.
class Shots {
public:
    double typical(double lo, double hi, int decimals)
    {
        const double scale = std::pow(10.0, decimals);
        return std::round(std::uniform_real_distribution<double>(lo, hi)(rng_) * scale) / scale;
    }
    double any()
    {
        switch (std::uniform_int_distribution<int>(0, 9)(rng_)) {
        case 0: return 0.0;
        case 1: // any finite bit pattern
            return std::bit_cast<double>((rng_() & ~(0x7ffull << 52))
                                         | (std::uniform_int_distribution<std::uint64_t>(0, 0x7fe)(rng_) << 52));
        default: {
            const double e = std::uniform_real_distribution<double>(-20, 25)(rng_);
            return (rng_() & 1 ? -1 : 1) * std::pow(10.0, e);
        }
        }
    }
    bool coin(double p) { return std::bernoulli_distribution(p)(rng_); }

private:
    std::mt19937_64 rng_{20261221};
};

QString shot(double V0, double A, double S = 0) { return QString("V0=%1 A=%2 S=%3").arg(V0, 0, 'g', 17).arg(A, 0, 'g', 17).arg(S, 0, 'g', 17); }

} // namespace

class TestDifferential : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The x87 extended format: 64-bit significand, exponents of 2^-16445 (subnormal)
        // to just below 2^16384, in MPFR's convention of a significand in [1/2, 1).
        QVERIFY(mpfr_set_emin(-16444) == 0);
        QVERIFY(mpfr_set_emax(16384) == 0);
    }

    void constants()
    {
        QVERIFY(ballistics::PI.bits() == pi().bits());
        QVERIFY(ballistics::G.bits() == g().bits());
    }

    void heightAtWall()
    {
        Shots shots;
        for (int i = 0; i < 5000; ++i) {
            const bool wild = shots.coin(0.3);
            const double V0 = wild && shots.coin(0.5) ? shots.any() : shots.typical(0, 60, 1);
            const double A = wild && shots.coin(0.5) ? shots.any() : shots.typical(-10, 100, 2);
            const double S = wild && shots.coin(0.5) ? shots.any() : shots.typical(0, 60, 3);
            if (!(programHeight(V0, A, S) == refHeight(V0, A, S)))
                QFAIL(qPrintable("hit check differs from the reference: " + shot(V0, A, S)));
        }
    }

    void flight()
    {
        Shots shots;
        for (int i = 0; i < 1500; ++i) {
            const bool wild = shots.coin(0.3);
            const double V0 = wild && shots.coin(0.7) ? shots.any() : shots.typical(0, 60, 1);
            const double A = wild && shots.coin(0.5) ? shots.any() : shots.typical(-10, 100, 2);
            if (!(programFlight(V0, A) == refFlight(V0, A)))
                QFAIL(qPrintable("flight differs from the reference: " + shot(V0, A)));
        }
    }

    void wall()
    {
        Shots shots;
        for (int i = 0; i < 5000; ++i) {
            const double S = shots.coin(0.3) ? shots.any() : shots.typical(-10, 60, 3);
            const double H = shots.coin(0.3) ? shots.any() : shots.typical(-5, 15, 3);
            const auto column = run([S] { return geometry::wallColumn(S); });
            const auto refColumn = run([S] { return static_cast<std::int32_t>(5u + static_cast<std::uint32_t>((Ref(S) * Ref(10.0)).pixel())); });
            QVERIFY2(column == refColumn, qPrintable(QString("wall column, S=%1").arg(S, 0, 'g', 17)));
            const auto top = run([H] { return geometry::wallTop(H); });
            const auto refTop = run([H] { return static_cast<std::int32_t>(180u - static_cast<std::uint32_t>((Ref(H) * Ref(30.0)).pixel())); });
            QVERIFY2(top == refTop, qPrintable(QString("wall top, H=%1").arg(H, 0, 'g', 17)));
        }
    }
};

QTEST_APPLESS_MAIN(TestDifferential)
#include "tst_differential.moc"
