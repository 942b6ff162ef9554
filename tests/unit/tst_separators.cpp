// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The decimal and group separators are taken from the user's locale at start-up.
#include "forms/application.h"
#include "numtext/numtext.h"

#include <QTest>

namespace {

char32_t expected(const char *variable)
{
    const QString text = qEnvironmentVariable(variable);
    if (text.startsWith(u"U+"))
        return static_cast<char32_t>(text.mid(2).toUInt(nullptr, 16));
    return text.isEmpty() ? U'\0' : text.toUcs4().front();
}

} // namespace

class TestSeparators : public QObject {
    Q_OBJECT

private slots:
    void readFromLocale()
    {
        QCOMPARE(lcl::Application->UserSeparators().decimal, expected("EXPECT_DECIMAL"));
        QCOMPARE(lcl::Application->UserSeparators().thousands, expected("EXPECT_GROUP"));
    }
};

int main(int argc, char *argv[])
{
    lcl::TApplication application(argc, argv);
    TestSeparators tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_separators.moc"
