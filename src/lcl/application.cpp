// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include "error.h"
#include "float_mode.h"
#include "numtext.h"

#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

namespace lcl {

TApplication *Application = nullptr;

namespace {

char32_t firstChar(const QString &s, char32_t fallback)
{
    const auto ucs4 = s.toUcs4();
    return ucs4.isEmpty() ? fallback : ucs4.front();
}

Separators systemSeparators()
{
    const QLocale locale = QLocale::system();
    Separators sep;
    sep.decimal = firstChar(locale.decimalPoint(), U'.');
    sep.thousands = firstChar(locale.groupSeparator(), U'\0');
    return sep;
}

} // namespace

TApplication::TApplication(int &argc, char **argv) : qt_(argc, argv)
{
    userSeparators = systemSeparators();
    Application = this;
}

TApplication::~TApplication()
{
    forms_.clear();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize()
{
    // The icon as drawn for each size, so that the small ones stay sharp. Only the sizes a
    // window shows: every size held here goes to the window manager at each start, and the
    // large ones would cost milliseconds; menus take those from the installed theme.
    QIcon icon;
    for (const int size : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/ballthrow-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    // Lets window managers (Wayland's among them) match the window with its desktop entry
    // and so with the installed icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("ballthrow"));
}

int TApplication::Run()
{
    if (mainForm_)
        mainForm_->show();
    return QApplication::exec();
}

QString TApplication::Title() const
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void TApplication::Dispatch(const std::function<void()> &handler) noexcept
{
    const FloatMode mode;
    try {
        handler();
    } catch (const std::exception &e) {
        ShowException(e.what());
    } catch (...) {
        ShowException("Unknown error");
    }
}

QString TApplication::reportText(const std::string &message)
{
    QString text = QString::fromStdString(message);
    if (!text.isEmpty() && !text.endsWith(u'.'))
        text += u'.';
    return text + QStringLiteral("\n\nPress OK to ignore and risk data corruption."
                                 "\nPress Cancel to kill the program.");
}

void TApplication::ShowException(const std::string &message)
{
    QMessageBox box(QMessageBox::Critical, Title(), reportText(message),
                    QMessageBox::Ok | QMessageBox::Cancel, mainForm_);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    // Any answer but OK kills the program there and then, as the report says: nothing runs
    // after it, not even the rest of the event that failed.
    if (box.exec() != QMessageBox::Ok) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
}

} // namespace lcl
