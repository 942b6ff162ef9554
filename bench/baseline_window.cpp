// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up baseline: the least a Qt Widgets program does before its first window is
// mapped. One label, sized from its text so that the font is loaded before the map as in
// any real window, on a window as large as ballthrow's.
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Бросок"));
    label.resize(label.sizeHint().expandedTo(QSize(684, 406)));
    label.show();
    return QApplication::exec();
}
