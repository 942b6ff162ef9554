// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The x87 80-bit extended format as two integers: the sign and the biased 15-bit exponent,
// and the 64-bit significand with its explicit integer bit. Both extended types read and
// write this encoding, so their results can be compared bit for bit and a constant can
// be written exactly on every platform.
#pragma once

#include <bit>
#include <cstdint>

namespace arithmetic {

struct ExtendedBits {
    std::uint16_t signExponent = 0; // sign in bit 15, exponent biased by 16383; 0 = subnormal or zero
    std::uint64_t significand = 0;  // bit 63 is the integer bit: set for every normal number

    friend constexpr bool operator==(ExtendedBits, ExtendedBits) noexcept = default;
};

// std::bit_cast where the C++ library has it; else the compiler's builtin, which GCC and
// Clang have had longer (emscripten 3.1.6's libc++ has no std::bit_cast yet).
template <class To, class From>
constexpr To bitCast(const From &from) noexcept {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

} // namespace arithmetic
