// Formulas and conditions of tests over the other fields of a lab number.
#include <gtest/gtest.h>

#include <QHash>

#include "app/results/Formulas.h"

using results::CalcFormula;
using results::ConditionRefusal;

namespace {

results::FieldValueLookup fieldsOf(QHash<QString, QString> values) {
    return [values](const QString& code) { return values.value(code.trimmed().toUpper()); };
}

}  // namespace

TEST(Formula, ComputesStrictlyFromLeftToRight) {
    struct Case {
        const char* formula;
        QHash<QString, QString> fields;
        const char* value;
    };
    const Case cases[] = {
        {"{A}+{B}/{|2}", {{"A", "4"}, {"B", "6"}}, "5"},
        // The quotient is not rounded before the product: only the end is.
        {"{A}/{B}*{|3}", {{"A", "10"}, {"B", "3"}}, "10"},
        {"{A}/{B}", {{"A", "10"}, {"B", "3"}}, "3.33"},
        {"{A}/{B}", {{"A", "1"}, {"B", "8"}}, "0.12"},  // 0.125, a half to the even digit
        {"{A}/{B}", {{"A", "10"}, {"B", ""}}, ""},
        {"{A}/{B}", {{"A", "10"}, {"B", "0"}}, ""},
        {"{A}/{B}+{C}", {{"A", "10"}, {"B", "0"}, {"C", "7"}}, "7"},
        {"-{A}", {{"A", "4.5"}}, "-4.5"},
        {"{A}*{|3}={B}", {{"A", "2"}, {"B", "100"}}, "6"},
        {"{ a }+{b}", {{"A", "1"}, {"B", "2"}}, "3"},
        {"{A}{B}", {{"A", "1"}, {"B", "2"}}, "2"},  // no operator: the operand replaces
        {"{A", {{"A", "1"}}, "0"},
        {"{A}*{B}", {{"A", "0.1"}, {"B", "3"}}, "0.3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalcFormula(testlib::ParseFormula(c.formula), fieldsOf(c.fields)), c.value)
            << c.formula;
}

// A result that is not a number gives the formula no value, and the note says
// which operand: a value taken as 0 would print as a true result.
TEST(Formula, AnOperandThatIsNotANumberGivesNoValueAndIsNamed) {
    struct Case {
        const char* dbil;
        const char* value;  // of {TBIL}-{DBIL} with TBIL 1.1
        const char* note;
    };
    const Case cases[] = {
        {"abc", "", "DBIL is not a number"},
        {"-", "", "DBIL is not a number"},
        {"", "", "DBIL is empty"},
        {"   ", "", "DBIL is empty"},
        {"0.2 mg/dl", "", "DBIL is not a number"},
        {"0.10.2", "", "DBIL is not a number"},
        {"<0.1", "", "DBIL is not a number"},
        {"1,5", "-0.4", ""},  // the decimal comma, as the abnormal rule reads it
        {"inf", "", "DBIL is not a number"},
        {" 0.2 ", "0.9", ""},
        {"-0.4", "1.5", ""},
        {"1e308", "-1E+308", ""},
    };
    const testlib::ParsedFormula formula = testlib::ParseFormula("{TBIL}-{DBIL}");
    for (const Case& c : cases) {
        const results::FormulaOutcome out =
            results::WorkFormula(formula, fieldsOf({{"TBIL", "1.1"}, {"DBIL", c.dbil}}));
        EXPECT_EQ(out.value, c.value) << c.dbil;
        EXPECT_EQ(results::FormulaNoValueNote(out), c.note) << c.dbil;
    }
    // A missing test, a word in a constant, and a result too large to hold.
    const struct {
        const char* formula;
        QHash<QString, QString> fields;
        const char* note;
    } others[] = {
        {"{|2.5}*{X}", {}, "X is empty"},
        {"{HB}*{|2}", {{"HB", "Positive"}}, "HB is not a number"},
        {"{A}*{|x}", {{"A", "2"}}, "x is not a number"},
        {"{A}*{A}", {{"A", "1e308"}}, ""},
    };
    for (const auto& c : others) {
        const results::FormulaOutcome out =
            results::WorkFormula(testlib::ParseFormula(c.formula), fieldsOf(c.fields));
        EXPECT_EQ(out.value, "") << c.formula;
        EXPECT_EQ(results::FormulaNoValueNote(out), c.note) << c.formula;
    }
}

TEST(Condition, AcceptsOrRefusesWithTheMessageEndingInOperatorAndValue) {
    struct Case {
        const char* condition;
        const char* hb;
        const char* refusal;  // "" accepted
    };
    const Case cases[] = {
        {"{HB}~<~20", "9", ""},
        {"{HB}~<~20", "25", "The Values Does not match the Condition  <25"},
        {"{HB}~>~20", "100", ""},
        {"{HB}~=~5", "5.0", ""},
        {"{HB}+{|0.1}~=~5.1", "5", ""},
        {"{HB}>5", "9", "The Values Does not match the Condition  {HB}>59"},
        {"{HB} ~ < ~ 20", "9", "The Values Does not match the Condition   < 9"},
    };
    for (const Case& c : cases) {
        const auto refusal =
            ConditionRefusal(testlib::ParseCondition(c.condition), fieldsOf({{"HB", c.hb}}));
        EXPECT_EQ(refusal.value_or(QString()), c.refusal) << c.condition << " with " << c.hb;
    }
}

TEST(FieldLookup, FindsTheFirstFieldOfTheCodeOnAnyPage) {
    results::FieldCollection fields;
    for (const char* code : {"HB", " tlc ", "HB"}) {
        auto f = std::make_shared<results::TESTCAPS>();
        f->FLDNAME = code;
        f->CURRVAL = QString::fromLatin1(code) + "-value";
        fields.push_back(f);
    }
    EXPECT_EQ(results::GetFieldValue(fields, "TLC"), " tlc -value");
    EXPECT_EQ(results::GetFieldValue(fields, "hb"), "HB-value");
    EXPECT_EQ(results::GetFieldValue(fields, "ESR"), "");
}
