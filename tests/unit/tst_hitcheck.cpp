// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// "Бросок": the height at the wall and the verdict, typed and clicked as a user does.
#include "fixture.h"

using namespace Qt::StringLiterals;

// Each test drives the real window: it fills the four fields, clicks Button1 and reads the height
// from Label10 and the verdict from Label12. The separators belong to the shared lcl::Application,
// so each test sets its own before it builds its Window and does not rely on what an earlier test
// left there. The table-driven test covers the verdicts, and the other two cover the label's
// geometry and a second press.
Q_DECLARE_METATYPE(numtext::Separators)

class TestHitCheck : public QObject {
    Q_OBJECT

private slots:
    void press_data();
    void press();
    void longResultIsNotClipped();
    void repeatedPressLeavesPictureAlone();
};

void TestHitCheck::press_data()
{
    QTest::addColumn<numtext::Separators>("sep");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("verdict");

    const QString over = u"перелет"_s, hit = u"попадание"_s, short_ = u"недолет"_s;
    struct Case {
        const char *name;
        QStringList fields;
        const char *height;
        QString verdict;
    };
    // The verdicts rest on the height cut to three places, not on the full value. With 20, 30, 20
    // the height is about 5.0019; cut to 5.001 it equals H and strikes, where the full value would
    // pass over. Likewise about -0.0003 becomes -0, which is not below zero. At 90 degrees the
    // result stays finite because PI is 3.14, so the cosine is small but not zero.
    const Case cases[] = {
        {"passes over", {"20", "45", "30", "3"}, "7,921", over},
        {"strikes", {"20", "45", "30", "8"}, "7,921", hit},
        {"falls short", {"15", "30", "25", "2"}, "-3,736", short_},
        {"truncated height equals H", {"20", "30", "20", "5,001"}, "5,001", hit},
        {"just above H", {"20", "30", "20", "5"}, "5,001", over},
        {"negative zero is not short", {"10", "45", "10,194", "1"}, "-0", hit},
        {"wall at the throwing point", {"20", "45", "0", "0"}, "0", hit},
        {"wall at the throwing point, negative H", {"20", "45", "0", "-1"}, "0", over},
        {"straight up", {"20", "90", "10", "3"}, "-1921175,099", short_},
    };
    // Each case gives two rows. The point row works on a copy of the fields, so the table keeps
    // its commas.
    for (const Case &c : cases) {
        QTest::newRow(qPrintable(QString("comma: ") + c.name))
            << commaSeparators << c.fields << QString::fromLatin1(c.height) << c.verdict;
        QStringList point = c.fields;
        point.replaceInStrings(",", ".");
        QTest::newRow(qPrintable(QString("point: ") + c.name))
            << pointSeparators << point << QString::fromLatin1(c.height).replace(',', '.')
            << c.verdict;
    }
}

void TestHitCheck::press()
{
    QFETCH(numtext::Separators, sep);
    QFETCH(QStringList, fields);
    QFETCH(QString, height);
    QFETCH(QString, verdict);

    lcl::Application->SetUserSeparators(sep);
    Window w;
    w.type(fields[0], fields[1], fields[2], fields[3]);
    Window::click(w->Button1);
    QCOMPARE(w->Label10->text(), height);
    QCOMPARE(w->Label12->text(), verdict);
}

void TestHitCheck::longResultIsNotClipped()
{
    lcl::Application->SetUserSeparators(commaSeparators);
    Window w;
    w.type("20", "90", "10", "3");
    Window::click(w->Button1);
    QCOMPARE(w->Label10->text(), u"-1921175,099"_s);
    // The text is longer than an ordinary height, so the label must widen to its size hint while
    // its top left corner stays put.
    QVERIFY(w->Label10->width() >= w->Label10->sizeHint().width());
    QCOMPARE(w->Label10->pos(), QPoint(48, 225));
}

void TestHitCheck::repeatedPressLeavesPictureAlone()
{
    lcl::Application->SetUserSeparators(pointSeparators);
    Window w;
    w.type("20", "45", "30", "3");
    Window::click(w->Button1);
    Window::click(w->Button1);
    QCOMPARE(w->Label10->text(), u"7.921"_s);
    QCOMPARE(w->Label12->text(), u"перелет"_s);
    QVERIFY(w->Image1->Picture().isNull());
    QVERIFY(!w->autoFillBackground());
}

BALLTHROW_TEST_MAIN(TestHitCheck)
#include "tst_hitcheck.moc"
