// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What one press costs in the computation core, with whichever extended type the build
// chose: the parameter read, the hit check and the plot's coordinates. Build it in the
// default and in the portable configuration and compare (README.md).
#include "ballistics/ballistics.h"
#include "geometry/geometry.h"
#include "arithmetic/extended.h"
#include "numtext/numtext.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string_view>

namespace {

const numtext::Separators comma{U',', U'\u00a0'};

// The four fields of a press: V0, A, S, H.
void read(benchmark::State &state, std::array<std::string_view, 4> fields)
{
    for (auto _ : state)
        for (const std::string_view text : fields)
            benchmark::DoNotOptimize(numtext::strToFloat(text, comma));
}

void Reader(benchmark::State &state) { read(state, {"20", "45", "30", "3"}); }
void ReaderDecimals(benchmark::State &state) { read(state, {"19,75", "44,125", "30,5", "2,875"}); }
void ReaderExponents(benchmark::State &state) { read(state, {"2e1", "4,5E1", "3e-300", "3E300"}); }

void HitCheck(benchmark::State &state)
{
    for (auto _ : state) {
        const double L = ballistics::heightAtWall(20, 45, 30);
        benchmark::DoNotOptimize(ballistics::verdict(L, 3));
    }
}

// Every coordinate the plot computes: 1001 flight points, the wall and the tick labels.
void PlotCoordinates(benchmark::State &state)
{
    for (auto _ : state) {
        std::int64_t sum = 0;
        ballistics::flight(20, 45, [&sum](const ballistics::Position &p) {
            const geometry::Pixel at = geometry::point(p.along, p.up);
            sum += at.X + at.Y;
        });
        sum += geometry::wallColumn(30.0);
        sum += geometry::wallTop(3.0);
        for (const geometry::Tick &t : geometry::ticks())
            sum += t.label;
        benchmark::DoNotOptimize(sum);
    }
}

// One rounding operation alone, for scale.
void Multiply(benchmark::State &state)
{
    arithmetic::Extended x = 1.0000001;
    const arithmetic::Extended y = 0.9999999;
    for (auto _ : state) {
        x = x * y;
        benchmark::DoNotOptimize(x);
    }
}

void Sine(benchmark::State &state)
{
    const arithmetic::Extended r = ballistics::radians(45);
    for (auto _ : state)
        benchmark::DoNotOptimize(sin(r));
}

} // namespace

BENCHMARK(Reader);
BENCHMARK(ReaderDecimals);
BENCHMARK(ReaderExponents);
BENCHMARK(HitCheck);
BENCHMARK(PlotCoordinates);
BENCHMARK(Multiply);
BENCHMARK(Sine);

int main(int argc, char **argv)
{
    benchmark::AddCustomContext("extended type", BALLTHROW_PORTABLE_EXTENDED ? "portable (MPFR)" : "x87 long double");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
