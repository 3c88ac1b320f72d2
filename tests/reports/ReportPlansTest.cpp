// Every statement the report screens send reads the bookings, test rows, vouchers
// and payments of a period or a key through an index, on both databases.
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include "ReportsFixture.h"
#include "app/accounts/PaymentServices.h"
#include "app/core/ReportCatalogue.h"
#include "app/core/ReportValues.h"
#include "app/core/schema/ListIndexes.h"
#include "app/labreport/TextLabReport.h"
#include "app/labreport/history/PatientHistory.h"
#include "app/printing/printclass.h"
#include "app/reports/DeptCutEditor.h"
#include "app/reports/FRMCONSULTANCUTS.h"
#include "app/reports/FRMDELAYREP.h"
#include "app/reports/FRMDEPBKRP.h"
#include "app/reports/frmCollectionReport.h"
#include "app/reports/frmTestWiseRefByCut.h"
#include "app/reports/frmbalpayrep.h"
#include "app/reports/frmconscut.h"
#include "app/reports/frmconscutperform.h"
#include "app/reports/frmconslist.h"
#include "app/reports/frmdeliveryrep.h"
#include "app/reports/frmdiffrep.h"
#include "app/reports/frmpanelrep.h"
#include "app/reports/frmproreport.h"
#include "app/reports/frmtotcollect.h"
#include "app/reports/frmtstrep.h"
#include "app/reports/frmworkload.h"
#include "platform/ui/Grid.h"
#include "support/QueryPlans.h"

using namespace reportstest;

namespace {

// Drives the report screens against a filled database, records the SQL they send and fails when
// the plan of a statement shows a full read. Each test fills the tables first, passes its screen
// work to sentBy, and hands the recorded list to expectIndexed, which asks the same connection for
// each plan. The fill has to come before the recording, so that its own statements are not judged
// and the plans see the filled tables. Both tests run once per backend.
class ReportPlans : public ReportScreens {
protected:
    using Sent = testsupport::SentStatement;
    // The statements a piece of work sends.
    std::vector<Sent> sentBy(const std::function<void()>& work) {
        return testsupport::StatementsSentBy(*lab.conn, work);
    }
    // Every statement of the sent ones that reads the bookings, their tests, the
    // vouchers, the payments, the cut rows or the patients goes through an index;
    // the number of such statements.
    int expectIndexed(const std::vector<Sent>& sent) {
        // The callers hold this count against a minimum. Without it a run in which the screens
        // sent nothing relevant would pass, as the loop would have nothing to reject.
        int read = 0;
        for (const Sent& s : sent) {
            if (!testsupport::HasPlan(s.sql)) continue;
            bool reads = false;
            // The names are matched as substrings in either case, so LABM counts and so does a
            // column whose name contains "patient". A statement that reads only dept has no match
            // and is neither judged nor counted.
            for (const char* t : {"labm", "labtest", "accounts", "payment", "conscut", "testcut",
                                  "refbycut", "perfbycut", "patient"})
                reads = reads || s.sql.contains(QLatin1String(t), Qt::CaseInsensitive);
            if (!reads) continue;
            ++read;
            // The plan is asked for with the parameters the screen sent, after the recorded work
            // has ended, so the plan queries never land in the list being judged.
            const testsupport::PlanReading plan = testsupport::ReadPlan(*lab.conn, s.sql, s.params);
            if (qEnvironmentVariableIsSet("CORV_SHOW_PLANS"))
                qInfo("%s\n  %s", qPrintable(s.sql), qPrintable(plan.steps.join(" / ")));
            // The patient list starts from the bookings of the period.
            if (s.sql.contains("T.tval")) {
                // With no steps at all, value(0) is an empty string, so the check fails instead of
                // reading past the list.
                EXPECT_TRUE(plan.steps.value(0).contains("L "))
                    << plan.steps.join(" / ").toStdString();
            }
            // EXPECT rather than ASSERT lets the loop go on, so one run names every statement with
            // a full read.
            EXPECT_TRUE(plan.fullReads.isEmpty())
                << s.sql.toStdString() << ": " << plan.steps.join(" / ").toStdString();
        }
        return read;
    }
    void fillForPlans() { testsupport::FillServerSpread(*lab.conn); }
    template <typename Screen>
    Screen* openRange(const char* entry) {
        // Works only for screens whose date boxes are named zvDate1 and zvDate2; the delivery
        // screen names them differently and gets its period by hand. The period is 5 to 6 December
        // 2023, where both tests put their bookings.
        auto* s = open<Screen>(entry);
        s->zvDate1->setValue(at(5, 0));
        s->zvDate2->setValue(at(6, 0));
        return s;
    }
};

}  // namespace

TEST_P(ReportPlans, EveryReportReadsItsRowsThroughAnIndex) {
    testsupport::CreateDeclaredTables({"DOSFORMAT"});
    // The factory report settings, as start-up loads them for the text report.
    core::DefineReportSettings();
    core::LoadReportSettings();
    lab.setSetting("sypg12inch", "N");
    lab.conn->execute("insert into panel (code, name) values ('P1', 'Star Health')");
    lab.conn->execute("insert into dept (code, name) values ('BIO', 'Biochemistry')");
    fillForPlans();
    // 1000 billed with 400 paid leaves 600, and the later 100 on the 6th leaves 500, so the
    // booking has a payment and a balance inside the period.
    const QString labNo = book("", at(5, 9), 1000, 400, "DR1", "Dr One", "P1");
    payLater(labNo, 100, at(6, 9));
    std::vector<Sent> sent = sentBy([&] {
        // The panel report on a short bookings' table and, bounded by lab numbers
        // too, on a long one; each with and without the date index of what it
        // prints.
        const qint64 boundedFrom = reports::frmpanelrep::boundedFrom;
        // Four passes: the covering index on, then off, each with the usual limit and with 0. A
        // limit of 0 makes even this short table count as long.
        for (const bool covering : {true, false})
            for (const qint64 from : {boundedFrom, qint64(0)}) {
                reports::frmpanelrep::boundedFrom = from;
                reports::frmpanelrep::fromCoveringIndex = covering;
                // The job ends in the recorder that the fixture's SetUp installed, which reads the
                // recordset to its end and forwards nothing, so no preview opens here.
                openRange<reports::frmpanelrep>("mnupanelrep")->printReport(qorPreview);
            }
        // Both switches are static members and would carry over into later tests, so they are set
        // back as soon as the panel report is done.
        reports::frmpanelrep::boundedFrom = boundedFrom;
        reports::frmpanelrep::fromCoveringIndex = true;
        auto* pro = openRange<reports::frmproreport>("proreport");
        pro->ProCode->setText("PRO1");
        pro->printReport(qorPreview);
        openRange<reports::frmtotcollect>("Mnutotcoll")->printReport(qorPreview);
        auto* coll = openRange<reports::frmCollectionReport>("MNUCollRep");
        coll->printReport(qorPreview);
        // The chosen departments' receipts, asked of each receipt's booking.
        coll->OptSel->setChecked(true);
        coll->chooseDepartments({"BIO"});
        coll->printReport(qorPreview);
        openRange<reports::frmbalpayrep>("Mnubalamt")->printReport(qorPreview);
        openRange<reports::FRMDEPBKRP>("mnudeptrevrap")->printReport(qorPreview);
        auto* tests = openRange<reports::frmtstrep>("mnupattstrep");
        tests->cmdok_Click();
        accounts::OpenBalanceDetail(labNo, at(5, 0), at(6, 0), nullptr);
        openRange<reports::frmdiffrep>("mnupertest")->printpending();
        auto* workload = openRange<reports::frmworkload>("mnutstload");
        workload->Command1_Click();
        // Row 0 of the grid holds the headings, so row 1 is the first data row. The double click
        // takes no position and works on the current cell, which must be set first.
        workload->fg1->setCurrent(1, 1);
        workload->fg1_DblClick();
        auto* delivery = open<reports::frmdeliveryrep>("mnudevilaryRep");
        delivery->zvfromdate->setValue(at(5, 0));
        delivery->zvtodate->setValue(at(6, 0));
        delivery->cmdShow->click();
        delivery->fg1->setCurrent(1, reports::frmdeliveryrep::ColMark);
        // Has to come before the double click and the save, so that a message from either is
        // answered with Yes instead of holding up the test.
        prompts.allowAnyMessage(ui::Yes);
        delivery->fg1_DblClick();
        delivery->cmdsave_Click();
        openRange<reports::FRMDELAYREP>("mnutestdelrep")->cmdok_Click();
        // The patient history of the booking's patient, by code and by MRD number.
        const QString pcode = lab.text("select pcode from labm where labno = ?", {labNo});
        const QString patno = lab.text("select patno from labm where labno = ?", {labNo});
        for (bool byMrd : {false, true})
            labreport::ReadPatientHistory({byMrd, byMrd ? patno : pcode}, at(5, 0), at(6, 0));
        // The text-mode lab report of a range and of a patient, into its work file.
        const printing::TextPrintOptionsAsker keep = printing::textPrintOptionsAsker();
        // The replaced asker answers at once with a file name, so the text report does not wait
        // for a dialog. It is global, hence the restore after the two prints.
        printing::textPrintOptionsAsker() = [] {
            return std::optional<printing::TextPrintOptions>(
                printing::TextPrintOptions{QStringLiteral("report.txt")});
        };
        // First and last lab number are the same, a range of one booking; the second call narrows
        // the same range to the patient's number.
        labreport::PrintTextLabReport(false, labNo, labNo, {}, {}, false);
        labreport::PrintTextLabReport(false, labNo, labNo, {patno}, {}, false);
        printing::textPrintOptionsAsker() = keep;
    });
    const int read = expectIndexed(sent);
    // The settings loaded at the start live in a cache outside the fixture, so it is emptied for
    // the tests that follow.
    core::ReportSettingsCache().reset();
    EXPECT_GE(read, 15);
    // The fixture's TearDown closes only top-level windows named testform, so these two kinds are
    // closed here.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "FrmreceiptBalanceReport" || w->objectName() == "pdisplay")
            w->close();
}

TEST_P(ReportPlans, TheCutScreensReadTheCutRowsAndBookingsThroughAnIndex) {
    testsupport::CreateDeclaredTables({"Conscut", "TestCut", "refbycut", "perfbycut", "dept"});
    // Runs once the cut tables exist and before the fill, so the indexes are in place when the
    // screens send their statements.
    core::EnsureListIndexes();
    lab.conn->execute("insert into dept (code, name) values ('BIO', 'Biochemistry')");
    lab.conn->execute("insert into consmast (code, name) values ('DR1', 'Dr One')");
    fillForPlans();
    // The seq_1_to_N tables come from MariaDB's sequence engine, so this fill runs only there. In
    // conscut DR1 gets seq 1, 201, up to 2201, which is 12 rows for D0 to D11; in testcut it gets
    // 60 rows, T0 to T59.
    if (GetParam() == testsupport::LabBackend::MariaDb) {
        // Every consultant's department and test cuts.
        for (const char* sql :
             {"insert into conscut (cons, dcode, cutp, cuta) select concat('DR', seq mod 200), "
              "concat('D', floor(seq / 200)), 10, 0 from seq_1_to_2400",
              "insert into testcut (ccode, tcode, cutp, cutamt) select concat('DR', seq mod 50), "
              "concat('T', floor(seq / 50)), 5, 0 from seq_1_to_3000",
              "insert into refbycut (ccode, dept, cut) select concat('DR', seq mod 200), "
              "concat('D', floor(seq / 200)), 10 from seq_1_to_2400",
              "insert into perfbycut (ccode, dept, cut) select concat('DR', seq mod 200), "
              "concat('D', floor(seq / 200)), 10 from seq_1_to_2400"})
            lab.conn->execute(QString::fromLatin1(sql));
        // Refreshes the optimizer's statistics after the bulk insert, so that plans are chosen for
        // the filled tables. It goes through query because the statement returns a result set.
        lab.conn->query("analyze table conscut, testcut, refbycut, perfbycut");
    }
    book("", at(5, 9), 1000, 400, "DR1", "Dr One");
    prompts.allowAnyMessage(ui::Yes);
    std::vector<Sent> sent = sentBy([&] {
        frame->runMenu("perfcut");
        frame->findChild<reports::frmconslist*>()->close();
        settle();
        reports::conscutperform perform("DR1", "Dr One");
        perform.cmdsave_Click();
        auto* dept = open<reports::frmconscut>("mnuconscut");
        type(dept->tdept, "BIO");
        leave(dept->tdept);
        dept->SaveBtn_Click();
        auto* tests = open<reports::frmTestWiseRefByCut>("mnuTestwiseRefbyCut");
        type(tests->txtcons, "DR1");
        leave(tests->txtcons);
        type(tests->txtDepart, "BIO");
        leave(tests->txtDepart);
        tests->savedata();
        for (const char* entry : {"mnuconscutrep", "perfcutreport"}) {
            auto* st = openRange<reports::CutStatementScreen>(entry);
            // Only arranges what happens when the pick list opens, so it must precede the click
            // that opens it.
            tick({"DR1"});
            st->Command1->click();
            st->printReport(qorPreview);
            // Both menu entries open the same screen type, and open looks the screen up by type.
            // Closing and settling deletes the first one, so the second pass cannot find it again.
            st->close();
            settle();
        }
    });
    EXPECT_GE(expectIndexed(sent), 12);
}

INSTANTIATE_TEST_SUITE_P(Backends, ReportPlans,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
