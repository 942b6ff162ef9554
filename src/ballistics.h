// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The physics of the throw, free of any window: the height of the ball at the wall, the
// verdict, and the positions of the flight in picture coordinates. Every formula runs in
// extended precision in the order written; the results are what the exercise expects,
// bit for bit, so reordering a single operation here changes what students see.
#pragma once

#include "lcl/extended.h"

#include <cstdint>

namespace ballistics {

using lcl::Extended;

// Written as their bits so that they are the same on every platform: the extended numbers
// nearest to 3.14 (the exercise's pi), 9.81 (m/s^2) and 0.005 (the plot's time step).
inline constexpr Extended PI = Extended::fromBits({0x4000, 0xC8F5C28F5C28F5C3});
inline constexpr Extended G = Extended::fromBits({0x4002, 0x9CF5C28F5C28F5C3});
inline constexpr Extended timeStep = Extended::fromBits({0x3FF7, 0xA3D70A3D70A3D70A}); // 0.005 s

// A degrees -> radians: the product first, then the quotient.
inline Extended radians(double A) { return Extended(A) * PI / 180.0; }

// The height of the ball, in metres, at horizontal distance S, truncated to millimetres
// (a height between -0.001 and 0 becomes -0). V0 = 20, A = 45, S = 30 -> 7.921.
double heightAtWall(double V0, double A, double S);

// "недолет" below zero (-0 is not below), "перелет" above H, otherwise "попадание" (UTF-8).
const char *verdict(double L, double H);

// A real value as a pixel coordinate: rounded to nearest, ties to even, through a signed
// 64-bit integer whose low 32 bits are kept.
inline std::int32_t pixel(Extended v)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(lcl::round64(v)));
}

// A pixel coordinate offset by another, wrapping around in 32 bits as the coordinates do.
inline std::int32_t plus(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t minus(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// Picture geometry: the throwing point and the scales, pixels per metre.
inline constexpr std::int32_t originX = 5;
inline constexpr std::int32_t originY = 180;
inline constexpr double scale = 10;
inline constexpr double wallScale = 30;

// Calls mark(X, Y) for every position of the flight: T = 0.005, 0.010, ... summed in
// doubles while T < 5, which makes 1001 positions, the last at about 5.005 s.
template <class Mark> void flight(double V0, double A, Mark &&mark)
{
    // r, and with it the sine and cosine, is the same at every step.
    const Extended r = radians(A);
    const Extended up = sin(r) * V0;
    const Extended along = cos(r) * V0;
    double T = 0;
    while (T < 5) {
        T = (Extended(T) + timeStep).toDouble();
        const std::int32_t Y = minus(originY, pixel((up * T - Extended(T) * G * T / 2.0) * scale));
        const std::int32_t X = plus(originX, pixel(along * T * scale));
        mark(X, Y);
    }
}

} // namespace ballistics
