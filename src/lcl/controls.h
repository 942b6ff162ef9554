// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The few control behaviours the window relies on that Qt widgets do not have by themselves.
#pragma once

#include "application.h"

#include <QAbstractButton>
#include <QColor>
#include <QLabel>

#include <algorithm>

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

// The colour a control paints its background with.
inline void setBrushColor(QWidget *control, const QColor &color)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, color);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

// Binds a button's click to a handler through the application's dispatch, which catches
// whatever the handler throws, so no exception ever crosses Qt's event loop.
template <class Form>
void bindClick(QAbstractButton *button, Form *form, void (Form::*handler)(QObject *Sender))
{
    QObject::connect(button, &QAbstractButton::clicked, form, [button, form, handler] {
        Application->Dispatch([&] { (form->*handler)(button); });
    });
}

} // namespace lcl
