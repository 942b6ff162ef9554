// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A raster drawing surface over a QImage with one-pixel, unsmoothed drawing: every line and
// rectangle is rasterised here, pixel by pixel, so what is drawn is exactly what the
// coordinates say. Only text goes through QPainter, once for each distinct text.
// Coordinates may lie anywhere in the 32-bit range; what falls outside the image is simply
// not drawn.
#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QString>

#include <cstdint>
#include <vector>

namespace lcl {

using TColor = QRgb;
inline constexpr TColor clBlack = 0xFF000000u;
inline constexpr TColor clWhite = 0xFFFFFFFFu;
inline constexpr TColor clRed = 0xFFFF0000u;

class TCanvas {
public:
    struct TPen { TColor Color = clBlack; };
    struct TBrush { TColor Color = clWhite; };

    // Draws on image; text in font, unsmoothed (TextFont).
    TCanvas(QImage &image, const QFont &font);

    // The font a canvas made with font draws its text in.
    static QFont TextFont(QFont font);

    TPen Pen;
    TBrush Brush;

    // Outlines columns X1..X2-1 and rows Y1..Y2-1 with the pen and fills the inside with
    // the brush.
    void Rectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2);
    void MoveTo(std::int32_t X, std::int32_t Y);
    // A line in the pen colour from the pen position to (X, Y), the end point excluded;
    // the pen moves to (X, Y). Along the line's longer axis (x if neither is longer) it
    // covers one pixel per step, the one nearest the ideal segment there, halves taken away
    // from the start.
    void LineTo(std::int32_t X, std::int32_t Y);
    // Black text on a cell of the brush colour, as wide as the text and as high as a line
    // of the font; the pen moves to the cell's top-right corner.
    void TextOut(std::int32_t X, std::int32_t Y, const QString &Text);
    void SetPixel(std::int32_t X, std::int32_t Y, TColor color);

    QPoint PenPos() const { return {penX_, penY_}; }
    const QFont &Font() const { return font_; }

private:
    // A text as TextOut draws it: its width and where its glyphs put black pixels, relative
    // to the top-left corner of its cell. Rendered once per text, then copied pixel by pixel.
    struct InkedText {
        int width = 0;
        std::vector<QPoint> ink;
    };
    const InkedText &inked(const QString &text);
    void fill(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, TColor color);

    QImage &image_;
    QFont font_;
    std::int32_t penX_ = 0;
    std::int32_t penY_ = 0;
    int lineHeight_ = 0;
    int ascent_ = 0;
    QHash<QString, InkedText> texts_;
};

} // namespace lcl
