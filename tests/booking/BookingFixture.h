/*
 * Puts a laboratory database behind core::app() and fills it with a small test library, so that
 * booking code runs against real tables. BookingDatabase::open chooses the database, publishes its
 * connection in the application state and then runs the start-up steps, which take no connection
 * of their own. OPEN_BOOKING_DATABASE wraps that call and turns a false into a skipped or failed
 * test. seedLibrary and the row helpers work through conn, so they need a successful open first.
 * The destructor empties the shared state, so the object has to outlive the code under test.
 */
#pragma once
// A booking database of either kind as the program's shared connection: the
// permanent tables and the settings as the start-up leaves them, with helpers to
// put the rows of a test's laboratory in place.
#include <gtest/gtest.h>

#include <memory>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Counters.h"
#include "app/core/SettingCatalogues.h"
#include "app/core/Settings.h"
#include "app/core/schema/EnsureSchema.h"
#include "support/MariaDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace bookingtest {

enum class Backend { LocalFile, MariaDb };

// Has the signature gtest asks of a name generator. The names are plain letters because gtest
// refuses blanks and dashes in a test name.
inline std::string backendName(const testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::LocalFile ? "LocalFile" : "MariaDb";
}

// Opens the database, brings it to the program's layout and loads the settings.
// False (and the test skipped or failed) when the MariaDB server is missing.
class BookingDatabase {
public:
    // The false return comes before any field of the application state is written, and maria stays
    // set so that the macro can still ask it for the reason.
    bool open(Backend backend) {
        auto& app = core::app();
        if (backend == Backend::MariaDb) {
            maria = std::make_unique<testsupport::MariaDbDatabase>();
            if (!maria->available()) return false;
            conn = maria->connection();
            app.databaseType = QStringLiteral("MYSQL");
        } else {
            conn = folder.openLocalDatabase();
            app.databaseType = QStringLiteral("ACCESS");
        }
        // Connection, type and user must be in place before the calls below, which take no
        // arguments. The tables come first, then the definitions of the settings, then their
        // values.
        app.sharedConnection = conn;
        app.errorLogFile = folder.file(QStringLiteral("Error.txt"));
        app.currentUserName = QStringLiteral("FRONTDESK");
        app.currentUserRole = QStringLiteral("MANAGER");
        core::EnsureSchema();
        core::DefineGeneralSettings();
        core::DefineLabSettings();
        core::LoadSettings();
        core::EnsureDefaultCounters();
        return true;
    }
    // The body runs while conn still holds the connection, so the reset here only gives up the
    // application's share of it.
    ~BookingDatabase() {
        auto& app = core::app();
        app.sharedConnection.reset();
        app.databaseType = QStringLiteral("ACCESS");
        app.errorLogFile.clear();
        app.currentUserRole.clear();
        app.currentUserName.clear();
    }

    void setting(const QString& code, const QString& value) { core::SaveSetting(code, value); }
    void exec(const QString& sql, const db::Params& params = {}) { conn->execute(sql, params); }
    // Gives the first column of the first row. No row gives a null string, which compares equal to
    // "", so such a comparison does not tell a missing row from a blank value.
    QString value(const QString& sql, const db::Params& params = {}) {
        db::Recordset rs = conn->query(sql, params);
        return rs.eof() ? QString() : core::ToStr(rs.value(0)).trimmed();
    }

    // A connection of another desk to the same database.
    db::ConnectionPtr openDesk() const {
        // maria is set only by a MariaDB open, so it tells the two kinds apart. For a local file,
        // a second connection is opened on the path of the first.
        if (maria) return maria->openAnother();
        auto c = std::make_shared<db::Connection>();
        c->openLocalFile(conn->localFilePath(), false);
        return c;
    }

    // Members are destroyed in reverse order: conn, then maria, then the folder, which therefore
    // outlasts this object's own hold on the connection.
    testsupport::TempProgramFolder folder;
    std::unique_ptr<testsupport::MariaDbDatabase> maria;
    db::ConnectionPtr conn;
};

// A macro because FAIL and GTEST_SKIP return from the function they stand in, which here must be
// the test body itself, a function returning void.
#define OPEN_BOOKING_DATABASE(database, backend)                                    \
    do {                                                                            \
        if (!(database).open(backend)) {                                            \
            if (qEnvironmentVariable("CORV_REQUIRE_MARIADB") == QLatin1String("1")) \
                FAIL() << "MariaDB test server required: "                          \
                       << (database).maria->reason().toStdString();                 \
            GTEST_SKIP() << "no MariaDB test server";                               \
        }                                                                           \
    } while (0)

}  // namespace bookingtest

namespace bookingtest {

// A small laboratory: departments with their tax, heads, tests, a profile, a
// group and a health package, with the membership rows the library keeps (a main
// test is a member of itself).
inline void seedLibrary(BookingDatabase& db) {
    const char* depts[][4] = {{"HAEM", "Haematology", "0", "N"},
                              {"BIO", "Biochemistry", "12", "N"},
                              {"LAB", "Laboratory", "5", "N"},
                              {"OLD", "Old Department", "0", "Y"}};
    for (const auto& d : depts)
        db.exec(
            QStringLiteral("insert into dept (code, name, taxperc, notinuse) values (?, ?, ?, ?)"),
            {QString::fromLatin1(d[0]), QString::fromLatin1(d[1]),
             QString::fromLatin1(d[2]).toDouble(), QString::fromLatin1(d[3])});
    const char* heads[][4] = {{"HH1", "Blood Counts", "HAEM", "1"},
                              {"BH1", "Sugar", "BIO", "1"},
                              {"BH2", "Liver", "BIO", "2"},
                              {"LH1", "Lab Head", "LAB", "1"}};
    for (const auto& h : heads)
        db.exec(
            QStringLiteral("insert into testlibhead (code, name, dcode, sno) values (?, ?, ?, ?)"),
            {QString::fromLatin1(h[0]), QString::fromLatin1(h[1]), QString::fromLatin1(h[2]),
             QString::fromLatin1(h[3]).toDouble()});
    struct T {
        const char *code, *name, *dept, *head;
        double rate;
        const char* kind;  // "" test, "PF", "GRP", "PKG"
        int sno;
    };
    // Each composite has a rate unlike the sum of its members: LFT 500 against 150 + 150, LABGRP
    // 250 against 100 + 200, PKG1 900 against 200 + 100 + 500. A total therefore shows which of
    // the two was charged.
    const T tests[] = {
        {"CBC", "Complete Blood Count", "HAEM", "HH1", 200, "", 1},
        {"ESR", "ESR", "HAEM", "HH1", 80, "", 2},
        {"XDEP", "No Department Test", "", "HH1", 50, "", 3},
        {"GLU", "Glucose", "BIO", "BH1", 100, "", 1},
        {"HBA", "HbA1c", "BIO", "BH1", 400, "", 2},
        {"SGPT", "SGPT", "BIO", "BH2", 150, "", 1},
        {"SGOT", "SGOT", "BIO", "BH2", 150, "", 2},
        {"LFT", "Liver Profile", "LAB", "LH1", 500, "PF", 1},
        {"LABGRP", "Lab Group", "LAB", "LH1", 250, "GRP", 2},
        {"PKG1", "Health Check", "LAB", "LH1", 900, "PKG", 3},
    };
    for (const T& t : tests) {
        const QString kind = QString::fromLatin1(t.kind);
        // A kind matches at most one code: "PF" gives Y, N, N for the three flags, and a plain
        // test gives N, N, N.
        auto flag = [&](const char* k) {
            return kind == QLatin1String(k) ? QStringLiteral("Y") : QStringLiteral("N");
        };
        db.exec(
            QStringLiteral("insert into testlib (code, name, dcode, lcode, rate, grp, ismain, "
                           "ispf, isgrp, ispkg, sno) values (?, ?, ?, ?, ?, ?, 'Y', ?, ?, ?, ?)"),
            {QString::fromLatin1(t.code), QString::fromLatin1(t.name), QString::fromLatin1(t.dept),
             QString::fromLatin1(t.head), t.rate, QString::fromLatin1(t.code), flag("PF"),
             flag("GRP"), flag("PKG"), t.sno});
        // Composites get no row of their own here; LFT ends up with exactly its two members from
        // the list below.
        if (kind.isEmpty())
            db.exec(QStringLiteral("insert into testlibtr (mcode, scode, sno) values (?, ?, 1)"),
                    {QString::fromLatin1(t.code), QString::fromLatin1(t.code)});
    }
    // PKG1 holds LFT, itself a composite, so reaching its single tests takes two levels: CBC and
    // GLU directly, SGPT and SGOT through LFT.
    const char* members[][3] = {
        {"LFT", "SGPT", "1"}, {"LFT", "SGOT", "2"}, {"LABGRP", "GLU", "1"}, {"LABGRP", "CBC", "2"},
        {"PKG1", "CBC", "1"}, {"PKG1", "GLU", "2"}, {"PKG1", "LFT", "3"}};
    for (const auto& m : members)
        db.exec(QStringLiteral("insert into testlibtr (mcode, scode, sno) values (?, ?, ?)"),
                {QString::fromLatin1(m[0]), QString::fromLatin1(m[1]),
                 QString::fromLatin1(m[2]).toDouble()});
}

}  // namespace bookingtest
