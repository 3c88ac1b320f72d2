/*
 * Copies rows from one database to another, turning each value into the kind its target column
 * holds. MatchColumns pairs target columns with source positions, CopyKindOf settles how a
 * column's values are converted, and CopyRows sends each source row through AsTargetValue into one
 * prepared insert. The column list ties the steps together: names, marks, kinds and row values all
 * follow its order.
 */
#include "DataCopy.h"

#include "app/core/Conversions.h"
#include "app/core/ValueTests.h"
#include "runcmd.h"

namespace dbtools {

std::vector<CopyColumn> MatchColumns(const std::vector<db::Field>& source,
                                     const std::vector<db::ColumnInfo>& target) {
    std::vector<CopyColumn> out;
    for (const db::ColumnInfo& c : target)
        for (int i = 0; i < int(source.size()); ++i)
            if (source[size_t(i)].name.trimmed().compare(c.name.trimmed(), Qt::CaseInsensitive) ==
                0) {
                out.push_back({i, c.name, c.type, c.size});
                // The first source column with a matching name wins, so a name the source holds
                // twice still gives one entry.
                break;
            }
    return out;
}

CopyKind CopyKindOf(const CopyColumn& column) {
    if (core::IsNumericType(column.type)) return CopyKind::Number;
    if (core::IsDateType(column.type)) return CopyKind::Date;
    const bool fixedText = column.type == db::ado::Char || column.type == db::ado::WChar ||
                           column.type == db::ado::VarChar || column.type == db::ado::VarWChar;
    // A size of zero or less sets no limit: such a column takes its text uncut.
    return fixedText && column.size > 0 ? CopyKind::CutText : CopyKind::Text;
}

base::Value AsTargetValue(const base::Value& value, const CopyColumn& column, CopyKind kind) {
    if (kind == CopyKind::Date) {
        // A date keeps its time of day; a text is read as a date.
        if (value.isDate()) return value;
        return base::Value(core::ToDate(base::Value(core::ToStr(value))));
    }
    const QString text = core::ToStr(value);
    if (kind == CopyKind::Number) return base::Value(core::ToDbl(base::Value(text)));
    // With a size of 8, a text of 10 characters keeps its first 8; a shorter one is not padded.
    if (kind == CopyKind::CutText && text.size() > column.size)
        return base::Value(text.left(qsizetype(column.size)));
    return base::Value(text);
}

base::Value AsTargetValue(const base::Value& value, const CopyColumn& column) {
    return AsTargetValue(value, column, CopyKindOf(column));
}

int CopyRows(db::Recordset& source, db::Connection& target, const QString& table,
             const std::vector<CopyColumn>& columns, const std::function<void(int)>& progress) {
    // An insert needs at least one column; without any, nothing is prepared and the source is not
    // moved.
    if (columns.empty()) return 0;
    QStringList names, marks;
    for (const CopyColumn& c : columns) {
        names << QuotedName(target, c.target);
        marks << QStringLiteral("?");
    }
    // The table name goes in as given, unlike the column names, so the caller quotes it where the
    // target needs that.
    db::Statement insert =
        target.prepare(QStringLiteral("insert into ") + table + QStringLiteral(" (") +
                       names.join(QLatin1Char(',')) + QStringLiteral(") values (") +
                       marks.join(QLatin1Char(',')) + QStringLiteral(")"));
    std::vector<CopyKind> kinds;
    for (const CopyColumn& c : columns) kinds.push_back(CopyKindOf(c));
    int written = 0;
    db::Params row(columns.size());
    for (; !source.eof(); source.moveNext()) {
        for (size_t i = 0; i < columns.size(); ++i)
            row[i] = AsTargetValue(source.value(columns[i].sourceIndex), columns[i], kinds[i]);
        insert.execute(row);
        ++written;
        if (progress) progress(written);
    }
    return written;
}

}  // namespace dbtools
