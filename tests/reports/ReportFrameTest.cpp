// The frame every report screen shares, tried on the referring consultants, panel
// and PRO screens: remembered values, keys, the period, widths, failures and the
// code boxes with their pick lists.
#include <QGroupBox>
#include <QRadioButton>

#include "ReportsFixture.h"
#include "app/reports/frmpanelrep.h"
#include "app/reports/frmproreport.h"
#include "app/reports/frmreffby.h"

using namespace reportstest;
using reports::frmpanelrep;
using reports::frmproreport;
using reports::frmreffby;
using testsupport::whenShown;

namespace {

// Fixture for the tests below. Each test runs once per lab backend, on a database seeded with two
// panels and two PRO codes.
class ReportFrame : public ReportScreens {
protected:
    void SetUp() override {
        ReportScreens::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this check the inserts would run on a lab that was not set up.
        if (IsSkipped() || HasFatalFailure()) return;
        lab.conn->execute("insert into panel (code, name) values ('P1', 'Star Health')");
        lab.conn->execute("insert into panel (code, name) values ('P2', 'Blue Cross')");
        lab.conn->execute("insert into promast (code, name) values ('PRO1', 'Ravi Field')");
        lab.conn->execute("insert into promast (code, name) values ('PRO2', 'Nobody Linked')");
        // PRO1 is linked to DR1 and DR3. PRO2 exists in the master but has no link row.
        lab.conn->execute("insert into protr (code, cons) values ('PRO1', 'DR1')");
        lab.conn->execute("insert into protr (code, cons) values ('PRO1', 'DR3')");
    }
    // Takes days of the month and sets both ends to midnight. The To value therefore carries no
    // time of its own, and covering the rest of that last day is left to the screen.
    void setRange(reports::ReportScreen* s, int from, int to) {
        s->zvDate1->setValue(at(from, 0, 0));
        s->zvDate2->setValue(at(to, 0, 0));
    }
};

}  // namespace

TEST_P(ReportFrame, FirstUseShowsTodayAndDefaultsAndAReopenShowsTheValuesAtTheClose) {
    frmreffby* s = open<frmreffby>("Mnureffconsrep");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->windowTitle(), "Reffering Consultants Report");
    EXPECT_EQ(s->zvDate1->value().datePart(), base::DateTime::today());
    EXPECT_EQ(s->zvDate2->value().datePart(), base::DateTime::today());
    EXPECT_EQ(
        (QStringList{s->tlabno->text(), s->txtdate->text(), s->tname->text(), s->ttests->text()}),
        (QStringList{"10", "10", "20", "20"}));
    EXPECT_TRUE(s->Frame1->isHidden());
    // Both dates but only two of the four widths are changed, so the reopen has to bring back
    // edited values and untouched defaults side by side.
    s->zvDate1->setValue(at(3));
    s->zvDate2->setValue(at(9));
    s->tlabno->setText("0");
    s->ttests->setText("25");
    key(s->Command1, Qt::Key_Escape);
    // The close has to finish before the frame is searched. From here the old pointer must not be
    // used until open assigns a new one.
    settle();
    EXPECT_FALSE(frame->findChild<frmreffby*>());

    s = open<frmreffby>("Mnureffconsrep");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->zvDate1->value().datePart(), at(3).datePart());
    EXPECT_EQ(s->zvDate2->value().datePart(), at(9).datePart());
    EXPECT_EQ(
        (QStringList{s->tlabno->text(), s->txtdate->text(), s->tname->text(), s->ttests->text()}),
        (QStringList{"0", "10", "20", "25"}));
    // A second choice of the entry brings the same window forward.
    frame->runMenu("Mnureffconsrep");
    EXPECT_EQ(frame->findChildren<frmreffby*>().size(), 1);
}

TEST_P(ReportFrame, F5ShowsAndHidesTheWidthsAndEscClosesFromAnyControl) {
    frmpanelrep* s = open<frmpanelrep>("mnupanelrep");
    ASSERT_TRUE(s);
    // The widths frame starts hidden, so presses from three different controls must show it, hide
    // it and show it again, which leaves tlabno visible for typing.
    key(s->zvDate1, Qt::Key_F5);
    EXPECT_TRUE(s->Frame1->isVisible());
    key(s->tpanel, Qt::Key_F5);
    EXPECT_TRUE(s->Frame1->isHidden());
    key(s->zvDate2, Qt::Key_F5);
    s->tlabno->setText("7");
    key(s->tlabno, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(frame->findChild<frmpanelrep*>());
    s = open<frmpanelrep>("mnupanelrep");
    EXPECT_EQ(s->tlabno->text(), "7");
    // Exit of the output frame closes too.
    press(s, "cmdExit");
    settle();
    EXPECT_FALSE(frame->findChild<frmpanelrep*>());
}

TEST_P(ReportFrame, ThePeriodHoldsEverySecondOfItsDaysAndNoMore) {
    // All three are booked at nine o'clock and then moved by setTime to the edges of the period
    // under test.
    const QString first = book("", at(5, 9), 100, 100, "DR1", "Dr One", "P1");
    const QString last = book("", at(7, 9), 200, 200, "DR1", "Dr One", "P1");
    const QString after = book("", at(8, 9), 300, 300, "DR1", "Dr One", "P1");
    setTime(first, at(5, 0, 0, 0));
    // The last half minute of the To date is inside (a range ending at 23:59:00
    // would drop it).
    setTime(last, at(7, 23, 59, 30));
    // Midnight of the 8th is the first second outside a period that ends on the 7th.
    setTime(after, at(8, 0, 0, 0));
    frmpanelrep* s = open<frmpanelrep>("mnupanelrep");
    setRange(s, 5, 7);
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].column("Lab No."), (QStringList{first, last}));
    EXPECT_EQ(jobs[0].title, "Panel Wise Report from 05/12/2023 To 07/12/2023");

    // From after To, and an empty range: nothing to print.
    reports::reportServices() = reports::ReportServices{};
    // The ends are not swapped when reversed: bookings exist from the 5th to the 7th, yet 7 to 5
    // must find nothing.
    setRange(s, 7, 5);
    prompts.expectMessage("Sorry No data found");
    press(s, "cmdPreview");
    setRange(s, 20, 21);
    prompts.expectMessage("Sorry No data found");
    press(s, "cmdDosPrint");
}

TEST_P(ReportFrame, AWidthOfZeroDropsThatColumnAndTheAmountsAlwaysPrint) {
    book("", at(5), 100, 40, "DR1", "Dr One");
    frmreffby* s = open<frmreffby>("Mnureffconsrep");
    setRange(s, 5, 5);
    // The handler is set up before the click because the list is worked while the click is still
    // running; the choice is checked straight after it. Return followed by F5 in the grid leaves
    // Dr One chosen.
    whenShown("MULSEL", [](QWidget* w) {
        auto* grid = w->findChild<QTableView*>("MSHFlexGrid1");
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_F5);
    });
    s->Command1->click();
    ASSERT_EQ(s->chosenConsultants(), QStringList{"Dr One"});
    press(s, "cmdPreview");
    // A zero and an empty width must count the same: Date goes by the first and Name by the
    // second, taking the captions from six to four.
    s->txtdate->setText("0");
    s->tname->setText("");
    press(s, "cmdPreview");
    // Date and Name are still off from the step before, so only the two amounts, which have no
    // width box on this screen, remain.
    for (zvTextBox* b : {s->tlabno, s->ttests}) b->setText("0");
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs[0].captions,
              (QStringList{"Labno", "Date", "Name", "Test", "Amount", "Paid Amt"}));
    EXPECT_EQ(jobs[1].captions, (QStringList{"Labno", "Test", "Amount", "Paid Amt"}));
    EXPECT_EQ(jobs[2].captions, (QStringList{"Amount", "Paid Amt"}));
}

TEST_P(ReportFrame, EveryWidthAtZeroSaysNoColumnsOnPrintAndPreview) {
    // The booking is by DR1, who is linked to PRO1, so there is data in the period and the message
    // can only be about the columns.
    book("", at(5), 100, 100, "DR1", "Dr One");
    reports::reportServices() = reports::ReportServices{};
    frmproreport* s = open<frmproreport>("proreport");
    setRange(s, 5, 5);
    s->ProCode->setText("PRO1");
    // Unlike the consultants screen, this one has a width for the amount too, so every column can
    // be dropped.
    for (zvTextBox* b : {s->txtlabno, s->txtdate, s->txtname, s->txtamt, s->txtpanel})
        b->setText("0");
    const QString text =
        "Sorry No columns selected. Possible causes Please press F5 and adjust widths";
    prompts.expectMessage(text);
    press(s, "cmdPrint");
    prompts.expectMessage(text);
    press(s, "cmdPreview");
}

TEST_P(ReportFrame, AFailureInsideAReportIsShownAndTheNextPressWorks) {
    book("", at(5), 100, 100, "DR1", "Dr One", "P1");
    frmpanelrep* s = open<frmpanelrep>("mnupanelrep");
    setRange(s, 5, 5);
    s->tlabno->setText("12");
    // Moving the table away makes the report's query fail on a live connection. The rename
    // statement is chosen by backend.
    lab.conn->execute(GetParam() == testsupport::LabBackend::MariaDb
                          ? "rename table labm to labm_away"
                          : "alter table labm rename to labm_away");
    // Only the start of the message is matched, as the rest may differ between backends.
    prompts.expectMessageContaining("Sorry there is some error ");
    press(s, "cmdPreview");
    EXPECT_TRUE(jobs.empty());
    EXPECT_EQ(s->tlabno->text(), "12");
    // The table must be back before the second press, which uses the same open screen to show that
    // the failure left it usable.
    lab.conn->execute(GetParam() == testsupport::LabBackend::MariaDb
                          ? "rename table labm_away to labm"
                          : "alter table labm_away rename to labm");
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].rows.size(), 1u);
}

TEST_P(ReportFrame, ACodeTheMasterLacksOpensItsListAndEscEmptiesTheBoxAndLabel) {
    // The two bookings differ only in panel and amount, so the row count later tells whether a
    // panel filter is in force.
    book("", at(5), 100, 100, "DR1", "Dr One", "P1");
    book("", at(5), 200, 200, "DR1", "Dr One", "P2");
    frmproreport* s = open<frmproreport>("proreport");
    setRange(s, 5, 5);
    // The PRO box opens its list even empty, each time the focus passes through.
    int lists = 0;
    QString caption;
    // The handler captures the counter and caption by reference, so both must outlive every list
    // it serves.
    whenShown("lISTfORM", [&](QWidget* list) {
        ++lists;
        caption = list->windowTitle();
        testsupport::chooseInList(list, "PRO1");
    });
    type(s->ProCode, "");
    leave(s->ProCode);
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(caption, "Select PRO Code");
    EXPECT_EQ(s->ProCode->text(), "PRO1");
    EXPECT_EQ(s->proname->text(), "Ravi Field");
    // A known code takes no list; an unknown one opens it, and Esc empties both.
    type(s->tpanel, "P2");
    leave(s->tpanel);
    EXPECT_EQ(s->PanelName->text(), "Blue Cross");
    whenShown("lISTfORM", [&](QWidget* list) {
        ++lists;
        caption = list->windowTitle();
        QTest::keyClick(list->findChild<QTableView*>("DataGrid1"), Qt::Key_Escape);
    });
    type(s->tpanel, "NOPE");
    leave(s->tpanel);
    // One list came from the empty PRO box and one from NOPE; the known code P2 added none.
    EXPECT_EQ(lists, 2);
    EXPECT_EQ(caption, "Select Panel Code");
    EXPECT_EQ(s->tpanel->text(), "");
    EXPECT_EQ(s->PanelName->text(), "");
    // Both bookings belong to DR1 and so to PRO1. A panel code of P2 still in force would give one
    // row instead of two.
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].rows.size(), 2u);  // no panel filter
    // The name labels are not remembered.
    s->close();
    settle();
    s = open<frmproreport>("proreport");
    EXPECT_EQ(s->ProCode->text(), "PRO1");
    EXPECT_EQ(s->proname->text(), "");
}

// The backend value reaches the tests through GetParam, and labBackendName puts it in each test's
// name.
INSTANTIATE_TEST_SUITE_P(Backends, ReportFrame,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
