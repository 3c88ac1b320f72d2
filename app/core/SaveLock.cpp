#include "SaveLock.h"

#include <QSet>

#include "ReadsTogether.h"
#include "SaveAgain.h"
#include "RowSave.h"
#include "platform/db/DbError.h"

namespace core {

namespace {

const QString kTable = QStringLiteral("Corvantis_savelock");

// The databases whose lock row is known to be there in this run.
QSet<QString>& ensured() {
    static QSet<QString> databases;
    return databases;
}

QString databaseOf(db::Connection& conn) {
    return conn.connectionString() + QLatin1Char('\n') + conn.defaultDatabase();
}

}  // namespace

base::Error SaveLock::waitedTooLong() {
    return detail::WaitRefusal(QStringLiteral("SaveLock"));
}

SaveLock::SaveLock(db::Connection& conn) : conn_(conn) {
    needed_ = conn_.dialect() == db::Dialect::MySql && conn_.transactionLevel() == 0;
    if (!needed_ || ensured().contains(databaseOf(conn_))) return;
    conn_.execute(QStringLiteral("create table if not exists ") + kTable +
                  QStringLiteral(" (id integer not null primary key, saves bigint not null "
                                 "default 0)"));
    // The table of an earlier version has no count to write.
    bool counted = false;
    for (const db::ColumnInfo& c : conn_.columns(kTable))
        counted = counted || c.name.compare(QLatin1String("saves"), Qt::CaseInsensitive) == 0;
    if (!counted)
        conn_.execute(QStringLiteral("alter table ") + kTable +
                      QStringLiteral(" add saves bigint not null default 0"));
    conn_.execute(QStringLiteral("insert ignore into ") + kTable +
                  QStringLiteral(" (id) values (1)"));
    ensured().insert(databaseOf(conn_));
}

void SaveLock::addTo(ReadsTogether& reads) {
    if (!needed_) return;
    read_ = reads.addLocking(kTable, QStringLiteral("id"), "n", QStringLiteral("id = 1"), {},
                             waitSeconds());
}

void SaveLock::run(ReadsTogether& reads, RowInserts* held) {
    locked(reads);
    written(held);
}

void SaveLock::locked(ReadsTogether& reads) {
    try {
        reads.run(conn_);
    } catch (const db::DbError& e) {
        // Another workstation's save, or a lock on the whole database (a backup), held
        // the row past the bound: refused as every wait of a save is.
        if (read_ >= 0 && e.kind() == db::ErrorKind::LockWait) throw waitedTooLong();
        // A table dropped meanwhile (or one without the count) is made again by the
        // next save.
        if (read_ >= 0 &&
            (e.kind() == db::ErrorKind::MissingTable || e.kind() == db::ErrorKind::MissingColumn))
            ensured().remove(databaseOf(conn_));
        throw;
    }
    taken(reads);
}

void SaveLock::written(RowInserts* held) {
    if (read_ < 0) return;
    static const QString sql =
        QStringLiteral("update ") + kTable + QStringLiteral(" set saves = saves + 1 where id = 1");
    if (held && held->hold(sql, {})) return;
    try {
        conn_.execute(sql);
    } catch (const db::DbError& e) {
        if (e.kind() == db::ErrorKind::MissingColumn) ensured().remove(databaseOf(conn_));
        throw;
    }
}

void SaveLock::take() {
    if (!needed_) return;
    ReadsTogether reads;
    addTo(reads);
    run(reads);
}

void SaveLock::taken(ReadsTogether& reads) {
    if (read_ < 0 || !reads.rows(read_).eof()) return;
    // The row was deleted: a read of a missing row locks nothing, so it is put back
    // (another save doing the same waits for this one) and locked.
    conn_.execute(QStringLiteral("insert ignore into ") + kTable +
                  QStringLiteral(" (id) values (1)"));
    ReadsTogether again;
    read_ = -1;
    addTo(again);
    locked(again);
}

}  // namespace core
