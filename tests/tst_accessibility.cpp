// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told about the window, and using it with the keyboard alone.
#include "fixture.h"

#include <QAccessible>
#include <QLabel>

namespace {

QAccessibleInterface *accessible(QObject *control)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
    if (!iface)
        qFatal("no accessible interface for %s", qPrintable(control->objectName()));
    return iface;
}

QString name(QObject *control) { return accessible(control)->text(QAccessible::Name); }
QString description(QObject *control) { return accessible(control)->text(QAccessible::Description); }

// Presses a key as the keyboard does: on whichever widget has the focus.
void press(Qt::Key key)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key);
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void init() { lcl::Application->SetUserSeparators(pointSeparators); }

    void names_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("speed") << "Edit1" << QAccessible::EditableText << "V0, м/с"
                               << "Начальная скорость мяча";
        QTest::newRow("angle") << "Edit2" << QAccessible::EditableText << "A, град"
                               << "Угол броска к горизонту";
        QTest::newRow("distance") << "Edit3" << QAccessible::EditableText << "S, м"
                                  << "Расстояние до стенки";
        QTest::newRow("wall height") << "Edit4" << QAccessible::EditableText << "H, м"
                                     << "Высота стенки";
        QTest::newRow("throw") << "Button1" << QAccessible::Button << "Бросок"
                               << "Вычислить высоту мяча у стенки и результат броска";
        QTest::newRow("trajectory") << "Button2" << QAccessible::Button << "Траектория"
                                    << "Нарисовать траекторию полёта мяча";
        // A result label's name is what it shows, so the reader reads the value; what the
        // value is comes with the description.
        QTest::newRow("height at the wall") << "Label10" << QAccessible::StaticText << "Label10"
                                            << "Высота мяча у стенки L, м";
        QTest::newRow("verdict") << "Label12" << QAccessible::StaticText << "Label12"
                                 << "Результат броска: попадание, перелет или недолет";
        QTest::newRow("picture") << "Image1" << QAccessible::Client << "Траектория полёта"
                                 << "Рисунок полёта мяча: рамка, горизонтальная и вертикальная "
                                    "оси с делениями в метрах, стенка и положения мяча через "
                                    "каждые 0,005 с";
    }
    void names()
    {
        QFETCH(QString, control);
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, name);
        QFETCH(QString, description);
        Window window;
        QWidget *widget = window->findChild<QWidget *>(control);
        QVERIFY(widget);
        QCOMPARE(accessible(widget)->role(), role);
        QCOMPARE(::name(widget), name);
        QCOMPARE(::description(widget), description);
    }

    // Every control a user works with or reads a result from is named and described, and
    // the window's accessible tree reaches each of them.
    void everyControlNamed()
    {
        Window window;
        QAccessibleInterface *root = accessible(&*window);
        QCOMPARE(root->text(QAccessible::Name), QStringLiteral("Бросание мяча в стенку"));
        QWidget *controls[] = {window->Edit1, window->Edit2, window->Edit3, window->Edit4,
                               window->Button1, window->Button2, window->Label10,
                               window->Label12, window->Image1};
        for (QWidget *control : controls) {
            QVERIFY2(!name(control).isEmpty(), qPrintable(control->objectName()));
            QVERIFY2(!description(control).isEmpty(), qPrintable(control->objectName()));
            QVERIFY2(root->indexOfChild(accessible(control)) >= 0, qPrintable(control->objectName()));
        }
    }

    // After a throw the result labels' names carry the new values.
    void resultsRead()
    {
        Window window;
        window.type("20", "45", "30", "3");
        Window::click(window->Button1);
        QCOMPARE(name(window->Label10), QStringLiteral("7.921"));
        QCOMPARE(name(window->Label12), QStringLiteral("перелет"));
    }

    // Tab through the fields typing the values, Space on each focused button, and round
    // again to the first field: the whole exercise without a mouse.
    void keyboardOnly()
    {
        Window window;
        QApplication::setActiveWindow(&*window);
        QVERIFY(QTest::qWaitForWindowActive(&*window));
        // The window opens with the focus on the first control of the tab chain.
        QCOMPARE(QApplication::focusWidget(), window->Edit1);
        for (const char *text : {"20", "45", "30", "3"}) {
            QTest::keyClicks(QApplication::focusWidget(), text);
            press(Qt::Key_Tab);
        }
        QCOMPARE(window->Edit4->text(), QStringLiteral("3"));
        QCOMPARE(QApplication::focusWidget(), window->Button1);
        press(Qt::Key_Space);
        QCOMPARE(window->Label10->text(), QStringLiteral("7.921"));
        QCOMPARE(window->Label12->text(), QStringLiteral("перелет"));
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window->Button2);
        QVERIFY(window->Image1->Picture().isNull());
        press(Qt::Key_Space);
        QVERIFY(!window->Image1->Picture().isNull());
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window->Edit1);
    }
};

BALLTHROW_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
