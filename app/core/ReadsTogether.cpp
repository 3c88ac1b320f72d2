#include "ReadsTogether.h"

#include "SqlDialect.h"

namespace core {

namespace {

// MariaDB keeps the order of a part of a union only when the part has a limit.
const QString kAllRows = QStringLiteral(" limit 18446744073709551615");

QString nulls(int count) {
    QString s;
    for (int i = 0; i < count; ++i) s += QStringLiteral(", null");
    return s;
}

}  // namespace

int ReadsTogether::add(const QString& columns, int count, const QString& rest, db::Params params,
                       const QString& orderBy, bool firstRow) {
    Read r;
    r.columns = columns;
    r.count = count;
    r.rest = rest;
    r.params = std::move(params);
    r.orderBy = orderBy;
    r.firstRow = firstRow;
    reads_.push_back(std::move(r));
    return int(reads_.size()) - 1;
}

int ReadsTogether::addLocking(const QString& table, const QString& columns, int count,
                              const QString& where, db::Params params, int waitSeconds) {
    Read r;
    r.columns = columns;
    r.count = count;
    r.table = table;
    r.where = where;
    r.rest = QStringLiteral(" from ") + table + QStringLiteral(" where ") + where;
    r.params = std::move(params);
    r.locking = true;
    r.wait = waitSeconds;
    reads_.push_back(std::move(r));
    return int(reads_.size()) - 1;
}

QString ReadsTogether::alone(const Read& r) const {
    QString sql = QStringLiteral("select ") + r.columns + r.rest;
    if (!r.orderBy.isEmpty()) sql += QStringLiteral(" order by ") + r.orderBy;
    return r.firstRow ? SqlFirstRows(sql, 1) : sql;
}

void ReadsTogether::run(db::Connection& conn) {
    const size_t first = ran_;
    ran_ = reads_.size();
    rows_.resize(reads_.size());
    if (first == reads_.size()) return;
    const bool server = conn.dialect() == db::Dialect::MySql;
    if (!server || (reads_.size() - first == 1 && reads_[first].wait == 0)) {
        for (size_t i = first; i < reads_.size(); ++i) {
            const Read& r = reads_[i];
            rows_[i] = r.locking ? conn.queryForUpdate(r.table, r.columns, r.where, r.params)
                                 : conn.query(alone(r), r.params);
        }
        return;
    }

    // Each read in columns of its own (nulls in the others' places), after a first
    // column that names the read.
    int width = 0;
    for (size_t i = first; i < reads_.size(); ++i) width += reads_[i].count;
    QStringList parts;
    db::Params params;
    std::vector<int> offset(reads_.size(), 0);
    int before = 0;
    for (size_t i = first; i < reads_.size(); ++i) {
        const Read& r = reads_[i];
        offset[i] = 1 + before;
        QString part = QStringLiteral("(select ") + QString::number(i) + nulls(before) +
                       QStringLiteral(", ") + r.columns + nulls(width - before - r.count) + r.rest;
        if (!r.orderBy.isEmpty()) part += QStringLiteral(" order by ") + r.orderBy;
        if (r.firstRow)
            part += QStringLiteral(" limit 1");
        else if (!r.orderBy.isEmpty())
            part += kAllRows;
        if (r.locking) part += QStringLiteral(" for update");
        if (r.locking && r.wait > 0) part += QStringLiteral(" wait %1").arg(r.wait);
        parts << part + QLatin1Char(')');
        params.insert(params.end(), r.params.begin(), r.params.end());
        before += r.count;
    }
    db::Recordset all = conn.query(parts.join(QStringLiteral(" union all ")), params);
    std::vector<std::vector<base::Value>> cells(reads_.size());
    for (; !all.eof(); all.moveNext()) {
        const auto i = size_t(all.value(0).toInteger());
        if (i < first || i >= reads_.size()) continue;
        for (int c = 0; c < reads_[i].count; ++c) cells[i].push_back(all.value(offset[i] + c));
    }
    for (size_t i = first; i < reads_.size(); ++i) {
        std::vector<db::Field> fields;
        for (int c = 0; c < reads_[i].count; ++c) fields.push_back(all.field(offset[i] + c));
        rows_[i] = db::Recordset(std::move(fields), std::move(cells[i]));
    }
}

db::Recordset& ReadsTogether::rows(int read) {
    return rows_.at(size_t(read));
}

}  // namespace core
