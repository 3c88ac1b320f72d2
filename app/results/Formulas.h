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

// The value of a parsed formula: its steps applied strictly from left to right,
// operands read as numbers (blank, a word or a missing test counts 0), starting
// from 0 with no operator pending (an operand without an operator replaces what
// was accumulated). A division by 0 gives the empty text, which a later step reads
// as 0. A formula that divides is rounded once, at the end, to two decimal places
// (a half to the even digit); the steps work on the exact quotients, so
// {A}/{B}*{|3} with 10 and 3 gives 10.
QString CalcFormula(const testlib::ParsedFormula& formula, const FieldValueLookup& valueOf);

// The message refusing a value by the test's condition, or nothing when the value
// is accepted. The expression's value is compared to the condition's number as
// both read in their general text form; an operator other than "=", ">" or "<"
// (a missing one, or one with blanks beside it) accepts nothing.
std::optional<QString> ConditionRefusal(const testlib::ParsedCondition& condition,
                                        const FieldValueLookup& valueOf);

// The value on screen of the first field whose test code equals the code (trimmed,
// without regard to case), on any page; "" when none has it.
QString GetFieldValue(const FieldCollection& fields, const QString& testCode);

}  // namespace results
