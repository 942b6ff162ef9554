// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What an extended type offers the program, stated once. Each implementation is checked
// against it where it is declared, so the two keep the same interface: code written for
// one builds with the other.
#pragma once

#include "error.h"
#include "extended_bits.h"

#include <concepts>
#include <cstdint>

namespace arithmetic {

template <class T>
concept ExtendedType = std::regular<T>
    && requires(T a, T b, double d, long double ld, ExtendedBits bits, FloatError::Kind kind) {
    // Exact from a double (implicitly: a double operand converts), exact to and from the
    // bits, and to and from the platform's long double.
    { T(d) } noexcept;
    { T::fromBits(bits) } noexcept -> std::same_as<T>;
    { a.bits() } noexcept -> std::same_as<ExtendedBits>;
    { T::fromRaw(ld) } -> std::same_as<T>;
    { a.raw() } noexcept -> std::same_as<long double>;

    // Rounded to nearest; a fault throws FloatError.
    { a + b } -> std::same_as<T>;
    { a - b } -> std::same_as<T>;
    { a * b } -> std::same_as<T>;
    { a / b } -> std::same_as<T>;
    { a * d } -> std::same_as<T>;
    { -a } noexcept -> std::same_as<T>;

    { a < b } noexcept -> std::same_as<bool>;
    { a > b } noexcept -> std::same_as<bool>;
    { a <= b } noexcept -> std::same_as<bool>;
    { a >= b } noexcept -> std::same_as<bool>;
    { a.signbit() } noexcept -> std::same_as<bool>;

    { a.toDouble() } -> std::same_as<double>;
    { trunc(a) } noexcept -> std::same_as<T>;
    { round64(a) } -> std::same_as<std::int64_t>;
    { sin(a) } -> std::same_as<T>;
    { cos(a) } -> std::same_as<T>;
    { tan(a) } -> std::same_as<T>;
    T::fault(kind);
};

} // namespace arithmetic
