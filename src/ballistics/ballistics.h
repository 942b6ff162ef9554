// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The physics of the throw, free of any picture: the height of the ball at the wall, the
// verdict, and the positions of the flight, all in metres. Every formula runs in extended
// precision in the order written: the results are defined to the last bit, and reordering
// a single operation changes them.
#pragma once

#include "arithmetic/extended.h"

namespace ballistics {

using arithmetic::Extended;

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

// Where the ball meets the wall: short of it below zero (-0 is not below), over it above
// H, otherwise a hit. The window words it.
enum class Verdict { Short, Over, Hit };
Verdict verdict(double L, double H);

// A position of the ball, in metres from the throwing point: `along` the ground and `up`
// above it, unrounded.
struct Position {
    Extended along;
    Extended up;
};

// Calls mark(Position) for every position of the flight: T = 0.005, 0.010, ... summed in
// doubles while T < 5, which makes 1001 positions, the last at about 5.005 s.
template <class Mark> void flight(double V0, double A, Mark &&mark)
{
    // r, and with it the sine and cosine, is the same at every step.
    const Extended r = radians(A);
    const Extended vUp = sin(r) * V0;
    const Extended vAlong = cos(r) * V0;
    double T = 0;
    while (T < 5) {
        T = (Extended(T) + timeStep).toDouble();
        const Extended up = vUp * T - Extended(T) * G * T / 2.0;
        const Extended along = vAlong * T;
        mark(Position{along, up});
    }
}

} // namespace ballistics
