/*
 * Turns a template line into the text to print. EvalReportExpression and EvalPrinterTemplate both
 * lead to evaluate(), which scans the text once, copies plain characters and replaces printer tags
 * and brace expressions. An expression works on five slots: slot 0 carries the running value,
 * slots 1 to 4 hold the further arguments of the next function, and its result goes back to slot
 * 0. Field references are read through BillHeadValue, functions are found in one table, and
 * variables live in the DYNFUNC's collection, so one expression can leave a value for a later one.
 * A base::Error that reaches EvalReportExpression ends the scan and gives the template back
 * unchanged.
 */
#include "app/printing/ReportTemplate.h"

#include <QFile>
#include <QHash>
#include <cmath>
#include <functional>

#include "app/core/AmountInWords.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/Logs.h"
#include "app/core/Settings.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "app/core/ValueTests.h"
#include "app/printing/PrinterCodes.h"
#include "platform/base/DateTime.h"
#include "platform/base/NumberText.h"
#include "platform/base/ProgramFolder.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompter.h"
#include "syprop.h"

namespace printing {

namespace {

base::Error overflow() {
    return base::Error(6, QStringLiteral("Overflow"));
}

double number(const QString& text) {
    return core::ToDbl(base::Value(text));
}

// A slot as a whole number, as the system takes one: half to even, 16 bits.
int whole(const QString& text) {
    const double d = base::roundHalfEven(number(text));
    // The range is checked after rounding: 32767.4 becomes 32767 and passes, while 32767.5 becomes
    // 32768 and throws.
    if (d < -32768 || d > 32767) throw overflow();
    return int(d);
}

QString numberResult(double d) {
    // An infinite or undefined result, such as a product too large for a double, throws here, so
    // the whole template is printed as written instead of a meaningless number.
    if (!std::isfinite(d)) throw overflow();
    return base::numberText(d);
}

// `order` is negative, zero or positive as the left side is less than, equal to or greater than
// the right side.
bool compare(const QString& op, int order) {
    if (op == QLatin1String("=")) return order == 0;
    if (op == QLatin1String("<")) return order < 0;
    if (op == QLatin1String("<=")) return order <= 0;
    if (op == QLatin1String(">")) return order > 0;
    if (op == QLatin1String(">=")) return order >= 0;
    return false;
}
// Lets r_iif and r_iifn tell an unknown operator from a comparison that is false: "<>" gives an
// empty result, not the value meant for false. The list must match the operators handled in
// compare().
bool knownOperator(const QString& op) {
    return op == QLatin1String("=") || op == QLatin1String("<") || op == QLatin1String("<=") ||
           op == QLatin1String(">") || op == QLatin1String(">=");
}

QString amount(const base::Value& v) {
    return core::FormatAmount(v, core::DecimalForm);
}

using TemplateFunction = std::function<QString(DYNFUNC&, const TemplateArgs&)>;

// Declared ahead of its definition because the table and the class need each other: call() looks
// functions up here, and some entries call back into DYNFUNC.
const QHash<QString, TemplateFunction>& functions();

QString padded(const TemplateArgs& a, QString (*justify)(const base::Value&, int)) {
    const int width = whole(a[1]);
    // A width of zero or less gives empty text, and the justify function is not called.
    if (width <= 0) return {};
    return justify(base::Value(a[0]), width);
}

}  // namespace

bool DYNFUNC::isTemplateFunction(const QString& name) {
    // The lookup uses the lower-case name, so a function added to the table must have a lower-case
    // key or it is never found.
    return functions().contains(name.toLower());
}

QString DYNFUNC::call(const QString& name, const TemplateArgs& args) {
    const auto it = functions().constFind(name.toLower());
    // evaluate() asks isTemplateFunction() first, so this error is for other callers that pass an
    // unknown name.
    if (it == functions().constEnd())
        throw base::Error(438, QStringLiteral("Object doesn't support this property or method"));
    return (*it)(*this, args);
}

void DYNFUNC::setVariable(const QString& name, const QString& value) {
    // The old entry is removed first, so setting a name again replaces its value.
    if (varcoll->contains(name)) varcoll->remove(name);
    varcoll->add(base::Value(value), name);
}

QString DYNFUNC::variable(const QString& name) const {
    if (!varcoll->contains(name)) return {};
    return core::ToStr(varcoll->item(name));
}

// Text without "^" is returned as it is. Otherwise only the variable's value comes back:
// "x^total^y" gives the value of total, and the x and y are dropped. Without a second "^" the name
// runs to the end of the text.
QString DYNFUNC::getval(const QString& str1) const {
    const qsizetype first = str1.indexOf(QLatin1Char('^'));
    if (first < 0) return str1;
    const qsizetype next = str1.indexOf(QLatin1Char('^'), first + 1);
    const QString name =
        (next < 0 ? str1.mid(first + 1) : str1.mid(first + 1, next - first - 1)).trimmed();
    return variable(name);
}

void DYNFUNC::addvarcoll(const QString& Colcode, const QString& colval) {
    setVariable(Colcode, colval);
    // r_showvars() walks this list. A name set through setVariable() alone does not enter it, and
    // one added twice is listed twice, both times with its latest value.
    varcollkeys.append(Colcode);
}

QString DYNFUNC::r_query(const TemplateArgs& a) {
    QString sql = a[0].trimmed();
    // A single quote ends a literal in a template, so a query written inside one has to use double
    // quotes for its strings. They become single quotes here.
    sql.replace(QLatin1Char('"'), QLatin1Char('\''));
    // A template is stored text anyone with the settings can edit: it may read one
    // value, never change data. One select, nothing after it.
    QString body = sql;
    while (body.endsWith(QLatin1Char(';')) || body.endsWith(QLatin1Char(' '))) body.chop(1);
    // The first word, up to a space, must be "select" in any case. Semicolons and spaces at the
    // end are already gone, so any semicolon still left refuses the query, even one inside a
    // quoted string.
    const bool oneSelect =
        body.section(QLatin1Char(' '), 0, 0).trimmed().toLower() == QLatin1String("select") &&
        !body.contains(QLatin1Char(';'));
    if (!oneSelect) {
        core::LogError(QStringLiteral("Query is ") + core::ValuesLeftOut(sql) +
                           QStringLiteral(" (refused: a template may only select)"),
                       true);
        return {};
    }
    try {
        db::Recordset rs;
        core::OpenRecordset(rs, body, core::StaticCursor, core::ReadOnlyLock);
        // Only the first column of the first row is used, and no row gives empty text. A
        // base::Error from the query is logged below and also gives empty text, so the rest of the
        // template still evaluates.
        if (rs.eof() || rs.fieldCount() == 0) return {};
        return core::ToStr(rs.value(0));
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Query is ") + core::ValuesLeftOut(sql), false, 1, &e);
        return {};
    }
}

QString DYNFUNC::r_showvars() {
    QString listing;
    for (const QString& key : varcollkeys)
        listing += QStringLiteral(" Key [") + key + QStringLiteral("] Value [") + variable(key) +
                   QStringLiteral("] \r\n");
    ui::msgBox(listing);
    // The listing holds patients' values: it stays in the program's own folder.
    QFile f(base::ProgramFolder::file(QStringLiteral("key.txt")));
    // The file is replaced on each call. The function returns empty text whether or not the file
    // opens, so the expression that calls it does not print the listing.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ui::msgBox(f.errorString());
        return {};
    }
    f.write((listing + QStringLiteral("\r\n")).toUtf8());
    return {};
}

namespace {

const QHash<QString, TemplateFunction>& functions() {
    // Built once, on the first lookup, and shared from then on. The entries keep no state of their
    // own: those that need variables use the DYNFUNC passed to them.
    static const QHash<QString, TemplateFunction> table = [] {
        QHash<QString, TemplateFunction> t;
        t.insert(QStringLiteral("r_ntoa"), [](DYNFUNC&, const TemplateArgs& a) {
            QString s = a[0];
            // Commas are taken out first, so a formatted amount such as "1,234.50" is read as
            // 1234.50.
            s.remove(QLatin1Char(','));
            QString cent;
            bool lakh = false;
            return core::AmountInWords(number(s), cent, lakh, false);
        });
        t.insert(QStringLiteral("r_padl"),
                 [](DYNFUNC&, const TemplateArgs& a) { return padded(a, &core::LeftJustify); });
        t.insert(QStringLiteral("r_padr"),
                 [](DYNFUNC&, const TemplateArgs& a) { return padded(a, &core::RightJustify); });
        t.insert(QStringLiteral("r_padc"),
                 [](DYNFUNC&, const TemplateArgs& a) { return padded(a, &core::CentreJustify); });
        t.insert(QStringLiteral("r_trim"),
                 [](DYNFUNC&, const TemplateArgs& a) { return a[0].trimmed(); });
        t.insert(QStringLiteral("r_ucase"),
                 [](DYNFUNC&, const TemplateArgs& a) { return a[0].toUpper(); });
        // Joins all five slots in order; slots the template did not fill are empty and add
        // nothing.
        t.insert(QStringLiteral("r_concat"),
                 [](DYNFUNC&, const TemplateArgs& a) { return a[0] + a[1] + a[2] + a[3] + a[4]; });
        t.insert(QStringLiteral("r_mycdbl"),
                 [](DYNFUNC&, const TemplateArgs& a) { return numberResult(number(a[0])); });
        // Slot 1 holds the operator, slots 0 and 2 the two sides, and slots 3 and 4 the results
        // for true and false. The sides are compared as text, so "10" < "9" holds and gives slot
        // 3.
        t.insert(QStringLiteral("r_iif"), [](DYNFUNC&, const TemplateArgs& a) -> QString {
            if (!knownOperator(a[1])) return {};
            return compare(a[1], QString::compare(a[0], a[2], Qt::CaseSensitive)) ? a[3] : a[4];
        });
        // The same slots as r_iif, but compared as numbers: 10 < 9 does not hold, so slot 4 is the
        // result.
        t.insert(QStringLiteral("r_iifn"), [](DYNFUNC&, const TemplateArgs& a) -> QString {
            if (!knownOperator(a[1])) return {};
            const double x = number(a[0]), y = number(a[2]);
            return compare(a[1], x < y ? -1 : (x > y ? 1 : 0)) ? a[3] : a[4];
        });
        t.insert(QStringLiteral("r_date"), [](DYNFUNC&, const TemplateArgs&) {
            return base::DateTime::now().format(QStringLiteral("dd/MMM/yyyy"));
        });
        t.insert(QStringLiteral("r_time"), [](DYNFUNC&, const TemplateArgs&) {
            return base::DateTime::now().format(QStringLiteral("dd/MMM/yyyy H:mm"));
        });
        t.insert(QStringLiteral("r_user"),
                 [](DYNFUNC&, const TemplateArgs&) { return core::app().currentUserName; });
        // Adds all five slots, so the unused ones go through number() as empty text. r_sub, r_mul
        // and r_div use slots 0 and 1 alone.
        t.insert(QStringLiteral("r_add"), [](DYNFUNC&, const TemplateArgs& a) {
            double sum = 0;
            for (const QString& s : a) sum += number(s);
            return numberResult(sum);
        });
        t.insert(QStringLiteral("r_sub"), [](DYNFUNC&, const TemplateArgs& a) {
            return numberResult(number(a[0]) - number(a[1]));
        });
        t.insert(QStringLiteral("r_mul"), [](DYNFUNC&, const TemplateArgs& a) {
            return numberResult(number(a[0]) * number(a[1]));
        });
        t.insert(QStringLiteral("r_div"), [](DYNFUNC&, const TemplateArgs& a) -> QString {
            // A total divided by nothing has no value: printing the dividend would
            // put a plainly wrong number on the paper.
            const double d = number(a[1]);
            if (d == 0) {
                core::LogError(QStringLiteral("r_div: ") + a[0] +
                               QStringLiteral(" divided by zero printed as nothing"));
                return {};
            }
            return numberResult(number(a[0]) / d);
        });
        // Rounds down, not towards zero: -2.5 gives -3.
        t.insert(QStringLiteral("r_int"), [](DYNFUNC&, const TemplateArgs& a) {
            return numberResult(std::floor(number(a[0])));
        });
        // Slot 1 chooses the form, with DecimalForm when it is blank. Slot 2 is a switch: any text
        // that is not blank turns it on, even "0".
        t.insert(QStringLiteral("r_myformat"), [](DYNFUNC&, const TemplateArgs& a) {
            const int kind = a[1].trimmed().isEmpty() ? core::DecimalForm : whole(a[1]);
            return core::FormatAmount(base::Value(number(a[0])), kind, false, true, whole(a[3]),
                                      !a[2].trimmed().isEmpty());
        });
        t.insert(QStringLiteral("r_mydateformat"), [](DYNFUNC&, const TemplateArgs& a) {
            const base::DateTime d = core::ToDate(base::Value(a[0]));
            // A date before 2 January 1900 counts as no date. It gives 11 blanks, the width of
            // dd/MMM/yyyy, so columns that follow keep their place.
            if (d < base::DateTime::fromParts(1900, 1, 2)) return QString(11, QLatin1Char(' '));
            return d.format(a[1]);
        });
        t.insert(QStringLiteral("r_strbreak"), [](DYNFUNC&, const TemplateArgs& a) {
            return core::WrappedLine(a[0], whole(a[1]), whole(a[2]), true);
        });
        t.insert(QStringLiteral("r_strtok"), [](DYNFUNC&, const TemplateArgs& a) {
            // The separator must be exactly one character; with an empty or longer one the text
            // comes back whole.
            if (a[2].size() != 1) return a[0];
            return core::Token(whole(a[1]), a[0], a[2].at(0));
        });
        t.insert(QStringLiteral("r_print"), [](DYNFUNC&, const TemplateArgs& a) { return a[0]; });
        // Blanks at both ends are not counted: " ab " gives 2.
        t.insert(QStringLiteral("r_len"), [](DYNFUNC&, const TemplateArgs& a) {
            return QString::number(a[0].trimmed().size());
        });
        // Slot 0 is the value and slot 1 the name. The empty result means that
        // {[.AMT]@'total'|r_addvar} prints nothing, and a later {'^total^'} or {'total'|r_getval}
        // prints the stored value.
        t.insert(QStringLiteral("r_addvar"), [](DYNFUNC& f, const TemplateArgs& a) {
            f.setVariable(a[1], a[0]);
            return QString();
        });
        t.insert(QStringLiteral("r_getval"),
                 [](DYNFUNC& f, const TemplateArgs& a) { return f.variable(a[0]); });
        t.insert(QStringLiteral("r_gettunval"), [](DYNFUNC&, const TemplateArgs& a) -> QString {
            // Passwords kept among the settings never reach a print.
            if (core::IsSecretSetting(a[0])) return {};
            const base::CollectionPtr cache = core::SettingsCachePtr();
            // Settings not loaded, a setting that is absent and an entry that is not a syprop all
            // give empty text.
            if (!cache || !cache->contains(a[0])) return {};
            const auto p = cache->object<syprop>(a[0]);
            return p ? p->varval.trimmed() : QString();
        });
        t.insert(QStringLiteral("r_database"), [](DYNFUNC&, const TemplateArgs&) {
            return core::SharedConnection().defaultDatabase().trimmed();
        });
        t.insert(QStringLiteral("r_query"),
                 [](DYNFUNC& f, const TemplateArgs& a) { return f.r_query(a); });
        t.insert(QStringLiteral("r_showvars"),
                 [](DYNFUNC& f, const TemplateArgs&) { return f.r_showvars(); });
        return t;
    }();
    return table;
}

}  // namespace

QString PrinterTagCode(const QString& tag) {
    // Maps a tag name to the number handed to PrinterCode(). The keys are upper case because the
    // tag is upper-cased before the lookup.
    static const QHash<QString, int> tagSlots{
        {QStringLiteral("SB"), 14},       {QStringLiteral("EB"), 15},
        {QStringLiteral("EXSB"), 12},     {QStringLiteral("EXEB"), 13},
        {QStringLiteral("COMPRESS"), 16}, {QStringLiteral("ENLARGE"), 17},
        {QStringLiteral("NORMAL"), 18},   {QStringLiteral("S_UL"), 20},
        {QStringLiteral("E_UL"), 21},     {QStringLiteral("CANCELENLARGE"), 26},
        {QStringLiteral("CPI96"), 27},
    };
    const auto it = tagSlots.constFind(tag.toUpper());
    return it == tagSlots.constEnd() ? QString() : PrinterCode(*it);
}

QString BillHeadValue(const QString& reference, const db::Recordset* rows,
                      const db::Recordset* billHead) {
    // "PAT.NAME" splits into table PAT and field NAME, and ".NAME" leaves the table empty.
    // Anything after a second dot is ignored.
    const qsizetype dot = reference.indexOf(QLatin1Char('.'));
    const QString table = (dot < 0 ? reference : reference.left(dot)).trimmed().toUpper();
    const QString field =
        (dot < 0 ? reference : reference.mid(dot + 1).section(QLatin1Char('.'), 0, 0))
            .trimmed()
            .toUpper();
    if (table == QLatin1String("BILLHD") || table == QLatin1String("BILLHDP")) {
        if (!billHead) throw base::Error(91, QStringLiteral("Object variable not set"));
        const int hcode = billHead->fieldIndex(QStringLiteral("hcode"));
        // Finds the bill-head row whose hcode matches the field part; the first match wins. Rows
        // are read by index, so the record set's current row does not matter. A code that is not
        // found gives empty text.
        for (int r = 0; r < billHead->recordCount(); ++r) {
            if (core::ToStr(billHead->cell(r, hcode)).trimmed().compare(field, Qt::CaseInsensitive))
                continue;
            if (table == QLatin1String("BILLHDP"))
                return base::numberText(
                    core::ToDbl(billHead->cell(r, billHead->fieldIndex(QStringLiteral("amtp")))));
            const base::Value& v = billHead->cell(r, billHead->fieldIndex(QStringLiteral("value")));
            if (v.isNull()) return {};
            const QString stored = core::ToStr(v);
            const double n = number(stored);
            // The stored text is returned untouched when it reads as zero, and also when the row's
            // amtval is zero. So "1500" is formatted as an amount if amtval is 1500, but stays
            // "1500" if amtval is 0.
            if (n == 0) return stored;
            const double amtval =
                core::ToDbl(billHead->cell(r, billHead->fieldIndex(QStringLiteral("amtval"))));
            return amtval != 0 ? amount(base::Value(n)) : stored;
        }
        return {};
    }
    if (!rows) throw base::Error(91, QStringLiteral("Object variable not set"));
    // Client-side row sets name a joined column table_field.
    const QString sought = !table.isEmpty() && !table.contains(QLatin1String("VIEW"))
                               ? table + QLatin1Char('_') + field
                               : field;
    // Looks for the first column with the sought name and reads it from the current row.
    // "PAT.NAME" looks for PAT_NAME, while ".NAME" and a table whose name contains VIEW look for
    // plain NAME.
    for (int i = 0; i < rows->fieldCount(); ++i) {
        const db::Field& f = rows->field(i);
        if (f.name.trimmed().toUpper() != sought) continue;
        const base::Value& v = rows->value(i);
        // The column's type decides the form, not the look of the value: numbers are formatted as
        // amounts and dates with their time, while other types come out as their text. A null date
        // gives empty text.
        if (core::IsNumericType(f.type)) return amount(v);
        if (core::IsDateType(f.type))
            return v.isNull() ? QString()
                              : core::ToDate(v).format(QStringLiteral("dd/MMM/yyyy H:mm"));
        return core::ToStr(v);
    }
    return {};
}

namespace {

// A single pass with flags for where the scan stands: `expr` inside braces, `quote` inside a
// literal, `tag` between backticks, `field` between square brackets. For
// {'5'@'3'|r_sub@'2'|r_mul}, r_sub leaves 2 in slot 0, then '2' fills slot 1 and r_mul leaves 4,
// which is printed at the closing brace.
QString evaluate(const QString& text, const db::Recordset* rows, DYNFUNC& fn,
                 const db::Recordset* billHead, TemplateNotices* notices) {
    if (text.size() > 32766) throw base::Error(6, QStringLiteral("Overflow"));
    // `buffer` gathers both tag names and field references, so it has to be emptied whenever
    // either one ends. `braceText` keeps the raw text of the open expression.
    QString out, buffer, braceText, prefix, literal;
    bool expr = false, quote = false, tag = false, field = false;
    TemplateArgs slot;
    int current = 0;
    QChar prev;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        qsizetype resumeAt = -1;
        // A tag works inside and outside an expression, and its code goes straight to the output.
        // A name PrinterTagCode() does not know adds nothing.
        if (c == QLatin1Char('`')) {
            if (!tag) {
                tag = true;
            } else {
                out += PrinterTagCode(buffer);
                tag = false;
                buffer.clear();
            }
        } else if (c == QLatin1Char('[') && expr && !quote) {
            // Text before a field that contains "&&" is a prefix for the printed value, as in
            // {Rs.&&[.AMT]}. It is kept here and used at the closing brace.
            if (!braceText.trimmed().isEmpty() && braceText.contains(QLatin1String("&&")))
                prefix = braceText;
            field = true;
            buffer.clear();
        } else if (c == QLatin1Char(']') && expr && !quote) {
            // The value goes into the slot chosen last, which is slot 0 at the start of an
            // expression and after each function call.
            slot[size_t(current)] = BillHeadValue(buffer, rows, billHead);
            field = false;
            buffer.clear();
        } else if (c == QLatin1Char('{') && prev != QLatin1Char('~') && !quote) {
            braceText.clear();
            prefix.clear();
            expr = true;
        } else if (c == QLatin1Char('|') && expr && !quote) {
            static const QString enders = QStringLiteral("|} '@#$");
            qsizetype j = i + 1;
            while (j < n && !enders.contains(text.at(j))) ++j;
            // The name must be followed by one of the ending characters. Text that stops inside a
            // name throws, so the whole template is printed as written.
            if (j >= n) throw base::Error(5, QStringLiteral("Function name without its end"));
            const QString name = text.mid(i + 1, j - i - 1);
            if (DYNFUNC::isTemplateFunction(name)) {
                // The arguments come before the function name, so all slots are filled by now. The
                // result replaces slot 0, which lets calls be chained.
                slot[0] = fn.call(name, slot);
            } else if (!notices || !notices->missingFunctions.contains(name.toLower())) {
                // The name is recorded before the message box, so it is reported once for the life
                // of `notices`. Without `notices`, the message comes up at every use.
                if (notices) notices->missingFunctions.insert(name.toLower());
                ui::msgBox(QStringLiteral("Function not found Object doesn't support this "
                                          "property or method ") +
                               name,
                           ui::OkOnly + ui::Critical);
            }
            // Arguments belong to one call only. They are cleared even after an unknown function,
            // which leaves slot 0 as it was.
            for (size_t k = 1; k < slot.size(); ++k) slot[k].clear();
            current = 0;
            resumeAt = j;
        } else if (c == QLatin1Char('\'') && expr) {
            if (!quote) {
                quote = true;
            } else {
                quote = false;
                // A literal passes through getval() when it closes, so '^total^' puts the
                // variable's value in the slot and plain text goes in unchanged.
                slot[size_t(current)] = fn.getval(literal);
                literal.clear();
            }
        } else if (expr && !quote &&
                   (c == QLatin1Char('@') || c == QLatin1Char('#') || c == QLatin1Char('$') ||
                    c == QLatin1Char('%'))) {
            // These marks choose the slot that the next field or literal fills: @ is 1, # is 2, $
            // is 3 and % is 4. Inside a literal they are ordinary characters.
            current = c == QLatin1Char('@')   ? 1
                      : c == QLatin1Char('#') ? 2
                      : c == QLatin1Char('$') ? 3
                                              : 4;
        } else if (c == QLatin1Char('}') && prev != QLatin1Char('~') && !quote) {
            const QString& value = slot[0];
            if (!value.isEmpty()) {
                if (!prefix.trimmed().isEmpty()) {
                    // The prefix takes its room from the right end, so the width stays the same.
                    // "Rs." before "1234.50" padded to 10 characters gives "Rs.1234.50". A blank
                    // value drops the prefix and keeps its blanks.
                    QString p = value.trimmed().isEmpty() ? QString() : prefix;
                    p.remove(QLatin1String("&&"));
                    // Without room for the prefix the template fails as a whole.
                    if (value.size() < p.size())
                        throw base::Error(5, QStringLiteral("Value shorter than its prefix"));
                    out += p + value.left(value.size() - p.size());
                } else {
                    out += value;
                }
            }
            prefix.clear();
            // The next expression starts afresh: slot 1 current and every slot empty.
            for (QString& s : slot) s.clear();
            current = 0;
            expr = false;
        }
        if (expr) {
            if (c != QLatin1Char('{')) braceText += c;
            if (quote && c != QLatin1Char('{') && c != QLatin1Char('\'')) literal += c;
        }
        // "~{" and "~}" print a plain brace. The "~" itself is left out of ordinary text by the
        // condition below.
        if (prev == QLatin1Char('~') && (c == QLatin1Char('{') || c == QLatin1Char('}'))) out += c;
        if (c != QLatin1Char('`') && c != QLatin1Char('{') && c != QLatin1Char('}') &&
            c != QLatin1Char('[') && c != QLatin1Char(']')) {
            // Characters of a tag or field reference are gathered, those elsewhere in an
            // expression are not printed, and the rest is copied to the output.
            if (tag || field)
                buffer += c;
            else if (!expr && c != QLatin1Char('~'))
                out += c;
        }
        prev = c;
        // Jumps over the function name. The loop's own step then lands on the character that ended
        // it, so that a "}" or "|" there is handled normally, with `prev` set to the character
        // just before it.
        if (resumeAt >= 0) {
            prev = text.at(resumeAt - 1);
            i = resumeAt - 1;
        }
    }
    // A brace that was never closed is printed with the text gathered since: "Total {abc" comes
    // out as "Total {abc".
    if (expr) out += QLatin1Char('{') + braceText;
    return out;
}

}  // namespace

QString EvalReportExpression(const QString& text, const db::Recordset* rows, DYNFUNC& fn,
                             const db::Recordset* billHead, TemplateNotices* notices) {
    // Only base::Error is caught; other exceptions pass to the caller. Functions that ran before
    // the failure keep their effect, so a variable set by r_addvar stays set.
    try {
        return evaluate(text, rows, fn, billHead, notices);
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Template printed as written: ") + text +
                           QStringLiteral(" (") + e.description() + QLatin1Char(')'),
                       false, 1, &e);
        return text;
    }
}

QString EvalPrinterTemplate(const QString& text, const std::shared_ptr<base::Collection>& valcoll,
                            TemplateNotices* notices) {
    // The collection is shared, not copied, so variables set on one line are there for the next.
    // It must not be null if the line uses variables. No row sets are passed, so a line with a
    // field reference fails and is printed as written.
    DYNFUNC fn;
    fn.varcoll = valcoll;
    return EvalReportExpression(text, nullptr, fn, nullptr, notices);
}

}  // namespace printing
