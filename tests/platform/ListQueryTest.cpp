// A list read on demand, on the local file and on MariaDB: every row comes back as
// a plain select of the whole list gives it, wherever the list is read first, and
// a typed start finds the row a walk through the whole list finds.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <chrono>
#include <future>
#include <random>
#include <thread>

#include "platform/db/ListQuery.h"
#include "support/MariaDb.h"
#include "support/TempProgramFolder.h"

using base::Value;

namespace {

// More rows than a cursor steps over, so that jumps open statements of their own.
constexpr int kRows = 6000;

QString nameOf(int i) {
    static const char* first[] = {"Amit", "blake", "Carl",   "Divya",
                                  "emma", "Farid", "O'Neil", "Zoe"};
    static const char* last[] = {"Shah", "Rowe", "Binns", "Nair"};
    return QStringLiteral("%1 %2 %3")
        .arg(QLatin1String(first[i % 8]), QLatin1String(last[(i / 8) % 4]))
        .arg(i % 150, 3, 10, QLatin1Char('0'));
}

class ListQueryTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (QLatin1String(GetParam()) == QLatin1String("MariaDb")) {
            REQUIRE_MARIADB(server);
            conn = server.connection();
        } else {
            conn = folder.openLocalDatabase();
        }
        conn->execute(
            "create table patient (code varchar(10), name varchar(50), age integer, band "
            "integer)");
        conn->beginTransaction();
        db::Statement st =
            conn->prepare("insert into patient (code, name, age, band) values (?,?,?,?)");
        for (int i = 0; i < kRows; ++i) {
            // A few blanks, trailing blanks and duplicates, as typed data has them.
            Value name =
                i % 997 == 5 ? Value::null() : Value(nameOf(i) + (i % 13 == 0 ? "  " : ""));
            st.execute(
                {QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')), name, i % 90, i % 3});
        }
        conn->commit();
        conn->execute("create index patient_name on patient (name)");
    }

    // The whole list as one select gives it.
    db::Recordset whole(const QString& order, const QString& direction) {
        // Rows of equal names in code order, as a server's list gives them.
        const bool local = conn->isLocalFile();
        return conn->query(kSelect + " order by " + order + " " + direction +
                           (local || order.contains(",") ? "" : ", code"));
    }
    static int walk(const db::Recordset& rs, int field, const QString& start) {
        for (int r = 0; r < rs.recordCount(); ++r) {
            const Value& v = rs.cell(r, field);
            const QString text = v.isNull() ? QString() : v.toText();
            if (text.toCaseFolded().startsWith(start.toCaseFolded())) return r;
        }
        return -1;
    }

    const QString kSelect = "select code, name, age, band from patient";
    testsupport::TempProgramFolder folder;
    testsupport::MariaDbDatabase server;
    db::ConnectionPtr conn;
};

TEST_P(ListQueryTest, EveryRowAsTheWholeSelectGivesItWhereverReadFirst) {
    // By code; by name, which has empty values and values equal but for their case
    // or trailing blanks; by a band that thousands of rows share.
    for (const char* order : {"code", "name", "band"})
        for (const char* direction : {" ASC ", "DESC"}) {
            db::ListQuery list(*conn, kSelect, order, direction);
            const db::Recordset all = whole(order, direction);
            EXPECT_FALSE(list.countKnown());
            EXPECT_EQ(list.knownRows(), 128);
            EXPECT_EQ(list.count(), kRows);
            // The end first, then back to the middle, then a walk on from there.
            std::vector<int> rows = {kRows - 1, kRows / 2, 0, 129, kRows - 200};
            std::mt19937 random(7);
            for (int i = 0; i < 300; ++i) rows.push_back(int(random() % kRows));
            for (int r = kRows / 2; r < kRows / 2 + 600; ++r) rows.push_back(r);
            for (int r : rows)
                for (int f = 0; f < 4; ++f)
                    ASSERT_EQ(list.value(r, f), all.cell(r, f))
                        << order << direction << " row " << r;
            EXPECT_THROW(list.value(kRows, 0), base::Error);
            EXPECT_LE(list.rowsHeld(), 256 * 128);
        }
}

TEST_P(ListQueryTest, AListOfSomeRowsGivesThemAllInEachOrderAndAgainInAnother) {
    // A third of the rows, scattered through the key's index: a server stops its
    // reads where the list's keys end.
    const QString some = kSelect + " where band = 1 and code >= 'P01000'";
    auto wholeOf = [&](const QString& select, const QString& order, const QString& direction) {
        return conn->query(select + " order by " + order + " " + direction +
                           (conn->isLocalFile() ? "" : ", code"));
    };
    for (const char* order : {"name", "code"})
        for (const char* direction : {" ASC ", "DESC"}) {
            db::ListQuery list(*conn, some, order, direction);
            const db::Recordset all = wholeOf(some, order, direction);
            std::vector<int> rows = {all.recordCount() - 1, 130, 0, all.recordCount() / 2};
            for (int r = all.recordCount() - 300; r < all.recordCount(); ++r) rows.push_back(r);
            for (int r : rows)
                for (int f = 0; f < 4; ++f)
                    ASSERT_EQ(list.value(r, f), all.cell(r, f))
                        << order << direction << " row " << r;
            EXPECT_EQ(list.count(), all.recordCount());
            EXPECT_THROW(list.value(all.recordCount(), 0), base::Error);
            // The same rows in another order, as the list window reopens them.
            const QString other = QLatin1String(order) == "name" ? "code" : "name";
            db::ListQuery again(*conn, list.narrowedSelect(other), other, "DESC");
            const db::Recordset otherAll = wholeOf(some, other, "DESC");
            ASSERT_EQ(again.count(), otherAll.recordCount());
            for (int r = 0; r < otherAll.recordCount(); r += 7)
                ASSERT_EQ(again.value(r, 1), otherAll.cell(r, 1))
                    << order << " then " << other.toStdString();
        }
}

TEST_P(ListQueryTest, TypedStartsFindTheFirstRowInListOrder) {
    for (const char* direction : {" ASC ", "DESC"}) {
        const db::Recordset all = whole("name", direction);
        db::ListQuery list(*conn, kSelect, "name", direction);
        // Letter by letter, as a user types, then starts no row has, a quote and a
        // start in another case.
        QStringList starts;
        const QString typed = nameOf(4321);
        for (int n = 1; n <= typed.size(); ++n) starts << typed.left(n);
        starts << "zq"
               << "Zoe Nair 14"
               << "o'n"
               << "EMMA R"
               << "b"
               << "a"
               << "~"
               << "Divya Shah 149";
        for (const QString& start : starts) {
            const int expected = walk(all, 1, start);
            const int found = list.findPrefix(1, start);
            ASSERT_EQ(found, expected) << direction << " '" << start.toStdString() << "'";
            if (found < 0) continue;
            // The rows around the found one read as the whole list has them.
            for (int r = std::max(0, found - 40); r < std::min(kRows, found + 40); ++r)
                ASSERT_EQ(list.value(r, 1), all.cell(r, 1)) << direction << " row " << r;
        }
    }
}

TEST_P(ListQueryTest, ATypedStartNearTheTopIsCountedFromTheTopWhereverTheEndsPutIt) {
    // The history's codes under P, a few older under A and the newest under Q: the
    // values at the ends put "p" next to the end either way, where the whole list
    // lies between; the rows before it are a few screens from the top.
    conn->beginTransaction();
    db::Statement st =
        conn->prepare("insert into patient (code, name, age, band) values (?,?,?,?)");
    for (int i = 1; i <= 40; ++i) {
        st.execute({QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0')), "Older", 1, 1});
        st.execute({QStringLiteral("Q%1").arg(i, 4, 10, QLatin1Char('0')), "Newest", 1, 1});
    }
    conn->commit();
    QStringList counts;
    conn->setStatementObserver([&](const QString& sql, const db::Params&) {
        // The counts of a range of keys (not of the empty keys, nor the test of letter case).
        static const QRegularExpression range(QStringLiteral("[<>]=? \\?"));
        if (sql.startsWith("select count(*)") && sql.contains(range)) counts << sql;
    });
    for (const char* direction : {" ASC ", "DESC"}) {
        const db::Recordset all = whole("code", direction);
        db::ListQuery list(*conn, kSelect, "code", direction);
        ASSERT_EQ(list.count(), kRows + 80);
        for (const QString start : {"p", "P0", "q", "a00", "P05999"}) {
            counts.clear();
            const int found = list.findPrefix(0, start);
            ASSERT_EQ(found, walk(all, 0, start))
                << direction << " '" << start.toStdString() << "'";
            for (int r = std::max(0, found - 40); r < found + 40; ++r)
                ASSERT_EQ(list.value(r, 0), all.cell(r, 0)) << direction << " row " << r;
            // Each side was counted a few screens at most.
            for (const QString& sql : counts)
                EXPECT_TRUE(sql.contains(" LIMIT 1025 "))
                    << direction << " '" << start.toStdString() << "': " << sql.toStdString();
        }
    }
    conn->setStatementObserver({});
}

TEST_P(ListQueryTest, ALongerStartCountsOnlyWhatTheShorterOneLeftOpen) {
    // Newer codes under Q after the history's under P. The shorter start's first row
    // lies thousands of rows from either side; the longer one begins on that row, or
    // thousands of rows on, where the top is further still.
    conn->beginTransaction();
    db::Statement st =
        conn->prepare("insert into patient (code, name, age, band) values (?,?,?,?)");
    for (int i = 0; i < 5000; ++i)
        st.execute({QStringLiteral("Q%1").arg(i, 5, 10, QLatin1Char('0')), "Newer", 1, 1});
    conn->commit();
    QStringList counts;
    conn->setStatementObserver([&](const QString& sql, const db::Params&) {
        if (sql.startsWith("select count(*)") && sql.contains(" ?")) counts << sql;
    });
    static const QRegularExpression fromTheTop(QStringLiteral("where corv_list\\.\\S+ [<>] \\?"));
    for (const auto& [direction, shorter] : {std::pair{" ASC ", "Q"}, std::pair{"DESC", "P"}}) {
        const db::Recordset all = whole("code", direction);
        db::ListQuery list(*conn, kSelect, "code", direction);
        ASSERT_EQ(list.count(), kRows + 5000);
        for (const QString& start :
             {QString(shorter), shorter + QString("0"), shorter + QString("02")}) {
            counts.clear();
            const int found = list.findPrefix(0, start);
            ASSERT_EQ(found, walk(all, 0, start))
                << direction << " '" << start.toStdString() << "'";
            ASSERT_EQ(list.value(found, 0), all.cell(found, 0)) << direction;
            if (start.size() == 2) {
                EXPECT_EQ(counts, QStringList()) << direction;
            } else if (start.size() == 3) {
                for (const QString& sql : counts)
                    EXPECT_FALSE(sql.contains(fromTheTop)) << direction << ": " << sql.toStdString();
            }
        }
    }
    conn->setStatementObserver({});
}

TEST_P(ListQueryTest, TheListReadFromItsEndIsTheListTurnedRoundWithoutItsCount) {
    QStringList sent;
    conn->setStatementObserver([&](const QString& sql, const db::Params&) { sent << sql; });
    // Codes differ; names repeat and differ only by case or trailing blanks; a band
    // is shared by thousands of rows.
    for (const char* order : {"code", "name", "band"})
        for (const char* direction : {" ASC ", "DESC"}) {
            db::ListQuery list(*conn, kSelect, order, direction);
            const db::Recordset all = whole(order, direction);
            sent.clear();
            std::unique_ptr<db::ListQuery> end = list.fromEnd();
            ASSERT_TRUE(end) << order;
            // The last rows, as far as read towards the top, until the order of those
            // read is not sure to be the list's turned round (equal values on the
            // local file, which orders them as it finds them).
            for (int r = 0; r < 600 && !end->tiesUnsure(); ++r)
                for (int f = 0; f < 4; ++f)
                    ASSERT_EQ(end->value(r, f), all.cell(kRows - 1 - r, f))
                        << order << direction << " row " << r << " from the end";
            // A server breaks ties by the other columns; the local file's codes differ.
            EXPECT_EQ(end->tiesUnsure(), conn->isLocalFile() && QLatin1String(order) != "code")
                << order << direction;
            EXPECT_FALSE(list.countKnown());
            for (const QString& sql : sent)
                EXPECT_FALSE(sql.startsWith("select count(*)") && !sql.contains(" where "))
                    << "counted: " << sql.toStdString();
        }
    // Read from the end to its top, the list turned round knows its rows.
    db::ListQuery some(*conn, kSelect + " where code < 'P00300'", "code", "DESC");
    std::unique_ptr<db::ListQuery> end = some.fromEnd();
    while (end->readMore()) {
    }
    EXPECT_TRUE(end->countKnown());
    EXPECT_EQ(end->knownRows(), 300);
    EXPECT_EQ(end->value(0, 0), Value("P00000"));
    EXPECT_EQ(end->value(299, 0), Value("P00299"));
    // An order the database works out has no end to read from.
    db::ListQuery several(*conn, kSelect, "age, code", "ASC");
    EXPECT_FALSE(several.fromEnd());
    conn->setStatementObserver({});
}

TEST_P(ListQueryTest, AnOrderOfSeveralColumnsIsSearchedRowByRow) {
    db::ListQuery list(*conn, kSelect, "age, code", "ASC");
    const db::Recordset all = whole("age, code", "ASC");
    EXPECT_EQ(list.findPrefix(1, "farid r"), walk(all, 1, "farid r"));
    EXPECT_EQ(list.scan(0, -1, 2, [](const Value& v) { return v.toInteger() == 89; }),
              walk(all, 2, "89"));
    EXPECT_EQ(list.scan(10, 20, 2, [](const Value& v) { return v.toInteger() == 89; }), -1);
}

TEST_P(ListQueryTest, AStatementTheDatabaseRefusesFailsAtOnce) {
    EXPECT_THROW(db::ListQuery(*conn, kSelect, "nosuchcolumn", "ASC"), db::DbError);
    db::ListQuery empty(*conn, kSelect + " where code = 'none'", "code", "ASC");
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.findPrefix(1, "a"), -1);
}

TEST_P(ListQueryTest, TheListIsReadAndSearchedWhileItsCountIsWorkedOutAside) {
    QStringList sent;
    conn->setStatementObserver([&](const QString& sql, const db::Params&) { sent << sql; });
    // The statements that count the whole list, as against those that count the
    // rows before a typed value.
    auto wholeCounts = [&] {
        int n = 0;
        for (const QString& sql : sent)
            if (sql.startsWith("select count(*)") && !sql.contains(" where ")) ++n;
        return n;
    };
    for (const char* direction : {" ASC ", "DESC"}) {
        sent.clear();
        const db::Recordset all = whole("name", direction);
        db::ListQuery list(*conn, kSelect, "name", direction);
        // The count's connection opens only once the test lets it.
        std::promise<void> letCount;
        std::shared_future<void> allowed = letCount.get_future().share();
        list.countAside([allowed, open = conn->another()] {
            allowed.wait();
            return open();
        });
        // Rows read on as a view grows, and a start typed that lies near the top.
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(list.readMore());
        EXPECT_EQ(list.knownRows(), 6 * 128);
        const QString start = QLatin1String(direction) == "DESC" ? "zoe r" : "amit n";
        const int found = list.findPrefix(1, start);
        ASSERT_EQ(found, walk(all, 1, start)) << direction;
        for (int r = std::max(0, found - 40); r < found + 40; ++r)
            ASSERT_EQ(list.value(r, 1), all.cell(r, 1)) << direction << " row " << r;
        EXPECT_FALSE(list.countDone());
        EXPECT_FALSE(list.countKnown());

        letCount.set_value();
        EXPECT_EQ(list.count(), kRows);
        EXPECT_TRUE(list.countDone());
        EXPECT_EQ(wholeCounts(), 0) << "counted on the list's own connection";
        // The last rows, read from the end, and a start near it.
        for (int r = kRows - 1; r > kRows - 300; --r)
            ASSERT_EQ(list.value(r, 1), all.cell(r, 1)) << direction << " row " << r;
        EXPECT_THROW(list.value(kRows, 0), base::Error);
        const QString far = QLatin1String(direction) == "DESC" ? "amit n" : "zoe r";
        EXPECT_EQ(list.findPrefix(1, far), walk(all, 1, far)) << direction;
    }
}

TEST_P(ListQueryTest, ACountThatCannotBeMadeAsideIsMadeWhereTheListIs) {
    int counted = 0;
    conn->setStatementObserver([&](const QString& sql, const db::Params&) {
        if (sql.startsWith("select count(*)") && !sql.contains(" where ")) ++counted;
    });
    db::ListQuery list(*conn, kSelect, "code", "ASC");
    list.countAside([]() -> std::unique_ptr<db::Connection> {
        throw db::DbError(db::ErrorKind::Other, "no second connection");
    });
    for (int i = 0; i < 500 && !list.countDone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(list.countDone());
    EXPECT_EQ(list.count(), kRows);
    EXPECT_EQ(counted, 1);

    // Inside a transaction only the list's own connection sees its rows.
    conn->beginTransaction();
    conn->execute("insert into patient (code, name, age, band) values ('Q1', 'Quinn', 1, 1)");
    db::ListQuery inside(*conn, kSelect, "code", "ASC");
    inside.countAside();
    EXPECT_FALSE(inside.countDone());
    EXPECT_EQ(inside.count(), kRows + 1);
    EXPECT_EQ(counted, 2);
    conn->rollback();
}

INSTANTIATE_TEST_SUITE_P(Databases, ListQueryTest, ::testing::Values("LocalFile", "MariaDb"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
