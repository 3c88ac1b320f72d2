/*
 * Gives a master-screen case a program to run in: a local database in a temporary folder, the
 * masters' tables, the field hooks and a key file. The shared connection, the hook tables, the
 * services and the key path belong to the whole process, so SetUp fills them and TearDown empties
 * them again after each case. A case then opens a screen, reaches its widgets through text() and
 * click(), and reads the outcome from the database with count() and value(), which use the same
 * connection as the screen.
 */
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/core/AppState.h"
#include "app/masters/FieldHooks.h"
#include "app/masters/HookRegistry.h"
#include "app/masters/MasterServices.h"
#include "app/masters/dbformgrid.h"
#include "platform/crypto/SecretBox.h"
#include "platform/db/Connection.h"
#include "support/QtPrint.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace testsupport {

// The tables of the masters, as the schema declares them (the password column
// wide enough for its sealed form), and the tables that name their codes.
inline const char* const kMasterTables[] = {
    "create table Panel (code char(8) not null primary key, Name char(50), panelline memo, Address "
    "memo, "
    "Address2 memo, Address3 memo, Tinno char(20), isuploaded integer)",
    "create table COLLCENTRE (code char(10) not null primary key, Name char(50), header memo, "
    "footer memo)",
    "create table CONCAUTH (code char(10) not null primary key, Name char(50), concp float, descr "
    "varchar(250))",
    "create table promast (CODE char(10), NAME varchar(40))",
    "create table protr (code char(10), cons char(10))",
    "create table PATIENT (CODE char(10) not null primary key, PRE char(10), NAME varchar(100), "
    "AGE integer, "
    "Mons integer, Days integer, SEX char(1), GNAME varchar(50), ADDR1 varchar(35), ADDR2 "
    "varchar(35), "
    "ADDR3 varchar(35), PHONE1 varchar(20), Mobile varchar(20), panel char(8), Password "
    "varchar(50), "
    "isUploaded integer, isModified integer)",
    "create table CONSMAST (code char(8) not null primary key, Name varchar(50), Addr1 "
    "varchar(50), "
    "addr2 varchar(50), addr3 varchar(50), phone1 varchar(16), phone2 varchar(16), cell "
    "varchar(16), "
    "LoginID varchar(50), Passwd varchar(200), Mpno varchar(20), Prno varchar(20), addText "
    "varchar(100), "
    "isUploaded integer, isModified integer, email varchar(100))",
    "create table Sampleby (CODE char(10) not null primary key, NAME varchar(50), ADDR1 "
    "varchar(50), "
    "ADDR2 varchar(50), ADDR3 varchar(50), PHONE1 varchar(16), PHONE2 varchar(16), CELL "
    "varchar(16))",
    "create table COLLCENTRESETT (code char(10), dcode char(10), ccentre char(10), stno char(10), "
    "reset char(1), maxno char(10))",
    "create table LabItemmast (code char(10) not null primary key, name varchar(50), grp char(10), "
    "prate float, balance float)",
    "create table LabItemgrp (code char(10) not null primary key, name varchar(50))",
    "create table LAB_Medicen_Group (code char(10) not null primary key, name varchar(255) not "
    "null)",
    "create table AntiBiotics (code char(10), name varchar(100), groupmed char(10))",
    "create table labvendor (CODE char(10) not null primary key, NAME char(100), ADDR1 "
    "varchar(50), "
    "ADDR2 varchar(50), ADDR3 varchar(50), telno1 char(20), telno2 char(20), CELLno char(20), "
    "emailid char(50), addr4 varchar(50))",
    "create table VODUR_Sample_type (Code char(10) not null primary key, Name varchar(255) not "
    "null)",
    "create table LAB_Blood_Source (Code char(10) not null primary key, Name varchar(255) not "
    "null)",
    "create table dept (code char(10) not null primary key, Name varchar(100), Signatory memo, eor "
    "memo, "
    "Dsno char(1), dno char(10), sno float, Dtyp varchar(2), NotInUse varchar(2))",
    "create table DTypMaster (code char(1), name varchar(100))",
    "create table Corvantis_labcounter (dcode char(10), Cval float)",
    "create table labm (labno varchar(12), refcon char(10), refcon1 char(10), refcon2 char(10), "
    "panel char(10), samcon char(10), pcode char(10), CONCAUTH char(10), collcent char(10))",
    "create table PanelRate (TCode char(10), ptestCode char(10), Panel char(10), Rate float, descr "
    "memo)",
    "create table CultureTest (abcode char(10))",
    "create table tagmemo (tagname varchar(30), tagtype char(1), tagval varchar(30))",
};

// A local database with the masters' tables as the shared connection, the field
// hooks the start-up registers, and a prompter that answers every box.
class MasterTest : public ::testing::Test {
protected:
    // The connection becomes the shared one before the case body runs, because the screens opened
    // there take no connection as an argument. The tables are made on it one statement at a time,
    // so every case starts with all of them empty.
    void SetUp() override {
        conn = folder.openLocalDatabase();
        core::app().sharedConnection = conn;
        core::app().databaseType = "ACCESS";
        for (const char* sql : kMasterTables) conn->execute(QString::fromUtf8(sql));
        masters::RegisterFieldHooks();
        masters::masterServices() = {};
        // The key an installation has from its first start.
        crypto::setKeyFilePath(folder.file("Corvantis.key"));
        // createKeyFile() takes no path, so setKeyFilePath() has to come first; the key then lies
        // in this case's own folder.
        crypto::createKeyFile();
    }
    // Hooks and services may be lambdas that hold references to a case's locals, such as the
    // QString a report designer callback writes to. Those locals are gone by now, so both hook
    // tables and the services are emptied before another case can call them.
    void TearDown() override {
        masters::HookRegistry::globalfn().clear();
        masters::HookRegistry::commfunc().clear();
        masters::masterServices() = {};
        crypto::setKeyFilePath({});
        core::app().sharedConnection.reset();
    }

    // The first check, enter or leave hook that the screen's fields name and no hook
    // table has ("" when all are there): a case that needs it is skipped, naming it.
    static QString missingFieldHook(const masters::dbformgrid* s) {
        QStringList names;
        for (const masters::txprops& f : s->contcol) names << f.cvalidate << f.cwhen << f.cvalid;
        for (const masters::gridcols& g : s->gridProps) names << g.colValidate << g.colValid;
        // The loop takes each name by value because it is cut down in place on the next line.
        for (QString name : names) {
            // Text from the first brace on is the hook's parameter and no part of its name:
            // "chkunique{abc" is looked up as "chkunique". A name left blank means the field has
            // no hook and is passed over; one found in either table counts as present.
            name = name.section(QLatin1Char('{'), 0, 0).trimmed();
            if (!name.isEmpty() && !masters::HookRegistry::globalfn().contains(name) &&
                !masters::HookRegistry::commfunc().contains(name))
                return name;
        }
        return {};
    }

    // Numbers count from 1. A number beyond the last text box gives null, which lets a caller walk
    // through the boxes until there are no more.
    static QLineEdit* text(masters::dbformgrid* s, int n) {
        return s->findChild<QLineEdit*>(QStringLiteral("Text0_%1").arg(n));
    }
    // A disabled button would swallow the click without a sign, so its state is asserted first. A
    // failed ASSERT leaves only this helper; the calling case goes on.
    static void click(masters::dbformgrid* s, const char* button) {
        auto* b = s->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_TRUE(b) << button;
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Reads the first row without testing for one, so the statement must be of a kind that always
    // returns a row, as count(*) does.
    double count(const QString& sql) {
        db::Recordset rs = conn->query(sql);
        return rs.value(0).toDouble();
    }
    // No row gives an empty string, so a comparison with the expected text fails plainly instead
    // of reading past the end.
    QString value(const QString& sql) {
        db::Recordset rs = conn->query(sql);
        return rs.eof() ? QString() : rs.value(0).toText();
    }

    // Members are destroyed in reverse order, so conn lets go of its connection before the folder
    // that holds the database goes.
    TempProgramFolder folder;
    db::ConnectionPtr conn;
};

// Closes a screen left with a record being entered, dropping the record as a user
// does when the closing screen asks whether to save it.
inline void closeDroppingEntry(QWidget* screen) {
    // The answer is queued before close(), since the question comes up while close() is still
    // running.
    ScriptedPrompter closing;
    closing.expectMessage("Do you want to save data ", ui::No);
    screen->close();
}

}  // namespace testsupport
