// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window under random use: a few thousand presses of both buttons, each after retyping
// some of the fields with texts near the fault limits, garbage and ordinary numbers, with
// every error report answered OK. Nothing may crash, every report must carry one of the
// known messages, and every so often the captions and the picture must be what a fresh
// window shows after the last successful presses alone.
#include "fixture.h"

#include "forms/image.h"

#include <QRegularExpression>

#include <array>
#include <optional>
#include <random>

namespace {

using Fields = std::array<QString, 4>;

class Inputs {
public:
    // A field's text: mostly numbers a student might type, some at the fault limits, some
    // not numbers at all.
    QString text()
    {
        static const char *const limits[] = {
            "0", "-0", "1e400", "-1e400", "1e308", "1.7976931348623157e308", "1.8e308", "1e-400",
            "5e-324", "1e-10000", "0e9863", "1e17", "1e18", "9.3e17", "-1e19", "1e300", "90",
            "180", "-90", "1e99999999999", "2.5e-320"};
        static const char *const garbage[] = {
            "", " ", "abc", "1.2.3", "1,5", "1e", "1e+", "E5", ".", "+-1", "0x10", "1 5", "--2",
            "\u22125", "\uff11\uff12", "1\u00a0000", "12a", "Inf", "NaN"};
        const auto pick = [this](const auto &list) {
            return QString::fromUtf8(list[std::uniform_int_distribution<std::size_t>(0, std::size(list) - 1)(rng_)]);
        };
        switch (std::uniform_int_distribution<int>(0, 19)(rng_)) {
        case 0: case 1: return localised(pick(limits));
        case 2: return pick(garbage);
        case 3: case 4: return " " + localised(number()) + "  ";
        default: return localised(number());
        }
    }
    int field() { return std::uniform_int_distribution<int>(0, 3)(rng_); }
    bool coin(double p) { return std::bernoulli_distribution(p)(rng_); }

private:
    QString number()
    {
        const double v = std::uniform_real_distribution<double>(-10, 100)(rng_);
        return QString::number(v, 'f', std::uniform_int_distribution<int>(0, 4)(rng_));
    }
    // Written with the user's decimal separator, as the user would.
    static QString localised(QString t)
    {
        return t.replace(u'.', QString::fromUcs4(&lcl::Application->UserSeparators().decimal, 1));
    }

    std::mt19937_64 rng_{5};
};

const QRegularExpression invalidFloat(QStringLiteral("^\"(.*)\" is an invalid float\\.$"),
                                      QRegularExpression::DotMatchesEverythingOption);
const QStringList faults = {"Invalid floating point operation.", "Division by zero.",
                            "Floating point overflow."};

void setFields(const Window &w, const Fields &f)
{
    QLineEdit *edits[] = {w->Edit1, w->Edit2, w->Edit3, w->Edit4};
    for (int i = 0; i < 4; ++i)
        edits[i]->setText(f[static_cast<std::size_t>(i)]);
}

// Types the text key by key; a character no key of a Latin keyboard gives arrives as the
// text of a key event, as an input method delivers it.
void typeText(QLineEdit *edit, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(edit, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

Fields fieldsOf(const Window &w)
{
    return {w->Edit1->text(), w->Edit2->text(), w->Edit3->text(), w->Edit4->text()};
}

} // namespace

class TestRandom : public QObject {
    Q_OBJECT

private slots:
    void randomUse();
};

void TestRandom::randomUse()
{
    Inputs in;
    Window w;
    std::optional<Fields> lastThrow, lastPlot; // fields of the last successful presses
    bool plottedBefore = false;   // a press had drawn on the picture before lastPlot's
    bool pictureTouched = false;  // some press has drawn on the picture
    bool pictureIsLastPlot = true; // no failed drawing since lastPlot
    int errors = 0, pictures = 0;

    for (int press = 1; press <= 2000; ++press) {
        const int retype = in.coin(0.2) ? 4 : 1;
        for (int k = 0; k < retype; ++k) {
            QLineEdit *edits[] = {w->Edit1, w->Edit2, w->Edit3, w->Edit4};
            QLineEdit *edit = edits[in.field()];
            edit->clear();
            typeText(edit, in.text());
        }
        const Fields typed = fieldsOf(w);
        const bool throwButton = in.coin(0.5);
        ReportWatcher watcher;
        Window::click(throwButton ? w->Button1 : w->Button2);

        QVERIFY(w->isVisible());
        const QString shown = watcher.seen().text.section(QStringLiteral("\n\n"), 0, 0);
        bool ok = !watcher.seen().shown;
        bool readFailed = false;
        if (!ok) {
            ++errors;
            const auto m = invalidFloat.match(shown);
            if (m.hasMatch()) {
                QVERIFY2(std::find(typed.begin(), typed.end(), m.captured(1)) != typed.end(),
                         qPrintable("not a field's text: " + shown));
                readFailed = true;
            } else {
                QVERIFY2(faults.contains(shown), qPrintable("unknown message: " + shown));
                // The plot's only fault is a coordinate beyond 64 bits; an overflow comes from the read.
                readFailed = shown == faults[2];
            }
        }
        if (throwButton) {
            if (ok)
                lastThrow = typed;
        } else if (ok) {
            plottedBefore = pictureTouched;
            pictureTouched = true;
            pictureIsLastPlot = true;
            lastPlot = typed;
        } else if (!readFailed) {
            pictureTouched = true;
            pictureIsLastPlot = false;
        }

        if (press % 100 != 0)
            continue;
        // What the last successful presses left, as a fresh window shows it.
        Window fresh;
        if (lastThrow) {
            setFields(fresh, *lastThrow);
            fresh->Button1->click();
        }
        QCOMPARE(w->Label10->text(), fresh->Label10->text());
        QCOMPARE(w->Label12->text(), fresh->Label12->text());
        QCOMPARE(w->Label10->size(), fresh->Label10->size());
        if (lastPlot && pictureIsLastPlot) {
            setFields(fresh, *lastPlot);
            if (plottedBefore)
                fresh->Button2->click(); // the pen is red from an earlier plot
            fresh->Button2->click();
            QVERIFY2(w->Image1->Picture() == fresh->Image1->Picture(), qPrintable(QString("press %1").arg(press)));
            ++pictures;
            QCOMPARE(w->palette().color(QPalette::Window), fresh->palette().color(QPalette::Window));
        } else if (!pictureTouched) {
            QVERIFY(w->Image1->Picture().isNull());
        }
    }
    qInfo("%d of 2000 presses ended in the error report; %d pictures compared", errors, pictures);
    QVERIFY(errors > 100); // the inputs do reach the faults
}

BALLTHROW_TEST_MAIN(TestRandom)
#include "tst_random.moc"
