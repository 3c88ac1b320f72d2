// The test delay report: the booked tests of a period that carry a report time,
// and the print of every such test of the library.
#include "ReportsFixture.h"
#include "app/booking/LabCancellation.h"
#include "app/core/HoverColours.h"
#include "app/core/Logs.h"
#include "app/reports/FRMDELAYREP.h"

using namespace reportstest;
using reports::FRMDELAYREP;

namespace {

// Fixture for the report-time tests. A test sets `rptime` in the library, books rows on chosen
// days, then compares the grid filled by `cmdok` with the jobs recorded by the print buttons. The
// two read different things: the grid follows the dates, the print does not.
class Delay : public ReportScreens {
protected:
    // A booking whose test rows are dated with it.
    QString bookAt(const QStringList& codes, const base::DateTime& when) {
        const QString labNo = bookTests(codes, when);
        // Moves the booking's rows to `when` with its seconds, so that a row can sit exactly on
        // the edge of a period.
        lab.conn->execute("update labtest set tdate = ? where labno = ?", {when, labNo});
        return labNo;
    }
    // Sets the period to the 5th and 6th but does not refresh: a test presses `cmdok` itself,
    // after its rows are in place.
    FRMDELAYREP* screen() {
        auto* s = open<FRMDELAYREP>("mnutestdelrep");
        EXPECT_TRUE(s);
        s->zvDate1->setValue(at(5, 0));
        s->zvDate2->setValue(at(6, 0));
        return s;
    }
    // Used for the print, whose row order is not part of what is checked.
    static std::vector<QStringList> sorted(std::vector<QStringList> rows) {
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

}  // namespace

TEST_P(Delay, ListsEveryTestRowOfThePeriodWhoseTestHasAReportTime) {
    lab.conn->execute("update testlib set rptime = 24 where code = 'GLU'");
    lab.conn->execute("update testlib set rptime = 6.5 where code = 'ALT'");
    // A report time of 0 counts as none: CBC is booked below and missing from the expected rows.
    lab.conn->execute("update testlib set rptime = 0 where code = 'CBC'");
    bookAt({"GLU", "CBC", "ESR"}, at(5, 0, 0, 0));
    bookAt({"LFT"}, at(6, 10));  // ALT comes with the profile
    // The cancelled booking stays in the list; it is one of the three GLU rows expected.
    const QString cancelled = bookAt({"GLU"}, at(6, 12));
    booking::CancelLabBooking(cancelled, "duplicate", lab.conn.get());
    // Still inside, although `zvDate2` holds midnight of the 6th: the period runs to the end of
    // its last day.
    bookAt({"GLU"}, at(6, 23, 59, 30));
    bookAt({"GLU"}, at(7, 0, 0, 0));  // the next day: outside
    auto* s = screen();
    EXPECT_EQ(s->windowTitle(), "Test Delay Report");
    EXPECT_TRUE(s->MSHFlexGrid1->isHidden());
    const int widths[] = {2000, 3000, 2000, 2000};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(s->MSHFlexGrid1->colWidth(c), widths[c]);

    QTest::mouseClick(s->cmdok, Qt::LeftButton);
    EXPECT_FALSE(s->MSHFlexGrid1->isHidden());
    // The grid puts the report time before the rate; the print has them the other way round.
    const QStringList glu{"GLU", "Test GLU", "24", "80"};
    EXPECT_EQ(gridRows(s->MSHFlexGrid1),
              (std::vector<QStringList>{glu, {"ALT", "Test ALT", "6.5", "90"}, glu, glu}));

    // The print lists the library, whatever the dates and the grid.
    s->zvDate1->setValue(at(1, 0));
    s->zvDate2->setValue(at(1, 0));
    press(s, "cmdPreview");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].title, "List of the Tests");
    EXPECT_EQ(jobs[0].captions, (QStringList{"Test Code", "Test Name", "Rate", "Report Time"}));
    // One line per library test, so GLU appears once here against three times in the grid.
    EXPECT_EQ(sorted(jobs[0].rows), (std::vector<QStringList>{{"ALT", "Test ALT", "90", "6.5"},
                                                              {"GLU", "Test GLU", "80", "24"}}));
    QTest::mouseClick(s->cmdok, Qt::LeftButton);
    // The header row alone: nothing is booked on the 1st, and the refresh clears the earlier rows.
    EXPECT_EQ(s->MSHFlexGrid1->rows(), 1);
}

TEST_P(Delay, PrintsBeforeAnyRefreshAndSaysWhenNoTestHasAReportTime) {
    auto* s = screen();
    // Before the first refresh the output goes out all the same.
    lab.conn->execute("update testlib set rptime = 3 where code = 'ESR'");
    // `cmdok` has not been pressed, so the rows can't come from the grid.
    press(s, "cmdPrint");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].rows, (std::vector<QStringList>{{"ESR", "Test ESR", "50", "3"}}));
    lab.conn->execute("update testlib set rptime = null");
    // The message has to come with a default-constructed set of services too.
    reports::reportServices() = reports::ReportServices{};
    prompts.expectMessage("Sorry No data found");
    press(s, "cmdPreview");
}

TEST_P(Delay, KeepsEscAndF5AndShowsAFailingRefresh) {
    auto* s = screen();
    // Qt gives the keyboard focus to a widget of the active window, so this goes before
    // `setFocus`.
    QApplication::setActiveWindow(s->window());
    s->cmdok->setFocus();
    EXPECT_EQ(s->cmdok->styleSheet(), core::HoverColours::litStyle());
    key(s->zvDate1, Qt::Key_F5);
    EXPECT_TRUE(s->Frame1->isHidden());
    key(s->zvDate1, Qt::Key_Escape);
    // Pending events run first; otherwise a screen closed by Escape could still be found.
    settle();
    EXPECT_TRUE(frame->findChild<FRMDELAYREP*>());
    // With the table away the refresh fails. It comes back before the next booking, which writes
    // to it.
    renameTable("labtest", "labtest_away");
    prompts.expectMessage(core::FailureMessage("The database reported an error."));
    QTest::mouseClick(s->cmdok, Qt::LeftButton);
    renameTable("labtest_away", "labtest");
    bookAt({"GLU"}, at(5, 9));
    lab.conn->execute("update testlib set rptime = 2 where code = 'GLU'");
    QTest::mouseClick(s->cmdok, Qt::LeftButton);
    // The header and the one GLU row: the failed refresh left the screen usable.
    EXPECT_EQ(s->MSHFlexGrid1->rows(), 2);
    // Exit closes it; nothing was remembered.
    press(s, "cmdExit");
    settle();
    EXPECT_FALSE(frame->findChild<FRMDELAYREP*>());
    EXPECT_EQ(lab.number("select count(*) from tagmemo"), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, Delay,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
