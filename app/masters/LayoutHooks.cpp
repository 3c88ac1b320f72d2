// Checks of one-value fields of the bill-heading and label-layout masters:
// two-word and two-letter switches and the code of a bill heading.
#include "HookSupport.h"
#include "app/core/Statements.h"
#include "detail/HookRegistration.h"
#include "platform/ui/Prompter.h"

namespace masters::detail {

namespace {

// One upper-case word check: hook is the name it is registered under, first and second are the two
// texts it accepts, message is shown for anything else. A new check of this kind needs only a row
// in the table below.
struct TwoWords {
    const char* hook;
    const char* first;
    const char* second;
    const char* message;
};

// Upper-cased in place and kept when refused.
const TwoWords kTwoWords[] = {
    {"chkfontbold", "Y", "N", "FontBOld (Y)YES/(N)NO"},
    {"chklabtype", "LABEL", "LINE", "Enter Label Type (LABEL)/(LINE)"},
    {"chkcaptype", "CAPTION", "VALUE", "Enter  Cap Type (CAPTION)/(VALUE)"},
};

// WhileAdding limits a check to new records; on an existing record the field then passes whatever
// it holds.
enum class Runs { Always, WhileAdding };

// One letter check. With blankAccepted a field of blanks passes untouched; without it an empty
// field is refused with a message of its own, before the letters are compared.
struct TwoLetters {
    const char* hook;
    const char* first;
    const char* second;
    Runs runs;
    bool blankAccepted;
    const char* message;
};

// Emptied when refused.
const TwoLetters kTwoLetters[] = {
    {"chkvalforbillty", "C", "N", Runs::WhileAdding, false,
     "Can only enter (C)haracter  or  (N)umeric "},
    {"chkdorc", "C", "D", Runs::Always, true, "Can only enter C or D here "},
    {"chkamtp", "Y", "N", Runs::Always, false, "Can only enter Y or N here "},
    {"chkamt", "Y", "N", Runs::Always, false, "Can only enter Y or N here "},
};

// Compares exactly, case and blanks included, so callers upper-case the text first; "C " with a
// trailing blank does not match "C".
bool oneOf(const QString& text, const char* a, const char* b) {
    return text == QLatin1String(a) || text == QLatin1String(b);
}

}  // namespace

void RegisterLayoutHooks() {
    HookRegistry& c = HookRegistry::commfunc();
    for (const TwoWords& w : kTwoWords) {
        // The lambda keeps a reference to the table row, which stays valid after the loop because
        // the table has static storage; a copy local to the loop body would dangle. Typing "label"
        // in chklabtype leaves "LABEL" and passes, while "lab" leaves "LAB" in the field and is
        // refused.
        c.add(QString::fromLatin1(w.hook), [&w](HookArgs& a) {
            if (!hook::isEnabled(a.control)) return true;
            const QString text = hook::textOf(a.control).toUpper();
            hook::setTextOf(a.control, text);
            if (oneOf(text, w.first, w.second)) return true;
            ui::msgBox(QString::fromUtf8(w.message));
            return false;
        });
    }
    for (const TwoLetters& l : kTwoLetters) {
        c.add(QString::fromLatin1(l.hook), [&l](HookArgs& a) {
            if (l.runs == Runs::WhileAdding && !hook::isAdding(a)) return true;
            const QString typed = hook::textOf(a.control);
            // The two blank tests differ: this one trims, the next does not. A single space passes
            // chkdorc here, but in chkamt it goes on to the letter comparison, is refused with the
            // Y or N message and is emptied.
            if (l.blankAccepted && typed.trimmed().isEmpty()) return true;
            if (!l.blankAccepted && typed.isEmpty()) {
                ui::msgBox(QStringLiteral("Cannot enter blank value here "));
                return false;
            }
            const QString text = typed.toUpper();
            hook::setTextOf(a.control, text);
            if (oneOf(text, l.first, l.second)) return true;
            ui::msgBox(QString::fromUtf8(l.message));
            hook::setTextOf(a.control, QString());
            return false;
        });
    }
    // The code of a new bill heading: filled and not taken.
    c.add(QStringLiteral("REMchkCodesforbill"), [](HookArgs& a) {
        if (!hook::isAdding(a)) return true;
        QString text = hook::textOf(a.control);
        if (text.isEmpty()) {
            ui::msgBox(QStringLiteral("Cannot enter blank value here "));
        } else if (!core::IsValueAbsent(QStringLiteral("S"), text, QStringLiteral("CODE"),
                                        QStringLiteral("billhdma"))) {
            ui::msgBox(QStringLiteral("This value ") + hook::textOf(a.control) +
                       QStringLiteral(" already exists "));
            hook::setTextOf(a.control, QString());
        } else {
            // Accepted codes leave here, so the focus call below is reached by the two refusals
            // alone and puts the user back in the field.
            return true;
        }
        if (a.control) a.control->setFocus();
        return false;
    });
}

}  // namespace masters::detail
