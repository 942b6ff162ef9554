// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "press.h"

#include "arithmetic/error.h"
#include "ballistics/ballistics.h"

namespace press {

void readShot(const std::array<std::string_view, 4> &fields, const numtext::Separators &sep,
              const std::array<double *, 4> &shot)
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        *shot[i] = numtext::strToFloat(fields[i], sep);
}

namespace {

std::string verdictText(ballistics::Verdict verdict)
{
    switch (verdict) {
    case ballistics::Verdict::Short: return "недолет";
    case ballistics::Verdict::Over: return "перелет";
    case ballistics::Verdict::Hit: break;
    }
    return "попадание";
}

} // namespace

Captions throwCaptions(double V0, double A, double S, double H, const numtext::Separators &sep)
{
    const double L = ballistics::heightAtWall(V0, A, S);
    return {numtext::floatToStr(L, sep), verdictText(ballistics::verdict(L, H))};
}

std::string plotThrow(raster::Canvas &canvas, double V0, double A, double S, double H,
                      const numtext::Separators &sep)
{
    const plot::Drawing drawn = plot::drawThrow(canvas, V0, A, S, H);
    return plot::describe(drawn, numtext::utf8(sep.decimal));
}

std::string messageOf(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const arithmetic::Error &e) {
        return e.message();
    } catch (const std::exception &e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

// UTF-8 keeps every byte below 0x80 for the character it is, so the control characters are
// found byte by byte.
std::string reportMessage(std::string_view message)
{
    std::string text;
    text.reserve(message.size() + 1);
    for (const char c : message) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\n' && c != '\r') || u == 0x7f)
            text += numtext::utf8(u == 0x7f ? U'\u2421' : static_cast<char32_t>(0x2400 + u));
        else
            text += c;
    }
    if (!message.empty() && message.back() != '.')
        text += '.';
    return text;
}

std::string reportText(std::string_view message)
{
    return reportMessage(message) + "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";
}

} // namespace press
