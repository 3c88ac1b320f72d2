// Clearing a range of transactions, and removing repeated keys, on both databases.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/dbtools/frmRemoveDup.h"
#include "app/dbtools/frmcleardata.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "controls/datepicker/zvDate.h"
#include "support/LabDatabase.h"
#include "support/ScriptedPrompter.h"

namespace {

using testsupport::LabBackend;

base::DateTime at(int day, int h = 0, int m = 0, int s = 0) {
    return base::DateTime::fromQDateTime(QDateTime(QDate(2026, 12, day), QTime(h, m, s)));
}

class ClearData : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        shell::RegisterShellWindows();
        testsupport::CreateDeclaredTables({"LabBill"});
    }
    void run(const QString& sql, const db::Params& values = {}) { lab.conn->execute(sql, values); }
    QStringList rows(const QString& sql) { return lab.rowsOf(sql); }
    // A booking with its test row, payment, voucher and stock line on its day.
    void booking(const QString& labNo, const QString& patient, const base::DateTime& when) {
        run("insert into labm (labno, pcode, tdate) values (?, ?, ?)", {labNo, patient, when});
        run("insert into labtest (labno, tcode, tdate) values (?, 'T1', ?)", {labNo, when});
        run("insert into payment (rectno, labno, sno, paymode, bdate) values (?, ?, 1, 'C', ?)",
            {labNo, labNo, when});
        run("insert into accounts (vcode, refno, tc, vdate) values (?, ?, 'LR', ?)",
            {labNo, labNo, when});
        run("insert into labbilltr (labno, tc, icode, qty, bdate) values (?, 'MU', 'I1', 1, ?)",
            {labNo, when});
    }
    void patients() {
        for (const char* p : {"P1", "P2", "P3"})
            run("insert into patient (code, name) values (?, ?)", {QString(p), QString(p)});
        run("insert into labitemmast (code, name, balance) values ('I1', 'Tubes', 40)");
        run("insert into labbill (billno, tc, bdate) values ('B1', 'MR', ?)", {at(10, 9)});
        run("insert into labbill (billno, tc, bdate) values ('B2', 'MR', ?)", {at(11, 9)});
    }
    QStringList everything() {
        QStringList all;
        for (const char* t :
             {"labm", "labtest", "payment", "accounts", "labbilltr", "labbill", "patient"})
            all << QString(t) + ": " + rows(QString("select * from ") + t).join(", ");
        return all;
    }
    static QPushButton* button(QWidget& w, const char* name) {
        return w.findChild<QPushButton*>(name);
    }
};

TEST_P(ClearData, TheScreenOpensOnDatesAndSwitchesItsFieldsWithTheMode) {
    dbtools::frmcleardata w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "Clear Data");
    EXPECT_TRUE(w.Option2->isChecked());
    EXPECT_TRUE(w.zvDate1->isVisible());
    EXPECT_FALSE(w.Text1->isVisible());
    w.Option1->click();
    EXPECT_EQ(w.Label1->text(), "From Lab No.");
    EXPECT_EQ(w.Label2->text(), "To Lab No.");
    EXPECT_TRUE(w.Text2->isVisible());
    EXPECT_FALSE(w.zvDate2->isVisible());
    w.Option3->click();
    EXPECT_EQ(w.Label1->text(), "From Lab No.");
    w.Option2->click();
    EXPECT_EQ(w.Label1->text(), "From Date");
    EXPECT_TRUE(w.zvDate1->isVisible());
    QTest::keyClick(w.zvDate1, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_P(ClearData, ADayClearsItsTransactionsWholeDaysAndTheirPatientsLeftWithoutBookings) {
    patients();
    booking("LB-0000001", "P1", at(10, 0, 0, 0));
    booking("LB-0000002", "P2", at(10, 23, 59, 30));
    booking("LB-0000003", "P2", at(11, 0, 0, 0));
    booking("LB-0000004", "P1", at(9, 12));
    run("delete from labm where labno = 'LB-0000004'");  // P1 has no booking left but this day's
    dbtools::frmcleardata w;
    w.show();
    w.zvDate1->setValue(at(10));
    w.zvDate2->setValue(at(10));
    const QStringList before = everything();

    prompts.expectMessage("Are You Sure You Want to Clear The Data For Specified Duration", ui::No);
    QTest::mouseClick(button(w, "Command1"), Qt::LeftButton);
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(w.isVisible());

    QStringList statuses;
    QObject::connect(&w, &dbtools::frmcleardata::statusShown,
                     [&](const QString& s) { statuses << s; });
    prompts.expectMessage("Are You Sure You Want to Clear The Data For Specified Duration", ui::Yes)
        .expectMessage("DONE");
    QTest::mouseClick(button(w, "Command1"), Qt::LeftButton);
    EXPECT_EQ(
        statuses,
        QStringList({"Deleting  accounts table (1 of 7)", "Deleting  LabBilltr table (2 of 7)",
                     "Deleting  LabBill table (3 of 7)", "Deleting  Payment table (4 of 7)",
                     "Deleting  LabM table (5 of 7)", "Deleting  LabTest table (6 of 7)",
                     "Deleting  Patient table (7 of 7)", "data Cleared"}));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(rows("select labno from labm order by labno"), QStringList({"LB-0000003"}));
    EXPECT_EQ(rows("select labno from labtest order by labno"),
              QStringList({"LB-0000003", "LB-0000004"}));
    EXPECT_EQ(rows("select labno from payment order by labno"),
              QStringList({"LB-0000003", "LB-0000004"}));
    EXPECT_EQ(rows("select refno from accounts order by refno"),
              QStringList({"LB-0000003", "LB-0000004"}));
    EXPECT_EQ(rows("select labno from labbilltr order by labno"),
              QStringList({"LB-0000003", "LB-0000004"}));
    EXPECT_EQ(rows("select billno from labbill"), QStringList({"B2"}));
    // P1's bookings of the day are gone; P2 still has one; P3 never had one.
    EXPECT_EQ(rows("select code from patient order by code"), QStringList({"P2", "P3"}));
    EXPECT_EQ(rows("select balance from labitemmast"), QStringList({"40"}));
}

TEST_P(ClearData, ARangeOfLabNumbersClearsOnlyItsOwnSeries) {
    patients();
    for (const char* l :
         {"L-000009", "L-000010", "L-000015", "L-0000150", "L-000020", "L-000021", "M-000015"})
        booking(l, "P3", at(10, 9));
    dbtools::frmcleardata w;
    w.show();
    w.Option1->click();
    w.Text1->setFocus();
    QTest::keyClicks(w.Text1, "L-000010");
    QTest::keyClick(w.Text1, Qt::Key_Return);
    QTest::keyClicks(w.Text2, "L-000020");
    QTest::keyClick(w.Text2, Qt::Key_Return);
    EXPECT_EQ(w.Text1->text(), "L-000010");
    prompts.expectMessage("Are You Sure You Want to Clear The Data For Specified Duration", ui::Yes)
        .expectMessage("DONE");
    QTest::mouseClick(button(w, "Command1"), Qt::LeftButton);
    const QStringList left = {"L-000009", "L-0000150", "L-000021", "M-000015"};
    EXPECT_EQ(rows("select labno from labm order by labno"), left);
    EXPECT_EQ(rows("select labno from labtest order by labno"), left);
    EXPECT_EQ(rows("select refno from accounts order by refno"), left);
    EXPECT_EQ(rows("select billno from labbill order by billno"), QStringList({"B1", "B2"}));
    EXPECT_EQ(rows("select code from patient order by code"), QStringList({"P1", "P2", "P3"}));
}

TEST_P(ClearData, AllTransactionsEmptiesTheSevenTablesAndStartsThePatientCounterAgain) {
    patients();
    booking("LB-0000001", "P1", at(10, 9));
    run("update ccounter set cvalue = 'P0000042' where code = 'PAT'");
    dbtools::frmcleardata w;
    w.show();
    w.Option3->click();
    prompts.expectMessage("Are You Sure You Want to Clear The Data For Specified Duration", ui::Yes)
        .expectMessage("DONE");
    QTest::mouseClick(button(w, "Command1"), Qt::LeftButton);
    for (const char* t :
         {"labm", "labtest", "payment", "accounts", "labbilltr", "labbill", "patient"})
        EXPECT_EQ(lab.rows(t), 0) << t;
    EXPECT_EQ(rows("select cvalue from ccounter where code = 'PAT'"), QStringList({"P0000000"}));
    EXPECT_EQ(rows("select balance from labitemmast"), QStringList({"40"}));
}

TEST_P(ClearData, AFailingStepLeavesEveryTableAsItWasAndTheScreenOpen) {
    patients();
    booking("LB-0000001", "P1", at(10, 9));
    lab.failOn("labm", "delete");
    dbtools::frmcleardata w;
    w.show();
    w.zvDate1->setValue(at(10));
    w.zvDate2->setValue(at(10));
    const QStringList before = everything();
    prompts.expectMessage("Are You Sure You Want to Clear The Data For Specified Duration", ui::Yes)
        .expectMessage("The database did not accept the change. The details are in the error log " +
                       core::ErrorLogPath() + ".");
    QTest::mouseClick(button(w, "Command1"), Qt::LeftButton);
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(w.isVisible());
}

TEST_P(ClearData, ItNeedsAManagerFromTheMenu) {
    shell::MDIForm1 main;
    core::app().currentUserRole = "USER";
    prompts.expectMessage("You need Manager password to access this option");
    main.runMenu("MNUCLDATA");
    prompts.expectMessage("You need Manager password to access this option");
    main.runMenu("mnuremduplicate");
}

INSTANTIATE_TEST_SUITE_P(Backends, ClearData,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

class RemoveDuplicatesScreen : public ClearData {
protected:
    void SetUp() override {
        ClearData::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // As older databases hold them: without the primary key of today's schema.
        run("drop table labm");
        run("create table labm (labno varchar(20), patname varchar(50))");
    }
    QString question(const QString& table, const QString& key) {
        return "Every " + key + " that occurs more than once in " + table +
               " keeps only its first row; the other rows are deleted. Do you want to go on?";
    }
};

TEST_P(RemoveDuplicatesScreen, EachKeyKeepsItsFirstRowAndTheTestRowsStay) {
    for (const char* r : {"L|first", "L|second", "O'K|one", "L|third", "O'K|two", "M|only"}) {
        const QStringList p = QString(r).split('|');
        run("insert into labm (labno, patname) values (?, ?)", {p[0], p[1]});
    }
    run("insert into labtest (labno, tcode) values ('L', 'T1')");
    run("insert into labtest (labno, tcode) values ('L', 'T2')");
    dbtools::frmRemoveDup w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "Remove Duplicates");

    prompts.expectMessage(question("LABM", "LABNO"), ui::No);
    QTest::mouseClick(button(w, "Command4"), Qt::LeftButton);
    EXPECT_EQ(lab.rows("labm"), 6);

    prompts.expectMessage(question("LABM", "LABNO"), ui::Yes);
    QTest::mouseClick(button(w, "Command4"), Qt::LeftButton);
    EXPECT_EQ(rows("select labno, patname from labm order by labno"),
              QStringList({"L|first", "M|only", "O'K|one"}));
    EXPECT_EQ(lab.rows("labtest"), 2);

    // Nothing repeats any more: nothing changes; the test-row button does nothing.
    prompts.expectMessage(question("LABM", "LABNO"), ui::Yes);
    QTest::mouseClick(button(w, "Command4"), Qt::LeftButton);
    EXPECT_EQ(lab.rows("labm"), 3);
    QTest::mouseClick(button(w, "Command5"), Qt::LeftButton);
    EXPECT_EQ(button(w, "Command6")->text(), "Remove Duplicates from PAtient");
}

TEST_P(RemoveDuplicatesScreen, AFailureOnALaterKeyLeavesTheTableAsItWas) {
    for (const char* k : {"K1", "K2", "K3", "K4", "K5"})
        for (int i = 0; i < 2; ++i)
            run("insert into labm (labno, patname) values (?, ?)",
                {QString(k), QString::number(i)});
    lab.failOn("labm", "insert", "NEW.labno = 'K4'");
    const QStringList before = rows("select labno, patname from labm order by labno, patname");
    dbtools::frmRemoveDup w;
    w.show();
    prompts.expectMessage(question("LABM", "LABNO"), ui::Yes)
        .expectMessage(core::FailureMessage("The database reported an error."));
    QTest::mouseClick(button(w, "Command4"), Qt::LeftButton);
    EXPECT_EQ(rows("select labno, patname from labm order by labno, patname"), before);
}

INSTANTIATE_TEST_SUITE_P(Backends, RemoveDuplicatesScreen,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
