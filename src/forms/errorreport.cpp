// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "errorreport.h"

#include "accessibility.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocumentFragment>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace lcl {

ErrorReport::ErrorReport(const QString &title, const QString &text, QWidget *parent)
    : QDialog(parent), text_(text), view_(new QTextEdit(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setWindowTitle(title);

    auto *icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this)
                        .pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    // A read-only text view, not a label: a label reads markup, and it wraps only at word
    // boundaries. setPlainText takes every character as it is; nothing in it names a file
    // or an image that could be loaded.
    view_->setObjectName(QStringLiteral("reportText"));
    view_->setReadOnly(true);
    view_->setAcceptRichText(false);
    view_->setPlainText(text_);
    // Selectable from the keyboard too: the arrows, Page Up and Page Down read and scroll
    // a long report.
    view_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    view_->setLineWrapMode(QTextEdit::WidgetWidth);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setFrameShape(QFrame::NoFrame);
    // The text sits on the dialog's own colours, like a message's text, not an edit's.
    view_->viewport()->setAutoFillBackground(false);
    QPalette palette = view_->palette();
    palette.setColor(QPalette::Text, palette.color(QPalette::WindowText));
    view_->setPalette(palette);
    // OK has the focus when the report opens; Tab reaches the text, where Ctrl+C copies
    // as it does on the buttons.
    view_->setFocusPolicy(Qt::StrongFocus);
    view_->installEventFilter(this);
    view_->setAccessibleName(title);
    // A reader reads an alert's description when it opens: the whole message.
    setAccessibleDescription(text_);

    QPushButton *ok = buttons_->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    ok->setFocus();
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0);
    grid->addWidget(view_, 0, 1);
    grid->addWidget(buttons_, 1, 0, 1, 2);
    grid->setHorizontalSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing) * 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    fitToScreen();
}

QString ErrorReport::copiedText() const
{
    const QString rule = QStringLiteral("---------------------------\n");
    QString buttonTexts;
    for (const QAbstractButton *b : buttons_->buttons())
        buttonTexts += b->text().remove(u'&') + QStringLiteral("   ");
    return rule + windowTitle() + u'\n' + rule + text_ + u'\n' + rule + buttonTexts + u'\n' + rule;
}

void ErrorReport::copy()
{
    const QString selected = view_->textCursor().selection().toPlainText();
    QGuiApplication::clipboard()->setText(selected.isEmpty() ? copiedText() : selected);
}

void ErrorReport::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The first time the report is the active window, once the focus is in it: a reader
// that says the newly focused button first, cutting short what it was saying, then says
// the message.
void ErrorReport::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !announced_) {
        announced_ = true;
        QMetaObject::invokeMethod(this, [this] { announce(this, text_); }, Qt::QueuedConnection);
    }
}

// The text's own Ctrl+C would copy nothing when nothing is selected.
bool ErrorReport::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view_ && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
        && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        if (event->type() == QEvent::KeyPress)
            copy();
        event->accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Sizes the text to its longest line, but no wider than about 80 characters or than the
// screen leaves room for; then as high as the wrapped text, but no higher than the screen
// leaves room for beside the title bar and the buttons (the text scrolls beyond that).
void ErrorReport::fitToScreen()
{
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect free = screen->availableGeometry();
    const QFontMetrics metrics(view_->font());
    // Measured on a document of its own: the view's lays itself out only as it is shown.
    QTextDocument doc;
    doc.setDefaultFont(view_->font());
    doc.setDefaultTextOption(view_->document()->defaultTextOption());
    doc.setDocumentMargin(view_->document()->documentMargin());
    doc.setPlainText(text_);

    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) +
                         2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    // What the dialog needs besides the text: icon column, margins and spacing.
    view_->setFixedSize(1, 1);
    const QSize rest = layout()->totalSizeHint() - QSize(1, 1);
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);

    // The longest line unwrapped, and the document's margins either side.
    int natural = 0;
    for (const QString &line : text_.split(u'\n'))
        natural = std::max(natural, metrics.horizontalAdvance(line));
    natural += int(std::ceil(2 * doc.documentMargin())) + 1;
    const int widest = std::max(metrics.averageCharWidth() * 20,
                                std::min(metrics.averageCharWidth() * 80, free.width() - rest.width() - scrollBar));
    const int width = std::min(natural, widest);
    doc.setTextWidth(width);
    int height = int(std::ceil(doc.size().height()));
    const int highest = std::max(metrics.height() * 2, free.height() - rest.height() - titleBar);
    if (height > highest) {
        // Too long even wrapped: the text scrolls, beside its scroll bar.
        height = highest;
        view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view_->setFixedSize(width + scrollBar, height);
    } else {
        view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view_->setFixedSize(width, height);
    }
}

} // namespace lcl
