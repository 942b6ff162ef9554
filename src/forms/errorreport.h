// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The error report's dialog: the error icon, the report text and the buttons OK and Cancel.
// The text is always plain text, whatever a field put into it, and wraps at any character
// where a line has no place to break; the dialog is never larger than the screen's free
// area, and the text scrolls in it should it still be too long. The text can be selected
// with the mouse, or from the keyboard once Tab has put the focus in it; Ctrl+C copies the
// selection, or the whole report when nothing is selected. To a screen reader it is an
// alert whose description is the text, read out whole as it opens; where a reader is sent
// texts to say (announce), it is sent the text once the report has the focus.
#pragma once

#include <QDialog>
#include <QDialogButtonBox>

class QTextEdit;

namespace lcl {

class ErrorReport : public QDialog {
    Q_OBJECT

public:
    ErrorReport(const QString &title, const QString &text, QWidget *parent);

    // The whole report as Ctrl+C copies it: title, text and buttons between rules.
    QString copiedText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void copy();
    void fitToScreen();

    QString text_;
    bool announced_ = false;
    QTextEdit *view_;
    QDialogButtonBox *buttons_;
};

} // namespace lcl
