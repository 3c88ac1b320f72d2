// The first start after an upgrade killed at a moment drawn at random (a user who
// took the long start for a hung program): the next start completes the work,
// with every index, the carried stock of every line and the revision, on the
// local file and on MariaDB (where the killed start's claim is this workstation's
// own and is taken over at once). The start runs in a process of its own (this
// binary started again), killed with SIGKILL; CORV_KILL_RUNS sets how many times
// (3 each).
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

#include "app/core/AppState.h"
#include "app/core/Indexes.h"
#include "app/core/ValueTests.h"
#include "app/core/schema/EnsureSchema.h"
#include "app/core/schema/ListIndexes.h"
#include "app/core/schema/SchemaRevision.h"
#include "support/ChildWork.h"
#include "support/MariaDb.h"
#include "support/ScriptedPrompter.h"

namespace killedschema {

constexpr int kTestRows = 40000;

int runs() {
    const int given = qEnvironmentVariableIntValue("CORV_KILL_RUNS");
    return given > 0 ? given : 3;
}

db::ConnectionPtr openAs(const QString& backend, const QString& database) {
    auto c = std::make_shared<db::Connection>();
    if (backend == QLatin1String("maria")) {
        c->openOdbc(database, db::Dialect::MySql);
        core::app().databaseType = QStringLiteral("MYSQL");
    } else {
        c->openLocalFile(database, false);
        core::app().databaseType = QStringLiteral("ACCESS");
    }
    core::app().sharedConnection = c;
    return c;
}

// The start-up's work on the layout, as a start-up runs it.
int firstStart(const QStringList& args) {
    core::app().errorLogFile = args.value(2);
    core::app().versionText = QStringLiteral("31.8.1");
    db::ConnectionPtr c = openAs(args.value(0), args.value(1));
    std::printf("go\n");
    std::fflush(stdout);
    QElapsedTimer took;
    took.start();
    core::BringSchemaUpToDate([] { core::EnsureSchema(); });
    std::printf("took %lld\n", took.elapsed());
    std::fflush(stdout);
    core::app().sharedConnection.reset();
    return 0;
}

const bool registered = testsupport::registerChildWork("schema-first-start", firstStart);

// An earlier version's database: test rows and stock lines of three years without
// the indexes, the carried stock and the revision of this one.
void makeOlder(db::Connection& c, bool server) {
    core::EnsureSchema();
    if (server) {
        c.execute(QStringLiteral(
                      "insert into labtest (labno, tcode, tdate, rate) select concat('L', seq), "
                      "concat('T', seq mod 40), date_add('2021-01-01', interval seq mod 1095 "
                      "day), 100 from seq_1_to_%1")
                      .arg(kTestRows));
        c.execute(QStringLiteral(
                      "insert into labbilltr (billno, tc, icode, qty, ri, bdate) select "
                      "concat('B', seq), if(seq mod 3 = 0, 'MR', 'PT'), concat('I', seq mod 20), "
                      "1 + seq mod 4, if(seq mod 3 = 0, 'R', 'I'), date_add('2021-01-01', "
                      "interval seq mod 1095 day) from seq_1_to_%1")
                      .arg(kTestRows));
    } else {
        c.execute(QStringLiteral(
                      "with recursive n(x) as (select 1 union all select x + 1 from n where x < "
                      "%1) insert into labtest (labno, tcode, tdate, rate) select 'L' || x, 'T' "
                      "|| (x % 40), date('2021-01-01', '+' || (x % 1095) || ' days'), 100 from n")
                      .arg(kTestRows));
        c.execute(QStringLiteral(
                      "with recursive n(x) as (select 1 union all select x + 1 from n where x < "
                      "%1) insert into labbilltr (billno, tc, icode, qty, ri, bdate) select 'B' "
                      "|| x, case when x % 3 = 0 then 'MR' else 'PT' end, 'I' || (x % 20), 1 + x "
                      "% 4, case when x % 3 = 0 then 'R' else 'I' end, date('2021-01-01', '+' || "
                      "(x % 1095) || ' days') from n")
                      .arg(kTestRows));
    }
    for (const char* table : {"labtest", "LABBILLTR"})
        for (const db::IndexInfo& i : c.indexes(QLatin1String(table)))
            if (!i.primaryKey)
                c.execute(server ? QStringLiteral("drop index %1 on %2").arg(i.name, table)
                                 : QStringLiteral("drop index %1").arg(i.name));
    c.execute(QStringLiteral("delete from LabStockMonth"));
}

// What the completed work leaves: every index of the two tables, each pair's last
// month carrying all its lines, the revision.
void expectCompleted(db::Connection& c) {
    EXPECT_EQ(core::ReadSchemaRevision(c).revision, core::kSchemaRevision);
    for (const core::ListIndex& i : core::ListIndexes()) {
        if (i.table.compare(QLatin1String("labtest"), Qt::CaseInsensitive) != 0 &&
            i.table.compare(QLatin1String("LABBILLTR"), Qt::CaseInsensitive) != 0)
            continue;
        const QString name = core::IndexName(i.table, i.columns);
        bool found = false;
        for (const db::IndexInfo& have : c.indexes(i.table))
            found = found || have.name.compare(name, Qt::CaseInsensitive) == 0;
        EXPECT_TRUE(found) << name.toStdString();
    }
    const QString weight = core::StockMovementSignSql(QStringLiteral("l.ri"));
    db::Recordset wrong = c.query(
        QStringLiteral("select count(*) from (select l.icode, l.tc, sum(l.qty * ") + weight +
        QStringLiteral(") as net, count(*) as n from labbilltr l group by l.icode, l.tc) g where "
                       "not exists (select 1 from LabStockMonth m where m.icode = g.icode and "
                       "m.tc = g.tc and m.balance = g.net and m.linecount = g.n and m.mon = "
                       "(select max(x.mon) from LabStockMonth x where x.icode = g.icode and x.tc "
                       "= g.tc))"));
    EXPECT_EQ(wrong.value(0).toInteger(), 0) << "pairs whose carried stock is not their lines'";
}

class SchemaKilled : public testing::TestWithParam<bool> {
protected:
    bool server() const { return GetParam(); }
};

}  // namespace killedschema

using killedschema::SchemaKilled;

TEST_P(SchemaKilled, AFirstStartKilledMidwayCompletesAtTheNext) {
    using namespace killedschema;
    testsupport::ScriptedPrompter prompter;
    QTemporaryDir dir;
    const QString errors = dir.filePath(QStringLiteral("Error.txt"));
    core::app().errorLogFile = errors;
    std::unique_ptr<testsupport::MariaDbDatabase> maria;
    // Each run's database, made older than this version.
    const auto fresh = [&](int run) -> QString {
        core::app().sharedConnection.reset();
        if (server()) {
            maria = std::make_unique<testsupport::MariaDbDatabase>();
            if (!maria->available()) return {};
            core::app().sharedConnection = maria->connection();
            core::app().databaseType = QStringLiteral("MYSQL");
            makeOlder(*maria->connection(), true);
            return maria->connectionString();
        }
        const QString path = dir.filePath(QStringLiteral("Corvantis%1.mdb").arg(run));
        db::ConnectionPtr c = std::make_shared<db::Connection>();
        c->openLocalFile(path, true);
        core::app().sharedConnection = c;
        core::app().databaseType = QStringLiteral("ACCESS");
        makeOlder(*c, false);
        core::app().sharedConnection.reset();
        return path;
    };
    const QString backend = server() ? QStringLiteral("maria") : QStringLiteral("local");
    // Runs the start; killed after `killAfterMs` once it has begun (never when
    // negative). The time it took when it ran to its end.
    const auto start = [&](const QString& database, int killAfterMs) -> qint64 {
        bool ended = false;
        const QByteArray out = testsupport::runChildWorkKilledAfter(
            "schema-first-start", {backend, database, errors}, killAfterMs, &ended);
        const qsizetype at = out.indexOf("took ");
        if (!ended || at < 0) return -1;
        return out.mid(at + 5).trimmed().toLongLong();
    };

    QString database = fresh(0);
    if (server()) REQUIRE_MARIADB(*maria);
    const qint64 whole = start(database, -1);
    ASSERT_GT(whole, 0) << "the start did not run to its end";
    {
        db::ConnectionPtr c = openAs(backend, database);
        expectCompleted(*c);
    }
    for (int run = 1; run <= runs(); ++run) {
        database = fresh(run);
        const int at = int(QRandomGenerator::global()->bounded(qint64(whole)));
        SCOPED_TRACE("killed after " + std::to_string(at) + " ms of " + std::to_string(whole));
        start(database, at);
        db::ConnectionPtr c = openAs(backend, database);
        QElapsedTimer next;
        next.start();
        core::BringSchemaUpToDate([] { core::EnsureSchema(); });
        EXPECT_LT(next.elapsed(), 60000) << "the next start waited for the killed one";
        expectCompleted(*c);
    }
    core::app().sharedConnection.reset();
}

INSTANTIATE_TEST_SUITE_P(Backends, SchemaKilled, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "MariaDb" : "LocalFile";
                         });
