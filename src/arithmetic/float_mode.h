// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The floating-point mode the extended arithmetic is computed in, held for one scope: x87
// precision control at 64 bits, rounding to nearest, every exception masked (each operation
// checks its own result), and for SSE rounding to nearest without flush-to-zero or
// denormals-are-zero where the build uses SSE (always on x86-64; on i386 only with -msse,
// which Debian's i686 baseline does without). The process is not trusted with it: Windows
// leaves the x87 precision control to the C run time and to any DLL that changes it (53
// bits is Windows' own default; Direct3D 9 used to set 24). Opened where a press begins, so everything a press
// computes runs in it; the caller's mode is restored at the end.
//
// Only between calls: the compiler does not order arithmetic within a function against the
// control word, so open it outside the functions that compute.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#include <cstdint>
#endif
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace arithmetic {

class FloatMode {
public:
#if defined(__x86_64__) || defined(__i386__)
    static constexpr std::uint16_t x87Control = 0x037F; // masked, 64-bit precision, to nearest
    static constexpr unsigned sseControl = 0x1F80;      // masked, to nearest, FTZ and DAZ off

    FloatMode() noexcept
    {
        asm volatile("fnstcw %0" : "=m"(x87_) : : "memory");
        asm volatile("fldcw %0" : : "m"(x87Control) : "memory");
#if defined(__SSE__)
        sse_ = _mm_getcsr();
        _mm_setcsr(sseControl);
#endif
    }
    ~FloatMode()
    {
        // The flags this scope raised would trap at once under a caller who unmasked them.
        asm volatile("fnclex\n\tfldcw %0" : : "m"(x87_) : "memory");
#if defined(__SSE__)
        _mm_setcsr(sse_);
#endif
    }

private:
    std::uint16_t x87_;
#if defined(__SSE__)
    unsigned sse_;
#endif
#else
    FloatMode() noexcept {} // elsewhere the arithmetic is the software type's
    ~FloatMode() {}
#endif

public:
    FloatMode(const FloatMode &) = delete;
    FloatMode &operator=(const FloatMode &) = delete;
};

} // namespace arithmetic
