/*
 * Decides for each report column which field it reads and what kind of value that holds, and turns
 * the values of rows into cell text. PlanColumns() does the first part for a whole recordset.
 * FieldText and MasterLookups serve the rows and remember their work: the first keeps the text of
 * the last value, the second keeps every code already looked up, so repeated values cost no new
 * conversion or query.
 */
#include "ReportCells.h"

#include "TotalRules.h"

#include <QRegularExpression>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/SqlDialect.h"
#include "app/core/ValueTests.h"
#include "platform/base/Error.h"

namespace printing {

namespace {

// The digits after the point a declaration gives ("decimal(12,2)" gives 2), -1 when
// it names none.
int declaredScale(const QString& declared) {
    // Both numbers are needed for a match: "decimal(12,0)" gives 0, while "decimal(12)" gives -1.
    static const QRegularExpression scale(QStringLiteral("\\(\\s*\\d+\\s*,\\s*(\\d+)\\s*\\)"));
    const auto m = scale.match(declared);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

ColumnKind kindOfValues(const db::Recordset& rs, int field) {
    for (int r = 0; r < rs.recordCount(); ++r) {
        const base::Value& v = rs.cell(r, field);
        // The first value that is neither null nor empty decides alone: null, 5, 2.5 gives Number.
        // A column with no such value is Text.
        if (v.isNull() || v.isEmpty()) continue;
        if (v.isDate()) return ColumnKind::Date;
        if (v.isDouble()) return ColumnKind::Float;
        if (v.isInteger() || v.isBoolean()) return ColumnKind::Number;
        return ColumnKind::Text;
    }
    return ColumnKind::Text;
}

}  // namespace

ColumnKind ResolveColumnKind(const db::Recordset& rs, int field) {
    const db::Field& f = rs.field(field);
    if (core::IsDateType(f.type)) return ColumnKind::Date;
    if (core::IsFloatType(f.type)) return ColumnKind::Float;
    // Here the scale decides, not the type: decimal(12,2) is Float and decimal(12,0) is Number.
    if (f.type == db::ado::Numeric || f.type == db::ado::Decimal) {
        const int scale = declaredScale(f.declaredType);
        if (scale > 0) return ColumnKind::Float;
        if (scale == 0) return ColumnKind::Number;
        // "decimal" without digits: the values tell.
        return kindOfValues(rs, field) == ColumnKind::Float ? ColumnKind::Float
                                                            : ColumnKind::Number;
    }
    if (core::IsNumericType(f.type)) return ColumnKind::Number;
    // A field without a declared type is judged by its values; one with a declared type not
    // matched above is Text.
    if (f.declaredType.isEmpty()) return kindOfValues(rs, field);
    return ColumnKind::Text;
}

// The plans stand in the order of the columns, one for each, so one index serves both. A serial
// column reads no field, and a name the recordset lacks keeps a negative field and the default
// kind.
std::vector<ColumnPlan> PlanColumns(const db::Recordset& rs, const ReportColumns& columns) {
    std::vector<ColumnPlan> plans;
    plans.reserve(columns.size());
    for (const prnclass& c : columns) {
        ColumnPlan p;
        if (core::IsSerialColumn(c.varname)) {
            p.serial = true;
        } else {
            p.field = rs.fieldIndex(c.varname);
            if (p.field >= 0) p.kind = ResolveColumnKind(rs, p.field);
        }
        plans.push_back(p);
    }
    return plans;
}

namespace {

// Whether two values are the same to the bit, so that their texts are the same.
bool sameValue(const base::Value& a, const base::Value& b) {
    // Kinds are compared first, so an integer 1 and a double 1.0 differ. Comparing bits tells 0.0
    // from -0.0, which == does not, and lets a NaN match itself, which == never does.
    if (a.kind() != b.kind()) return false;
    if (a.isDouble())
        return std::bit_cast<quint64>(a.asDouble()) == std::bit_cast<quint64>(b.asDouble());
    if (a.isDate())
        return std::bit_cast<quint64>(a.asDate().serial()) ==
               std::bit_cast<quint64>(b.asDate().serial());
    return a == b;
}

}  // namespace

const QString& FieldText::of(const db::Recordset& rs) {
    const base::Value& v = field_ >= 0 ? rs.value(field_) : rs.value(name_);
    // held_ covers the first call, when last_ is no real value yet. The returned reference is to
    // text_, so its content changes with the next differing value; a caller that needs it longer
    // has to copy it.
    if (!held_ || !sameValue(v, last_)) {
        text_ = core::ToStr(v);
        last_ = v;
        held_ = true;
        normalMade_ = false;
    }
    return text_;
}

const QString& FieldText::normalisedOf(const db::Recordset& rs) {
    // Has to come first: it brings text_ up to this row and clears normalMade_ when the value has
    // changed.
    of(rs);
    if (!normalMade_) {
        normal_ = normalised(text_);
        normalMade_ = true;
    }
    return normal_;
}

QString ReportDateText(const base::Value& value, const prnclass& column) {
    if (value.isNull()) return {};
    const base::DateTime d = core::ToDate(value);
    // A serial below 3.0 counts as no date: 2.5 gives an empty text, 3.0 is shown.
    if (d.serial() < 3.0) return {};
    // Only two widths are asked for: a column length of 10 takes 8, and 11 or more takes 11.
    return d.format(core::DateFormatString(column.showtime ? 1 : 0, column.length >= 11 ? 11 : 8));
}

MasterLookups::MasterLookups(db::Connection* conn) : conn_(conn) {}

MasterLookups::Source& MasterLookups::source(const prnclass& c) {
    // A first search by the exact spelling, which spares building the key for each row. The key
    // below is trimmed and case-folded, so two spellings of one lookup share a Source and its
    // values.
    for (const Seen& s : seen_)
        if (s.table == c.masttabname && s.key == c.mastfldname && s.result == c.masteretcoll)
            return *s.source;
    const QString key = (c.masttabname.trimmed() + QLatin1Char('|') + c.mastfldname.trimmed() +
                         QLatin1Char('|') + c.masteretcoll.trimmed())
                            .toCaseFolded();
    auto it = sources_.find(key);
    if (it != sources_.end()) {
        seen_.push_back({c.masttabname, c.mastfldname, c.masteretcoll, &it->second});
        return it->second;
    }
    db::Connection& conn = core::ConnOr(conn_);
    const QString table = c.masttabname.trimmed();
    QString tableName, keyName, resultName;
    // The names are replaced by the database's own spelling, so the statement is built from names
    // found there; the code itself goes in as a parameter.
    for (const QString& t : conn.tables())
        if (t.compare(table, Qt::CaseInsensitive) == 0) tableName = t;
    if (!tableName.isEmpty())
        for (const db::ColumnInfo& col : conn.columns(tableName)) {
            if (col.name.compare(c.mastfldname.trimmed(), Qt::CaseInsensitive) == 0)
                keyName = col.name;
            if (col.name.compare(c.masteretcoll.trimmed(), Qt::CaseInsensitive) == 0)
                resultName = col.name;
        }
    if (tableName.isEmpty() || keyName.isEmpty() || resultName.isEmpty())
        throw base::Error(base::err::InvalidCall,
                          QStringLiteral("The report column ") + c.caption +
                              QStringLiteral(" looks up ") + c.masteretcoll +
                              QStringLiteral(" of ") + table +
                              QStringLiteral(", which the database does not have"));
    Source s;
    s.sql = QStringLiteral("select ") + core::SqlQuoteName(resultName) + QStringLiteral(" from ") +
            core::SqlQuoteName(tableName) + QStringLiteral(" where ") +
            core::SqlQuoteName(keyName) + QStringLiteral(" = ?");
    // seen_ keeps this address, so sources_ must be a container that leaves its elements in place
    // as it grows.
    Source* made = &sources_.emplace(key, std::move(s)).first->second;
    seen_.push_back({c.masttabname, c.mastfldname, c.masteretcoll, made});
    return *made;
}

QString MasterLookups::lookup(const prnclass& column, const base::Value& value) {
    Source& s = source(column);
    const QString code = core::ToStr(value);
    const auto hit = s.values.constFind(code);
    if (hit != s.values.constEnd()) return *hit;
    db::Recordset rs = core::ConnOr(conn_).query(s.sql, {code});
    const QString shown = rs.eof() ? QString() : core::ToStr(rs.value(0));
    // A code without a row is stored as an empty text and not queried again. Stored texts stay for
    // the life of this object, even if the table changes meanwhile.
    s.values.insert(code, shown);
    return shown;
}

}  // namespace printing
