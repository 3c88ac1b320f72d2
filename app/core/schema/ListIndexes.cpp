#include "ListIndexes.h"

#include <QHash>
#include <QSet>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Indexes.h"
#include "app/core/Logs.h"
#include "app/core/SqlDialect.h"

namespace core {

namespace {

// Every index of the database in one statement: by table (upper-cased) the
// columns of each index (upper-cased, in order); on a database whose catalogue
// does not list columns, the index names alone.
struct Present {
    QHash<QString, QList<QStringList>> columns;
    QSet<QString> names;
    bool covers(const ListIndex& i) const {
        if (names.contains(IndexName(i.table, i.columns).toUpper())) return true;
        for (const QStringList& have : columns.value(i.table.toUpper())) {
            if (have.size() < i.columns.size()) continue;
            bool prefix = true;
            for (qsizetype k = 0; k < i.columns.size() && prefix; ++k)
                prefix = have[k] == i.columns[k].toUpper();
            if (prefix) return true;
        }
        return false;
    }
};

Present presentIndexes(db::Connection& c) {
    Present p;
    QString sql;
    if (c.isLocalFile())
        sql = QStringLiteral(
            "select m.tbl_name, m.name, i.name from sqlite_master m, pragma_index_info(m.name) i "
            "where m.type = 'index' order by m.tbl_name, m.name, i.seqno");
    else if (IsMySql())
        sql = QStringLiteral(
            "select table_name, index_name, column_name from information_schema.statistics where "
            "table_schema = database() order by table_name, index_name, seq_in_index");
    else if (IsSqlServer())
        sql = QStringLiteral("select '', name, '' from sysindexes where name is not null");
    else if (IsOracle())
        sql = QStringLiteral("select '', index_name, '' from user_indexes");
    if (sql.isEmpty()) return p;
    db::Recordset rs = c.query(sql);
    QString lastKey;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QString table = ToStr(rs.cell(r, 0)).trimmed().toUpper();
        const QString name = ToStr(rs.cell(r, 1)).trimmed().toUpper();
        const QString column = ToStr(rs.cell(r, 2)).trimmed().toUpper();
        p.names.insert(name);
        if (table.isEmpty() || column.isEmpty()) continue;
        QList<QStringList>& list = p.columns[table];
        if (lastKey != table + QLatin1Char('.') + name) list.append(QStringList());
        lastKey = table + QLatin1Char('.') + name;
        list.last() << column;
    }
    return p;
}

}  // namespace

const std::vector<ListIndex>& ListIndexes() {
    // The keys start-up makes primary keys (test library, heads, departments,
    // bookings, items, bills) have their index already; an index that another
    // one's first columns cover is left out.
    static const std::vector<ListIndex> list = [] {
        const char* rows[][3] = {
            {"patient", "code", ""},
            {"patient", "name", ""},
            {"Panel", "code", ""},
            {"consmast", "code", ""},
            {"sampleby", "code", ""},
            {"testlib", "dcode", ""},
            {"testlibtr", "mcode", ""},
            {"testlibtr", "scode", ""},
            {"labm", "tdate", ""},
            {"labtest", "LABNO", "tcode"},
            {"labtest", "TCODE", ""},
            {"PanelRate", "PANEL", "TCODE"},
            {"Conscut", "CONS", "DCODE"},
            {"Testcut", "ccode", "tcode"},
            {"PROMAST", "CODE", ""},
            {"PROTR", "CODE", "CONS"},
            {"LABHEAD", "CODE", ""},
            {"cCOUNTER", "CODE", ""},
            {"Gridvals", "CODE", ""},
            {"Concauth", "CODE", ""},
            {"accounts", "rectno", ""},
            {"accounts", "refno", "tc"},
            {"accounts", "vcode", "tc"},
            {"LABITEMTEST", "tcode", ""},
            {"LABBILLTR", "labno", "labtestcode"},
            {"LABBILLTR", "billno", "tc"},
            {"LABBILLTR", "icode", "bdate"},
            {"tagmemo", "tagname", ""},
        };
        std::vector<ListIndex> out;
        for (const auto& r : rows) {
            ListIndex i{QLatin1String(r[0]), {QLatin1String(r[1])}};
            if (*r[2]) i.columns << QLatin1String(r[2]);
            out.push_back(i);
        }
        return out;
    }();
    return list;
}

void EnsureListIndexes() {
    db::Connection& c = SharedConnection();
    const Present present = presentIndexes(c);
    QSet<QString> tables;
    for (const QString& t : c.tables()) tables.insert(t.trimmed().toUpper());
    for (const ListIndex& i : ListIndexes()) {
        if (!tables.contains(i.table.toUpper()) || present.covers(i)) continue;
        const QString name = IndexName(i.table, i.columns);
        try {
            c.execute(CreateIndexStatement(name, i.table, i.columns));
        } catch (const base::Error& e) {
            LogError(QStringLiteral("index ") + name + QStringLiteral(": ") + e.description(),
                     false, 1, &e);
        }
    }
}

}  // namespace core
