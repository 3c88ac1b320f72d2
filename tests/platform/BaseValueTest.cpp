/*
 * Checks how a base::Value converts to text, numbers, booleans, dates and Qt variants, and which
 * error a refused conversion raises. The tests share no state: each builds its own values, and
 * errorOf turns a raised error into a number to compare. Two blank states run through them: Null
 * raises InvalidUseOfNull in the strict conversions, while an empty Value gives "", 0, false or
 * the zero date.
 */
#include <gtest/gtest.h>

#include "support/ErrorOf.h"

#include "support/QtPrint.h"

#include <cmath>

#include "platform/base/Error.h"
#include "platform/base/Value.h"

using base::DateTime;
using base::Value;

namespace {

using testsupport::errorOf;

// An object that does have a default value, so a Value holding it converts through that inner one:
// around Value(7) the text is "7". A plain base::Object raises TypeMismatch instead.
class Labelled : public base::Object {
public:
    explicit Labelled(Value v) : v_(std::move(v)) {}
    bool hasDefaultValue() const override { return true; }
    Value defaultValue() const override { return v_; }

private:
    Value v_;
};

}  // namespace

TEST(BaseValue, TextFormsFollowTheSystem) {
    struct Case {
        Value value;
        const char* text;
    };
    // Doubles keep 15 significant digits, so 0.1 + 0.2, stored as 0.30000000000000004, reads
    // "0.3". A date made without a time shows no clock part.
    const Case cases[] = {
        {Value(), ""},
        {Value(true), "True"},
        {Value(false), "False"},
        {Value(-42), "-42"},
        {Value(0.1 + 0.2), "0.3"},
        {Value(-2.5), "-2.5"},
        {Value(1e20), "1E+20"},
        {Value(1.5e-7), "1.5E-07"},
        {Value(123456789012345678.0), "1.23456789012346E+17"},
        {Value(DateTime::fromParts(2026, 12, 16)), "16/12/2026"},
        {Value(DateTime::fromParts(2026, 12, 16, 9, 5, 7)), "16/12/2026 09:05:07"},
        {Value(std::make_shared<Labelled>(Value(7))), "7"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.toText(), QString::fromUtf8(c.text)) << c.text;
}

TEST(BaseValue, StrictConversionsRaiseOnNullAndMismatch) {
    const Value null = Value::null();
    EXPECT_EQ(errorOf([&] { null.toText(); }), base::err::InvalidUseOfNull);
    EXPECT_EQ(errorOf([&] { null.toDouble(); }), base::err::InvalidUseOfNull);
    EXPECT_EQ(errorOf([&] { null.toBool(); }), base::err::InvalidUseOfNull);
    EXPECT_EQ(errorOf([&] { null.toDate(); }), base::err::InvalidUseOfNull);

    EXPECT_EQ(errorOf([] { Value("12a").toDouble(); }), base::err::TypeMismatch);
    EXPECT_EQ(errorOf([] { Value("yes").toBool(); }), base::err::TypeMismatch);
    EXPECT_EQ(errorOf([] { Value("no date").toDate(); }), base::err::TypeMismatch);
    // An object without a default value has no text.
    EXPECT_EQ(errorOf([] { Value(std::make_shared<base::Object>()).toText(); }),
              base::err::TypeMismatch);
}

TEST(BaseValue, NumbersBooleansAndDatesConvert) {
    EXPECT_DOUBLE_EQ(Value(" 1,234.5 ").toDouble(), 1234.5);
    // True counts as -1, not 1.
    EXPECT_DOUBLE_EQ(Value(true).toDouble(), -1);
    EXPECT_DOUBLE_EQ(Value().toDouble(), 0);
    // Day 0 is 30/12/1899, so 1 January 1900 is day 2 and noon adds the half.
    EXPECT_DOUBLE_EQ(Value(DateTime::fromParts(1900, 1, 1, 12)).toDouble(), 2.5);

    EXPECT_TRUE(Value(" true ").toBool());
    EXPECT_FALSE(Value("FALSE").toBool());
    EXPECT_TRUE(Value("-1").toBool());
    EXPECT_FALSE(Value("0").toBool());
    // Truth is tested before any rounding; 0.5 taken to a whole number first would be false.
    EXPECT_TRUE(Value(0.5).toBool());
    EXPECT_FALSE(Value().toBool());

    EXPECT_EQ(Value("16/Dec/2026 10:15").toDate(), DateTime::fromParts(2026, 12, 16, 10, 15));
    EXPECT_EQ(Value(2.5).toDate(), DateTime::fromParts(1900, 1, 1, 12));
    EXPECT_EQ(Value().toDate(), DateTime::zero());
}

// A tie goes to the even neighbour: 2.5 gives 2 but 3.5 gives 4. A number out of range raises
// Overflow.
TEST(BaseValue, WholeNumbersRoundHalfToEven) {
    EXPECT_EQ(Value(2.5).toInteger(), 2);
    EXPECT_EQ(Value(3.5).toInteger(), 4);
    EXPECT_EQ(Value(-2.5).toInteger(), -2);
    EXPECT_EQ(Value("7.5").toInteger(), 8);
    EXPECT_EQ(errorOf([] { Value(1e30).toInteger(); }), base::err::Overflow);
}

TEST(BaseValue, NumericAndDateTestsMatchTheConversions) {
    EXPECT_TRUE(Value().isNumeric());
    EXPECT_TRUE(Value(true).isNumeric());
    EXPECT_TRUE(Value("1E5").isNumeric());
    EXPECT_FALSE(Value("abc").isNumeric());
    EXPECT_FALSE(Value::null().isNumeric());
    EXPECT_FALSE(Value(DateTime::zero()).isNumeric());

    EXPECT_TRUE(Value("30/12/1899").isDateLike());
    EXPECT_TRUE(Value(DateTime::zero()).isDateLike());
    EXPECT_FALSE(Value(5).isDateLike());
    EXPECT_FALSE(Value("5").isDateLike());
}

TEST(BaseValue, QtVariantsRoundTrip) {
    EXPECT_TRUE(Value::fromVariant(QVariant()).isEmpty());
    // A variant holding nullptr is Null and an invalid one is Empty; mixing them up would change
    // which conversions raise.
    EXPECT_TRUE(Value::fromVariant(QVariant::fromValue(nullptr)).isNull());
    EXPECT_TRUE(Value::fromVariant(Value::null().toVariant()).isNull());
    EXPECT_EQ(Value::fromVariant(QVariant(QString())), Value(QString()));
    const Value d(DateTime::fromParts(2024, 2, 29, 23, 59, 58));
    EXPECT_EQ(Value::fromVariant(d.toVariant()), d);
    EXPECT_EQ(Value::fromVariant(QVariant(42)), Value(42));
    EXPECT_EQ(Value::fromVariant(QVariant(2.25)), Value(2.25));
}
