// The test workload: the tests booked by themselves in a period, counted once per
// refresh, printed from those counts, and the patients behind one count.
#include "ReportsFixture.h"
#include "app/booking/LabCancellation.h"
#include "app/core/Logs.h"
#include "app/core/Statements.h"
#include "app/reports/frmworkload.h"
#include "app/reports/pdisplay.h"
#include "platform/ui/Grid.h"

using namespace reportstest;
using reports::frmworkload;
using reports::pdisplay;

namespace {

// Books tests for one patient through the shared fixture and drives the real workload screen with
// its own buttons, keys and grid signals. Command1 fills fg1 from the two date pickers, a
// double-clicked cell opens a pdisplay list of patients, and cmdPreview on either window leaves
// its print in jobs once record() has run. Expected prompts are queued before the action that
// raises them. The date pickers stay live after a refresh, so several tests move them to tell what
// is read again from what was kept.
class Workload : public ReportScreens {
protected:
    void SetUp() override {
        ReportScreens::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function, so it has to
        // be checked here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        lab.conn->execute(
            "insert into patient (code, name, age, sex) values ('P0000001', 'Asha Rao', 34, "
            "'F')");
    }
    void TearDown() override {
        // Patient lists are top-level windows that outlive the workload screen, so they are closed
        // before the base tears down.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "pdisplay") w->close();
        settle();
        ReportScreens::TearDown();
    }
    frmworkload* screen() {
        auto* s = open<frmworkload>("mnutstload");
        EXPECT_TRUE(s);
        s->zvDate1->setValue(at(5, 0));
        s->zvDate2->setValue(at(6, 0));
        return s;
    }
    // With several lists visible, the last in Qt's order wins, which need not be the newest. Close
    // one list before opening the next.
    static pdisplay* lastList() {
        pdisplay* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<pdisplay*>(w); p && p->isVisible()) found = p;
        return found;
    }
    // While the table is away, a query on labtest fails, which shows whether an action reads the
    // database. Pair each call with true with one with false.
    void renameLabtest(bool away) {
        if (away)
            renameTable("labtest", "labtest_away");
        else
            renameTable("labtest_away", "labtest");
    }
};

}  // namespace

TEST_P(Workload, CountsTheTestsBookedByThemselvesInThePeriod) {
    lab.addTest("TSH", "BH", "BIO", 300);
    const QString a = bookTests({"ALT", "GLU"}, at(5, 0, 0, 0));
    // The end picker holds 6 December at midnight, yet this booking at 23:59:30 counts: the last
    // day is included whole.
    const QString b = bookTests({"LFT", "CBC"}, at(6, 23, 59, 30));
    const QString c = bookTests({"GLU", "TSH"}, at(6, 12));
    bookTests({"GLU", "ESR"}, at(7, 0, 0, 0));  // the next day: outside
    // Cancelled bookings still count: GLU reaches 2 from a and c, and TSH has its 1 from c alone.
    booking::CancelLabBooking(c, "duplicate", lab.conn.get());
    // Being performed or printed does not take a test out of the counts either.
    lab.conn->execute("update labtest set isperf = 'Y', isprnt = 'Y' where labno = ?", {a});
    lab.conn->execute("delete from testlib where code = 'TSH'");
    auto* s = screen();
    EXPECT_EQ(s->windowTitle(), "Test Work Load Report");
    s->Command1->click();
    const ui::Grid* g = s->fg1;
    EXPECT_EQ(g->textMatrix(0, 0), "Head Name");
    EXPECT_EQ(g->colWidth(2), 3450);
    // The removed test counts without name or head; ALT once (its profile row is
    // the profile's); by head name, test name and code.
    EXPECT_EQ(gridRows(g), (std::vector<QStringList>{{"", "TSH", "", "1"},
                                                     {"BH", "ALT", "Test ALT", "1"},
                                                     {"BH", "GLU", "Test GLU", "2"},
                                                     {"HH", "CBC", "Test CBC", "1"}}));
    EXPECT_EQ(g->rowSpan(2, 0), 2);  // one head over its consecutive rows
    // 1 TSH + 1 ALT + 2 GLU + 1 CBC; the 4 below matches the number of rows.
    EXPECT_EQ(s->totaltest->text(), "5");
    EXPECT_EQ(s->Label5->text(), "4");

    // The patients behind ALT: the booking by itself and the one through the profile.
    s->fg1->setCurrent(2, 1);
    emit s->fg1->cellDoubleClicked(2, 1);
    pdisplay* list = lastList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), "Patients For The Test : Test ALT");
    EXPECT_EQ(list->Label1->text(), "Test WorkLoad Report from 05/Dec/2023 to 06/Dec/2023");
    EXPECT_EQ(list->lblcap2->text(), "for Test Test ALT");
    QStringList captions;
    for (int c = 0; c < list->ydisplay->model()->columnCount(); ++c)
        captions << list->ydisplay->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"Date", "Lab No.", "Patient Name", "Age", "Sex", "Result"}));
    EXPECT_EQ(gridRows(list->ydisplay),
              (std::vector<QStringList>{{"05/Dec/2023", a, "Asha Rao", "34", "F", ""},
                                        {"06/Dec/2023", b, "Asha Rao", "34", "F", ""}}));
}

TEST_P(Workload, PrintsTheLastRefreshWithoutAskingTheDatabaseAgain) {
    bookTests({"GLU", "ALT"}, at(5, 9));
    bookTests({"GLU"}, at(6, 9));
    auto* s = screen();
    // Before any refresh there is nothing to print.
    reports::reportServices() = reports::ReportServices{};
    prompts.expectMessage("Sorry No data found");
    press(s, "cmdPreview");
    // From here on a preview is captured in jobs.
    record();
    s->Command1->click();
    renameLabtest(true);
    // Moved after the refresh: the title follows the pickers to 9 December, while the rows remain
    // those counted for the 5th and 6th.
    s->zvDate2->setValue(at(9, 0));
    press(s, "cmdPreview");
    renameLabtest(false);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].title, "Test Workload Report from 05/Dec/2023 to 09/Dec/2023");
    EXPECT_EQ(jobs[0].captions, (QStringList{"Test ID", "Name", "No.s"}));
    EXPECT_EQ(jobs[0].group, "headname");
    EXPECT_EQ(jobs[0].column("No.s"), (QStringList{"1", "2"}));

    // A refresh that finds nothing says so and leaves the grid; the print then has nothing.
    s->zvDate1->setValue(at(1, 0));
    s->zvDate2->setValue(at(1, 0));
    prompts.expectMessage("No Data found");
    s->Command1->click();
    // The heading row plus ALT and GLU from the earlier refresh, whose total of 3 also stays. Only
    // the counts kept for printing are emptied.
    EXPECT_EQ(s->fg1->rows(), 3);
    EXPECT_EQ(s->totaltest->text(), "3");
    reports::reportServices() = reports::ReportServices{};
    prompts.expectMessage("Sorry No data found");
    press(s, "cmdPreview");
}

TEST_P(Workload, ThePatientListPrintsTheRowsItWasFilledWith) {
    const QString a = bookTests({"GLU"}, at(5, 9));
    // Booked second but for an earlier hour, so the list order below tells lab number from time.
    const QString b = bookTests({"GLU"}, at(5, 8));
    // No patient has the code P9, so the row must survive a failed patient lookup.
    lab.conn->execute("update labm set pcode = 'P9' where labno = ?", {b});
    lab.conn->execute("update labtest set tval = '112' where labno = ?", {a});
    auto* s = screen();
    s->Command1->click();
    s->fg1->setCurrent(1, 0);
    emit s->fg1->cellDoubleClicked(1, 0);
    pdisplay* list = lastList();
    ASSERT_TRUE(list);
    // Same day: lab-number order; a patient missing from the master lists empty.
    EXPECT_EQ(gridRows(list->ydisplay),
              (std::vector<QStringList>{{"05/Dec/2023", a, "Asha Rao", "34", "F", "112"},
                                        {"05/Dec/2023", b, "", "", "", ""}}));
    s->close();  // the list keeps its rows
    settle();
    // A width of 0 drops the Result column from the print, leaving five captions of the grid's
    // six.
    list->zvresult->setText("0");
    press(list, "cmdPreview");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].title, "Test WorkLoad Report from 05/Dec/2023 to 06/Dec/2023");
    EXPECT_EQ(jobs[0].captions, (QStringList{"Date", "Labno", "Name", "Age", "Sex"}));
    EXPECT_EQ(jobs[0].column("Labno"), (QStringList{a, b}));
    EXPECT_EQ(jobs[0].column("Name"), (QStringList{"Asha Rao", ""}));
    // Closed so that lastList() can only find the window opened next.
    list->close();
    settle();

    // The dates of the double-click, not those of the refresh; a new window each time.
    s = screen();
    s->Command1->click();
    // The grid still shows GLU with 2, but the list is queried for 1 December and opens empty.
    s->zvDate1->setValue(at(1, 0));
    s->zvDate2->setValue(at(1, 0));
    emit s->fg1->cellDoubleClicked(1, 0);
    list = lastList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->ydisplay->model()->rowCount(), 0);
    prompts.expectMessage("No data found");
    press(list, "cmdPreview");
    EXPECT_EQ(jobs.size(), 1u);
}

TEST_P(Workload, OpensAtTodayWithRememberedWidthsAndKeepsWorkingAfterErrors) {
    bookTests({"GLU"}, at(5, 9));
    auto* s = screen();
    EXPECT_EQ(s->zvcode->text(), "10");
    EXPECT_EQ(s->zvtname->text(), "40");
    EXPECT_EQ(s->zvcount->text(), "5");
    s->zvcount->setText("7");
    s->close();
    settle();
    // Opened directly, because screen() would overwrite the dates checked below.
    s = open<frmworkload>("mnutstload");
    EXPECT_EQ(s->zvcount->text(), "7");
    EXPECT_EQ(s->zvDate1->value().datePart(), core::ServerNow().datePart());
    EXPECT_EQ(s->zvDate2->value().datePart(), core::ServerNow().datePart());

    // F5 shows and hides the widths; F7 asks for the invoice's lab number.
    key(s->Command1, Qt::Key_F5);
    EXPECT_TRUE(s->Frame1->isVisible());
    EXPECT_EQ(s->Frame1->objectName(), "framevisible");
    key(s->Command1, Qt::Key_F5);
    EXPECT_TRUE(s->Frame1->isHidden());
    // No value is given as the answer, so F7 ends at the prompt.
    prompts.expectInput("Enter Lab No", std::nullopt);
    key(s->Command1, Qt::Key_F7);

    s->zvDate1->setValue(at(5, 0));
    s->zvDate2->setValue(at(6, 0));
    renameLabtest(true);
    prompts.expectMessage(core::FailureMessage("The database reported an error."));
    s->Command1->click();
    renameLabtest(false);
    // The same window refreshes normally once the table is back, with no further message expected.
    s->Command1->click();
    EXPECT_EQ(s->totaltest->text(), "1");
}

// Runs each test on both backends, so counts, ordering and error text must agree between them.
INSTANTIATE_TEST_SUITE_P(Backends, Workload,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
