/*
 * Gives each test its own copy of one prepared database file, so a test can change rows without
 * affecting the next. The first call of schemaTemplate builds that file; LibraryTest::SetUp copies
 * it into the test's folder, opens the copy and publishes it through core::app(), where the
 * program's code finds it. Library writes and reads through the same connection, so a test puts
 * rows in, runs a screen and then checks what the screen stored. TearDown takes the connection out
 * of core::app() again, because that state outlives the test.
 */
#pragma once
// A local database with the program's whole schema as the shared connection,
// and small builders of a test library: departments, heads, tests, composites
// with their members, and bookings of tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/core/AppState.h"
#include "app/core/RowSave.h"
#include "app/core/schema/EnsureSchema.h"
#include "support/MariaDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/WhenShown.h"

namespace libtest {

// The schema is built once per test binary into a file that every test copies:
// a fresh database per test without paying for the schema step each time.
inline QString schemaTemplate() {
    // An empty path marks the first call; later calls skip the build and return the same name. The
    // static folder stays until the process ends, when it is removed with the template in it.
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("template.mdb"));
        auto c = std::make_shared<db::Connection>();
        c->openLocalFile(path, true);
        // EnsureSchema takes no connection and works on the shared one, so the new file takes that
        // place during the build and the earlier connection is put back afterwards.
        auto previous = core::app().sharedConnection;
        core::app().sharedConnection = c;
        core::app().databaseType = QStringLiteral("ACCESS");
        core::ForgetColumnSizes();
        core::EnsureSchema();
        core::app().sharedConnection = previous;
        // Closed before the path is handed out, so no connection of ours holds the file when a
        // test copies it.
        c->close();
    }
    return path;
}

// The library's rows, written with bound values as the screens would.
class Library {
public:
    // Only a reference is kept: the connection must outlive this object, which is why TearDown
    // drops the library first.
    explicit Library(db::Connection& c) : c_(c) {}

    void dept(const QString& code, const QString& name, const QString& dtyp = QStringLiteral("L")) {
        c_.execute(QStringLiteral("insert into dept (code, name, dtyp) values (?, ?, ?)"),
                   {code, name, dtyp});
    }
    void head(const QString& code, const QString& name, const QString& dcode, double sno,
              int culture = 0) {
        c_.execute(QStringLiteral("insert into testlibhead (code, name, dcode, sno, isculturetype, "
                                  "isUploaded, isModified) values (?, ?, ?, ?, ?, 1, 0)"),
                   {code, name, dcode, sno, culture});
    }
    // A main test with its own membership row.
    void test(const QString& code, const QString& name, const QString& head, const QString& dcode,
              double sno, double rate = 100) {
        // A main test is its own group: GLU gets grp GLU and the membership row (GLU, GLU).
        row(code, name, head, dcode, sno, rate, QStringLiteral("Y"), code, QStringLiteral("N"));
        member(code, code, sno);
    }
    // A sub test under a main test, a member of it.
    void subTest(const QString& code, const QString& name, const QString& mainCode,
                 const QString& head, const QString& dcode, double sno) {
        // Carries no rate of its own and takes the main test's code as grp: GLUF under GLU gets
        // grp GLU and the membership row (GLU, GLUF).
        row(code, name, head, dcode, sno, 0, QStringLiteral("N"), mainCode, QStringLiteral("N"));
        member(mainCode, code, sno);
    }
    // A composite: flag "ISPF", "ISGRP" or "ISPKG".
    void composite(const QString& code, const QString& name, const QString& flag, double rate,
                   double sno = 1, const QString& dcode = QStringLiteral("D1")) {
        // At most one of the three flags becomes Y, whatever the case of the letters: "isgrp"
        // gives N, Y, N. Any other word leaves all three at N.
        auto yes = [&](const char* f) {
            return flag.compare(QLatin1String(f), Qt::CaseInsensitive) == 0 ? QStringLiteral("Y")
                                                                            : QStringLiteral("N");
        };
        // No lcode is written, so a composite belongs to no head. Its members are added separately
        // with member().
        c_.execute(QStringLiteral("insert into testlib (code, name, dcode, grp, ismain, rate, sno, "
                                  "ispf, isgrp, ispkg) values (?, ?, ?, ?, 'Y', ?, ?, ?, ?, ?)"),
                   {code, name, dcode, code, rate, sno, yes("ISPF"), yes("ISGRP"), yes("ISPKG")});
    }
    void member(const QString& mcode, const QString& scode, double sno) {
        c_.execute(QStringLiteral("insert into testlibtr (mcode, scode, sno) values (?, ?, ?)"),
                   {mcode, scode, sno});
    }
    void booking(const QString& labno, const QString& patname, const QString& tcode,
                 const QString& bcode = {}, const QString& gcode = {}) {
        db::Recordset rs =
            c_.query(QStringLiteral("select count(*) from labm where labno = ?"), {labno});
        // One labm row per lab number: a second booking under L1 adds only a labtest row, and the
        // patient name of the first booking stays.
        if (rs.value(0).toDouble() == 0)
            c_.execute(QStringLiteral("insert into labm (labno, patname, tdate) values (?, ?, ?)"),
                       {labno, patname, QStringLiteral("2024-01-15")});
        // Without a bcode the test counts as booked by itself, so bcode repeats tcode; gcode is
        // passed on as given.
        c_.execute(QStringLiteral("insert into labtest (labno, tcode, bcode, gcode, isperf) values "
                                  "(?, ?, ?, ?, 'N')"),
                   {labno, tcode, bcode.isEmpty() ? tcode : bcode, gcode});
    }

    double number(const QString& sql, const db::Params& params = {}) {
        db::Recordset rs = c_.query(sql, params);
        // -1 means that no row was found, which keeps a missing row apart from a stored 0.
        return rs.eof() ? -1 : rs.value(0).toDouble();
    }
    QString text(const QString& sql, const db::Params& params = {}) {
        db::Recordset rs = c_.query(sql, params);
        // No row and a null value both give an empty text; column() shows a null as "<null>" where
        // the difference matters.
        return rs.eof() || rs.value(0).isNull() ? QString() : rs.value(0).toText().trimmed();
    }
    // The values of one column of every row, joined by blanks.
    QString column(const QString& sql, const db::Params& params = {}) {
        db::Recordset rs = c_.query(sql, params);
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << (rs.value(0).isNull() ? QStringLiteral("<null>")
                                         : rs.value(0).toText().trimmed());
        return out.join(QLatin1Char(' '));
    }

private:
    void row(const QString& code, const QString& name, const QString& head, const QString& dcode,
             double sno, double rate, const QString& ismain, const QString& grp,
             const QString& flags) {
        // Rows start as uploaded and unmodified, so a test can later recognise a row the program
        // marked by its isUploaded = 0.
        c_.execute(
            QStringLiteral("insert into testlib (code, name, lcode, dcode, sno, rate, ismain, "
                           "grp, ispf, isgrp, ispkg, isUploaded, isModified) values (?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 0)"),
            {code, name, head, dcode, sno, rate, ismain, grp, flags, flags, flags});
    }
    db::Connection& c_;
};

// A fresh copy of the schema as the shared connection, with a scripted prompter.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString path = folder.file(QStringLiteral("Corvantis.mdb"));
        // QFile::copy does not overwrite an existing file. That is enough here, because GoogleTest
        // makes a new fixture object, and with it a new folder member, for each test.
        QFile::copy(schemaTemplate(), path);
        conn = std::make_shared<db::Connection>();
        conn->openLocalFile(path, false);
        core::app().sharedConnection = conn;
        core::app().databaseType = QStringLiteral("ACCESS");
        core::app().errorLogFile = folder.file(QStringLiteral("Error.txt"));
        core::app().currentUserName = QStringLiteral("ANNA");
        core::app().currentUserRole = QStringLiteral("MANAGER");
        core::ForgetColumnSizes();
        lib = std::make_unique<Library>(*conn);
    }
    void TearDown() override {
        lib.reset();
        core::app().sharedConnection.reset();
        core::app().errorLogFile.clear();
        core::app().currentUserRole.clear();
        core::ForgetColumnSizes();
    }

    // A user of role USER whose test library rights are the four flags given.
    void userWithRights(const QString& view, const QString& add, const QString& modify,
                        const QString& del) {
        // Replaces the manager set by SetUp. The rights are inserted, not updated, so call this
        // once per test.
        core::app().currentUserName = QStringLiteral("BOB");
        core::app().currentUserRole = QStringLiteral("USER");
        conn->execute(
            QStringLiteral("insert into userperm (username, actcode, allowview, allowadd, "
                           "allowmod, allowdel) values ('BOB', 'TL', ?, ?, ?, ?)"),
            {view, add, modify, del});
    }

    // Members are destroyed in reverse order, so the connection is let go before the folder that
    // holds its file.
    testsupport::TempProgramFolder folder;
    testsupport::ScriptedPrompter prompter;
    db::ConnectionPtr conn;
    std::unique_ptr<Library> lib;
};

using testsupport::whenShown;

using testsupport::child;

}  // namespace libtest
