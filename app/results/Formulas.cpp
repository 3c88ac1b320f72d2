#include "Formulas.h"

#include "app/core/Conversions.h"
#include "platform/base/NumberText.h"

namespace results {

QString CalcFormula(const testlib::ParsedFormula& formula, const FieldValueLookup& valueOf) {
    // Empty while a division by 0 stands: the text form is then "", read as 0 by
    // the next step.
    std::optional<double> acc = 0.0;
    bool divides = false;
    for (const testlib::FormulaStep& step : formula.steps) {
        const double operand =
            core::ToDbl(step.isConstant ? step.operand : valueOf(step.operand.trimmed()));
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
    if (!acc) return {};
    return base::numberText(divides ? base::roundHalfEven(*acc, 2) : *acc);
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
