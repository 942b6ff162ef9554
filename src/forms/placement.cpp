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

// Fits the window when it is shown and whenever its frame's margins change: they are zero
// until the window manager has framed the window, and the whole frame has to fit. Qt learns
// the margins when it asks for them, which a move does not always make it do, so each
// exposure asks too.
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
            check();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Expose:
            if (window_->isVisible())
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
        const QMargins margins = handle ? handle->frameMargins() : QMargins();
        if (margins != margins_) {
            margins_ = margins;
            moves_ = 0;
        } else if (moves_ >= maxMoves) {
            return;
        }
        const QScreen *screen = QGuiApplication::screenAt(stored_);
        if (!screen)
            screen = window_->screen();
        const QPoint to =
            fittedPosition(stored_, window_->size().grownBy(margins), screen->availableGeometry());
        const QPoint corner(margins.left(), margins.top());
        if (to == window_->geometry().topLeft() - corner) {
            moves_ = maxMoves; // placed: later moves are the user's
        } else {
            ++moves_;
            // Through the window, which knows the margins the widget may not know yet.
            if (handle)
                handle->setFramePosition(to);
            else
                window_->move(to);
        }
    }

    // A move made while the window manager is still framing the window can land a frame's
    // width off; it is checked when the window manager tells where the window went, and
    // made again, a few times at most.
    static constexpr int maxMoves = 4;
    QMargins margins_{-1, -1, -1, -1};
    int moves_ = 0;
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
