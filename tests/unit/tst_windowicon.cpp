// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The window icon the program sets at start-up from raw pixels: every size the window
// shows, each pixel for pixel the committed PNG render the desktop gets.
#include "fixture.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>

class TestWindowIcon : public QObject {
    Q_OBJECT
private slots:
    void sameAsTheRender_data()
    {
        QTest::addColumn<int>("size");
        const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
        QVERIFY(sizes.size() >= 4); // 16 to 64 pixels (src/forms/CMakeLists.txt)
        for (const QSize &size : sizes)
            QTest::addRow("%d", size.width()) << size.width();
    }
    void sameAsTheRender()
    {
        QFETCH(int, size);
        QImage render(QStringLiteral(BALLTHROW_ICONS "/ballthrow-%1.png").arg(size));
        QVERIFY(!render.isNull());
        render = render.convertToFormat(QImage::Format_RGBA8888);

        // The raw pixels in the program are the PNG's, exactly.
        const QResource pixels(QStringLiteral(":/icons/ballthrow-%1.rgba").arg(size));
        QCOMPARE(pixels.compressionAlgorithm(), QResource::NoCompression);
        QCOMPARE(pixels.size(), qint64{size} * size * 4);
        QCOMPARE(QImage(pixels.data(), size, size, QImage::Format_RGBA8888), render);

        // And the window's icon shows them as a pixmap made from the PNG would.
        const QIcon icon = QApplication::windowIcon();
        const auto asShown = [](const QPixmap &pixmap) {
            return pixmap.toImage().convertToFormat(QImage::Format_RGBA8888);
        };
        QCOMPARE(asShown(icon.pixmap(QSize(size, size), 1.0)), asShown(QPixmap::fromImage(render)));
    }
};

BALLTHROW_TEST_MAIN(TestWindowIcon)
#include "tst_windowicon.moc"
