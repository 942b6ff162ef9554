// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include "press/press.h"

#include "accessibility.h"
#include "arithmetic/error.h"
#include "errorreport.h"
#include "arithmetic/float_mode.h"

#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QResource>

#include <cstdio>
#include <cstdlib>
#include <exception>

#ifndef BALLTHROW_WINDOW_ICON_SIZES
#error "BALLTHROW_WINDOW_ICON_SIZES comes from src/forms/CMakeLists.txt, with the icons it names"
#endif

namespace lcl {

TApplication *Application = nullptr;

namespace {

char32_t firstChar(const QString &s, char32_t fallback)
{
    const auto ucs4 = s.toUcs4();
    return ucs4.isEmpty() ? fallback : ucs4.front();
}

numtext::Separators systemSeparators()
{
    const QLocale locale = QLocale::system();
    numtext::Separators sep;
    sep.decimal = firstChar(locale.decimalPoint(), U'.');
    sep.thousands = firstChar(locale.groupSeparator(), U'\0');
    return sep;
}

} // namespace

// The window is laid out in whole pixels of a 96 dpi screen and the picture is 400 × 200
// pixels. At a fractional scale (125 %, 150 %) controls' edges and the picture's lines fall
// between device pixels, and some are lost or doubled; rounded to the nearest whole scale,
// every pixel of the layout and of the picture becomes an even block (1.25 gives 1, 1.5 and
// 1.75 give 2).
TApplication::WholeScale::WholeScale()
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
}

TApplication::TApplication(int &argc, char **argv) : qt_(argc, argv), userSeparators_(systemSeparators())
{
    Application = this;
    installAccessibility();
}

TApplication::~TApplication()
{
    forms_.clear();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize()
{
    // The icon as drawn for each size, so that the small ones stay sharp; the sizes are the
    // ones the resources hold (src/forms/CMakeLists.txt says which and why). Each is the render's
    // raw RGBA pixels, stored uncompressed: the image wraps them where they lie, with
    // nothing to decode and no image format plugin loaded (what that saves at start-up:
    // bench/README.md).
    QIcon icon;
    for (const int size : {BALLTHROW_WINDOW_ICON_SIZES}) {
        const QResource pixels(QStringLiteral(":/icons/ballthrow-%1.rgba").arg(size));
        if (pixels.compressionAlgorithm() != QResource::NoCompression
            || pixels.size() != qint64{size} * size * 4)
            continue; // the window has no icon of that size rather than a garbled one
        icon.addPixmap(QPixmap::fromImage(
            QImage(pixels.data(), size, size, QImage::Format_RGBA8888)));
    }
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

namespace {


// The same, where nothing may be allocated; what() stops at a NUL.
const char *bareMessageOf(const std::exception_ptr &error) noexcept
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

// Any answer but OK kills the program there and then, as the report says: nothing runs
// after it, not even the rest of the event that failed.
void endUnlessOk(bool ok)
{
    if (!ok) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
}

} // namespace

void TApplication::Dispatch(const std::function<void()> &handler) noexcept
{
    const arithmetic::FloatMode mode;
    std::exception_ptr error;
    try {
        handler();
    } catch (...) {
        error = std::current_exception();
    }
    if (!error)
        return;
    // The report allocates, and shows a dialog: should that fail in turn (out of memory,
    // say), a plain message box with the same text and answers takes its place.
    try {
        ShowException(press::messageOf(error));
        return;
    } catch (...) {
    }
    try {
        ShowPlainException(press::messageOf(error));
        return;
    } catch (...) {
    }
    // Nothing can be shown: the message goes to the standard error, and the program ends.
    std::fputs(bareMessageOf(error), stderr);
    std::fputs("\n", stderr);
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

QString TApplication::reportText(const std::string &message)
{
    return QString::fromStdString(press::reportText(message));
}

void TApplication::ShowException(const std::string &message)
{
    ErrorReport box(Title(), reportText(message), mainForm_);
    endUnlessOk(box.exec() == QDialog::Accepted);
}

void TApplication::ShowPlainException(const std::string &message)
{
    QMessageBox box(QMessageBox::Critical, Title(), reportText(message),
                    QMessageBox::Ok | QMessageBox::Cancel, mainForm_);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    endUnlessOk(box.exec() == QMessageBox::Ok);
}

} // namespace lcl
