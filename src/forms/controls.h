// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The few control behaviours the window relies on that Qt widgets do not have by themselves.
#pragma once

#include "application.h"
#include "canvas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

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

// Background colours a control can be given: the theme's, looked up afresh whenever the
// theme changes, or a fixed one.
inline QColor clMenuBar()
{
    return QApplication::palette("QMenuBar").color(QPalette::Window);
}
inline QColor clInactiveBorder()
{
    return QApplication::palette().color(QPalette::Inactive, QPalette::Window);
}

// Keeps a control's own background and its text colours in step with the theme: they are
// set again whenever the application's palette or style, or the control's palette, change.
// Qt tells a change of the application's palette to top-level widgets only, and to the
// others only where it changes a colour they inherit, so the control's window is watched too.
class BrushColor : public QObject {
public:
    BrushColor(QWidget *control, std::function<QColor()> color)
        : QObject(control), control_(control), color_(std::move(color))
    {
        control->installEventFilter(this);
        if (QWidget *window = control->window(); window != control)
            window->installEventFilter(this);
    }

    void setColor(std::function<QColor()> color)
    {
        color_ = std::move(color);
        apply();
    }

    // The background, and the theme's text colour of each colour group where that reads
    // well on it, else black or white: a dark theme's light text on a white window.
    void apply()
    {
        if (applying_)
            return;
        applying_ = true;
        const QColor background = color_();
        const QPalette theme = QApplication::palette(control_);
        QPalette palette;
        palette.setColor(QPalette::Window, background);
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setColor(group, QPalette::WindowText,
                             readableOn(background, theme.color(group, QPalette::WindowText)));
        }
        control_->setPalette(palette);
        control_->setAutoFillBackground(true);
        applying_ = false;
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::PaletteChange:
        case QEvent::ApplicationPaletteChange:
        case QEvent::StyleChange:
            apply();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget *control_;
    std::function<QColor()> color_;
    bool applying_ = false;
};

// The colour a control paints its background with, from now on (BrushColor). Its text,
// and that of the controls drawn on it, follows.
inline void setBrushColor(QWidget *control, std::function<QColor()> color)
{
    for (QObject *child : control->children()) {
        if (auto *brush = dynamic_cast<BrushColor *>(child)) {
            brush->setColor(std::move(color));
            return;
        }
    }
    (new BrushColor(control, std::move(color)))->apply();
}
inline void setBrushColor(QWidget *control, TColor color)
{
    setBrushColor(control, [color] { return QColor::fromRgb(color); });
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
