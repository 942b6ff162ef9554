// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page's window onto the core: a press of either button with the fields' texts, and
// what the page shows afterwards (the captions, the picture's pixels and words, the error
// report's text). A plain C interface, so that the page calls it with emscripten's ccall;
// every error is caught here and none crosses into JavaScript. Texts are UTF-8; a text
// returned lives until the next call.
#include "arithmetic/float_mode.h"
#include "geometry/geometry.h"
#include "press/press.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace {

numtext::Separators separators;
double V0 = 0, A = 0, S = 0, H = 0;

// The fields' texts as the page last gave them: with their lengths, since a typed or pasted
// text may hold a NUL.
std::string fields[4];

// The picture, created by the first plot and kept with its pen afterwards, as the window's
// image control keeps it; and the same pixels as RGBA bytes for the page's canvas.
std::optional<raster::Picture> picture;
std::optional<raster::Canvas> canvas;
std::basic_string<std::uint8_t> rgba;

// What the last press left to show: Label10's and Label12's captions, the picture told in
// words, and the last error's report.
enum Text { caption10, caption12, described, report, reportMessage, textCount };
std::string texts[textCount];

// Runs a press as the window's click dispatch does: the floating-point mode of the
// extended arithmetic for its length, and its error kept for the report. false if it
// failed.
template <class Press> bool dispatch(Press &&run) noexcept
{
    std::exception_ptr error;
    try {
        arithmetic::FloatMode mode;
        run();
    } catch (...) {
        error = std::current_exception();
    }
    if (!error)
        return true;
    try {
        const std::string message = press::messageOf(error);
        texts[reportMessage] = press::reportMessage(message);
        texts[report] = press::reportText(message);
    } catch (...) {
        texts[reportMessage] = texts[report] = "Unknown error";
    }
    return false;
}

void readShot()
{
    press::readShot({fields[0], fields[1], fields[2], fields[3]}, separators, {&V0, &A, &S, &H});
}

void showPicture()
{
    const raster::Color *pixels = picture->data();
    const std::size_t count = static_cast<std::size_t>(picture->width()) * static_cast<std::size_t>(picture->height());
    rgba.resize(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        const raster::Color c = pixels[i];
        rgba[4 * i] = static_cast<std::uint8_t>(c >> 16);
        rgba[4 * i + 1] = static_cast<std::uint8_t>(c >> 8);
        rgba[4 * i + 2] = static_cast<std::uint8_t>(c);
        rgba[4 * i + 3] = static_cast<std::uint8_t>(c >> 24);
    }
}

} // namespace

extern "C" {

void ballthrow_separators(std::uint32_t decimal, std::uint32_t thousands)
{
    separators = {static_cast<char32_t>(decimal), static_cast<char32_t>(thousands)};
}

// Room for the UTF-8 text of field `which` (1 to 4, Edit1 to Edit4), `length` bytes, which
// the page writes there before a press; null for another field.
char *ballthrow_field(int which, int length)
{
    if (which < 1 || which > 4 || length < 0)
        return nullptr;
    std::string &field = fields[which - 1];
    field.assign(static_cast<std::size_t>(length), '\0');
    return field.data();
}

// "Бросок" with the fields' texts: 0, and the two captions; 1, and the report, when it
// failed.
int ballthrow_throw()
{
    press::Captions captions;
    const bool done = dispatch([&] {
        readShot();
        captions = press::throwCaptions(V0, A, S, H, separators);
    });
    if (!done)
        return 1;
    texts[caption10] = std::move(captions.L);
    texts[caption12] = std::move(captions.verdict);
    return 0;
}

// "Траектория": 0, drawn, with its words; 1 when the fields' read failed, nothing changed;
// 2 when the drawing failed, the picture drawn so far and the window's background turned
// white (as a read that succeeded turns it).
int ballthrow_plot()
{
    if (!dispatch(readShot))
        return 1;
    std::string words;
    const bool done = dispatch([&] {
        if (!canvas) {
            picture.emplace(geometry::width, geometry::height, raster::white);
            canvas.emplace(*picture);
        }
        words = press::plotThrow(*canvas, V0, A, S, H, separators);
    });
    if (picture)
        showPicture();
    if (!done)
        return 2;
    texts[described] = std::move(words);
    return 0;
}

// The picture as RGBA bytes, top row first; null before the first plot.
const std::uint8_t *ballthrow_pixels() { return picture ? rgba.data() : nullptr; }
int ballthrow_width() { return geometry::width; }
int ballthrow_height() { return geometry::height; }

// 0 and 1: the captions of Label10 and Label12; 2: the picture in words; 3: the last
// error's report, 4: its message alone; 5: the report's title.
const char *ballthrow_text(int which)
{
    if (which == 5)
        return press::reportTitle.data();
    return which >= 0 && which < textCount ? texts[which].c_str() : "";
}

} // extern "C"
