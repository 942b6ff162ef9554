// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of a shown error report that the tests read and press, found in the dialog as
// any tool finds a dialog's widgets: the text view by its object name, the buttons by type.
#pragma once

#include "forms/errorreport.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QtGlobal>

namespace reportview {

inline QTextEdit *textView(const lcl::ErrorReport &box)
{
    auto *view = box.findChild<QTextEdit *>(QStringLiteral("reportText"));
    if (!view)
        qFatal("the error report has no text view named reportText");
    return view;
}

// The text as its view holds it, each line break as \n.
inline QString text(const lcl::ErrorReport &box)
{
    const QTextDocument *doc = textView(box)->document();
    QString text;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (block != doc->begin())
            text += u'\n';
        text += block.text();
    }
    return text;
}

inline QDialogButtonBox *buttons(const lcl::ErrorReport &box)
{
    auto *buttons = box.findChild<QDialogButtonBox *>();
    if (!buttons)
        qFatal("the error report has no buttons");
    return buttons;
}

inline QPushButton *button(const lcl::ErrorReport &box, QDialogButtonBox::StandardButton which)
{
    QPushButton *button = buttons(box)->button(which);
    if (!button)
        qFatal("the error report has no button %d", static_cast<int>(which));
    return button;
}

} // namespace reportview
