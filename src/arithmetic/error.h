// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's error hierarchy. Every failure of a press is one of these, carrying
// the exact text the error report shows (UTF-8). They are caught in one place only:
// where a click is dispatched (application.cpp).
#pragma once

#include <stdexcept>
#include <string>

namespace arithmetic {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string &message) : std::runtime_error(message), message_(message) {}
    // The whole text, NULs included: what() ends at the first NUL of a typed field.
    const std::string &message() const noexcept { return message_; }

private:
    std::string message_;
};

// A text that is not a number: "\"abc\" is an invalid float".
class ConvertError : public Error {
public:
    using Error::Error;
};

// An unmasked floating-point fault of the extended arithmetic.
class FloatError : public Error {
public:
    enum class Kind { Invalid, ZeroDivide, Overflow };

    explicit FloatError(Kind kind) : Error(messageFor(kind)), kind_(kind) {}
    Kind kind() const noexcept { return kind_; }

    static const char *messageFor(Kind kind) noexcept
    {
        switch (kind) {
        case Kind::Invalid: return "Invalid floating point operation";
        case Kind::ZeroDivide: return "Division by zero";
        case Kind::Overflow: return "Floating point overflow";
        }
        return "Invalid floating point operation";
    }

private:
    Kind kind_;
};

} // namespace arithmetic
