// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The image control: a widget that owns a raster picture exactly its own size and shows
// it unscaled at its top-left. The picture exists from the first request for its canvas;
// until then the control shows nothing.
#pragma once

#include "canvas.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <optional>

namespace lcl {

class TImage : public QWidget {
    Q_OBJECT

public:
    explicit TImage(QWidget *parent = nullptr);
    ~TImage() override;

    // The drawing surface; creates the picture at the first call. What is drawn on it
    // shows once control returns to the event loop.
    TCanvas *Canvas();

    // A copy of the picture; a null image before the first request for the canvas.
    QImage Picture() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<raster::Picture> picture_;
    std::unique_ptr<TCanvas> canvas_;
};

} // namespace lcl
