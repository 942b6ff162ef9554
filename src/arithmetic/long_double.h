// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whether long double is the x87 80-bit extended format (a 64-bit significand and a 15-bit
// exponent): the one place this is decided. The build asks this header too
// (src/arithmetic/CMakeLists.txt), so the code and the build cannot disagree.
#pragma once

#include <cfloat>

#define BALLTHROW_LONG_DOUBLE_IS_X87 (LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384)
