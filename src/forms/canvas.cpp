// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace lcl {

QFont TCanvas::TextFont(QFont font)
{
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

TCanvas::TCanvas(QImage &image, const QFont &font) : image_(image), font_(TextFont(font))
{
    const QFontMetrics metrics(font_);
    lineHeight_ = metrics.height();
    ascent_ = metrics.ascent();
}

void TCanvas::SetPixel(std::int32_t X, std::int32_t Y, TColor color)
{
    if (X >= 0 && Y >= 0 && X < image_.width() && Y < image_.height())
        reinterpret_cast<QRgb *>(image_.scanLine(Y))[X] = color;
}

// Fills columns x1..x2-1 and rows y1..y2-1, clipped to the image: the first row pixel by
// pixel, the others as copies of it.
void TCanvas::fill(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                   TColor color)
{
    x1 = std::max<std::int64_t>(x1, 0);
    y1 = std::max<std::int64_t>(y1, 0);
    x2 = std::min<std::int64_t>(x2, image_.width());
    y2 = std::min<std::int64_t>(y2, image_.height());
    if (x1 >= x2 || y1 >= y2)
        return;
    uchar *const bits = image_.bits();
    const auto stride = static_cast<std::size_t>(image_.bytesPerLine());
    auto *const first = reinterpret_cast<QRgb *>(bits + static_cast<std::size_t>(y1) * stride) + x1;
    std::fill(first, first + (x2 - x1), color);
    const auto bytes = static_cast<std::size_t>(x2 - x1) * sizeof(QRgb);
    for (std::int64_t y = y1 + 1; y < y2; ++y)
        std::memcpy(reinterpret_cast<uchar *>(first) + static_cast<std::size_t>(y - y1) * stride, first, bytes);
}

// The outline in the pen colour, the inside in the brush colour, each pixel written once.
void TCanvas::Rectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2)
{
    std::int64_t x1 = X1, y1 = Y1, x2 = X2, y2 = Y2;
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    if (x1 == x2 || y1 == y2)
        return;
    fill(x1, y1, x2, y1 + 1, Pen.Color);
    fill(x1, y2 - 1, x2, y2, Pen.Color);
    fill(x1, y1 + 1, x1 + 1, y2 - 1, Pen.Color);
    fill(x2 - 1, y1 + 1, x2, y2 - 1, Pen.Color);
    fill(x1 + 1, y1 + 1, x2 - 1, y2 - 1, Brush.Color);
}

void TCanvas::MoveTo(std::int32_t X, std::int32_t Y)
{
    penX_ = X;
    penY_ = Y;
}

// Bresenham's line, with the minor coordinate of step i being round(i * minor / major),
// halves rounded away from the start. Only the steps whose major coordinate lies on the
// image are visited, so a line billions of pixels long costs no more than one across it.
void TCanvas::LineTo(std::int32_t X, std::int32_t Y)
{
    const std::int64_t x0 = penX_, y0 = penY_;
    penX_ = X;
    penY_ = Y;
    const std::int64_t dx = std::int64_t{X} - x0, dy = std::int64_t{Y} - y0;
    const std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const std::int64_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    if (major == 0)
        return;
    const std::int64_t majorStart = xMajor ? x0 : y0, minorStart = xMajor ? y0 : x0;
    const std::int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t majorSize = xMajor ? image_.width() : image_.height();

    // Steps i in [0, major) whose major coordinate falls in [0, majorSize).
    std::int64_t first = majorStep > 0 ? -majorStart : majorStart - majorSize + 1;
    std::int64_t last = majorStep > 0 ? majorSize - 1 - majorStart : majorStart;
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, major - 1);
    if (first > last)
        return;

    // offset(i) = floor((2 i minor + major) / (2 major)), kept as quotient and remainder.
    // 2 i minor + major can pass 2^63, but i minor < 2^64 (both are below 2^32): divided by
    // major first, what is left, below 3 major, adds at most one carry.
    const std::uint64_t product = static_cast<std::uint64_t>(first) * static_cast<std::uint64_t>(minor);
    const auto umajor = static_cast<std::uint64_t>(major);
    std::int64_t offset = static_cast<std::int64_t>(product / umajor);
    std::int64_t rest = static_cast<std::int64_t>(2 * (product % umajor)) + major;
    if (rest >= 2 * major) {
        rest -= 2 * major;
        ++offset;
    }
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t a = majorStart + majorStep * i;
        const std::int64_t b = minorStart + minorStep * offset;
        if (xMajor ? (b >= 0 && b < image_.height()) : (b >= 0 && b < image_.width()))
            SetPixel(static_cast<std::int32_t>(xMajor ? a : b),
                     static_cast<std::int32_t>(xMajor ? b : a), Pen.Color);
        rest += 2 * minor;
        if (rest >= 2 * major) { // minor <= major: at most one carry
            rest -= 2 * major;
            ++offset;
        }
    }
}

// The text is drawn once into a transparent scratch image with room on every side for
// glyphs that reach out of their cell, and the black pixels it gets are kept.
const TCanvas::InkedText &TCanvas::inked(const QString &text)
{
    if (const auto found = texts_.constFind(text); found != texts_.constEnd())
        return *found;
    InkedText t;
    t.width = QFontMetrics(font_).horizontalAdvance(text);
    const int margin = 2 * lineHeight_ + 8;
    QImage scratch(t.width + 2 * margin, lineHeight_ + 2 * margin, QImage::Format_ARGB32);
    scratch.fill(Qt::transparent);
    // The text is laid out for the picture's resolution, as a painter on the picture would.
    scratch.setDotsPerMeterX(image_.dotsPerMeterX());
    scratch.setDotsPerMeterY(image_.dotsPerMeterY());
    {
        QPainter painter(&scratch);
        painter.setFont(font_);
        painter.setPen(QColor::fromRgb(clBlack));
        painter.drawText(margin, margin + ascent_, text);
    }
    for (int y = 0; y < scratch.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width(); ++x)
            if (qAlpha(row[x]) != 0)
                t.ink.emplace_back(x - margin, y - margin);
    }
    return *texts_.insert(text, std::move(t));
}

void TCanvas::TextOut(std::int32_t X, std::int32_t Y, const QString &Text)
{
    const InkedText &t = inked(Text);
    fill(X, Y, std::int64_t{X} + t.width, std::int64_t{Y} + lineHeight_, Brush.Color);
    for (const QPoint &p : t.ink) {
        const std::int64_t x = std::int64_t{X} + p.x(), y = std::int64_t{Y} + p.y();
        if (x >= 0 && y >= 0 && x < image_.width() && y < image_.height())
            SetPixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), clBlack);
    }
    penX_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(X) + static_cast<std::uint32_t>(t.width));
    penY_ = Y;
}

} // namespace lcl
