/*
 * Scans formula texts character by character into steps, and notes problems beside them without
 * letting a problem stop the scan. A condition is cut at its "~" signs and scanned twice: the
 * whole text gives the expression that is kept, and the first part alone gives the problems
 * reported to the user.
 */
#include "FormulaSyntax.h"

#include "app/core/Conversions.h"
#include "app/core/TextUtilities.h"
#include "platform/base/Value.h"

namespace testlib {

namespace {

bool isOperator(QChar c) {
    return c == u'+' || c == u'-' || c == u'*' || c == u'/';
}

// Blanks around a number are accepted, but a blank text is not a number here.
bool isNumberText(const QString& text) {
    const QString t = text.trimmed();
    return !t.isEmpty() && base::Value(t).isNumeric();
}

QString quoted(const QString& text) {
    return QStringLiteral("\"") + text + QStringLiteral("\"");
}

}  // namespace

// Repeated codes stay repeated: {a}+{A} gives A twice.
QStringList ParsedFormula::testCodes() const {
    QStringList codes;
    for (const FormulaStep& s : steps)
        if (!s.isConstant) codes << s.operand.trimmed().toUpper();
    return codes;
}

ParsedFormula ParseFormula(const QString& text) {
    ParsedFormula f;
    f.text = text;
    // A null character means that no operator is waiting for an operand.
    QChar pending;
    QString buffer;
    bool inBraces = false;
    bool stoppedAtEquals = false;
    QString outside;  // text outside braces that is neither blank nor an operator
    // Each wording is recorded once, so {A}+-+{B} reports its repeated operators a single time.
    auto problem = [&f](const QString& p) {
        if (!f.problems.contains(p)) f.problems << p;
    };
    for (const QChar c : text) {
        // This holds inside braces too: {A=B} yields no step and is reported as unclosed as well.
        if (c == u'=') {
            stoppedAtEquals = true;
            break;
        }
        if (c == u'{') {
            if (inBraces) problem(QStringLiteral("a \"{\" opens inside another pair of braces"));
            if (!outside.isEmpty()) {
                problem(QStringLiteral("the text ") + quoted(outside.trimmed()) +
                        QStringLiteral(" stands outside braces"));
                // Cleared once reported, or the check after the loop would report the same text
                // again.
                outside.clear();
            }
            inBraces = true;
            buffer.clear();
        } else if (isOperator(c)) {
            // The character is not gathered, so {A-B} reads the code AB and {|-5} the constant 5,
            // each with a problem noted.
            if (inBraces) {
                problem(QStringLiteral("the operator \"") + c +
                        QStringLiteral("\" stands inside braces"));
            } else {
                // A leading sign is accepted, as in -{A}, while a leading "*" or "/" is reported.
                if (!pending.isNull())
                    problem(QStringLiteral("two operators follow each other"));
                else if (f.steps.empty() && c != u'-' && c != u'+')
                    problem(QStringLiteral("the formula begins with \"") + c + u'"');
                pending = c;
            }
        } else if (c == u'}') {
            // A stray "}" still makes a step from what was gathered: "A}" gives the operand A and
            // this one problem, since outside is emptied below.
            if (!inBraces) problem(QStringLiteral("a \"}\" has no \"{\" before it"));
            inBraces = false;
            FormulaStep step;
            step.op = pending;
            // The bar must come directly after the brace; { |3} is taken as a test code.
            step.isConstant = buffer.startsWith(u'|');
            step.operand = step.isConstant ? buffer.mid(1) : buffer;
            if (step.isConstant && !isNumberText(step.operand))
                problem(QStringLiteral("the constant ") +
                        quoted(QStringLiteral("{") + buffer + u'}') +
                        QStringLiteral(" is not a number"));
            else if (!step.isConstant && step.operand.trimmed().isEmpty())
                problem(QStringLiteral("a pair of braces holds no test code"));
            if (!f.steps.empty() && pending.isNull())
                problem(QStringLiteral("an operator is missing before ") +
                        quoted(QStringLiteral("{") + buffer + u'}'));
            f.steps.push_back(step);
            pending = QChar();
            buffer.clear();
            outside.clear();
        } else {
            buffer += c;
            if (!inBraces && !c.isSpace()) outside += c;
        }
    }
    if (inBraces) problem(QStringLiteral("a \"{\" is not closed"));
    if (!outside.trimmed().isEmpty())
        problem(QStringLiteral("the text ") + quoted(outside.trimmed()) +
                QStringLiteral(" stands outside braces"));
    // A lone "+" has no step and gets the message about naming no test instead.
    if (!pending.isNull() && !f.steps.empty())
        problem(QStringLiteral("the formula ends with an operator"));
    if (stoppedAtEquals) problem(QStringLiteral("a formula cannot hold \"=\""));
    if (f.steps.empty() && !text.trimmed().isEmpty())
        problem(QStringLiteral("it names no test and no constant in braces"));
    return f;
}

ParsedCondition ParseCondition(const QString& text) {
    ParsedCondition c;
    c.text = text;
    // This scan also meets the "~" signs and what follows them, so even the sound {A}+{B}~=~100
    // leaves problems in expression. They are not copied to c.problems.
    c.expression = ParseFormula(text);
    c.op = core::Token(2, text, u'~');
    c.numberText = core::Token(3, text, u'~');
    c.number = core::ToDbl(base::Value(c.numberText));
    if (c.op == QLatin1String("="))
        c.comparison = ParsedCondition::Comparison::Equal;
    else if (c.op == QLatin1String(">"))
        c.comparison = ParsedCondition::Comparison::Greater;
    else if (c.op == QLatin1String("<"))
        c.comparison = ParsedCondition::Comparison::Less;

    // A blank condition has no problems and so counts as well formed.
    if (text.trimmed().isEmpty()) return c;
    // Returns at once, because with another number of parts the fields below would not be the ones
    // the messages speak of.
    if (text.count(u'~') != 2) {
        c.problems << QStringLiteral(
            "it must have three parts separated by \"~\": expression~operator~number");
        return c;
    }
    const ParsedFormula expression = ParseFormula(core::Token(1, text, u'~'));
    if (expression.steps.empty())
        c.problems << QStringLiteral("the part before the first \"~\" names no test in braces");
    // Without any step the message above stands alone, and the scan's own problems are left out.
    for (const QString& p : expression.problems)
        if (!expression.steps.empty()) c.problems << p;
    if (c.comparison == ParsedCondition::Comparison::Never)
        c.problems << QStringLiteral("the operator ") + quoted(c.op) +
                          QStringLiteral(" must be =, > or < with no blank beside it");
    if (!isNumberText(c.numberText))
        c.problems << QStringLiteral("the part after the operator ") + quoted(c.numberText) +
                          QStringLiteral(" is not a number");
    return c;
}

}  // namespace testlib
