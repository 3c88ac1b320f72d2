/*
 * Checks the two parsers of the test library's stored texts: formulas such as "{A}+{B}/{|2}" and
 * conditions such as "{HB}~<~20". ParseFormula gives two independent results, the steps a left to
 * right scan meets and a list of problems, so even a malformed text has steps. ParseCondition
 * splits its text at "~" and carries the steps of the same scan as its expression. The tests are
 * tables of texts with the expected outcome and need neither a database nor a window.
 */
#include <gtest/gtest.h>

#include "app/testlib/FormulaSyntax.h"
#include "support/QtPrint.h"

using testlib::FormulaStep;
using testlib::ParseCondition;
using testlib::ParsedCondition;
using testlib::ParseFormula;

namespace {

// Builds the expected step for a test code: the operator before it, the constant flag off, and the
// text as the scan leaves it.
FormulaStep code(QChar op, const char* c) {
    return {op, false, QString::fromUtf8(c)};
}
// The same for a number written as "{|2}": the flag is on and the text is "2", without the bar.
FormulaStep constant(QChar op, const char* c) {
    return {op, true, QString::fromUtf8(c)};
}

struct ScanCase {
    const char* text;
    std::vector<FormulaStep> steps;
};

}  // namespace

// The steps are what result entry's one scan from left to right meets, whatever
// the text holds; stored texts are computed from them.
TEST(FormulaSyntax, StepsFollowTheScanFromLeftToRight) {
    // A null character marks an operand that has no operator before it, such as the first of a
    // formula.
    const QChar none;
    // In "{A}+-{B}{C}" the "-" replaces the "+", so B carries "-" and C carries nothing. In "{
    // |2}" the blank before the bar makes the operand a code, " |2", and not a constant. In
    // "{HB}~<~20" no closing brace follows HB, so the rest gives no step.
    const ScanCase cases[] = {
        {"{A}+{B}/{|2}", {code(none, "A"), code(u'+', "B"), constant(u'/', "2")}},
        {"{DLC}+{TLC} / {|100}", {code(none, "DLC"), code(u'+', "TLC"), constant(u'/', "100")}},
        {"-{A}", {code(u'-', "A")}},
        // "=" ends the scan; an operator inside braces is dropped.
        {"{A}*{B}={C}", {code(none, "A"), code(u'*', "B")}},
        {"{A+B}", {code(none, "AB")}},
        // A later operator replaces an earlier one; an operand without one replaces
        // what was accumulated.
        {"{A}+-{B}{C}", {code(none, "A"), code(u'-', "B"), code(none, "C")}},
        // Text gathered outside braces before a closing brace is read as a code.
        {"X}", {code(none, "X")}},
        {"{ |2}", {code(none, " |2")}},
        {"{HB}~<~20", {code(none, "HB")}},
        {"", {}},
    };
    for (const ScanCase& c : cases) {
        // Only the steps are compared. Several of these texts are malformed, and their problems
        // are the business of the tests further down.
        const auto f = ParseFormula(QString::fromUtf8(c.text));
        EXPECT_EQ(f.steps, c.steps) << c.text;
    }
}

// A formula of blanks only counts as sound, as do a leading minus and blanks inside the braces
// around a code or after the bar of a constant.
TEST(FormulaSyntax, SoundFormulasHaveNoProblem) {
    for (const char* text :
         {"{A}+{B}/{|2}", "{DLC}+{TLC} / {|100}", "-{A}", "{ HB }*{| 2.5}", "  ", "{A}/{B}*{|3}"}) {
        const auto f = ParseFormula(QString::fromUtf8(text));
        EXPECT_TRUE(f.wellFormed())
            << text << ": " << f.problems.join(QStringLiteral("; ")).toStdString();
    }
    // The codes come back trimmed and in upper case, and the constant 3 is left out.
    EXPECT_EQ(ParseFormula(QStringLiteral("{hb}*{|3}+{ Tlc }")).testCodes(),
              (QStringList{QStringLiteral("HB"), QStringLiteral("TLC")}));
}

// These texts still give steps when scanned: "{A+B}" is read there as the code AB, while here the
// lost "+" is reported. A formula may begin with "-" but not with "*", and a plain number outside
// braces is refused where "{|100}" is accepted.
TEST(FormulaSyntax, MalformedFormulasSayWhy) {
    const std::pair<const char*, const char*> cases[] = {
        {"{A}+{B", "a \"{\" is not closed"},
        {"{A}}", "a \"}\" has no \"{\" before it"},
        {"{A{B}", "a \"{\" opens inside another pair of braces"},
        {"{A+B}", "the operator \"+\" stands inside braces"},
        {"{A}{B}", "an operator is missing before \"{B}\""},
        {"{A}+*{B}", "two operators follow each other"},
        {"{A}+", "the formula ends with an operator"},
        {"{A}={B}", "a formula cannot hold \"=\""},
        {"{}", "a pair of braces holds no test code"},
        {"{|two}", "the constant \"{|two}\" is not a number"},
        {"{A} x {B}", "the text \"x\" stands outside braces"},
        {"{A} / 100", "the text \"100\" stands outside braces"},
        {"*{A}", "the formula begins with \"*\""},
        {"HB", "the text \"HB\" stands outside braces"},
    };
    for (const auto& [text, problem] : cases) {
        const auto f = ParseFormula(QString::fromUtf8(text));
        // The assertion ends the test here, because first() on an empty problem list is not
        // allowed.
        ASSERT_FALSE(f.wellFormed()) << text;
        EXPECT_EQ(f.problems.first(), QString::fromUtf8(problem)) << text;
    }
}

TEST(ConditionSyntax, PartsAreReadAsResultEntryReadsThem) {
    struct Case {
        const char* text;
        const char* op;
        ParsedCondition::Comparison comparison;
        double number;
    };
    using C = ParsedCondition::Comparison;
    // For "{A} ~ < ~ 20" the number is still read as 20, but " < " with its blanks matches no
    // comparison, so the condition never holds. "{A}>5" has no third part, which leaves the number
    // at 0.
    const Case cases[] = {
        {"{HB}~<~20", "<", C::Less, 20},
        {"{A}+{B}~=~100", "=", C::Equal, 100},
        {"{A}~>~-5.5", ">", C::Greater, -5.5},
        // A blank beside the operator makes another operator; without "~" the
        // operator is the whole text (the last field).
        {"{A} ~ < ~ 20", " < ", C::Never, 20},
        {"{A}>5", "{A}>5", C::Never, 0},
    };
    for (const Case& c : cases) {
        const ParsedCondition p = ParseCondition(QString::fromUtf8(c.text));
        EXPECT_EQ(p.op, QString::fromUtf8(c.op)) << c.text;
        EXPECT_EQ(p.comparison, c.comparison) << c.text;
        EXPECT_EQ(p.number, c.number) << c.text;
    }
    // The expression is the scan of the whole text, which the "=" operator ends.
    EXPECT_EQ(ParseCondition(QStringLiteral("{A}+{B}~=~100")).expression.steps.size(), 2u);
}

// An empty condition is sound, just as an empty formula is. The problems of the expression count
// as problems of the condition, so "{A}{B}~<~20" fails with the formula's own message.
TEST(ConditionSyntax, OnlyAWellFormedConditionIsSound) {
    for (const char* text : {"{HB}~<~20", "{A}+{B}~=~100", "{A}~>~-5.5", ""})
        EXPECT_TRUE(ParseCondition(QString::fromUtf8(text)).wellFormed()) << text;
    const std::pair<const char*, const char*> cases[] = {
        {"{A}>5", "it must have three parts separated by \"~\": expression~operator~number"},
        {"{A}~<~20~1", "it must have three parts separated by \"~\": expression~operator~number"},
        {"{A} ~ < ~ 20", "the operator \" < \" must be =, > or < with no blank beside it"},
        {"{A}~=~high", "the part after the operator \"high\" is not a number"},
        {"{A}~<~{B}", "the part after the operator \"{B}\" is not a number"},
        {"20~<~{A}", "the part before the first \"~\" names no test in braces"},
        {"{A}{B}~<~20", "an operator is missing before \"{B}\""},
    };
    for (const auto& [text, problem] : cases) {
        const ParsedCondition p = ParseCondition(QString::fromUtf8(text));
        ASSERT_FALSE(p.wellFormed()) << text;
        EXPECT_EQ(p.problems.first(), QString::fromUtf8(problem)) << text;
    }
}
