#pragma once
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

#include "platform/base/Collection.h"

namespace db {
class Recordset;
}

namespace printing {

using TemplateArgs = std::array<QString, 5>;

// The functions a report template may call by name ("{[.NAME]|r_trim}"), and the
// variables templates and the printers' callers share. Only the r_ functions are
// reachable from a template, through a fixed table: no other member can be named.
class DYNFUNC {
public:
    // The variables, keyed without regard to case; the page printers put their
    // own collection here, so variables live as long as the printer.
    std::shared_ptr<base::Collection> varcoll = std::make_shared<base::Collection>();
    QStringList varcollkeys;

    static bool isTemplateFunction(const QString& name);
    // Calls the template function of that name (any case). Throws base::Error on a
    // failure of the function; the name must be a template function.
    QString call(const QString& name, const TemplateArgs& args);

    // A literal's value: the variable named between the first "^" and the next.
    QString getval(const QString& str1) const;
    void addvarcoll(const QString& Colcode, const QString& colval);
    void setVariable(const QString& name, const QString& value);
    QString variable(const QString& name) const;

    QString r_query(const TemplateArgs& a);
    QString r_showvars();
};

// What has been reported while one report was evaluated, so a bad template in
// a footer says so once, not once per line and page.
struct TemplateNotices {
    QSet<QString> missingFunctions;
};

// The template text with its printer tags (`SB`) and expressions ({...})
// replaced: field references from the data row (or the bill-head rows), quoted
// literals, variables and template functions. A field's value is taken as it
// stands: braces or function names inside it are never evaluated. A template
// that cannot be evaluated comes back as written, and the failure is logged, so
// nothing disappears from a print silently.
QString EvalReportExpression(const QString& text, const db::Recordset* rows, DYNFUNC& fn,
                             const db::Recordset* billHead = nullptr,
                             TemplateNotices* notices = nullptr);

// The control sequence of a printer tag name (any case); "" for any other name.
QString PrinterTagCode(const QString& tag);

// The value of a field reference ("TABLE.FIELD", ".FIELD", "BILLHD.code").
// Throws base::Error when its row set is not given.
QString BillHeadValue(const QString& reference, const db::Recordset* rows,
                      const db::Recordset* billHead);

// A page printer's line evaluated against the printer's own values.
QString EvalPrinterTemplate(const QString& text, const std::shared_ptr<base::Collection>& valcoll,
                            TemplateNotices* notices = nullptr);

}  // namespace printing
