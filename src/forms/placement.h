// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A window's stored position, kept wherever the window fits the screen.
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace lcl {

// Where a frame of `size` goes when its stored top-left is `stored`: there, if it fits
// `free`; else moved the least distance that makes it fit; a frame larger than `free` has
// its top-left corner at free's.
QPoint fittedPosition(QPoint stored, QSize size, const QRect &free);

// Places the top-level `window`'s frame at `stored`, fitted to the available area of the
// screen the position lies on, once the window manager has framed it; after that the
// window is left alone for good, whatever its user or the window manager do with it or
// its frame. Under Wayland the compositor places windows itself and this does nothing.
void placeOnScreen(QWidget *window, QPoint stored);

} // namespace lcl
