#pragma once
// A laboratory database for the tests of booking and accounts: the program's own
// declarations of the tables they touch, on a fresh local file or a database of
// its own on the MariaDB test server, as the program's shared connection, with
// the settings both in systun and in the settings cache.
#include <gtest/gtest.h>

#include <QProcess>
#include <memory>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/RowSave.h"
#include "app/core/TableDeclarations.h"
#include "app/core/schema/ListIndexes.h"
#include "app/core/schema/PermanentTables.h"
#include "support/MariaDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "syprop.h"

namespace testsupport {

enum class LabBackend { LocalFile, MariaDb };

inline std::string labBackendName(const testing::TestParamInfo<LabBackend>& info) {
    return info.param == LabBackend::LocalFile ? "LocalFile" : "MariaDb";
}

// The tables of a booking, its accounts and stock, by their declared names.
inline const QStringList& BookingTableNames() {
    static const QStringList names{"LabM",
                                   "LabTest",
                                   "PATIENT",
                                   "accounts",
                                   "PAYMENT",
                                   "LabBilltr",
                                   "LabStockMonth",
                                   "LabItemmast",
                                   "LabItemTest",
                                   "testlib",
                                   "Testlibtr",
                                   "testlibHEAD",
                                   "Dept",
                                   "COLLCENTRESETT",
                                   "Lab_Approval_Request",
                                   "Lab_Approval_Selection_Details",
                                   "LabTestLibApprovals",
                                   "USERROLE",
                                   "Labemail",
                                   "NationMast",
                                   "systun",
                                   "cCOUNTER",
                                   "Corvantis_LabCounter",
                                   "LabTestCult",
                                   "Corvantis_PortalDeletions",
                                   "Corvantis_SaveMark",
                                   "Corvantis_BookingMark"};
    return names;
}

// Creates the named tables from the program's declarations on the shared connection.
inline void CreateDeclaredTables(const QStringList& names) {
    for (const core::TableDeclaration& t : core::PermanentTables())
        if (names.contains(t.name, Qt::CaseInsensitive)) core::EnsureTable(t.fields, t.name);
}

class LabDatabase {
public:
    // Opens the database and makes it the shared one; false (with reason) when the
    // MariaDB server is not there. A socket names another server than the test
    // server (a node of the test cluster).
    bool open(LabBackend backend, const QString& socket = {}) {
        saved_ = core::app();
        core::app() = core::AppState{};
        core::app().errorLogFile = folder.file(QStringLiteral("Error.txt"));
        core::app().queryLogFile = folder.file(QStringLiteral("Query.txt"));
        core::app().currentUserName = QStringLiteral("tester");
        core::app().currentUserRole = QStringLiteral("MANAGER");
        core::ForgetColumnSizes();
        if (backend == LabBackend::MariaDb) {
            maria = socket.isEmpty() ? std::make_unique<MariaDbDatabase>()
                                     : std::make_unique<MariaDbDatabase>(socket);
            if (!maria->available()) return false;
            conn = maria->connection();
            core::app().databaseType = QStringLiteral("MYSQL");
        } else {
            // A file of its own each time, so a test may start again on a fresh one.
            static int files = 0;
            conn = folder.openLocalDatabase(QStringLiteral("Corvantis%1.mdb").arg(++files));
            core::app().databaseType = QStringLiteral("ACCESS");
        }
        core::app().sharedConnection = conn;
        CreateDeclaredTables(BookingTableNames());
        // With the indexes the schema step gives a laboratory's database: without
        // them every read by a number scans its table, and a test of many bookings
        // measures the scans.
        core::EnsureListIndexes();
        setSetting(QStringLiteral("syenablelog"), QStringLiteral("Y"));
        for (const char* c : {"PAT", "RCP", "LAB"}) {
            const QString code = QString::fromLatin1(c);
            conn->execute(QStringLiteral("insert into ccounter (code, cvalue) values (?, ?)"),
                          {code, code == QLatin1String("PAT")   ? QStringLiteral("P0000000")
                                 : code == QLatin1String("RCP") ? QStringLiteral("R0000000")
                                                                : QStringLiteral("LB0000000")});
        }
        return true;
    }
    void close() {
        core::ForgetColumnSizes();
        conn.reset();
        maria.reset();
        core::app() = saved_;
    }

    // A connection of another desk to the same database: the same server database,
    // or the same file.
    db::ConnectionPtr openDesk() const {
        if (maria) return maria->openAnother();
        auto c = std::make_shared<db::Connection>();
        c->openLocalFile(conn->localFilePath(), false);
        return c;
    }

    // A setting in systun and in the cache, as the settings store keeps both.
    void setSetting(const QString& code, const QString& value) {
        conn->execute(QStringLiteral("delete from systun where code = ?"), {code});
        conn->execute(QStringLiteral("insert into systun (code, value) values (?, ?)"),
                      {code, value});
        auto cache = core::SettingsCachePtr();
        if (cache->contains(code)) cache->remove(code);
        cache->add(std::make_shared<syprop>(code, value), code);
    }

    // Makes every insert, update or delete of the table (that meets the condition
    // on its new or old row) fail in the database itself, as a full disk or a
    // broken connection would, with the message "refused". The trigger is made by
    // the database's own command-line tool: the program's layer runs one statement
    // at a time, and MariaDB's driver cannot prepare a trigger.
    void failOn(const QString& table, const QString& operation, const QString& condition = {}) {
        static int n = 0;
        const QString name = QStringLiteral("refuse_%1").arg(++n);
        QString sql;
        QStringList args;
        QString tool;
        if (!maria) {
            sql = QStringLiteral(
                      "create trigger %1 before %2 on %3 %4 begin select "
                      "raise(abort, 'refused'); end;")
                      .arg(name, operation, table,
                           condition.isEmpty() ? QString() : QStringLiteral("when ") + condition);
            tool = QStringLiteral("sqlite3");
            args = {conn->localFilePath(), sql};
        } else {
            const QString signal =
                QStringLiteral("signal sqlstate '45000' set message_text = 'refused'");
            sql = QStringLiteral("create trigger %1 before %2 on %3 for each row %4")
                      .arg(name, operation, table,
                           condition.isEmpty() ? signal
                                               : QStringLiteral("begin if %1 then %2; end if; end")
                                                     .arg(condition, signal));
            // The tool would end the statement at the first ";" of the body.
            return runServerScript(QStringLiteral("delimiter //\n") + sql + QStringLiteral("//\n"));
        }
        QProcess p;
        p.start(tool, args);
        ASSERT_TRUE(p.waitForFinished(20000)) << tool.toStdString() << " did not finish";
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    // Runs statements on the test's MariaDB database through the server's own
    // command-line tool: a batch of many statements in one go, or a statement the
    // driver cannot prepare.
    void runServerScript(const QString& script, int timeoutMs = 60000) {
        ASSERT_TRUE(maria) << "a script for the server on the local file";
        QProcess p;
        p.start(QStringLiteral("mariadb"),
                {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + maria->socket(),
                 QStringLiteral("-uroot"), maria->name()});
        p.write(script.toUtf8());
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(timeoutMs)) << "mariadb did not finish";
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    double number(const QString& sql, const db::Params& params = {}) {
        db::Recordset rs = conn->query(sql, params);
        return rs.eof() ? 0 : core::ToDbl(rs.value(0));
    }
    QString text(const QString& sql, const db::Params& params = {}) {
        db::Recordset rs = conn->query(sql, params);
        return rs.eof() ? QString() : core::ToStr(rs.value(0)).trimmed();
    }
    // Every row of a select, its columns trimmed and joined by "|", in the select's order.
    QStringList rowsOf(const QString& sql, const db::Params& params = {}) {
        QStringList out;
        for (db::Recordset rs = conn->query(sql, params); !rs.eof(); rs.moveNext()) {
            QStringList row;
            for (int i = 0; i < rs.fieldCount(); ++i) row << core::ToStr(rs.value(i)).trimmed();
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
    int rows(const QString& table) {
        return int(number(QStringLiteral("select count(*) from ") + table));
    }

    // Test library rows: a test of a head and department, bookable on its own
    // (its own membership row), and a composite with its members in order.
    void addHead(const QString& code, const QString& dept) {
        conn->execute(
            QStringLiteral("insert into testlibhead (code, name, dcode) values (?, ?, ?)"),
            {code, code, dept});
    }
    void addTest(const QString& code, const QString& head, const QString& dept, double rate = 100) {
        conn->execute(
            QStringLiteral("insert into testlib (code, name, lcode, dcode, ismain, rate, "
                           "ispf, isgrp, ispkg) values (?, ?, ?, ?, 'Y', ?, 'N', 'N', 'N')"),
            {code, QStringLiteral("Test ") + code, head, dept, rate});
        conn->execute(QStringLiteral("insert into testlibtr (mcode, scode, sno) values (?, ?, 1)"),
                      {code, code});
    }
    void addComposite(const QString& code, const QString& dept, const QStringList& members,
                      const char* kind = "ispf") {
        conn->execute(QStringLiteral("insert into testlib (code, name, dcode, ismain, ispf, isgrp, "
                                     "ispkg) values (?, ?, ?, 'Y', 'N', 'N', 'N')"),
                      {code, QStringLiteral("Composite ") + code, dept});
        conn->execute(
            QStringLiteral("update testlib set %1 = 'Y' where code = ?").arg(QLatin1String(kind)),
            {code});
        int sno = 0;
        for (const QString& m : members)
            conn->execute(
                QStringLiteral("insert into testlibtr (mcode, scode, sno) values (?, ?, ?)"),
                {code, m, ++sno});
    }

    TempProgramFolder folder;
    std::unique_ptr<MariaDbDatabase> maria;
    db::ConnectionPtr conn;

private:
    core::AppState saved_;
};

// A test on both databases: TEST_P of a fixture derived from this one, instantiated
// with INSTANTIATE_TEST_SUITE_P(..., testing::Values(LabBackend::LocalFile,
// LabBackend::MariaDb), labBackendName).
class LabDatabaseTest : public testing::TestWithParam<LabBackend> {
protected:
    void SetUp() override {
        if (!lab.open(GetParam(), server())) REQUIRE_MARIADB(*lab.maria);
    }
    // The socket of the server a MariaDB database is made on: "" for the test server.
    virtual QString server() const { return {}; }
    void TearDown() override { lab.close(); }

    ScriptedPrompter prompts;
    LabDatabase lab;
};

}  // namespace testsupport
