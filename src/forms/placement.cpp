// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace lcl {

namespace {

int fitted(int stored, int length, int first, int last)
{
    return std::max(first, std::min(stored, last + 1 - length));
}

// Places the window once the window manager has framed it, and then forgets it. The frame's
// margins are known by the window's first exposure: the window manager frames a window
// before it maps it. Until then a move is made only to the stored position itself.
class Placement : public QObject {
public:
    Placement(QWidget *window, QPoint stored) : QObject(window), window_(window), stored_(stored)
    {
        window->move(stored);
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (watched == window_ && window_->windowHandle())
                window_->windowHandle()->installEventFilter(this);
            break;
        case QEvent::Expose:
            exposed_ = exposed_ || window_->windowHandle()->isExposed();
            [[fallthrough]];
        case QEvent::Move:
        case QEvent::Resize:
            if (exposed_)
                check();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void check()
    {
        QWindow *handle = window_->windowHandle();
        const QMargins margins = handle->frameMargins();
        const QScreen *screen = QGuiApplication::screenAt(stored_);
        if (!screen)
            screen = window_->screen();
        const QPoint to =
            fittedPosition(stored_, window_->size().grownBy(margins), screen->availableGeometry());
        if (to == window_->geometry().topLeft() - QPoint(margins.left(), margins.top()) ||
            moves_ == maxMoves) {
            // Placed: whatever moves the window from now on is its user or the window manager.
            window_->removeEventFilter(this);
            handle->removeEventFilter(this);
            deleteLater();
            return;
        }
        ++moves_;
        // Through the window, which knows the margins the widget may not know yet.
        handle->setFramePosition(to);
    }

    // A move made while the window manager is still framing the window can land a frame's
    // width off; it is checked when the window manager tells where the window went, and
    // made again, a few times at most.
    static constexpr int maxMoves = 4;
    int moves_ = 0;
    bool exposed_ = false;
    QWidget *window_;
    QPoint stored_;
};

} // namespace

QPoint fittedPosition(QPoint stored, QSize size, const QRect &free)
{
    return {fitted(stored.x(), size.width(), free.left(), free.right()),
            fitted(stored.y(), size.height(), free.top(), free.bottom())};
}

void placeOnScreen(QWidget *window, QPoint stored)
{
    new Placement(window, stored);
}

} // namespace lcl
