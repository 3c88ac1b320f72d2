#include "Formulas.h"

#include <cmath>

#include "app/core/Conversions.h"
#include "platform/base/NumberText.h"

namespace results {

namespace {

// A result as typed, read as a number only when it is one whole.
std::optional<double> numberOf(const QString& text) {
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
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

QString GetFieldValue(const FieldCollection& fields, const QString& testCode) {
    const QString code = testCode.trimmed().toUpper();
    for (const TestcapsPtr& f : fields)
        if (f->FLDNAME.trimmed().toUpper() == code) return f->CURRVAL;
    return {};
}

}  // namespace results
