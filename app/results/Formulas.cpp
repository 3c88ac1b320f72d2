#include "Formulas.h"

#include <cmath>

#include "NormalRange.h"
#include "app/core/Conversions.h"
#include "platform/base/NumberText.h"

namespace results {

namespace {

// A result as typed, read as a number only when it is one whole, as the abnormal
// rule reads it ("3,2" is 3.2; "<0.01" is no number to compute with).
std::optional<double> numberOf(const QString& text) {
    const ResultNumber n = ReadResultNumber(text);
    if (!n.isPlainNumber()) return std::nullopt;
    return n.number;
}

}  // namespace

FormulaOutcome WorkFormula(const testlib::ParsedFormula& formula, const FieldValueLookup& valueOf) {
    FormulaOutcome out;
    // Empty while a division by 0 stands: the text form is then "", read as 0 by
    // the next step.
    std::optional<double> acc = 0.0;
    bool divides = false;
    for (const testlib::FormulaStep& step : formula.steps) {
        const QString text = step.isConstant ? step.operand : valueOf(step.operand.trimmed());
        const std::optional<double> number = numberOf(text);
        if (!number) {
            out.operand = step.operand.trimmed();
            out.operandValue = text;
            return out;
        }
        const double operand = *number;
        const double a = acc.value_or(0.0);
        switch (step.op.unicode()) {
            case '+':
                acc = a + operand;
                break;
            case '-':
                acc = a - operand;
                break;
            case '*':
                acc = a * operand;
                break;
            case '/':
                divides = true;
                acc = operand != 0 ? std::optional<double>(a / operand) : std::nullopt;
                break;
            default:
                acc = operand;
                break;
        }
    }
    if (!acc || !std::isfinite(*acc)) return out;
    out.value = base::numberText(divides ? base::roundHalfEven(*acc, 2) : *acc);
    return out;
}

QString CalcFormula(const testlib::ParsedFormula& formula, const FieldValueLookup& valueOf) {
    return WorkFormula(formula, valueOf).value;
}

QString FormulaNoValueNote(const FormulaOutcome& outcome) {
    if (outcome.operand.isEmpty()) return {};
    if (outcome.operandValue.trimmed().isEmpty())
        return QStringLiteral("%1 is empty").arg(outcome.operand);
    return QStringLiteral("%1 is not a number").arg(outcome.operand);
}

std::optional<QString> ConditionRefusal(const testlib::ParsedCondition& condition,
                                        const FieldValueLookup& valueOf) {
    const QString valueText = CalcFormula(condition.expression, valueOf);
    // Both sides as the numbers their general text forms stand for, so that 5 and
    // 5.0, or a sum a hair off its text, compare as written.
    const double value = core::ToDbl(valueText);
    const double number = core::ToDbl(base::numberText(condition.number));
    bool accepted = false;
    using C = testlib::ParsedCondition::Comparison;
    switch (condition.comparison) {
        case C::Equal:
            accepted = value == number;
            break;
        case C::Greater:
            accepted = value > number;
            break;
        case C::Less:
            accepted = value < number;
            break;
        case C::Never:
            accepted = false;
            break;
    }
    if (accepted) return std::nullopt;
    return QStringLiteral("The Values Does not match the Condition  ") + condition.op + valueText;
}

bool KeepFormulaInStep(TESTCAPS& f, const FieldValueLookup& valueOf, FormulaOutcome* computed) {
    if (f.typ != QLatin1String("T") || f.FORMULA.trimmed().isEmpty()) return false;
    const FormulaOutcome outcome = WorkFormula(f.parsedFormula, valueOf);
    if (computed) *computed = outcome;
    if (f.formulaTypedOver) return false;
    // A formula none of whose tests has a value yet is left as it stands.
    bool anyValue = false;
    for (const QString& code : f.parsedFormula.testCodes())
        if (!valueOf(code).trimmed().isEmpty()) anyValue = true;
    if (!anyValue) return false;
    f.CURRVAL = outcome.value;
    f.tval = outcome.value;
    f.ISPERF = outcome.value.trimmed().isEmpty() ? QStringLiteral("N") : QStringLiteral("Y");
    return true;
}

void MarkFormulaTypedOver(TESTCAPS& f, const FieldValueLookup& storedValueOf) {
    if (f.FORMULA.trimmed().isEmpty() || f.tval.trimmed().isEmpty()) return;
    f.formulaTypedOver = CalcFormula(f.parsedFormula, storedValueOf) != f.tval;
}

QString GetFieldValue(const FieldCollection& fields, const QString& testCode) {
    const QString code = testCode.trimmed().toUpper();
    for (const TestcapsPtr& f : fields)
        if (f->FLDNAME.trimmed().toUpper() == code) return f->CURRVAL;
    return {};
}

}  // namespace results
