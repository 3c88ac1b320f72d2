#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace testlib {

// The formula of a test (testlib.FORMULA): the codes of other tests of the same
// lab number in braces and constants as a bar and a number in braces, joined by
// "+", "-", "*" and "/", as in {HB}*{|3} or {DLC}+{TLC}/{|100}.
//
// Result entry computes a formula in one scan from left to right without
// precedence, and stored texts are computed that way whatever they hold. The
// parsed form records exactly what that scan meets, so its users compute it
// without a second reading of the text:
//  - "=" ends the scan, the rest of the text is ignored;
//  - "{" starts an operand and empties what was gathered; an operator inside
//    braces is dropped, outside braces it becomes the pending operator (a later
//    one replaces an earlier one);
//  - "}" ends an operand, which is applied with the pending operator; with none
//    the operand replaces what was accumulated (so -{A} is 0 minus A, and a
//    second operand without an operator starts afresh).
struct FormulaStep {
    // '+', '-', '*' or '/'; a null character when no operator was pending.
    QChar op;
    // True for a constant ("{|2.5}"): operand then holds the text after the bar.
    bool isConstant = false;
    // The test code or the constant's text, exactly as gathered (not trimmed):
    // codes are looked up trimmed and without regard to case, constants read as
    // numbers (blank or not a number: 0).
    QString operand;

    friend bool operator==(const FormulaStep&, const FormulaStep&) = default;
};

struct ParsedFormula {
    QString text;
    std::vector<FormulaStep> steps;
    // Why the text is not a well-formed formula, first fault first; empty for a
    // sound one. The editors refuse to store a formula with a problem; readers
    // of stored texts still get the steps the scan makes of it.
    QStringList problems;

    bool isBlank() const { return text.trimmed().isEmpty(); }
    bool wellFormed() const { return problems.isEmpty(); }
    // The test codes the formula reads, trimmed and upper-cased, in order.
    QStringList testCodes() const;

    friend bool operator==(const ParsedFormula&, const ParsedFormula&) = default;
};

ParsedFormula ParseFormula(const QString& text);

// The condition of a test (testlib.condition): expression, operator and number
// separated by "~", as in {HB}~<~20 or {A}+{B}~=~100. A value is accepted when
// the expression compares to the number by the operator.
struct ParsedCondition {
    enum class Comparison { Equal, Greater, Less, Never };

    QString text;
    // The scan of the whole text (only the expression before the first "~" can
    // close a brace; an "=" operator ends the scan).
    ParsedFormula expression;
    // The second "~" field exactly as it stands (the last field when there are
    // fewer): "=", ">" or "<"; anything else, a blank beside it too, never accepts.
    QString op;
    Comparison comparison = Comparison::Never;
    // The third field (the last when there are fewer) and its number (0 when it is
    // not one).
    QString numberText;
    double number = 0;
    QStringList problems;

    bool isBlank() const { return text.trimmed().isEmpty(); }
    bool wellFormed() const { return problems.isEmpty(); }

    friend bool operator==(const ParsedCondition&, const ParsedCondition&) = default;
};

ParsedCondition ParseCondition(const QString& text);

}  // namespace testlib
