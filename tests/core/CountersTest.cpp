#include <gtest/gtest.h>

#include <QSet>
#include <thread>

#include "CoreSchema.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Counters.h"
#include "support/MariaDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

class Counters : public ::testing::Test {
protected:
    void SetUp() override {
        conn = folder.openLocalDatabase();
        coretest::createCounterTables(*conn);
        core::app().sharedConnection = conn;
    }
    void TearDown() override { core::app().sharedConnection.reset(); }
    void put(const QString& code, const QString& value) {
        conn->execute(QStringLiteral("delete from ccounter where code=?"), {code});
        conn->execute(QStringLiteral("insert into ccounter values (?, ?)"), {code, value});
    }
    QString stored(const QString& code) {
        db::Recordset rs =
            conn->query(QStringLiteral("select cvalue from ccounter where code=?"), {code});
        return rs.eof() ? QStringLiteral("<none>") : core::ToStr(rs.value(0));
    }
    testsupport::TempProgramFolder folder;
    db::ConnectionPtr conn;
};

// Draws from two connections at once, each in its own thread, and returns every value handed out.
QStringList drawFromTwo(db::ConnectionPtr a, db::ConnectionPtr b, int each) {
    QStringList got[2];
    QString failure[2];
    auto draw = [&](int i, db::ConnectionPtr c) {
        try {
            for (int n = 0; n < each; ++n) {
                QString prev;
                got[i] << core::NextCounterValue(QStringLiteral("PAT"), prev, {}, c.get());
            }
        } catch (const base::Error& e) {
            failure[i] = e.description();
        }
    };
    std::thread t1(draw, 0, a), t2(draw, 1, b);
    t1.join();
    t2.join();
    EXPECT_EQ(failure[0], QString());
    EXPECT_EQ(failure[1], QString());
    return got[0] + got[1];
}

void expectAllDifferent(const QStringList& values, int count) {
    EXPECT_EQ(values.size(), count);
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
        {"PAT", "P0000041", "P0000042", "P0000041"},
        {"LAB", "LB0000009 ", "LB0000010", "LB0000009"},
    };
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

TEST_F(Counters, ACounterWithoutARowGivesBlankAndCreatesNone) {
    QString previous;
    EXPECT_EQ(core::NextCounterValue(QStringLiteral("SMS"), previous), QString());
    EXPECT_EQ(stored(QStringLiteral("SMS")), QStringLiteral("<none>"));
    previous = QStringLiteral("B100");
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
    core::SetCounterValue(QStringLiteral("PAT"), mine, drawn, false);
    EXPECT_EQ(stored(QStringLiteral("PAT")), QStringLiteral("P0000102"));
}

TEST_F(Counters, TwoConnectionsToTheLocalFileNeverGetTheSameValue) {
    core::EnsureDefaultCounters();
    db::ConnectionPtr a = std::make_shared<db::Connection>();
    db::ConnectionPtr b = std::make_shared<db::Connection>();
    a->openLocalFile(conn->localFilePath(), false);
    b->openLocalFile(conn->localFilePath(), false);
    expectAllDifferent(drawFromTwo(a, b, 150), 300);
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
