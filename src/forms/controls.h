// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The few control behaviours the window relies on that Qt widgets do not have by themselves.
#pragma once

#include "application.h"

#include <QAbstractButton>
#include <QColor>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace lcl {

// A label is as wide as its laid-out width or its caption, whichever is wider, so no
// caption is ever clipped whatever the font.
inline void fitCaption(QLabel *label)
{
    label->resize(std::max(label->minimumWidth(), label->sizeHint().width()), label->height());
}

inline void setCaption(QLabel *label, const QString &caption)
{
    label->setText(caption);
    fitCaption(label);
}

// The contrast ratio of two colours, 1 to 21, by their relative luminance in sRGB.
inline double contrastRatio(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto linear = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `preferred` where it reads well on `background` (4.5 : 1 at least), else black or white,
// whichever reads better.
inline QColor readableOn(const QColor &background, const QColor &preferred)
{
    if (contrastRatio(preferred, background) >= 4.5)
        return preferred;
    const QColor black(Qt::black), white(Qt::white);
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

// The colour a control paints its background with. Its text, and that of the controls
// drawn on it, keeps the theme's colour where that reads well on the new background and
// turns black or white where it does not: a dark theme's light text on a white window.
inline void setBrushColor(QWidget *control, const QColor &color)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, color);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::WindowText,
                         readableOn(color, palette.color(group, QPalette::WindowText)));
    }
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

// Enter and keypad Enter press the focused button, as Space does, without making it the
// window's default button: Enter in an edit still presses nothing.
class EnterPresses : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!enter || !button || key->isAutoRepeat() ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        button->click();
        return true;
    }
};

// Binds a button's click (the mouse, Space or Enter) to a handler through the application's
// dispatch, which catches whatever the handler throws, so no exception ever crosses Qt's
// event loop.
template <class Form>
void bindClick(QAbstractButton *button, Form *form, void (Form::*handler)(QObject *Sender))
{
    button->installEventFilter(new EnterPresses(button));
    QObject::connect(button, &QAbstractButton::clicked, form, [button, form, handler] {
        Application->Dispatch([&] { (form->*handler)(button); });
    });
}

} // namespace lcl
