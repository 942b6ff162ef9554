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
        picture_ = QImage(width(), height(), QImage::Format_RGB32);
        picture_.fill(clWhite);
        canvas_ = std::make_unique<TCanvas>(picture_, font());
    }
    update();
    return canvas_.get();
}

void TImage::paintEvent(QPaintEvent *)
{
    if (picture_.isNull())
        return;
    // On a high-DPI screen the picture is scaled by the device pixel ratio; without
    // smoothing every picture pixel stays a crisp block.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPoint(0, 0), picture_);
}

} // namespace lcl
