/*
 * Decides what becomes of a value typed into a numeric test, and asks the user where the text
 * leaves a doubt. CheckNumericEntry shows nothing: it reads the text with ReadResultNumber and
 * returns a verdict, the candidate values and a finished message. AcceptTypedResult puts that
 * message to the user and returns the text to store, or no value when the entry must not be
 * stored.
 */
#include "NumericEntry.h"

#include "NormalRange.h"
#include "platform/ui/Prompter.h"

namespace results {

NumericEntry CheckNumericEntry(const TESTCAPS& f, const QString& typed) {
    NumericEntry out;
    out.value = typed;
    // A test that is not numeric keeps the text untouched, blanks at its ends included.
    if (!IsNumericTest(f.typ, f.FORMULA, f.LBND, f.UBND)) return out;
    const ResultNumber n = ReadResultNumber(typed);
    const QString test = f.caption.trimmed().isEmpty() ? f.FLDNAME.trimmed() : f.caption.trimmed();
    const QString quoted = QLatin1Char('\'') + typed.trimmed() + QLatin1Char('\'');
    switch (n.kind) {
        // A blank is accepted without a question, as the verdict starts out as Accept.
        case ResultNumber::Kind::Empty:
            return out;
        case ResultNumber::Kind::NotANumber:
            if (n.mistypedNumber) {
                out.verdict = NumericEntry::Verdict::Refuse;
                out.message = quoted + QStringLiteral(" is not a number, and ") + test +
                              QStringLiteral(" is a numeric test. Type its result again.");
            } else {
                out.verdict = NumericEntry::Verdict::AskToStore;
                out.message = QStringLiteral("Store ") + quoted +
                              QStringLiteral(" as the result of ") + test +
                              QStringLiteral(", a numeric test?");
            }
            return out;
        default:
            break;
    }
    // Number, Below and Above arrive here, with a decimal comma already made a point in n.text.
    out.value = n.text;
    // The flag is set for a single comma only, so replacing or removing commas touches just that
    // one. "<1,500" offers "<1500" as value and "<1.500" as otherValue.
    if (n.ambiguousComma) {
        // Read as thousands, as it always was; the other reading is the decimal comma.
        QString decimal = n.text;
        decimal.replace(QLatin1Char(','), QLatin1Char('.'));
        QString grouped = n.text;
        grouped.remove(QLatin1Char(','));
        out.verdict = NumericEntry::Verdict::AskWhichNumber;
        out.value = grouped;
        out.otherValue = decimal;
        out.message = QStringLiteral("Store ") + quoted + QStringLiteral(" as ") + grouped +
                      QStringLiteral(" for ") + test +
                      QStringLiteral(", a numeric test? No stores ") + decimal +
                      QStringLiteral(", the comma read as the decimal point.");
    }
    return out;
}

std::optional<QString> AcceptTypedResult(const TESTCAPS& f, const QString& typed) {
    const NumericEntry e = CheckNumericEntry(f, typed);
    switch (e.verdict) {
        case NumericEntry::Verdict::Accept:
            return e.value;
        case NumericEntry::Verdict::Refuse:
            ui::msgBox(e.message, ui::OkOnly + ui::Exclamation);
            return std::nullopt;
        case NumericEntry::Verdict::AskToStore:
            // No is the default button, so pressing Enter out of habit stores nothing.
            if (ui::msgBox(e.message, ui::YesNo + ui::Question + ui::DefaultButton2) == ui::Yes)
                return e.value;
            return std::nullopt;
        case NumericEntry::Verdict::AskWhichNumber:
            switch (ui::msgBox(e.message, ui::YesNoCancel + ui::Question)) {
                case ui::Yes:
                    return e.value;
                case ui::No:
                    return e.otherValue;
                // Cancel takes neither reading, which sends the user back to the entry.
                default:
                    return std::nullopt;
            }
    }
    return std::nullopt;
}

}  // namespace results
