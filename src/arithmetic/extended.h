// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The extended-precision number every formula of the program is evaluated in: the x87
// 80-bit format (64-bit significand, 15-bit exponent, round to nearest even, subnormals,
// signed zeros). A value becomes a double only where the program stores it into a double
// variable (toDouble).
//
// Invalid operation, division by zero and overflow are not masked: each operation checks
// its own result and throws FloatError, so the operation that faults decides the message
// and nothing after it runs. Underflow and inexact results raise nothing.
//
// Two implementations with the same interface (ExtendedType, extended_interface.h) and the
// same results, bit for bit:
//   X87Extended       the hardware's long double, where long double is that format (x86);
//   PortableExtended  the same format in software (GNU MPFR), for every other platform.
// The build takes the portable one when long double is anything else, or when
// BALLTHROW_PORTABLE_EXTENDED is set. sin, cos and tan are correctly rounded (MPFR) in
// both, because C libraries differ in their last bit.
//
// Beware: in C++ an operation on two doubles is a double operation. Convert one operand
// first, Extended(S) * S, so the product is an extended one.
#pragma once

#include "long_double.h"

// The build sets it (src/arithmetic/CMakeLists.txt); without it, the same choice.
#if !defined(BALLTHROW_PORTABLE_EXTENDED)
#define BALLTHROW_PORTABLE_EXTENDED (!BALLTHROW_LONG_DOUBLE_IS_X87)
#endif

#if BALLTHROW_PORTABLE_EXTENDED
#include "extended_portable.h"
namespace arithmetic {
using Extended = PortableExtended;
}
#else
#include "extended_x87.h"
namespace arithmetic {
using Extended = X87Extended;
}
#endif
