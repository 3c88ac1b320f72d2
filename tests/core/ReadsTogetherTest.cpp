#include "CoreFixture.h"
#include "app/core/ReadsTogether.h"
#include "app/core/SaveLock.h"
#include "app/core/SqlDialect.h"
#include "platform/db/DbError.h"

namespace {

class ReadsTogether : public coretest::CoreTest {
protected:
    // Each database in turn, with a few rows to read.
    template <class Body>
    void onEachDatabase(Body body) {
        for (const bool server : {false, true}) {
            SCOPED_TRACE(server ? "MariaDB" : "local file");
            if (server) {
                testsupport::MariaDbDatabase& maria = mariaDb();
                REQUIRE_MARIADB(maria);
            }
            db::Connection& conn = server ? useMariaDb() : useLocal();
            conn.execute(
                QStringLiteral("create table rt_items (code varchar(10), name varchar(30), qty "
                               "float, n integer)"));
            conn.execute(QStringLiteral(
                "insert into rt_items values ('A', 'Apple', 1.5, 3), ('B', null, 0.1, 2), "
                "('C', 'Cherry ', 12, 1), ('D', 'Date', -4, 5)"));
            body(conn);
        }
    }
};

// Every cell of a read, as text, with nulls told apart.
QStringList cellsOf(db::Recordset& rs) {
    QStringList cells;
    for (; !rs.eof(); rs.moveNext())
        for (int f = 0; f < rs.fieldCount(); ++f)
            cells << (rs.value(f).isNull() ? QStringLiteral("<null>") : core::ToStr(rs.value(f)));
    return cells;
}

}  // namespace

// Reads of different shapes sent together give each the rows its own statement
// gives, in its order; on MariaDB they take one statement, and reads added after a
// run take one more without losing the first ones' rows.
TEST_F(ReadsTogether, EachReadGivesTheRowsOfItsOwnStatement) {
    onEachDatabase([](db::Connection& conn) {
        struct Read {
            const char* columns;
            const char* kinds;
            const char* rest;
            db::Params params;
            const char* orderBy;
            bool firstRow;
        };
        const Read reads[] = {
            {"code, name",
             "tt",
             " from rt_items where code in (?, ?, ?)",
             {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("D")},
             "n desc",
             false},
            {"code", "t", " from rt_items where qty > ?", {0}, "code desc", true},
            {"name", "t", " from rt_items where code = ?", {QStringLiteral("none")}, "", false},
            {"qty, n, name",
             "nnt",
             " from rt_items where code <> ?",
             {QStringLiteral("A")},
             "n",
             false},
            {"count(*)", "n", " from rt_items", {}, "", false},
        };
        int sent = 0;
        conn.setStatementObserver([&](const QString&, const db::Params&) { ++sent; });
        core::ReadsTogether together;
        std::vector<int> ids;
        for (const Read& r : reads)
            ids.push_back(together.add(QLatin1String(r.columns), r.kinds, QLatin1String(r.rest),
                                       r.params, QLatin1String(r.orderBy), r.firstRow));
        const int locked =
            together.addLocking(QStringLiteral("rt_items"), QStringLiteral("code, n"), "tn",
                                QStringLiteral("code = ?"), {QStringLiteral("C")});
        conn.beginTransaction();
        together.run(conn);
        EXPECT_EQ(sent, conn.isLocalFile() ? 6 : 1);
        const int later = together.add(QStringLiteral("name"), "t",
                                       QStringLiteral(" from rt_items where n = ?"), {5});
        together.run(conn);
        EXPECT_EQ(sent, conn.isLocalFile() ? 7 : 2);
        conn.setStatementObserver(nullptr);

        for (size_t i = 0; i < std::size(reads); ++i) {
            SCOPED_TRACE(reads[i].rest);
            QString sql = QStringLiteral("select ") + QLatin1String(reads[i].columns) +
                          QLatin1String(reads[i].rest);
            if (*reads[i].orderBy) sql += QStringLiteral(" order by ") + reads[i].orderBy;
            if (reads[i].firstRow) sql = core::SqlFirstRows(sql, 1);
            db::Recordset alone = conn.query(sql, reads[i].params);
            EXPECT_EQ(cellsOf(together.rows(ids[i])), cellsOf(alone));
        }
        EXPECT_EQ(cellsOf(together.rows(locked)), (QStringList{"C", "1"}));
        EXPECT_EQ(cellsOf(together.rows(later)), QStringList{"Date"});
        conn.rollback();
    });
}

// The statement of one shape of reads is made once and kept: reads of that shape
// sent again with other values, behind another read, or as the second run of
// their object, still give the rows of their own values.
TEST_F(ReadsTogether, ReadsOfOneShapeSentAgainGiveTheirOwnRows) {
    onEachDatabase([](db::Connection& conn) {
        struct Case {
            const char* name;
            QString code;
            int above;
            bool behindAnother, secondRun;
        };
        const Case cases[] = {
            {"first values", QStringLiteral("A"), 2, false, false},
            {"other values", QStringLiteral("C"), 4, false, false},
            {"behind another read", QStringLiteral("D"), 0, true, false},
            {"second run of its object", QStringLiteral("B"), 1, false, true},
            {"first values again", QStringLiteral("A"), 2, false, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            core::ReadsTogether together;
            int other = -1;
            if (c.behindAnother || c.secondRun)
                other = together.add(QStringLiteral("code"), "t",
                                     QStringLiteral(" from rt_items where n = ?"), {3});
            if (c.secondRun) together.run(conn);
            const int named =
                together.add(QStringLiteral("code, name"), "tt",
                             QStringLiteral(" from rt_items where code = ?"), {c.code});
            const int counted =
                together.add(QStringLiteral("count(*)"), "n",
                             QStringLiteral(" from rt_items where n > ?"), {c.above});
            together.run(conn);
            db::Recordset name = conn.query(
                QStringLiteral("select code, name from rt_items where code = ?"), {c.code});
            db::Recordset count =
                conn.query(QStringLiteral("select count(*) from rt_items where n > ?"), {c.above});
            EXPECT_EQ(cellsOf(together.rows(named)), cellsOf(name));
            EXPECT_EQ(cellsOf(together.rows(counted)), cellsOf(count));
            if (other >= 0) {
                EXPECT_EQ(cellsOf(together.rows(other)), QStringList{"A"});
            }
        }
    });
}

// The save lock is a row its transaction locks until it ends, on MariaDB; a lock
// row someone deleted is put back by the next save.
TEST_F(ReadsTogether, TheSaveLockHoldsItsRowUntilTheTransactionEnds) {
    testsupport::MariaDbDatabase& maria = mariaDb();
    REQUIRE_MARIADB(maria);
    db::Connection& conn = useMariaDb();
    db::ConnectionPtr other = maria.openAnother();
    const QString probe =
        QStringLiteral("select id from Corvantis_savelock where id = 1 for update nowait");
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "row deleted" : "row there");
        core::SaveLock lock(conn);
        if (deleted) conn.execute(QStringLiteral("delete from Corvantis_savelock"));
        conn.beginTransaction();
        lock.take();
        other->beginTransaction();
        EXPECT_THROW(other->query(probe), db::DbError);
        other->rollback();
        conn.commit();
        other->beginTransaction();
        EXPECT_FALSE(other->query(probe).eof());
        other->rollback();
    }
}

// Each save writes the lock's row, so that the rows its transaction wrote hold the
// row's key: on a cluster, where a lock is its node's own, two saves at once on two
// nodes both write that row, and the cluster lets only one of them commit. A table
// of an earlier version, without the count, is given it.
TEST_F(ReadsTogether, EverySaveWritesTheSaveLocksRow) {
    testsupport::MariaDbDatabase& maria = mariaDb();
    REQUIRE_MARIADB(maria);
    db::Connection& conn = useMariaDb();
    conn.execute(
        QStringLiteral("create table Corvantis_savelock (id integer not null primary "
                       "key)"));
    db::ConnectionPtr other = maria.openAnother();
    const QString count = QStringLiteral("select saves from Corvantis_savelock where id = 1");
    for (int save = 1; save <= 2; ++save) {
        core::SaveLock lock(conn);
        conn.beginTransaction();
        lock.take();
        // Written by the save's transaction, seen by nobody else until it commits.
        EXPECT_EQ(conn.query(count).value(0).toInteger(), save);
        EXPECT_EQ(other->query(count).value(0).toInteger(), save - 1);
        conn.commit();
        EXPECT_EQ(other->query(count).value(0).toInteger(), save);
    }
}
