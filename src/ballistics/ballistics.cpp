// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ballistics.h"

namespace ballistics {

double heightAtWall(double V0, double A, double S)
{
    const Extended r = radians(A);
    const Extended rise = tan(r) * S;
    const Extended along = cos(r) * V0;
    const Extended divisor = along * along * 2.0;
    const Extended drop = Extended(S) * S * G / divisor;
    const double L = (rise - drop).toDouble();
    return (trunc(Extended(L) * 1000.0) / 1000.0).toDouble();
}

Verdict verdict(double L, double H)
{
    if (L < 0)
        return Verdict::Short;
    if (L > H)
        return Verdict::Over;
    return Verdict::Hit;
}

} // namespace ballistics
