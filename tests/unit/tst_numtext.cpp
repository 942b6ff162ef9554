// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a field's text as a number, and showing a number as a caption.
#include "arithmetic/error.h"
#include "numtext/numtext.h"

#include <QTest>

#include <bit>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

using numtext::Separators;

// Two tables pin down the text rules of numtext in both directions, each run by a test that makes
// a single call per row. Reading gives a double, a ConvertError or a FloatError, and the row says
// which of these must come. Showing gives a caption, compared as text. The separators go in with
// each call, so rows share no state and can be added or moved freely.
Q_DECLARE_METATYPE(Separators)

namespace {

const Separators commaNbsp{U',', U'\u00a0'}; // Russian settings
// The group separator here is an ordinary blank, the same character that is trimmed from the ends
// under the other settings.
const Separators commaBlank{U',', U' '};
const Separators pointComma{U'.', U','};
const Separators persian{U'\u066b', U'\u066c'}; // neither a point nor a comma

// How a read may end. Malformed text and a number out of range are separate outcomes because they
// raise different exception types.
enum class Outcome { Value, NotANumber, Overflow };

// QCOMPARE on doubles allows a small relative difference and takes -0 for 0. Comparing the bits
// catches a result one step off and a lost sign.
quint64 bits(double d) { return std::bit_cast<quint64>(d); }

} // namespace

// Lets the enum travel through a QTest data column, as the macro above does for Separators.
Q_DECLARE_METATYPE(Outcome)

class TestNumText : public QObject {
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void show_data();
    void show();
};

void TestNumText::read_data()
{
    // The helpers below stream their values in this column order, so a change here must be made in
    // all three of them.
    QTest::addColumn<Separators>("sep");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<double>("value");

    const auto value = [](const char *name, Separators sep, const QString &text, double v) {
        QTest::newRow(name) << sep << text << Outcome::Value << v;
    };
    // The 0.0 only fills the column: read() does not look at the value when an exception is
    // expected.
    const auto invalid = [](const char *name, Separators sep, const QString &text) {
        QTest::newRow(name) << sep << text << Outcome::NotANumber << 0.0;
    };
    const auto overflow = [](const char *name, Separators sep, const QString &text) {
        QTest::newRow(name) << sep << text << Outcome::Overflow << 0.0;
    };

    // numtext.h's examples, as written there.
    const QString digits255 = "1" + QString(254, u'0');
    value("contract: 1,5", commaNbsp, "1,5", 1.5);
    value("contract: blank each side", commaNbsp, " 12 ", 12);
    value("contract: ,5", commaNbsp, ",5", 0.5);
    value("contract: 2e3", commaNbsp, "2e3", 2000);
    value("contract: 1e-400", commaNbsp, "1e-400", 0);
    value("contract: 1e-9862", commaNbsp, "1e-9862", 0);
    value("contract: 255 characters", commaNbsp, digits255, 1e254);
    invalid("contract: 1.5", commaNbsp, "1.5");
    invalid("contract: 1,2,3", commaNbsp, "1,2,3");
    invalid("contract: empty", commaNbsp, "");
    invalid("contract: E5", commaNbsp, "E5");
    invalid("contract: 1e+", commaNbsp, "1e+");
    invalid("contract: 256 characters", commaNbsp, digits255 + "0");
    overflow("contract: 1e400", commaNbsp, "1e400");
    // The power is limited in size on the negative side too. 1e-9862 is far too small for a double
    // and reads as zero, but one step further is an overflow and not a zero.
    overflow("contract: 1e-9863", commaNbsp, "1e-9863");
    overflow("contract: 1e-10000", commaNbsp, "1e-10000");

    value("comma: blanks both sides", commaNbsp, "  12  ", 12);
    value("comma: control characters trimmed", commaNbsp, "\t7\n", 7);
    value("comma: no fraction digits", commaNbsp, "5,", 5);
    // Grouping is for display only: the group separator inside a number makes it invalid, even
    // where the settings name it.
    invalid("comma: grouped with no-break space", commaNbsp, u"1\u00a0000"_s);
    invalid("comma: inner blank", commaNbsp, "1 5");

    // Blanks are trimmed under commaNbsp but not here, where the blank is the group separator, so
    // the same \" 12 \" that reads as 12 there is refused.
    invalid("blank group: leading blank", commaBlank, " 12");
    invalid("blank group: trailing blank", commaBlank, "12 ");
    value("blank group: decimal comma", commaBlank, "1,5", 1.5);

    value("point: decimal point", pointComma, "1.5", 1.5);
    invalid("point: comma", pointComma, "1,5");
    invalid("point: grouped", pointComma, "1,000");

    invalid("empty", pointComma, "");
    invalid("only blanks", pointComma, "   ");
    value("plus sign", pointComma, "+7", 7);
    value("minus sign", pointComma, "-3", -3);
    value("negative zero", pointComma, "-0", -0.0);
    value("exponent with sign", pointComma, "-2.5E-2", -0.025);
    invalid("exponent without mantissa", pointComma, "E5");
    invalid("lone point", pointComma, ".");
    invalid("exponent without digits", pointComma, "1e");
    invalid("exponent sign without digits", pointComma, "1e+");
    invalid("hexadecimal", pointComma, "0x10");
    invalid("two signs", pointComma, "+-1");
    invalid("trailing letter", pointComma, "1.5x");
    invalid("inner blank", pointComma, "1 .5");

    // The rule's two roundings (the quotient to extended, then to double) land one below
    // the double nearest to 8.2599e-7.
    value("rule's own rounding", pointComma, "82599e-11", std::nextafter(8.2599e-07, 0.0));
    value("smallest subnormal", pointComma, "5e-324", std::numeric_limits<double>::denorm_min());
    value("too small reads zero", pointComma, "1e-400", 0);
    overflow("too large", pointComma, "1e400");
    overflow("too large, negative", pointComma, "-1e400");
    value("beyond the extended range reads zero", pointComma, "1e-5000", 0);
    value("negative power at the limit", pointComma, "1e-9862", 0);
    overflow("negative power beyond the limit", pointComma, "1e-10000");
    // A zero mantissa does not bypass the limit on the power: 0e9000 is within it and gives 0,
    // while 0e9863 overflows just as 1e9863 would.
    value("zero times a huge power", pointComma, "0e9000", 0);
    overflow("power beyond the limit, zero value", pointComma, "0e9863");
    // More exponent digits than 32 bits can hold must still count as an overflow, neither wrapping
    // to a small power nor turning into malformed text.
    overflow("exponent beyond 32 bits", pointComma, "1e99999999999");
    overflow("negative exponent beyond 32 bits", pointComma, "0e-99999999999");

    // This separator takes two bytes in UTF-8, so it cannot be found by comparing single bytes.
    // The next rows show that neither point nor comma is accepted as a substitute.
    value("Persian: its decimal separator", persian, u"1\u066b5"_s, 1.5);
    invalid("Persian: point", persian, "1.5");
    invalid("Persian: comma", persian, "1,5");
    invalid("Persian: grouped", persian, u"1\u066c000"_s);

    value("255 characters", pointComma, digits255, 1e254);
    // The limit applies after trimming: 259 characters go in, 255 remain, and the number is read.
    value("255 characters between blanks", pointComma, "  " + digits255 + "  ", 1e254);
    invalid("256 characters", pointComma, digits255 + "0");
}

void TestNumText::read()
{
    QFETCH(Separators, sep);
    QFETCH(QString, text);
    QFETCH(Outcome, outcome);
    QFETCH(double, value);

    const std::string utf8 = text.toStdString();
    try {
        // The outcome is checked in whichever branch is reached, so a row that expects an error
        // but gets a number fails here, and the reverse fails in a handler.
        const double got = numtext::strToFloat(utf8, sep);
        QCOMPARE(outcome, Outcome::Value);
        QCOMPARE(bits(got), bits(value));
    } catch (const arithmetic::ConvertError &e) {
        QCOMPARE(outcome, Outcome::NotANumber);
        // The message quotes the text as it was given, before trimming: three blanks appear as
        // three blanks between the quotes.
        QCOMPARE(QString::fromStdString(e.what()), '"' + text + "\" is an invalid float");
    } catch (const arithmetic::FloatError &e) {
        QCOMPARE(outcome, Outcome::Overflow);
        QCOMPARE(e.kind(), arithmetic::FloatError::Kind::Overflow);
        QCOMPARE(e.what(), "Floating point overflow");
    }
}

void TestNumText::show_data()
{
    QTest::addColumn<Separators>("sep");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // numtext.h's examples, as written there.
    QTest::newRow("contract: 7.921") << commaNbsp << 7.921 << "7,921";
    QTest::newRow("contract: negative zero") << commaNbsp << -0.0 << "-0";
    // The cut drops digits without rounding. To 15 places the value ends in 7, but \"0,\" and 14
    // digits already fill the 16 characters, so the caption ends in 6.
    QTest::newRow("contract: 2.0/3") << commaNbsp << 2.0 / 3 << "0,66666666666666";
    QTest::newRow("contract: 1e15") << commaNbsp << 1e15 << "1E15";
    QTest::newRow("contract: cut after 16 characters") << commaNbsp << 1234567890123.456 << "1234567890123,46";

    QTest::newRow("millimetres, point") << pointComma << 7.921 << "7.921";
    QTest::newRow("millimetres, Persian") << persian << 7.921 << u"7\u066b921"_s;
    QTest::newRow("negative") << commaNbsp << -3.736 << "-3,736";
    QTest::newRow("long negative") << commaNbsp << -1921175.099 << "-1921175,099";
    QTest::newRow("zero") << commaNbsp << 0.0 << "0";
    QTest::newRow("integer") << commaNbsp << 5.0 << "5";
    QTest::newRow("15 places below 1") << commaNbsp << 0.000123456789012345678 << "0,00012345678901";
    QTest::newRow("rounds to zero below 1e-15") << commaNbsp << 4e-16 << "0";
    // The sign outlives the digits: a negative value that rounds to nothing shows as -0, while a
    // positive one shows as 0.
    QTest::newRow("tiny negative") << commaNbsp << -1e-20 << "-0";
    QTest::newRow("smallest subnormal") << commaNbsp << std::numeric_limits<double>::denorm_min() << "0";
    // The value is exact in a double, so this is a true tie; rounding to even would end in 4.
    QTest::newRow("halfway rounds away from zero") << commaNbsp << 123456789012344.5 << "123456789012345";
    QTest::newRow("largest fixed") << commaNbsp << 999999999999999.0 << "999999999999999";
    // The form is chosen after rounding: the value is below 1e15, but its rounded digits reach it.
    QTest::newRow("rounding reaches 1E15") << commaNbsp << 999999999999999.5 << "1E15";
    QTest::newRow("largest fixed negative") << commaNbsp << -99999999999999.0 << "-99999999999999";
    // Negative numbers leave the fixed form a decade sooner than positive ones: 15 integer digits
    // are shown in full without a sign, but only 14 with one.
    QTest::newRow("-1E14") << commaNbsp << -1e14 << "-1E14";
    QTest::newRow("negative halfway, exponent form") << commaNbsp << -123456789012344.5
                                                     << "-1,23456789012345E14";
    QTest::newRow("exponent form") << commaNbsp << 1.5e300 << "1,5E300";
    QTest::newRow("exponent form, point") << pointComma << 1.5e300 << "1.5E300";
    QTest::newRow("largest double") << commaNbsp << std::numeric_limits<double>::max()
                                    << "1,79769313486232E308";
}

void TestNumText::show()
{
    QFETCH(Separators, sep);
    QFETCH(double, value);
    QFETCH(QString, text);
    // The result is decoded as UTF-8, which the Persian row needs for its separator to match.
    QCOMPARE(QString::fromStdString(numtext::floatToStr(value, sep)), text);
}

QTEST_APPLESS_MAIN(TestNumText)
#include "tst_numtext.moc"
