/*
 * Pins down the conversions that turn loosely typed values into text, numbers, dates and yes/no
 * answers, together with small tests on field types, collection keys and report codes. Two ways of
 * failing recur, and callers depend on the difference: some functions swallow bad input and give a
 * fallback such as "", 0 or a fixed date, while others raise a base::Error, which errorOf turns
 * into its number for comparison.
 */
#include <gtest/gtest.h>

#include "support/ErrorOf.h"

#include "support/QtPrint.h"
#include "support/TempProgramFolder.h"

#include "app/core/AppState.h"
#include "app/core/CommonFunctions.h"
#include "app/core/Conversions.h"
#include "app/core/ValueTests.h"
#include "syprop.h"

using base::DateTime;
using base::Value;

namespace {

using testsupport::errorOf;

class Conversions : public ::testing::Test {
protected:
    void SetUp() override {
        core::app() = core::AppState{};
        // The log entry checked below carries the user name, so both are set here; folder is a
        // member and already exists when SetUp runs.
        core::app().errorLogFile = folder.file(QStringLiteral("Error.txt"));
        core::app().currentUserName = QStringLiteral("anita");
        core::ResetCommonFunctions();
    }
    void TearDown() override { core::app() = core::AppState{}; }
    testsupport::TempProgramFolder folder;
};

}  // namespace

TEST_F(Conversions, ToStrFallsBackForNullAndEmptyOnly) {
    EXPECT_EQ(core::ToStr(Value::null()), "");
    EXPECT_EQ(core::ToStr(Value(QString())), "");
    EXPECT_EQ(core::ToStr(Value::null(), Value("Arial")), "Arial");
    EXPECT_EQ(core::ToStr(Value(QString()), Value("Arial")), "Arial");
    EXPECT_EQ(core::ToStr(Value("Times"), Value("Arial")), "Times");
    EXPECT_EQ(core::ToStr(Value(1234.5)), "1234.5");
    EXPECT_EQ(core::ToStr(Value(-3)), "-3");
    EXPECT_EQ(core::ToStr(Value(DateTime::fromParts(2026, 12, 16))), "16/12/2026");
}

TEST_F(Conversions, ToStrOfAValueWithoutTextLogsAndGivesEmpty) {
    // No error reaches the caller: the mismatch, number 13, goes to the log and the result is the
    // empty text.
    EXPECT_EQ(core::ToStr(Value(std::make_shared<base::Object>())), "");
    EXPECT_TRUE(folder.read(QStringLiteral("Error.txt"))
                    .contains(QStringLiteral(" : anita 1:QORDLL | 13 | Type mismatch |test 0 | |in "
                                             "mycstr()\r\n")))
        << folder.read(QStringLiteral("Error.txt")).toStdString();
}

TEST_F(Conversions, ToDblAndToBooleanValue) {
    EXPECT_EQ(core::ToDbl(Value(" 12.5 ")), 12.5);
    // Text must be a number as a whole; the leading 12 is not used. A Boolean true below gives 0
    // too, not 1 or -1.
    EXPECT_EQ(core::ToDbl(Value("12a")), 0);
    EXPECT_EQ(core::ToDbl(Value::null()), 0);
    EXPECT_EQ(core::ToDbl(Value(true)), 0);
    EXPECT_EQ(core::ToDbl(Value(42)), 42);

    EXPECT_FALSE(core::ToBooleanValue(Value::null()));
    EXPECT_TRUE(core::ToBooleanValue(Value(-1)));
    EXPECT_TRUE(core::ToBooleanValue(Value("TRUE")));
    EXPECT_FALSE(core::ToBooleanValue(Value("false")));
    EXPECT_EQ(errorOf([] { core::ToBooleanValue(Value("Y")); }), base::err::TypeMismatch);
}

TEST_F(Conversions, ToBoolNormalisesTheCallersVariable) {
    QString v = QStringLiteral("  yes ");
    EXPECT_TRUE(core::ToBool(v));
    // The argument is trimmed and put in capitals where it stands, so the caller's own text
    // changes from "  yes " to "YES".
    EXPECT_EQ(v, "YES");
    for (const char* text : {"N", "", "1", "no", "T"}) {
        QString t = QString::fromUtf8(text);
        EXPECT_FALSE(core::ToBool(t)) << text;
    }
    EXPECT_TRUE(core::ToBool(QStringLiteral("true")));
}

TEST_F(Conversions, ToDateGivesTheFallbackNeverToday) {
    EXPECT_EQ(core::ToDate(Value("no date")), DateTime::zero());
    EXPECT_EQ(core::ToDate(Value::null()), DateTime::zero());
    const DateTime fallback = DateTime::fromParts(2001, 1, 1);
    EXPECT_EQ(core::ToDate(Value("no date"), fallback), fallback);
    EXPECT_EQ(core::ToDate(Value(""), fallback), fallback);
    // Read day first: 5 January, not 1 May.
    EXPECT_EQ(core::ToDate(Value("05/01/2024 13:07")), DateTime::fromParts(2024, 1, 5, 13, 7));
    const DateTime d = DateTime::fromParts(2024, 1, 5, 13, 7, 9);
    EXPECT_EQ(core::ToDate(Value(d), fallback), d);
}

TEST_F(Conversions, WholeNumbers) {
    struct Case {
        double value;
        int ceil;
        int fix;
    };
    // Below zero, rounding up and cutting towards zero agree: -2.7 gives -2 twice. Above zero they
    // differ, and even 2.0000001 rounds up to 3. The lowest int is written -2147483647 - 1 because
    // 2147483648 does not fit an int.
    const Case cases[] = {
        {2, 2, 2},
        {2.0000001, 3, 2},
        {2.1, 3, 2},
        {2.5, 3, 2},
        {3.5, 4, 3},
        {-0.5, 0, 0},
        {-2.5, -2, -2},
        {-2.7, -2, -2},
        {0, 0, 0},
        {-3, -3, -3},
        {2147483646.5, 2147483647, 2147483646},
        {-2147483648.0, -2147483647 - 1, -2147483647 - 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::CeilToLong(c.value), c.ceil) << c.value;
        EXPECT_EQ(core::FixToLong(c.value), c.fix) << c.value;
    }
    // The limit applies to the rounded result: 2147483647.5 rounds up to 2147483648 and overflows,
    // while 2147483647.9 below is cut to 2147483647 and fits. NaN must be caught too, although it
    // compares false with both limits.
    EXPECT_EQ(errorOf([] { core::CeilToLong(2147483647.5); }), base::err::Overflow);
    EXPECT_EQ(errorOf([] { core::CeilToLong(3e9); }), base::err::Overflow);
    EXPECT_EQ(errorOf([] { core::FixToLong(-2147483649.0); }), base::err::Overflow);
    EXPECT_EQ(errorOf([] { core::FixToLong(std::nan("")); }), base::err::Overflow);
    EXPECT_EQ(core::FixToLong(2147483647.9), 2147483647);
}

TEST_F(Conversions, MaxAndMinReadBothAsNumbers) {
    // "ten" is no number and counts as 0, which beats -1; null counts as 0 too and is the lower of
    // 0 and 5.
    EXPECT_EQ(core::MaxOf(Value("ten"), Value(-1)), 0);
    EXPECT_EQ(core::MinOf(Value::null(), Value(5)), 0);
    EXPECT_EQ(core::MaxOf(Value("7"), Value(3.5)), 7);
    EXPECT_EQ(core::MinOf(Value("7"), Value(3.5)), 3.5);
    EXPECT_EQ(core::MaxOf(Value(-2), Value(-2.0)), -2);
}

TEST_F(Conversions, FieldTypeTests) {
    for (int t : {2, 3, 4, 5, 6, 131}) EXPECT_TRUE(core::IsNumericType(t)) << t;
    for (int t : {0, 7, 11, 14, 17, 20, 135, 202}) EXPECT_FALSE(core::IsNumericType(t)) << t;
    for (int t : {4, 5, 6}) EXPECT_TRUE(core::IsFloatType(t)) << t;
    for (int t : {2, 3, 131}) EXPECT_FALSE(core::IsFloatType(t)) << t;
    for (int t : {7, 133, 134, 135}) EXPECT_TRUE(core::IsDateType(t)) << t;
    // 132 and 136 stand just outside the run 133 to 135, so they catch a range that is one too
    // wide.
    for (int t : {0, 5, 8, 132, 136, 202}) EXPECT_FALSE(core::IsDateType(t)) << t;
}

TEST_F(Conversions, CollectionKeyTests) {
    base::Collection texts;
    texts.add(Value("x"), QStringLiteral("Code"));
    // The key is found, but its item is text and not an object, which raises an error; a key that
    // is absent just gives false.
    EXPECT_EQ(errorOf([&] { core::CollHasObjectKey(texts, QStringLiteral("code")); }),
              base::err::CollectionItem);
    EXPECT_FALSE(core::CollHasObjectKey(texts, QStringLiteral("other")));
    EXPECT_TRUE(core::CollHasItemKey(texts, QStringLiteral("CODE")));
    EXPECT_FALSE(core::CollHasItemKey(texts, QStringLiteral("other")));
    EXPECT_FALSE(core::CollHasItemKey(texts, QString()));

    base::Collection objects;
    objects.add(Value(std::make_shared<syprop>()), QStringLiteral("a"));
    EXPECT_TRUE(core::CollHasObjectKey(objects, QStringLiteral("A")));
    EXPECT_TRUE(core::CollHasItemKey(objects, QStringLiteral("A")));
}

TEST_F(Conversions, ReportColumnsAndStockMovements) {
    EXPECT_TRUE(core::IsSerialColumn(QStringLiteral("  (sno) ")));
    EXPECT_TRUE(core::IsSerialColumn(QStringLiteral("(SNO)")));
    EXPECT_FALSE(core::IsSerialColumn(QStringLiteral("sno")));

    struct Case {
        Value code;
        int sign;
    };
    const Case cases[] = {
        {Value(" s "), 1}, {Value("R"), 1},    {Value("i"), -1}, {Value("X"), 0},
        {Value("O"), 0},   {Value::null(), 0}, {Value(""), 0},   {Value("IR"), 0},
    };
    // The whole code counts, after trimming and without regard to case, so "IR" gives 0 though it
    // begins with I.
    for (const auto& c : cases) EXPECT_EQ(core::StockMovementSign(c.code), c.sign);

    EXPECT_EQ(core::AlignCode(0), 1);
    EXPECT_EQ(core::AlignCode(-1), 2);
    EXPECT_EQ(core::AlignCode(1), 2);
    EXPECT_EQ(core::MapAlignment(1), 1);
    EXPECT_EQ(core::MapAlignment(3), 4);
    EXPECT_EQ(core::MapAlignment(0), 2);
    EXPECT_EQ(core::MapAlignment(2), 2);
}
