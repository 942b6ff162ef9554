// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "image.h"

#include <QPainter>

namespace lcl {

TImage::TImage(QWidget *parent) : QWidget(parent) {}

TImage::~TImage() = default;

TCanvas *TImage::Canvas()
{
    if (!canvas_) {
        picture_.emplace(width(), height(), clWhite);
        canvas_ = std::make_unique<TCanvas>(*picture_);
    }
    update();
    return canvas_.get();
}

namespace {

// An image over the picture's pixels, which are 0xffRRGGBB words, as QImage's RGB32 format
// holds them.
QImage over(const raster::Picture &picture)
{
    return QImage(reinterpret_cast<const uchar *>(picture.data()), picture.width(), picture.height(),
                  static_cast<qsizetype>(picture.width()) * 4, QImage::Format_RGB32);
}

} // namespace

QImage TImage::Picture() const
{
    return picture_ ? over(*picture_).copy() : QImage();
}

void TImage::paintEvent(QPaintEvent *)
{
    if (!picture_)
        return;
    // On a high-DPI screen the picture is scaled by the device pixel ratio; without
    // smoothing every picture pixel stays a crisp block.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPoint(0, 0), over(*picture_));
}

} // namespace lcl
