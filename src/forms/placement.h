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

// Places the top-level `window`'s frame at `stored` when it is shown, and again as soon as
// the window manager's frame is known, each time fitted to the available area of the
// screen the position lies on. Moves the user makes afterwards are left alone. Under
// Wayland the compositor places windows itself and this does nothing.
void placeOnScreen(QWidget *window, QPoint stored);

} // namespace lcl
