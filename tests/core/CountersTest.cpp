/*
 * Exercises the counters that hand out numbered codes such as P0000001 from rows of ccounter, and
 * the numbered series kept in counter. A draw raises the number in the stored value by one, stores
 * the result and returns it along with the previous value. The first tests fix the rules for odd
 * rows on one connection; later ones let several connections draw at once, in threads, and check
 * what was handed out. CounterDraws needs its calls in order: add, addReads, run on the reads,
 * draw, then take for each result.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <functional>
#include <thread>

#include "CoreSchema.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Counters.h"
#include "app/core/NumberedSeries.h"
#include "app/core/ReadsTogether.h"
#include "app/core/TableDeclarations.h"
#include "support/MariaDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

// Calls that name no connection use the shared one, so SetUp points it at the test's own database
// and TearDown lets go of it again.
class Counters : public ::testing::Test {
protected:
    void SetUp() override {
        conn = folder.openLocalDatabase();
        coretest::createCounterTables(*conn);
        core::app().sharedConnection = conn;
    }
    void TearDown() override { core::app().sharedConnection.reset(); }
    void put(const QString& code, const QString& value) {
        // Deleting first leaves one row for the code, whether or not a default row was there.
        conn->execute(QStringLiteral("delete from ccounter where code=?"), {code});
        conn->execute(QStringLiteral("insert into ccounter values (?, ?)"), {code, value});
    }
    QString stored(const QString& code) {
        db::Recordset rs =
            conn->query(QStringLiteral("select cvalue from ccounter where code=?"), {code});
        // A missing row must read differently from a blank one, hence the marker. A stored null
        // and a stored "" both come back as "", so a test that cares has to ask isNull itself.
        return rs.eof() ? QStringLiteral("<none>") : core::ToStr(rs.value(0));
    }
    testsupport::TempProgramFolder folder;
    db::ConnectionPtr conn;
};

// Draws from several connections at once, each in its own thread, and returns every
// value handed out. With inTransaction each draw runs inside a transaction of its
// own connection, as the booking save draws; every third of those is rolled back,
// which must give its number back to the next draw.
using Draw = std::function<QString(db::Connection*)>;

QStringList drawFrom(const std::vector<db::ConnectionPtr>& conns, int each, bool inTransaction,
                     const Draw& drawOne) {
    // Both lists are sized before a thread starts and each thread touches just its own entry i, so
    // they need no lock; resizing them while threads run would break that.
    std::vector<QStringList> got(conns.size());
    std::vector<QString> failure(conns.size());
    auto run = [&](size_t i) {
        db::Connection* c = conns[i].get();
        try {
            for (int n = 0; n < each; ++n) {
                if (!inTransaction) {
                    got[i] << drawOne(c);
                    continue;
                }
                c->beginTransaction();
                const QString value = drawOne(c);
                // n = 2, 5, 8 and so on roll back, which is 10 out of 30 draws. The value is not
                // recorded, since a later draw may hand it out again.
                if (n % 3 == 2) {
                    c->rollback();
                } else {
                    c->commit();
                    got[i] << value;
                }
            }
        } catch (const base::Error& e) {
            // A transaction left open could keep its locks and stall the other threads. The
            // message is kept and checked after the join, on the calling thread; an exception that
            // left a thread would end the whole program.
            if (c->transactionLevel() > 0) c->rollback();
            failure[i] = e.description();
        }
    };
    std::vector<std::thread> threads;
    for (size_t i = 0; i < conns.size(); ++i) threads.emplace_back(run, i);
    for (std::thread& t : threads) t.join();
    QStringList all;
    for (size_t i = 0; i < conns.size(); ++i) {
        EXPECT_EQ(failure[i], QString()) << "connection " << i;
        all += got[i];
    }
    return all;
}

QStringList drawFromTwo(db::ConnectionPtr a, db::ConnectionPtr b, int each) {
    return drawFrom({a, b}, each, false, [](db::Connection* c) {
        QString prev;
        return core::NextCounterValue(QStringLiteral("PAT"), prev, {}, c);
    });
}

// Every value from first+1 to first+count, each once: no duplicate and no gap.
void expectUnbrokenRun(QStringList values, const QString& prefix, int width, int first, int count) {
    // Threads finish in no fixed order, so the values are sorted first. Sorting as text works
    // because the numbers are padded to one width: P0000009 comes before P0000010. With first 1,
    // count 80 and width 8 the expected list runs from L00000002 to L00000081.
    values.sort();
    QStringList expected;
    for (int n = first + 1; n <= first + count; ++n)
        expected << prefix + QString::number(n).rightJustified(width, QLatin1Char('0'));
    EXPECT_EQ(values, expected);
}

void expectAllDifferent(const QStringList& values, int count) {
    EXPECT_EQ(values.size(), count);
    // A repeated value makes the set smaller than the list. Gaps go unnoticed here.
    EXPECT_EQ(QSet<QString>(values.begin(), values.end()).size(), count);
}

}  // namespace

TEST_F(Counters, DrawsTheNextValueAndReturnsThePreviousOne) {
    core::EnsureDefaultCounters();
    struct Case {
        const char* code;
        const char* stored;  // nullptr: take the default row
        const char* next;
        const char* previous;
    };
    const Case cases[] = {
        {"PAT", nullptr, "P0000001", "P0000000"},
        {"RCP", nullptr, "R0000001", "R0000000"},
        {"LAB", nullptr, "LB0000001", "LB0000000"},
        {"SMS", nullptr, "SMS0000001", "SMS0000000"},
        {"PAT", "P0000041", "P0000042", "P0000041"},
        {"LAB", "LB0000009 ", "LB0000010", "LB0000009"},
    };
    // The cases share one table and run in order: put takes PAT to P0000041 after its default row
    // was used. "LB0000009 " loses its trailing blank, and the carry from 9 to 10 keeps the width
    // at seven digits.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        if (c.stored) put(QString::fromUtf8(c.code), QString::fromUtf8(c.stored));
        QString previous;
        const QString next = core::NextCounterValue(QString::fromUtf8(c.code), previous);
        EXPECT_EQ(next, QString::fromUtf8(c.next));
        EXPECT_EQ(previous, QString::fromUtf8(c.previous));
        EXPECT_EQ(stored(QString::fromUtf8(c.code)), QString::fromUtf8(c.next));
    }
}

TEST_F(Counters, ACounterAtItsLastValueRefusesToWrap) {
    // In P9999999 and LB99 all digits are 9, so one more would need another digit; ABC has no
    // digit to raise.
    for (const char* last : {"P9999999", "LB99", "ABC"}) {
        SCOPED_TRACE(last);
        put(QStringLiteral("PAT"), QString::fromUtf8(last));
        QString previous = QStringLiteral("kept");
        try {
            core::NextCounterValue(QStringLiteral("PAT"), previous);
            ADD_FAILURE() << "no error";
        } catch (const base::Error& e) {
            EXPECT_EQ(e.number(), 6);
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(last)))
                << e.description().toStdString();
        }
        EXPECT_EQ(stored(QStringLiteral("PAT")), QString::fromUtf8(last));
        EXPECT_EQ(previous, QStringLiteral("kept"));
    }
}

// A counter row that holds nothing hands out nothing and stores "", as the old counters
// did; it has not reached a last value.
TEST_F(Counters, ANullOrBlankCounterGivesBlankAndStoresBlank) {
    for (const base::Value& held : {base::Value::null(), base::Value(QStringLiteral("   "))}) {
        conn->execute(QStringLiteral("delete from ccounter where code='PAT'"));
        conn->execute(QStringLiteral("insert into ccounter values ('PAT', ?)"), {held});
        QString previous = QStringLiteral("kept");
        EXPECT_EQ(core::NextCounterValue(QStringLiteral("PAT"), previous), QString());
        EXPECT_EQ(previous, QString());
        db::Recordset rs =
            conn->query(QStringLiteral("select cvalue from ccounter where code='PAT'"));
        // ToStr gives "" for null as well, so this line is what shows that a real empty text was
        // stored.
        EXPECT_FALSE(rs.value(0).isNull());
        EXPECT_EQ(core::ToStr(rs.value(0)), QString());
    }
}

TEST_F(Counters, ACounterWithoutARowGivesBlankAndCreatesNone) {
    QString previous;
    EXPECT_EQ(core::NextCounterValue(QStringLiteral("SMS"), previous), QString());
    EXPECT_EQ(stored(QStringLiteral("SMS")), QStringLiteral("<none>"));
    previous = QStringLiteral("B100");
    // BAR has no row either, but the caller's previous value serves as the starting point: B100
    // gives B101. With a blank previous value, as for SMS above, there is nothing to count from.
    EXPECT_EQ(core::NextCounterValue(QStringLiteral("BAR"), previous), QStringLiteral("B101"));
    EXPECT_EQ(previous, QStringLiteral("B100"));
    EXPECT_THROW(
        core::NextCounterValue(QStringLiteral("PAT"), previous, QStringLiteral("x; drop table y")),
        base::Error);
}

TEST_F(Counters, SetCounterValueOnlyReplacesTheExpectedValue) {
    testsupport::ScriptedPrompter prompter;
    put(QStringLiteral("PAT"), QStringLiteral("P0000005"));
    prompter.expectMessage(QStringLiteral("Cannot reset counter to blank for Counter= PAT"));
    // The last argument forces the change, yet even then a blank new value is refused with a
    // message and the row stays.
    core::SetCounterValue(QStringLiteral("PAT"), QStringLiteral("  "), QStringLiteral("P0000005"),
                          true);
    EXPECT_EQ(stored(QStringLiteral("PAT")), QStringLiteral("P0000005"));

    core::SetCounterValue(QStringLiteral("PAT"), QStringLiteral("P0000004"),
                          QStringLiteral("p0000005"), false);
    EXPECT_EQ(stored(QStringLiteral("PAT")), QStringLiteral("P0000005"));  // exact case
    core::SetCounterValue(QStringLiteral("PAT"), QStringLiteral("P0000004"),
                          QStringLiteral(" P0000005 "), false);
    EXPECT_EQ(stored(QStringLiteral("PAT")), QStringLiteral("P0000004"));
    core::SetCounterValue(QStringLiteral("PAT"), QStringLiteral("P0000100"),
                          QStringLiteral("other"), true);
    EXPECT_EQ(stored(QStringLiteral("PAT")), QStringLiteral("P0000100"));

    // Giving a code back after another workstation drew the next one changes nothing.
    QString mine, theirs;
    const QString drawn = core::NextCounterValue(QStringLiteral("PAT"), mine);
    core::NextCounterValue(QStringLiteral("PAT"), theirs);
    // The counter stood at P0000100, so drawn is P0000101 and the second draw stored P0000102.
    // This call puts P0000100 back only if the row still holds P0000101, which it does not. Going
    // back anyway would let P0000102 come out a second time.
    core::SetCounterValue(QStringLiteral("PAT"), mine, drawn, false);
    EXPECT_EQ(stored(QStringLiteral("PAT")), QStringLiteral("P0000102"));
}

// Counters drawn together hand out and store what each drawn alone would: a value
// another table holds is passed over (at most maxPassedOver times, then nothing),
// a counter without a row gives nothing and stores nothing, a blank one gives and
// stores "", and one at its end raises its error for itself alone.
TEST_F(Counters, CountersDrawnTogetherHandOutWhatEachDrawnAloneWould) {
    conn->execute(QStringLiteral("create table heldcodes (code varchar(10))"));
    // From P0000001 the next two codes are both taken, so PAT lands on P0000004. SMS starts at the
    // same value but may pass over just 2, so it uses up both and hands out nothing.
    conn->execute(QStringLiteral("insert into heldcodes values ('P0000002'), ('P0000003')"));
    const std::vector<core::CounterDraws::HeldIn> held{
        {QStringLiteral("heldcodes"), QStringLiteral("code")}};
    put(QStringLiteral("PAT"), QStringLiteral("P0000001"));
    put(QStringLiteral("RCP"), QStringLiteral(" "));
    put(QStringLiteral("BAR"), QStringLiteral("B99"));
    put(QStringLiteral("SMS"), QStringLiteral("P0000001"));
    conn->beginTransaction();
    core::ReadsTogether reads;
    core::CounterDraws draws;
    const int patient = draws.add(QStringLiteral("PAT"), held);
    const int receipt = draws.add(QStringLiteral("RCP"), held);
    const int lab = draws.add(QStringLiteral("LAB"), held);
    const int barcode = draws.add(QStringLiteral("BAR"));
    const int few = draws.add(QStringLiteral("SMS"), held, 2);
    draws.addReads(reads);
    // The reads come before the draw that uses them, and both sit in one transaction, so the
    // values read and the values stored belong together.
    reads.run(*conn);
    draws.draw(reads, *conn);
    conn->commit();

    EXPECT_EQ(draws.take(patient).value, QStringLiteral("P0000004"));
    EXPECT_EQ(draws.take(patient).previous, QStringLiteral("P0000001"));
    EXPECT_TRUE(draws.take(patient).checkedFree);
    EXPECT_EQ(stored(QStringLiteral("PAT")), QStringLiteral("P0000004"));
    EXPECT_EQ(draws.take(receipt).value, QString());
    EXPECT_EQ(stored(QStringLiteral("RCP")), QString());
    EXPECT_FALSE(draws.take(lab).found);
    EXPECT_EQ(draws.take(lab).value, QString());
    EXPECT_EQ(stored(QStringLiteral("LAB")), QStringLiteral("<none>"));
    EXPECT_EQ(draws.take(few).value, QString());
    // The two codes passed over stay used up although nothing was handed out.
    EXPECT_EQ(stored(QStringLiteral("SMS")), QStringLiteral("P0000003"));
    // draw itself did not raise: the error of B99 waits until take asks for that counter, so the
    // others still get their values.
    try {
        draws.take(barcode);
        ADD_FAILURE() << "no error";
    } catch (const base::Error& e) {
        EXPECT_EQ(e.number(), 6);
    }
    EXPECT_EQ(stored(QStringLiteral("BAR")), QStringLiteral("B99"));
}

TEST_F(Counters, TwoConnectionsToTheLocalFileNeverGetTheSameValue) {
    core::EnsureDefaultCounters();
    db::ConnectionPtr a = std::make_shared<db::Connection>();
    db::ConnectionPtr b = std::make_shared<db::Connection>();
    a->openLocalFile(conn->localFilePath(), false);
    b->openLocalFile(conn->localFilePath(), false);
    expectAllDifferent(drawFromTwo(a, b, 150), 300);
    // The counter began at P0000000, so ending at 300 after 300 different values also rules out
    // gaps.
    EXPECT_EQ(stored(QStringLiteral("PAT")), QStringLiteral("P0000300"));
}

TEST(CountersOnMariaDb, TwoConnectionsNeverGetTheSameValue) {
    testsupport::MariaDbDatabase maria;
    REQUIRE_MARIADB(maria);
    db::ConnectionPtr first = maria.connection();
    coretest::createCounterTables(*first);
    core::EnsureDefaultCounters(first.get());
    expectAllDifferent(drawFromTwo(first, maria.openAnother(), 100), 200);
    db::Recordset rs = first->query(QStringLiteral("select cvalue from ccounter where code='PAT'"));
    EXPECT_EQ(core::ToStr(rs.value(0)), QStringLiteral("P0000200"));
}

namespace {

// A patient code and a lab number drawn one after the other, or together.
QString drawPatientAndLab(db::Connection* c) {
    QString prev;
    // Each transaction takes PAT before LAB. If some took them the other way round, two
    // transactions could each hold one row and wait for the other's.
    const QString patient = core::NextCounterValue(QStringLiteral("PAT"), prev, {}, c);
    return patient + QLatin1Char('|') + core::NextCounterValue(QStringLiteral("LAB"), prev, {}, c);
}

QString drawPatientAndLabTogether(db::Connection* c) {
    core::ReadsTogether reads;
    core::CounterDraws draws;
    const int patient = draws.add(QStringLiteral("PAT"));
    const int lab = draws.add(QStringLiteral("LAB"));
    draws.addReads(reads);
    reads.run(*c);
    draws.draw(reads, *c);
    return draws.take(patient).value + QLatin1Char('|') + draws.take(lab).value;
}

// Four workstations, each drawing a patient code and a lab number inside its own
// transaction, then (in a second run) a number of series LNO.
void drawInsideTransactions(const std::vector<db::ConnectionPtr>& conns,
                            const Draw& pair = drawPatientAndLab) {
    // The tables and start rows are made on one connection before the threads run, so that these
    // do not race to create them.
    db::Connection& first = *conns.front();
    coretest::createCounterTables(first);
    core::EnsureDefaultCounters(&first);
    first.execute(QStringLiteral("insert into counter values ('LNO', 'L00000001')"));
    core::EnsureTable(core::CounterDetailDeclaration(), QStringLiteral("COUNTERDETAIL"), &first);
    const int each = 30;
    // With four connections and 30 draws each, a third of them rolled back, this is 4 * (30 - 10)
    // = 80.
    const int kept = int(conns.size()) * (each - each / 3);

    // A rolled-back transaction gives back both of its numbers.
    QStringList patients, labs;
    for (const QString& drawn : drawFrom(conns, each, true, pair)) {
        patients << drawn.section(QLatin1Char('|'), 0, 0);
        labs << drawn.section(QLatin1Char('|'), 1, 1);
    }
    expectUnbrokenRun(patients, QStringLiteral("P"), 7, 0, kept);
    expectUnbrokenRun(labs, QStringLiteral("LB"), 7, 0, kept);

    // LNO starts at L00000001, not at zero, so the run expected below begins after 1. last and
    // retry belong to a single draw, so the threads share neither.
    const QStringList series = drawFrom(conns, each, true, [](db::Connection* c) {
        QString last;
        int retry = 0;
        return core::NextNumber(QStringLiteral("LNO"), last, c, base::DateTime::now(), {}, retry);
    });
    expectUnbrokenRun(series, QStringLiteral("L"), 8, 1, kept);
    db::Recordset rs = first.query(QStringLiteral("select count(*) from COUNTERDETAIL"));
    // There is one detail row for each kept number: a row written in a rolled-back transaction
    // goes with it.
    EXPECT_EQ(core::ToDbl(rs.value(0)), kept);
}

}  // namespace

TEST(CountersInTransactions, EveryDrawOnTheLocalFileLandsOnceWithoutGaps) {
    testsupport::TempProgramFolder folder;
    std::vector<db::ConnectionPtr> conns{folder.openLocalDatabase()};
    for (int i = 1; i < 4; ++i) {
        conns.push_back(std::make_shared<db::Connection>());
        conns.back()->openLocalFile(conns.front()->localFilePath(), false);
    }
    drawInsideTransactions(conns);
}

TEST(CountersInTransactions, EveryDrawOnMariaDbLandsOnceWithoutGaps) {
    testsupport::MariaDbDatabase maria;
    REQUIRE_MARIADB(maria);
    std::vector<db::ConnectionPtr> conns{maria.connection()};
    for (int i = 1; i < 4; ++i) conns.push_back(maria.openAnother());
    drawInsideTransactions(conns);
}

TEST(CountersInTransactions, CountersDrawnTogetherOnEachDatabaseLandOnceWithoutGaps) {
    testsupport::TempProgramFolder folder;
    std::vector<db::ConnectionPtr> local{folder.openLocalDatabase()};
    for (int i = 1; i < 4; ++i) {
        local.push_back(std::make_shared<db::Connection>());
        local.back()->openLocalFile(local.front()->localFilePath(), false);
    }
    // The local run comes before the MariaDB check, so it does not depend on that database being
    // there.
    drawInsideTransactions(local, drawPatientAndLabTogether);
    testsupport::MariaDbDatabase maria;
    REQUIRE_MARIADB(maria);
    std::vector<db::ConnectionPtr> server{maria.connection()};
    for (int i = 1; i < 4; ++i) server.push_back(maria.openAnother());
    drawInsideTransactions(server, drawPatientAndLabTogether);
}

TEST(CountersInTransactions, TheLockingReadOfEachDatabase) {
    using db::Dialect;
    struct Case {
        Dialect dialect;
        const char* sql;
    };
    const Case cases[] = {
        {Dialect::Access, "select cvalue from ccounter where code=?"},
        {Dialect::MySql, "select cvalue from ccounter where code=? for update"},
        {Dialect::Oracle, "select cvalue from ccounter where code=? for update"},
        {Dialect::SqlServer,
         "select cvalue from ccounter with (updlock, rowlock, holdlock) where code=?"},
    };
    // For the three server databases the read locks the row until the transaction ends, so that a
    // second locking read waits for the new value. The Access text has no locking clause, so on
    // the local file the select alone does not keep two draws apart.
    for (const Case& c : cases)
        EXPECT_EQ(
            db::Connection::lockingSelectSql(c.dialect, QStringLiteral("ccounter"),
                                             QStringLiteral("cvalue"), QStringLiteral("code=?")),
            QString::fromUtf8(c.sql));
}
