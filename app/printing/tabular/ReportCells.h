#pragma once
#include <QHash>
#include <QString>
#include <bit>
#include <map>
#include <vector>

#include "app/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "prnclass.h"

namespace printing {

// How every tabular output treats a column's values.
enum class ColumnKind { Text, Number, Float, Date };

// The kind of one recordset field: from its declared type where the field has one
// (a decimal with decimals after the point is a floating number, so amounts keep
// their decimals on every database), else from its values (sums and expressions,
// a column whose first values are Null). The same report gives the same kinds on
// the local file and on a server.
ColumnKind ResolveColumnKind(const db::Recordset& rs, int field);

// The kinds of a run's columns, in column order: Text for the serial column and
// for a field the recordset lacks (reading it then fails with the recordset's error).
struct ColumnPlan {
    ColumnKind kind = ColumnKind::Text;
    int field = -1;  // the recordset field, -1 for none
    bool serial = false;
};
std::vector<ColumnPlan> PlanColumns(const db::Recordset& rs, const ReportColumns& columns);

// The column's value in the current row: by the planned field, else by its name
// (which raises the recordset's error for a field it does not have).
inline const base::Value& CellValue(const db::Recordset& rs, const ColumnPlan& plan,
                                    const prnclass& column) {
    return plan.field >= 0 ? rs.value(plan.field) : rs.value(column.varname);
}

// A cell's text as the value's own text where it is one, else as ToStr makes it.
inline QString CellString(const base::Value& value) {
    if (value.isText() && !value.asText().isEmpty()) return value.asText();
    return core::ToStr(value);
}

// Whether a text is empty once trimmed, without making the trimmed copy.
inline bool IsBlankText(QStringView text) {
    for (QChar ch : text)
        if (!ch.isSpace()) return false;
    return true;
}

// Whether the text holds any of the characters (a few: the first ones of the
// printer codes), looked at in one pass.
inline bool HoldsAnyOf(QStringView text, QStringView chars) {
    for (QChar ch : text)
        for (QChar c : chars)
            if (ch == c) return true;
    return false;
}

// The texts one column prints for its numbers or dates, each made once for each
// distinct value (the number, or the date's serial): a report repeats its amounts
// and days row after row, and formatting them again is most of a row's cost. Only
// the first texts are kept, so a column of all-distinct values costs no memory.
class CellTextCache {
public:
    template <typename Make>
    QString text(double key, Make&& make) {
        const quint64 bits = std::bit_cast<quint64>(key);
        const auto hit = texts_.constFind(bits);
        if (hit != texts_.constEnd()) return *hit;
        QString made = make();
        if (texts_.size() < kKept) texts_.insert(bits, made);
        return made;
    }

private:
    static constexpr qsizetype kKept = 1 << 14;
    QHash<quint64, QString> texts_;
};

// A field's text (core::ToStr of its value) and its trimmed capitals, row after row:
// the field found once by its name, the texts made again only when the value is not
// the last row's (a report's rows come in runs of one group).
class FieldText {
public:
    FieldText(const db::Recordset& rs, const QString& name)
        : name_(name), field_(rs.fieldIndex(name)) {}
    const QString& of(const db::Recordset& rs);
    const QString& normalisedOf(const db::Recordset& rs);

private:
    QString name_;
    int field_;
    bool held_ = false, normalMade_ = false;
    base::Value last_;
    QString text_, normal_;
};

// A date cell: empty for Null or a date before 2 January 1900; with the time when
// the column asks for it, else the long or short form by the column's width.
QString ReportDateText(const base::Value& value, const prnclass& column);

// The shown values of master lookups, one query per distinct value in a run. The
// table and column names are checked against the database's catalogue before the
// first lookup (a name that is not there is refused, so no text of a column
// definition ever becomes SQL) and quoted as names; the value is bound.
class MasterLookups {
public:
    explicit MasterLookups(db::Connection* conn = nullptr);
    MasterLookups(const MasterLookups&) = delete;
    MasterLookups& operator=(const MasterLookups&) = delete;
    // The column's masteretcoll of the row whose mastfldname equals the value; ""
    // when no row has it.
    QString lookup(const prnclass& column, const base::Value& value);

private:
    struct Source {
        QString sql;
        QHash<QString, QString> values;
    };
    Source& source(const prnclass& column);

    // The column's names as it gives them, beside the source they lead to, so that
    // a cell finds its source without building the folded key.
    struct Seen {
        QString table, key, result;
        Source* source;
    };

    db::Connection* conn_;
    std::map<QString, Source> sources_;  // nodes stay where they are as it grows
    std::vector<Seen> seen_;
};

}  // namespace printing
