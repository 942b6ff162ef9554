// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Renders in-process, on whatever platform it is started on, what the real-window test
// expects to see: the window after typing the four values and pressing "Бросок" and then
// "Траектория". Writes the picture as the plain rendering of its rules draws it
// (tests/reference/plain_picture.h, for the shot the window read)
// and a grab of the whole window. With --layout,
// prints the window's name and its stored place on the screen, then each control's name and
// place in the window as built ("NAME X Y WIDTH HEIGHT"), so the test clicks where the
// controls are; last, each size of the application's icon ("icon SIZE").
//
//   realwindow_reference PICTURE.png WINDOW.png V0 A S H
//   realwindow_reference --layout

#include "fixture.h"
#include "plain_picture.h"

#include <cstdio>

static void printPlace(const QWidget *widget, const QRect &r)
{
    std::printf("%s %d %d %d %d\n", qPrintable(widget->objectName()), r.x(), r.y(), r.width(),
                r.height());
}

int main(int argc, char *argv[])
{
    lcl::TApplication application(argc, argv);
    lcl::Application->Initialize();
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 2 && args[1] == QLatin1String("--layout")) {
        {
            const TForm1 unshown; // where the window is stored, before a screen moves it
            printPlace(&unshown, unshown.geometry());
        }
        Window window;
        for (const QWidget *control : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            printPlace(control, control->geometry());
        for (const QSize size : QApplication::windowIcon().availableSizes())
            std::printf("icon %d\n", size.width());
        return 0;
    }
    if (args.size() != 7) {
        std::fprintf(stderr, "usage: realwindow_reference PICTURE.png WINDOW.png V0 A S H\n");
        return 2;
    }
    Window window;
    window.type(args[3], args[4], args[5], args[6]);
    Window::click(window->Button1);
    Window::click(window->Button2);
    QCoreApplication::processEvents();
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(plain::white);
    plain::Canvas canvas(picture);
    plain::drawThrow(canvas, V0, A, S, H);
    if (window->Image1->Picture().isNull() || !picture.save(args[1])
        || !window->grab().toImage().save(args[2])) {
        std::fprintf(stderr, "realwindow_reference: could not render or save the pictures\n");
        return 1;
    }
    return 0;
}
