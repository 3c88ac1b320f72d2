#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "TESTCAPS.h"
#include "app/testlib/FormulaSyntax.h"

// Formulas and conditions of tests, computed over the values of the other fields
// of the same lab number.
namespace results {

// The value on screen of the field of a test code ("" when the lab number has no
// such test).
using FieldValueLookup = std::function<QString(const QString& testCode)>;

// What a formula gives: its value, or, when an operand is not a number, no value
// and that operand.
struct FormulaOutcome {
    QString value;
    QString operand;       // the test code (or the constant's text) that is not a number
    QString operandValue;  // what it holds
    bool hasValue() const { return operand.isEmpty() && !value.isEmpty(); }
};

// The value of a parsed formula: its steps applied strictly from left to right,
// starting from 0 with no operator pending (an operand without an operator
// replaces what was accumulated). Every operand must be a number as typed (blanks
// around it aside): an empty field, a word, "-", a number with its unit, or a
// missing test give no value at all, since a result taken as 0 would be printed
// as a true one. A division by 0 gives the empty text, which a later step reads
// as 0. A formula that divides is rounded once, at the end, to two decimal places
// (a half to the even digit); the steps work on the exact quotients, so
// {A}/{B}*{|3} with 10 and 3 gives 10. A result too large to hold gives no value.
FormulaOutcome WorkFormula(const testlib::ParsedFormula& formula, const FieldValueLookup& valueOf);
// The value alone ("" when there is none).
QString CalcFormula(const testlib::ParsedFormula& formula, const FieldValueLookup& valueOf);
// What the screen says of a formula that gives no value: which operand and why;
// "" when it has a value.
QString FormulaNoValueNote(const FormulaOutcome& outcome);

// The message refusing a value by the test's condition, or nothing when the value
// is accepted. The expression's value is compared to the condition's number as
// both read in their general text form; an operator other than "=", ">" or "<"
// (a missing one, or one with blanks beside it) accepts nothing.
std::optional<QString> ConditionRefusal(const testlib::ParsedCondition& condition,
                                        const FieldValueLookup& valueOf);

// Puts a formula field (of a text result) in step with the values it reads, as
// result entry and the worksheet both do: its value becomes what the formula
// gives, unless the user typed over it (formulaTypedOver) or none of the tests it
// reads has a value yet. Sets CURRVAL, tval and the performed flag; true when it
// set them. `computed` gets what the formula gives, when asked.
bool KeepFormulaInStep(TESTCAPS& field, const FieldValueLookup& valueOf,
                       FormulaOutcome* computed = nullptr);
// Whether a stored formula result was typed over: the formula over the stored
// values (`storedValueOf`) gives another value. Set at a load.
void MarkFormulaTypedOver(TESTCAPS& field, const FieldValueLookup& storedValueOf);

// The value on screen of the first field whose test code equals the code (trimmed,
// without regard to case), on any page; "" when none has it.
QString GetFieldValue(const FieldCollection& fields, const QString& testCode);

}  // namespace results
