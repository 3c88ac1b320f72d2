#pragma once
// The test editors' tests: a database of either kind with the program's schema as
// the shared connection, a small catalogue (departments, heads, tests, a profile,
// items, sample types, antibiotics), and helpers that read the tables back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/SettingCatalogues.h"
#include "app/core/Settings.h"
#include "app/core/schema/EnsureSchema.h"
#include "masters/PickListTesting.h"
#include "support/MariaDb.h"
#include "support/QtPrint.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace editortest {

enum class Backend { LocalFile, MariaDb };

inline std::string backendName(const testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::LocalFile ? "LocalFile" : "MariaDb";
}

// The catalogue every editor test starts from. Head HAEM of department PATH holds
// HB (1), TLC (2), DLC (3), NEUT (4, a sub test of DLC) and ESR (5); PRF1 is a
// profile listing HB; MICRO is a culture head; XRAY a head of the paragraph
// department RAD.
inline void seedCatalogue(db::Connection& c) {
    c.execute("insert into dept (code, name, Dtyp) values ('PATH', 'Pathology', 'L')");
    c.execute("insert into dept (code, name, Dtyp) values ('RAD', 'Radiology', 'X')");
    c.execute(
        "insert into testlibhead (code, name, dcode, SNO, IsCultureType) values "
        "('HAEM', 'Haematology', 'PATH', 1, 0)");
    c.execute(
        "insert into testlibhead (code, name, dcode, SNO, IsCultureType) values "
        "('MICRO', 'Microbiology', 'PATH', 2, 1)");
    c.execute(
        "insert into testlibhead (code, name, dcode, SNO, IsCultureType) values "
        "('XRAY', 'X-Ray', 'RAD', 1, 0)");
    struct Test {
        const char* code;
        const char* grp;
        const char* ismain;
        double sno;
    };
    const Test tests[] = {{"HB", "HB", "Y", 1},
                          {"TLC", "TLC", "Y", 2},
                          {"DLC", "DLC", "Y", 3},
                          {"NEUT", "DLC", "N", 4},
                          {"ESR", "ESR", "Y", 5}};
    for (const Test& t : tests) {
        c.execute(
            "insert into testlib (code, name, lcode, DCODE, GRP, ISMAIN, ISPF, ISGRP, ISPKG, "
            "SNO, TestType, isUploaded, isModified) values (?, ?, 'HAEM', 'PATH', ?, ?, "
            "'N', 'N', 'N', ?, 'Normal', 1, 0)",
            {t.code, QStringLiteral("Test ") + QLatin1String(t.code), t.grp, t.ismain, t.sno});
        c.execute("insert into testlibtr (mCode, Scode, sno) values (?, ?, ?)",
                  {t.grp, t.code, t.sno});
    }
    c.execute(
        "insert into testlib (code, name, lcode, DCODE, GRP, ISMAIN, ISPF, ISGRP, ISPKG, SNO) "
        "values ('PRF1', 'Profile One', 'HAEM', 'PATH', 'PRF1', 'Y', 'Y', 'N', 'N', 1)");
    c.execute("insert into testlibtr (mCode, Scode, sno) values ('PRF1', 'HB', 1)");
    c.execute("insert into LabItemmast (code, name) values ('I01', 'Vacutainer')");
    c.execute("insert into LabItemmast (code, name) values ('I02', 'Needle')");
    c.execute("insert into LabItemmast (code, name) values ('I03', 'Slide')");
    c.execute("insert into VODUR_Sample_type (Code, Name) values ('FAST', 'Fasting sample')");
    c.execute("insert into VODUR_Sample_type (Code, Name) values ('URN', 'Urine')");
    c.execute("insert into AntiBiotics (code, name) values ('M0000001', 'Amikacin')");
    c.execute("insert into AntiBiotics (code, name) values ('M0000002', 'Ampicillin')");
    c.execute("insert into AntiBiotics (code, name) values ('M0000003', 'Ciprofloxacin')");
}

class EditorBase : public testing::Test {
protected:
    void open(Backend backend) {
        if (backend == Backend::MariaDb) {
            maria_ = std::make_unique<testsupport::MariaDbDatabase>();
            REQUIRE_MARIADB(*maria_);
            conn_ = maria_->connection();
            core::app().databaseType = QStringLiteral("MYSQL");
        } else {
            conn_ = folder_.openLocalDatabase();
            core::app().databaseType = QStringLiteral("ACCESS");
        }
        core::app().sharedConnection = conn_;
        core::app().errorLogFile = folder_.file(QStringLiteral("Error.txt"));
        // The manager, whom the rights let through wherever the start-up wired them.
        core::app().currentUserName = QStringLiteral("ANNA");
        core::app().currentUserRole = QStringLiteral("MANAGER");
        core::EnsureSchema();
        core::DefineLabSettings();
        core::LoadSettings();
        seedCatalogue(*conn_);
    }
    void TearDown() override {
        core::app().sharedConnection.reset();
        core::app().databaseType = QStringLiteral("ACCESS");
        core::app().errorLogFile.clear();
    }

    db::Connection& conn() { return *conn_; }
    bool onMariaDb() const { return maria_ != nullptr; }
    // A connection of another desk to the same database.
    db::ConnectionPtr openDesk() const {
        if (maria_) return maria_->openAnother();
        auto c = std::make_shared<db::Connection>();
        c->openLocalFile(conn_->localFilePath(), false);
        return c;
    }
    // A column name that is a reserved word on MySQL, as a statement there writes it.
    QString col(const char* name) const {
        return onMariaDb() ? QStringLiteral("`%1`").arg(QLatin1String(name)) : QLatin1String(name);
    }
    // One value of the first row a select returns, as text.
    QString value(const QString& sql, const db::Params& params = {}) {
        db::Recordset rs = conn_->query(sql, params);
        return rs.eof() ? QStringLiteral("<no row>") : core::ToStr(rs.value(0)).trimmed();
    }
    double number(const QString& sql, const db::Params& params = {}) {
        db::Recordset rs = conn_->query(sql, params);
        return rs.eof() ? -1 : core::ToDbl(rs.value(0));
    }
    // The rows of a select, each its columns joined by "|", values trimmed.
    QStringList rows(const QString& sql, const db::Params& params = {}) {
        QStringList out;
        db::Recordset rs = conn_->query(sql, params);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cols;
            for (int i = 0; i < rs.fieldCount(); ++i) cols << core::ToStr(rs.value(i)).trimmed();
            out << cols.join(QLatin1Char('|'));
        }
        return out;
    }
    // The serial numbers of the head's tests, "code=sno", in code order.
    QStringList serials(const QString& head = QStringLiteral("HAEM")) {
        QStringList out;
        for (const QString& r : rows(QStringLiteral("select code, SNO from testlib where lcode = ? "
                                                    "and ISPF <> 'Y' order by code"),
                                     {head}))
            out << QString(r).replace(QLatin1Char('|'), QLatin1Char('='));
        return out;
    }

    testsupport::TempProgramFolder folder_;
    std::unique_ptr<testsupport::MariaDbDatabase> maria_;
    db::ConnectionPtr conn_;
    testsupport::ScriptedPrompter prompter_;
};

// Editor tests whose behaviour lies in the screen: on the local file.
class LocalEditor : public EditorBase {
protected:
    void SetUp() override { open(Backend::LocalFile); }
};

// Editor tests whose behaviour lies in what reaches the database: on both kinds.
class BothDatabases : public EditorBase, public testing::WithParamInterface<Backend> {
protected:
    void SetUp() override { open(GetParam()); }
};

// Types a text into a box as a person would (the box emptied first).
inline void typeInto(QWidget* box, const QString& text) {
    box->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->clear();
    QTest::keyClicks(box, text);
}

// Runs the action on a window of that name once it shows, made the active window
// first so that keys reach it as they reach a window the user works in.
inline void whenActive(const QString& name, std::function<void(QWidget*)> action) {
    picktest::whenShown(name, [action](QWidget* w) {
        QApplication::setActiveWindow(w);
        if (!QTest::qWaitForWindowActive(w)) ADD_FAILURE() << "window never became active";
        action(w);
    });
}

using testsupport::child;

}  // namespace editortest
