/*
 * Drives the screen that prints or previews the reports of several bookings, from choosing the lab
 * numbers to marking the tests as printed. Each test starts from a local laboratory database with
 * four bookings and a hospital database that holds the patients. Controls are found by object
 * name, and the expected messages and the printer choice are queued in prompts before the action
 * that raises them. Whether a booking was printed is read back from isprnt in labtest.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <QMdiArea>
#include <QMdiSubWindow>
#include "LabReportFixture.h"
#include "app/labreport/LabReportServices.h"
#include "app/labreport/PrintTest.h"
#include "app/labreport/testsupto.h"
#include "app/shell/LabReportMenus.h"
#include "app/shell/MDIForm1.h"
#include "controls/datepicker/zvDate.h"
#include "support/PdfTools.h"

using namespace labreport;
using labreporttest::ReportDatabase;
using testsupport::ScriptedPrompter;

namespace {

class PrintReports : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lab.open(testsupport::LabBackend::LocalFile));
        db = std::make_unique<ReportDatabase>(lab);
        db->fullBooking("LB0000001");
        for (const char* labno : {"LB0000002", "LB0000003"}) {
            db->booking(labno, "P2");
            db->result(labno, "HB", 1, "14");
        }
        db->patient("P2", "Sita Devi", 40, "F");
        lab.conn->execute("update labm set patno = 'M1' where labno = 'LB0000001'");
        lab.conn->execute("update labm set patno = 'M2' where labno <> 'LB0000001'");
        // Patients with a hospital number are the hospital database's: the report
        // reads them there.
        auto hospital = lab.folder.openLocalDatabase("Halvermed.mdb");
        hospital->execute(
            "create table patient (code varchar(10), name varchar(50), age float, mons float, "
            "days float, sex varchar(1))");
        hospital->execute(
            "insert into patient (code, name, age, mons, days, sex) values ('P1', 'Ram Kumar', "
            "30, 0, 0, 'M'), ('P2', 'Sita Devi', 40, 0, 0, 'F')");
        hospital->execute(
            "create table consmast (code varchar(8), name varchar(50), pre varchar(10))");
        // Must be set before a report is read, since a booking with a patno is refused while the
        // hospital database is not connected.
        core::app().hospitalConnection = hospital;
        // Booked after the patno updates above, so this booking has no hospital number and a
        // selection by patno does not find it.
        db->booking("LB0000004", "P2");  // nothing performed
        db->result("LB0000004", "HB", 1, "", false);
        // The printing type that printcombo shows as "Windows".
        lab.setSetting("lbprinttyp", "W");
        shell::RegisterLabReportMenuActions();
    }
    // db was built on lab, so it goes before lab is closed.
    void TearDown() override {
        db.reset();
        lab.close();
    }
    // Y sorts after N, so the maximum is Y as soon as one test of the booking is marked, and N
    // when the rows hold nothing but N.
    QString printed(const QString& labno) {
        return lab.text("select max(isprnt) from labtest where labno = ?", {labno});
    }
    // findChild matches the class as well as the object name and returns null when either differs,
    // so both must be exact.
    template <typename T>
    T* child(testsupto& s, const char* name) {
        return s.findChild<T*>(QLatin1String(name));
    }

    ScriptedPrompter prompts;
    testsupport::LabDatabase lab;
    std::unique_ptr<ReportDatabase> db;
};

TEST_F(PrintReports, PrintsARangeAskingForThePrinterOnce) {
    testsupto s;
    s.show();
    child<QLineEdit>(s, "Text1")->setText("LB0000001");
    child<QLineEdit>(s, "Text2")->setText("LB0000004");
    ui::PrintChoice choice;
    // The output goes to a PDF in the test's own folder, so the run needs no printer.
    choice.outputFile = lab.folder.file("run.pdf");
    // Queued once although three reports are printed: the choice made for the first serves the
    // whole run.
    prompts.expectPrintSetup(choice);
    // The booking without results says so and the run goes on.
    prompts.expectMessage("At least One Value should be filled in Report to get Print.");
    QTest::mouseClick(child<QPushButton>(s, "Command1"), Qt::LeftButton);
    EXPECT_EQ(printed("LB0000001"), "Y");
    EXPECT_EQ(printed("LB0000002"), "Y");
    EXPECT_EQ(printed("LB0000003"), "Y");
    // The button can be used after the run, even though its last booking had nothing to print.
    EXPECT_TRUE(child<QPushButton>(s, "Command1")->isEnabled());
}

TEST_F(PrintReports, EachModeSelectsByItsOwnBoxesInLabNumberOrder) {
    testsupto s;
    child<QLineEdit>(s, "Text1")->setText("LB0000001");
    child<QLineEdit>(s, "Text2")->setText("LB0000001");
    // Text1 and Text2 keep LB0000001 through the next two modes and must not narrow them. They
    // count again once the mode is back at LabNumbers.
    s.setMode(testsupto::Mode::PatientCodes);
    child<QLineEdit>(s, "Text4")->setText("P2");
    child<QLineEdit>(s, "Text3")->setText("P2");
    EXPECT_EQ(s.selectedLabNumbers(), QStringList({"LB0000002", "LB0000003", "LB0000004"}));
    s.setMode(testsupto::Mode::Patients);
    // The second entry is taken as a plain value and matches no patno, so M2 alone selects, and
    // LB0000004 without a patno stays out.
    s.selectedPatients = {"M2", "x' or '1'='1"};
    EXPECT_EQ(s.selectedLabNumbers(), QStringList({"LB0000002", "LB0000003"}));
    s.setMode(testsupto::Mode::LabNumbers);
    EXPECT_EQ(s.selectedLabNumbers(), QStringList({"LB0000001"}));
    // As plain text this upper end sorts just after LB0000003 and before LB0000004, which gives
    // three bookings. Read as SQL, its condition would let the fourth in as well.
    child<QLineEdit>(s, "Text2")->setText("LB0000003' or '1'='1");
    EXPECT_EQ(s.selectedLabNumbers(), QStringList({"LB0000001", "LB0000002", "LB0000003"}));
}

// The last day of the range is taken whole, to its last second.
TEST_F(PrintReports, ALabNumberBookedInTheLastMinuteOfTheRangeIsFound) {
    lab.conn->execute("update labm set tdate = ? where labno = 'LB0000002'",
                      {base::DateTime::fromParts(2024, 3, 1, 23, 59, 30)});
    testsupto s;
    // Both ends are 1 March 2024 at midnight. Compared as they stand, the upper end would lie
    // before the booking at 23:59:30.
    for (const char* d : {"zvDate1", "zvDate2"})
        child<zvDate>(s, d)->setValue(base::DateTime::fromParts(2024, 3, 1));
    auto* box = child<QLineEdit>(s, "Text1");
    box->setText("LB0000002");
    s.lookUpLabNumber(box);
    EXPECT_EQ(box->text(), "LB0000002");
}

TEST_F(PrintReports, PreviewOpensOnePreviewAfterAnother) {
    testsupto s;
    s.setMode(testsupto::Mode::PatientCodes);
    child<QLineEdit>(s, "Text4")->setText("P2");
    child<QLineEdit>(s, "Text3")->setText("P2");
    QStringList shown;
    auto* timer = new QTimer(&s);
    // Preview_Click does not return while a preview is open, so the previews are closed from a
    // timer that runs inside their event loop. Each tick notes the lab number of the visible
    // preview and rejects it, which lets the next one open. Any other modal window makes the cast
    // null and is left alone.
    QObject::connect(timer, &QTimer::timeout, &s, [&] {
        auto* w = qobject_cast<PrintTest*>(QApplication::activeModalWidget());
        if (w && w->isVisible()) {
            shown << w->labno;
            w->reject();
        }
    });
    timer->start(5);
    // The preview of a booking without results opens empty, after its message.
    prompts.expectMessage("At least One Value should be filled in Report to get Print.");
    s.Preview_Click();
    EXPECT_EQ(shown, QStringList({"LB0000002", "LB0000003", "LB0000004"}));
}

TEST_F(PrintReports, EmptyBoxesAndNoPatientsAreSaid) {
    testsupto s;
    // A new screen selects by lab number, so the empty boxes meant here are Text1 and Text2.
    prompts.expectMessage(" Please enter the tests");
    s.Print_Click();
    s.setMode(testsupto::Mode::Patients);
    prompts.expectMessage("Please Select Patient's Regn no.");
    s.Preview_Click();
    // A range without lab numbers prints nothing and says nothing.
    s.setMode(testsupto::Mode::LabNumbers);
    child<QLineEdit>(s, "Text1")->setText("ZZ1");
    child<QLineEdit>(s, "Text2")->setText("ZZ9");
    s.Print_Click();
}

TEST_F(PrintReports, OnlyAManagerChangesThePrintingType) {
    {
        testsupto s;
        EXPECT_EQ(child<QComboBox>(s, "printcombo")->currentText(), "Windows");
        // A change of the box is stored at once, without a button: index 1 writes D and index 0
        // writes W.
        child<QComboBox>(s, "printcombo")->setCurrentIndex(1);
        EXPECT_EQ(lab.text("select value from systun where code = 'lbprinttyp'"), "D");
        child<QComboBox>(s, "printcombo")->setCurrentIndex(0);
        EXPECT_EQ(lab.text("select value from systun where code = 'lbprinttyp'"), "W");
        // isHidden is asked because the screen is not shown: isVisible would be false for this
        // button under either role.
        EXPECT_FALSE(child<QWidget>(s, "cmdcustomheader")->isHidden());
    }
    // The role is judged while the screen is being built, so the role and the expected message
    // must both be in place before the second testsupto.
    core::app().currentUserRole = "USER";
    prompts.expectMessage("You need Manager password to access this option");
    testsupto s;
    EXPECT_FALSE(child<QComboBox>(s, "printcombo")->isEnabled());
    EXPECT_TRUE(child<QWidget>(s, "cmdcustomheader")->isHidden());
}

TEST_F(PrintReports, TheMenuOpensTheScreenForUsersWithThePrintReportRight) {
    shell::MDIForm1 w;
    ASSERT_TRUE(w.menuAction("mnuprntrep")->isEnabled());
    w.runMenu("mnuprntrep");
    ASSERT_EQ(w.mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(w.mdiArea()->subWindowList().front()->widget()->windowTitle(), "Print Reports");

    // The refusal needs this row and the USER role set below. The right is checked when the menu
    // is run, so the window that is already open obeys it too.
    lab.conn->execute(
        "insert into userperm (username, actcode, allowview) values ('tech', 'PR', 'N')");
    core::app().currentUserName = "tech";
    core::app().currentUserRole = "USER";
    prompts.expectMessage("Sorry, You Don't Have The Power To Print Reports");
    w.runMenu("mnuprntrep");
    // The one window is the screen opened earlier; the refused call adds none.
    EXPECT_EQ(w.mdiArea()->subWindowList().size(), 1);
}

TEST_F(PrintReports, ReportsDesignedOutsideAreRefused) {
    lab.setSetting("lbreptyp", "Y");
    testsupto s;
    child<QLineEdit>(s, "Text1")->setText("LB0000001");
    child<QLineEdit>(s, "Text2")->setText("LB0000001");
    // No printer choice is queued, because the refusal comes before the printer is asked for.
    prompts.expectMessage(
        "Reports designed outside the program (\"report.rpt\") are not used by this version: "
        "switch off \"Require report from outside\" to print the report the program builds.");
    s.Print_Click();
    // N is what the rows hold before a print, so the refused run has marked nothing.
    EXPECT_EQ(printed("LB0000001"), "N");
}

}  // namespace
