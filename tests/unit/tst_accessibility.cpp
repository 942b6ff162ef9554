// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told about the window, and using it with the keyboard alone.
#include "fixture.h"

#include <QAccessible>
#include <QClipboard>
#include <QFocusEvent>
#include <QLabel>
#include <QTextEdit>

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

// The reasons of the focus events sent to one widget while it lives, in order, as the
// application sees them, before the widget's own filters.
class FocusReasons : public QObject {
public:
    explicit FocusReasons(QWidget *widget) : widget_(widget) { qApp->installEventFilter(this); }
    const QList<Qt::FocusReason> &reasons() const { return reasons_; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == widget_ && event->type() == QEvent::FocusIn)
            reasons_ << static_cast<QFocusEvent *>(event)->reason();
        return false;
    }

private:
    QWidget *widget_;
    QList<Qt::FocusReason> reasons_;
};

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
        QTest::newRow("picture") << "Image1" << QAccessible::Graphic << "Траектория полёта"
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

    // The window is a frame; each field is labelled by its caption, which is named as the
    // field is; the results are a notification renewed, and named by their line, at each
    // "Бросок".
    void windowAndRelations()
    {
        Window window;
        QCOMPARE(accessible(&*window)->role(), QAccessible::Window);
        const std::pair<QWidget *, QWidget *> captions[] = {
            {window->Label1, window->Edit1}, {window->Label2, window->Edit2},
            {window->Label3, window->Edit3}, {window->Label4, window->Edit4}};
        for (const auto &[caption, field] : captions) {
            const auto labels = accessible(field)->relations(QAccessible::Label);
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels.front().first->object(), caption);
            QCOMPARE(name(caption), name(field));
        }
        QCOMPARE(name(window->Label9), QStringLiteral("L="));
    }

    void resultsNotified()
    {
        Window window;
        auto *results = window->findChild<QWidget *>(QStringLiteral("results"));
        QVERIFY(results);
        QCOMPARE(accessible(results)->role(), QAccessible::Notification);
        // That it is renewed (an event, sent only with a reader on the bus) is checked on
        // the bus, by tests/session/test_atspi.py.
        window.type("20", "45", "30", "3");
        Window::click(window->Button1);
        QCOMPARE(name(results), QStringLiteral("L= 7.921 м перелет"));
    }

    // After "Траектория" a notification names the picture and tells what it shows, as does
    // the picture's own description; a plot that fails at a field tells of nothing new.
    void pictureNotified()
    {
        Window window;
        auto *drawn = window->findChild<QWidget *>(QStringLiteral("drawn"));
        QVERIFY(drawn);
        QCOMPARE(accessible(drawn)->role(), QAccessible::Notification);
        QCOMPARE(name(drawn), QStringLiteral("Рисунок «Траектория полёта»"));
        window.type("20", "45", "30", "3");
        lcl::Application->SetUserSeparators(commaSeparators);
        Window::click(window->Button2);
        const QString shown = description(drawn);
        QVERIFY2(shown.contains(QStringLiteral("на высоте 7,9 м")), qPrintable(shown));
        QCOMPARE(description(window->Image1), shown);
        window.type("20", "abc", "30", "3");
        ReportWatcher watcher(QDialogButtonBox::Ok);
        Window::click(window->Button2);
        QVERIFY(watcher.seen().shown);
        QCOMPARE(description(drawn), shown);
    }

    // The picture told as it is drawn: the path in the order it runs, each place read on the
    // picture's scales (10 pixels a metre), the wall as drawn (30 pixels a metre), so that it
    // can show a hit where the verdict says "перелет"; none of the numbers typed.
    void pictureTold_data()
    {
        QTest::addColumn<QStringList>("shot");
        QTest::addColumn<QString>("told");
        QTest::newRow("wall hit as drawn, leaves the right edge")
            << QStringList{"20", "45", "30", "3"}
            << QStringLiteral("Траектория поднимается до 10.2 м над отметкой 20.4 м, пересекает стенку на высоте 7.9 м, ниже её верха (9 м), уходит за правый край рисунка на высоте 1.3 м.");
        QTest::newRow("wall cleared")
            << QStringList{"20", "45", "30", "1"}
            << QStringLiteral("Траектория поднимается до 10.2 м над отметкой 20.4 м, проходит над стенкой на высоте 7.9 м, выше её верха (3 м), уходит за правый край рисунка на высоте 1.3 м.");
        QTest::newRow("short of the wall")
            << QStringList{"15", "45", "30", "3"}
            << QStringLiteral("Траектория поднимается до 5.7 м над отметкой 11.5 м, опускается на линию земли на отметке 22.9 м, уходит за нижний край рисунка на отметке 24.7 м. До стенки траектория не доходит.");
        QTest::newRow("through the top and back")
            << QStringList{"22", "75", "10", "2"}
            << QStringLiteral("Траектория уходит за верхний край рисунка над отметкой 6.6 м, возвращается на рисунок сверху над отметкой 18.1 м, опускается на линию земли на отметке 24.7 м, уходит за нижний край рисунка на отметке 25.2 м. Над стенкой траектория проходит выше рисунка.");
        QTest::newRow("through the top, over the wall above the picture")
            << QStringList{"30", "60", "30", "3"}
            << QStringLiteral("Траектория уходит за верхний край рисунка над отметкой 12.3 м. Над стенкой траектория проходит выше рисунка.");
        QTest::newRow("wall beyond the picture")
            << QStringList{"20", "45", "50", "3"}
            << QStringLiteral("Траектория поднимается до 10.2 м над отметкой 20.4 м, уходит за правый край рисунка на высоте 1.3 м. Стенки на рисунке не видно.");
        QTest::newRow("negative height")
            << QStringList{"20", "45", "30", "-1"}
            << QStringLiteral("Траектория поднимается до 10.2 м над отметкой 20.4 м, проходит над стенкой на высоте 7.9 м (стенка нарисована вниз от линии земли до -3 м), уходит за правый край рисунка на высоте 1.3 м.");
        QTest::newRow("thrown backwards")
            << QStringList{"20", "135", "30", "3"}
            << QStringLiteral("Траектория уходит за левый край рисунка на высоте 0.5 м. До стенки траектория не доходит.");
    }
    void pictureTold()
    {
        QFETCH(QStringList, shot);
        QFETCH(QString, told);
        Window window;
        window.type(shot[0], shot[1], shot[2], shot[3]);
        Window::click(window->Button2);
        QCOMPARE(description(window->Image1), told);
    }

    // The status bar holds the last results and what the picture shows, and draws nothing.
    void statusBar()
    {
        Window window;
        auto *status = window->findChild<QWidget *>(QStringLiteral("status"));
        QVERIFY(status);
        QCOMPARE(accessible(status)->role(), QAccessible::StatusBar);
        QVERIFY(status->size().isEmpty());
        window.type("20", "45", "30", "3");
        Window::click(window->Button1);
        QCOMPARE(name(status), QStringLiteral("L= 7.921 м перелет"));
        Window::click(window->Button2);
        QCOMPARE(name(status), QStringLiteral("L= 7.921 м перелет. Рисунок «Траектория полёта». ")
                                   + description(window->Image1));
    }

    // The error report is a modal alert; its description is its whole text, and its text
    // takes the focus from the keyboard.
    void reportIsAlert()
    {
        Window window;
        window.type("abc", "45", "30", "3");
        QAccessible::Role role = QAccessible::NoRole;
        bool modal = false;
        QString description;
        Qt::FocusPolicy textFocus = Qt::NoFocus;
        ReportWatcher watcher(QDialogButtonBox::Ok, [&](lcl::ErrorReport &box) {
            QAccessibleInterface *iface = accessible(&box);
            role = iface->role();
            modal = iface->state().modal;
            description = iface->text(QAccessible::Description);
            if (auto *text = box.findChild<QWidget *>(QStringLiteral("reportText")))
                textFocus = text->focusPolicy();
        });
        Window::click(window->Button1);
        QVERIFY(watcher.seen().shown);
        QCOMPARE(role, QAccessible::AlertMessage);
        QVERIFY(modal);
        QCOMPARE(description, watcher.seen().text);
        QCOMPARE(textFocus, Qt::StrongFocus);
    }

    // In the report's text, reached with Tab, Ctrl+C copies the whole report when nothing
    // is selected, as it does on the buttons, and Down moves through the text.
    void reportTextFromKeyboard()
    {
        Window window;
        window.type("abc", "45", "30", "3");
        QString copied, whole;
        bool focused = false;
        int caretAfterDown = 0;
        ReportWatcher watcher(QDialogButtonBox::Ok, [&](lcl::ErrorReport &box) {
            auto *text = box.findChild<QTextEdit *>(QStringLiteral("reportText"));
            if (!text)
                return;
            QApplication::clipboard()->clear();
            text->setFocus(Qt::TabFocusReason);
            focused = text->hasFocus();
            QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
            copied = QApplication::clipboard()->text();
            whole = box.copiedText();
            QTest::keyClick(text, Qt::Key_Down);
            caretAfterDown = text->textCursor().position();
        });
        Window::click(window->Button1);
        QVERIFY(watcher.seen().shown);
        QVERIFY(focused);
        QCOMPARE(copied, whole);
        QVERIFY(caretAfterDown > 0);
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

    // Qt 6.4 tells of a field's caret before its focus when Tab or Shift+Tab enters it, and
    // Orca 43 then enters the field without a word: an empty field (nothing to select) is
    // given its focus anew as for any other reason; a field with text keeps Tab's, which
    // selects the text.
    void fieldEntered_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<Qt::FocusReason>>("reasons");
        QTest::newRow("Tab into an empty field")
            << "Edit3" << false << "" << QList{Qt::TabFocusReason, Qt::OtherFocusReason};
        QTest::newRow("Shift+Tab into an empty field")
            << "Button1" << true << "" << QList{Qt::BacktabFocusReason, Qt::OtherFocusReason};
        QTest::newRow("Tab into a field with text")
            << "Edit3" << false << "3" << QList{Qt::TabFocusReason};
        QTest::newRow("Shift+Tab into a field with text")
            << "Button1" << true << "3" << QList{Qt::BacktabFocusReason};
    }
    void fieldEntered()
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QSKIP("built with Qt 6.8, whose fields Orca 48 speaks as they are: nothing is changed");
#endif
        QFETCH(QString, from);
        QFETCH(bool, backwards);
        QFETCH(QString, text);
        QFETCH(QList<Qt::FocusReason>, reasons);
        Window window;
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&*window));
        window->Edit4->setText(text);
        auto *start = window->findChild<QWidget *>(from);
        QVERIFY(start);
        start->setFocus();
        QCOMPARE(QApplication::focusWidget(), start);
        FocusReasons seen(window->Edit4);
        QTest::keyClick(start, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(QApplication::focusWidget(), window->Edit4);
        QCOMPARE(seen.reasons(), reasons);
        QCOMPARE(window->Edit4->selectedText(), text);
    }

    // Tab through the fields typing the values, Space on each focused button, and round
    // again to the first field: the whole exercise without a mouse.
    void keyboardOnly()
    {
        Window window;
        window->activateWindow();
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
