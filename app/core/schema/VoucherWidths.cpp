#include "VoucherWidths.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include "app/core/Logs.h"
#include "app/core/TableDeclarations.h"

namespace core {

namespace {

// Whether a MariaDB database's accounts has the width column, as found once; the
// saves of several threads' connections ask it.
QHash<QString, bool>& widthColumns() {
    static QHash<QString, bool> known;
    return known;
}

QMutex& widthColumnsLock() {
    static QMutex lock;
    return lock;
}

void forgetWidthColumn(db::Connection& conn) {
    const QString key = DatabaseKeyOf(conn);
    const QMutexLocker hold(&widthColumnsLock());
    widthColumns().remove(key);
}

bool serverHasWidth(db::Connection& conn) {
    const QString key = DatabaseKeyOf(conn);
    {
        const QMutexLocker hold(&widthColumnsLock());
        const auto it = widthColumns().constFind(key);
        if (it != widthColumns().constEnd()) return *it;
    }
    bool has = false;
    try {
        has = !conn.query(QStringLiteral("select 1 from information_schema.columns where "
                                         "table_schema = database() and table_name = 'accounts' "
                                         "and column_name = ?"),
                          {db::voucherWidthColumn()})
                   .eof();
    } catch (const base::Error& e) {
        LogError(QStringLiteral("voucher widths: ") + e.description(), false, 1, &e);
    }
    const QMutexLocker hold(&widthColumnsLock());
    widthColumns().insert(key, has);
    return has;
}

}  // namespace

QString VoucherWidthIndexName() {
    return QStringLiteral("accounts_tc_width_vcode");
}

QString VoucherWidthCondition(db::Connection& conn, int width) {
    if (conn.isLocalFile()) return QStringLiteral("length(vcode) = ") + QString::number(width);
    if (conn.dialect() == db::Dialect::MySql && serverHasWidth(conn))
        return db::voucherWidthColumn() + QStringLiteral(" = ") + QString::number(width);
    return {};
}

void EnsureVoucherWidthIndex(db::Connection& conn) {
    const QString index = VoucherWidthIndexName();
    try {
        if (conn.isLocalFile()) {
            if (!conn.tableExists(QStringLiteral("accounts")) ||
                !conn.query(QStringLiteral("select name from sqlite_master where type = 'index' "
                                           "and name = ?"),
                            {index})
                     .eof())
                return;
            conn.execute(QStringLiteral("create index ") + index +
                         QStringLiteral(" on accounts (tc, length(vcode), vcode)"));
            return;
        }
        if (conn.dialect() != db::Dialect::MySql) return;
        // Not on a node of a cluster: the change of the whole table there runs on every
        // node at once, holding all of them for its length, and the nodes were seen to
        // disagree on the table afterwards. A cluster's draw keeps the plain range read.
        bool cluster = false;
        try {
            const db::Recordset node = conn.query(QStringLiteral("select @@wsrep_on"));
            cluster = !node.eof() && node.cell(0, 0).toInteger() == 1;
        } catch (const db::DbError&) {
            // a server without cluster support
        }
        if (cluster) return;
        forgetWidthColumn(conn);
        const db::Recordset have = conn.query(
            QStringLiteral(
                "select (select count(*) from information_schema.tables where table_schema = "
                "database() and table_name = 'accounts'), (select count(*) from "
                "information_schema.columns where table_schema = database() and table_name = "
                "'accounts' and column_name = '") +
            db::voucherWidthColumn() +
            QStringLiteral("'), (select count(*) from information_schema.statistics where "
                           "table_schema = database() and table_name = 'accounts' and "
                           "index_name = '") +
            index + QStringLiteral("')"));
        if (have.cell(0, 0).toInteger() == 0 || have.cell(0, 2).toInteger() > 0) return;
        // A virtual column costs no room in the rows; its index is made from them once.
        QString alter = QStringLiteral("alter table accounts ");
        if (have.cell(0, 1).toInteger() == 0)
            alter += QStringLiteral("add column ") + db::voucherWidthColumn() +
                     QStringLiteral(" smallint as (char_length(rtrim(vcode))) virtual invisible, ");
        conn.execute(alter + QStringLiteral("add index ") + index + QStringLiteral(" (tc, ") +
                     db::voucherWidthColumn() + QStringLiteral(", vcode)"));
    } catch (const base::Error& e) {
        LogError(QStringLiteral("index ") + index + QStringLiteral(": ") + e.description(), false,
                 1, &e);
    }
    if (!conn.isLocalFile()) forgetWidthColumn(conn);
}

}  // namespace core
