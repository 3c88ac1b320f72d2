// Report delivery: the bookings of a period with their booked and performed tests,
// the marks set in the grid, and the save that stores them and sends the
// report-delivered message once per booking.
#include <QRadioButton>

#include "ReportsFixture.h"
#include "app/booking/BookingServices.h"
#include "app/booking/LabCancellation.h"
#include "app/booking/LabDeletion.h"
#include "app/core/Logs.h"
#include "app/core/Statements.h"
#include "app/labreport/LabReportServices.h"
#include "app/reports/frmdeliveryrep.h"
#include "results/ResultsFixture.h"
#include "support/DeadlockRival.h"

using namespace reportstest;
using reports::frmdeliveryrep;
using testsupport::whenShown;

namespace {

// The row colours, marked and not marked; they are compared exactly.
const QColor kGreen(192, 255, 192), kYellow(255, 255, 192);

// Fixture for the delivery screen. Tests book and perform, open the screen so that the grid loads
// the period, turn marks by real double clicks, and save. The result is read in three places: the
// grid, the `labm` columns `isMarkcomplete` and `isSendWAmsg`, and `sent`, where the replaced
// message service notes what it was asked to send.
class Delivery : public ReportScreens {
protected:
    void SetUp() override {
        ReportScreens::SetUp();
        // A skip or a fatal failure in the base's SetUp returns from that function alone, so it
        // has to be asked for here before `lab` is used.
        if (IsSkipped() || HasFatalFailure()) return;
        lab.conn->execute("insert into patient (code, name) values ('P0000001', 'Asha Rao')");
        // The messages of report delivery: refused for the lab numbers in `refused`.
        booking::bookingServices().sendWhatsAppForLab = [this](const QString& labNo, int event) {
            // Noted before the answer is given, so a refused message is in `sent` as well, for
            // example "2:" and the lab number. Tests clear the list just before the save they
            // check.
            sent << QString::number(event) + QLatin1Char(':') + labNo;
            return !refused.contains(labNo);
        };
    }
    // The service is shared by the whole process and the F3 test replaces it with a lambda holding
    // a reference to a local, so the old one is put back after each test.
    void TearDown() override {
        labreport::labReportServices().printTextLabReport = textReport_;
        ReportScreens::TearDown();
    }
    // Shows the 5th and 6th at once. What is booked or changed in the database afterwards is not
    // in the grid until Show is clicked again, and several tests depend on that order.
    frmdeliveryrep* screen() {
        auto* s = open<frmdeliveryrep>("mnudevilaryRep");
        EXPECT_TRUE(s);
        s->zvfromdate->setValue(at(5, 0));
        s->zvtodate->setValue(at(6, 0));
        s->cmdShow->click();
        return s;
    }
    // The tests' results stored, as result entry stores them: a value, performed.
    void perform(const QString& labNo, const QStringList& codes) {
        // Codes left out stay unperformed: five booked and three given here make the counts 5 and
        // 3.
        for (const QString& c : codes)
            lab.conn->execute(
                "update labtest set tval = '12', isperf = 'Y' where labno = ? and tcode = ?",
                {labNo, c});
    }
    // The row of a lab number, -1 when not listed.
    static int rowOf(frmdeliveryrep* s, const QString& labNo) {
        // Row 0 holds the captions, so the search starts at 1.
        for (int r = 1; r < s->fg1->rows(); ++r)
            if (s->fg1->textMatrix(r, 0) == labNo) return r;
        return -1;
    }
    // Sends a click and then a double click to the viewport, as a user's mouse does, so the grid's
    // own event handling is tested too.
    static void doubleClick(frmdeliveryrep* s, int row, int col) {
        QApplication::setActiveWindow(s->window());
        // The cell has to be scrolled into view first, because its position is taken from the
        // viewport as it stands.
        s->fg1->scrollToItem(s->fg1->item(row, col));
        const QPoint at = s->fg1->cellGeometry(row, col, s->fg1->viewport()).center();
        QTest::mouseClick(s->fg1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(s->fg1->viewport(), Qt::LeftButton, {}, at);
    }
    // The row's colour, when all five cells have it.
    static QColor rowColour(frmdeliveryrep* s, int row) {
        // Cells of different colours give an invalid colour, which equals neither green nor yellow
        // and so fails the comparison.
        const QColor first = s->fg1->cellBackColor(row, 0);
        for (int c = 1; c < 5; ++c)
            if (s->fg1->cellBackColor(row, c) != first) return {};
        return first;
    }
    // The column name is put into the text because a name can't be bound; the lab number is bound.
    // A null reads as "", which lets the tests tell a mark never written from one removed, "0".
    QString stored(const char* column, const QString& labNo) {
        return lab.text(QStringLiteral("select %1 from labm where labno = ?").arg(column), {labNo});
    }
    // The message is announced before the click, since it appears while the click is still being
    // handled. A save that ends with another message clicks `cmdsave` directly.
    void save(frmdeliveryrep* s) {
        prompts.expectMessage("Saved Successfully");
        s->cmdsave->click();
    }

    QStringList sent;
    // Lab numbers whose message fails; a test may change the list between two saves.
    QStringList refused;
    // Taken when the fixture is built, before a test can replace the service.
    decltype(labreport::LabReportServices::printTextLabReport) textReport_ =
        labreport::labReportServices().printTextLabReport;
};

}  // namespace

TEST_P(Delivery, ListsEveryBookingOfThePeriodWithItsCountsAndMark) {
    const QString a = bookTests({"GLU", "CBC", "ESR", "ALT", "AST"}, at(5, 0, 0, 0));
    perform(a, {"GLU", "CBC", "ESR"});
    // The other edge of the period: the last minute of the 6th belongs to it.
    const QString b = bookTests({"GLU"}, at(6, 23, 59, 30));
    // Marked with its test not performed, so that the mark and the counts disagree and the options
    // show which of them they follow.
    lab.conn->execute("update labm set isMarkcomplete = 1 where labno = ?", {b});
    bookTests({"GLU"}, at(7, 0, 0, 0));  // the next day: outside
    const QString d = bookTests({"ESR"}, at(6, 12));
    booking::CancelLabBooking(d, "duplicate", lab.conn.get());
    // A booking with no test rows left and a patient code that has no patient. It must still be
    // listed, with an empty name and the counts 0 and 0.
    const QString e = bookTests({"GLU"}, at(5, 12));
    lab.conn->execute("delete from labtest where labno = ?", {e});
    lab.conn->execute("update labm set pcode = 'P9' where labno = ?", {e});

    // Opened without `screen()`, which would overwrite the starting dates checked below.
    auto* s = open<frmdeliveryrep>("mnudevilaryRep");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->windowTitle(), "Report Ready For delivery");
    EXPECT_EQ(s->zvfromdate->value().datePart(), core::ServerNow().datePart());
    EXPECT_EQ(s->zvtodate->value().datePart(), core::ServerNow().datePart());
    EXPECT_TRUE(s->optall->isChecked());
    EXPECT_EQ(s->fg1->rows(), 2);  // today: nothing, and the empty row
    const QStringList headers{"Lab No", "Name", "No Of Tests", "No of Tests Done",
                              "Mark Report As Complete"};
    const int widths[] = {1400, 3500, 1200, 1800, 2200};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(s->fg1->textMatrix(0, c), headers[c]);
        EXPECT_GE(s->fg1->colWidth(c), widths[c]);  // wider where the caption needs it
    }

    s->zvfromdate->setValue(at(5, 0));
    s->zvtodate->setValue(at(6, 0));
    // Pending means not marked, whatever the counts say: the first booking with 3 of 5 done is
    // pending, the second with 0 of 1 is not, because it is marked. Each expected list ends with
    // the empty row.
    const struct {
        QRadioButton* option;
        std::vector<QStringList> rows;
    } cases[] = {
        {s->optall,
         {{a, "Asha Rao", "5", "3", "N"},
          {b, "Asha Rao", "1", "0", "Y"},
          {d, "Asha Rao", "1", "0", "N"},
          {e, "", "0", "0", "N"},
          {"", "", "", "", ""}}},
        {s->optpending,
         {{a, "Asha Rao", "5", "3", "N"},
          {d, "Asha Rao", "1", "0", "N"},
          {e, "", "0", "0", "N"},
          {"", "", "", "", ""}}},
        {s->optmarkComplete, {{b, "Asha Rao", "1", "0", "Y"}, {"", "", "", "", ""}}},
    };
    for (const auto& c : cases) {
        c.option->click();
        s->cmdShow->click();
        EXPECT_EQ(gridRows(s->fg1), c.rows) << c.option->text().toStdString();
        // Stops before the empty last row, which has no mark to colour.
        for (int r = 1; r + 1 < s->fg1->rows(); ++r)
            EXPECT_EQ(rowColour(s, r), s->fg1->textMatrix(r, 4) == "Y" ? kGreen : kYellow) << r;
    }
}

TEST_P(Delivery, ADoubleClickOnTheMarkTurnsItAskingWhenTestsAreNotDone) {
    // Three bookings for three cases: 3 of 5 tests done, 1 of 1, and 0 of 0 once the rows are
    // deleted.
    const QString a = bookTests({"GLU", "CBC", "ESR", "ALT", "AST"}, at(5, 9));
    perform(a, {"GLU", "CBC", "ESR"});
    const QString f = bookTests({"GLU"}, at(5, 10));
    perform(f, {"GLU"});
    const QString e = bookTests({"CBC"}, at(5, 11));
    lab.conn->execute("delete from labtest where labno = ?", {e});
    auto* s = screen();
    // The counts are those of the first booking, the one case here that asks.
    const QString question =
        "Total No of Tests : 5\nTotal No of Perform Tests : 3\n\nAre you Sure Mark this Report ";
    // The steps run in order on one grid, each starting from the mark the last one left. The first
    // booking goes N, stays N on No, turns Y on Yes, and goes back to N without a question: taking
    // a mark away never asks here, and setting one asks when fewer tests are done than booked.
    const struct {
        QString labNo;  // "" the empty last row
        int col;
        // Empty when the step must go through without a question.
        std::optional<ui::Answer> asked;
        const char* mark;
    } steps[] = {
        {a, 4, ui::No, "N"},       {a, 4, ui::Yes, "Y"},      {a, 4, std::nullopt, "N"},
        {f, 4, std::nullopt, "Y"}, {f, 4, std::nullopt, "N"}, {e, 4, std::nullopt, "Y"},  // 0 of 0
        {a, 2, std::nullopt, "N"},  // another column
        {"", 4, std::nullopt, ""},  // the empty row
    };
    for (const auto& step : steps) {
        const int row = step.labNo.isEmpty() ? s->fg1->rows() - 1 : rowOf(s, step.labNo);
        ASSERT_GT(row, 0);
        if (step.asked) prompts.expectMessage(question, *step.asked);
        doubleClick(s, row, step.col);
        EXPECT_EQ(s->fg1->textMatrix(row, 4), step.mark) << step.labNo.toStdString();
        if (!step.labNo.isEmpty()) {
            EXPECT_EQ(rowColour(s, row), QString(step.mark) == "Y" ? kGreen : kYellow);
        }
    }
    // Empty means null: the double clicks changed the grid alone.
    EXPECT_EQ(stored("isMarkcomplete", a), "");  // nothing stored before Save
}

TEST_P(Delivery, SaveStoresTheChangedMarksAndSendsEachMessageOnce) {
    const QString a = bookTests({"GLU"}, at(5, 9));
    const QString b = bookTests({"GLU"}, at(5, 10));
    const QString c = bookTests({"GLU"}, at(5, 11));
    // With all tests performed a double click turns the mark without asking, so the toggles below
    // need no answer.
    for (const QString& l : {a, b, c}) perform(l, {"GLU"});
    // This one starts as marked and already told, to show that the sent flag outlives the mark.
    lab.conn->execute("update labm set isMarkcomplete = 1, isSendWAmsg = 1 where labno = ?", {b});
    refused << c;
    sent.clear();
    auto* s = screen();
    const auto toggle = [&](const QString& labNo) { doubleClick(s, rowOf(s, labNo), 4); };

    // Nothing marked: only the removed mark is written, nothing is sent.
    toggle(b);
    save(s);
    // The removed mark is written as 0, while the two bookings not touched keep their null: a save
    // writes the marks that changed, not the whole grid.
    EXPECT_EQ(stored("isMarkcomplete", b), "0");
    EXPECT_EQ(stored("isMarkcomplete", a), "");
    EXPECT_EQ(stored("isMarkcomplete", c), "");
    EXPECT_TRUE(sent.isEmpty());

    // The saves build on each other. A save sends for the marked bookings without a sent flag, not
    // just for those marked now, so the refused one comes up in all five. The first is sent once;
    // unmarking it leaves its flag, and so marking it again sends nothing.
    const struct {
        QStringList toggles;
        QStringList sentNow;
    } saves[] = {
        {{a, c}, {"2:" + a, "2:" + c}},  // c refused
        {{}, {"2:" + c}},                // tried again, a not again
        {{b}, {"2:" + c}},               // b had its message before
        {{a}, {"2:" + c}},               // a unmarked: c is still tried
        {{a}, {"2:" + c}},               // a marked again: not sent again
    };
    for (const auto& step : saves) {
        for (const QString& l : step.toggles) toggle(l);
        sent.clear();
        save(s);
        EXPECT_EQ(sent, step.sentNow);
    }
    EXPECT_EQ(stored("isSendWAmsg", a), "1");
    EXPECT_EQ(stored("isSendWAmsg", b), "1");
    // A refused message leaves the flag unset, and that is what makes the next save try again.
    EXPECT_EQ(stored("isSendWAmsg", c), "");
    for (const QString& l : {a, b, c}) EXPECT_EQ(stored("isMarkcomplete", l), "1");
    // With the refusal lifted, a save without any new mark delivers the outstanding message and
    // sets its flag.
    refused.clear();
    sent.clear();
    save(s);
    EXPECT_EQ(sent, QStringList{"2:" + c});
    EXPECT_EQ(stored("isSendWAmsg", c), "1");
}

TEST_P(Delivery, SaveLeavesAMarkSetMeanwhileAtAnotherWorkstation) {
    const QString a = bookTests({"GLU"}, at(5, 9));
    const QString b = bookTests({"GLU"}, at(5, 10));
    auto* s = screen();
    // MariaDB gets a second connection, as another workstation would have; with the local file the
    // same connection plays that part.
    db::ConnectionPtr other = lab.maria ? lab.maria->openAnother() : lab.conn;
    // Written after the list was loaded, so the grid still shows this booking as not marked.
    other->execute("update labm set isMarkcomplete = 1, isSendWAmsg = 1 where labno = ?", {b});
    // The test was not performed, 0 of 1, so marking it asks.
    prompts.expectMessage(
        "Total No of Tests : 1\nTotal No of Perform Tests : 0\n\nAre you Sure Mark this Report ",
        ui::Yes);
    doubleClick(s, rowOf(s, a), 4);
    sent.clear();
    save(s);
    EXPECT_EQ(stored("isMarkcomplete", a), "1");
    // Writing back the grid's stale N would have turned this into 0.
    EXPECT_EQ(stored("isMarkcomplete", b), "1");
    // The other booking got its flag along with its mark, so no message goes for it.
    EXPECT_EQ(sent, QStringList{"2:" + a});
}

// The server ends the save of the marks for another desk's (a deadlock) at the door's
// mark of the bookings, at the marks' own write, or at the messages' flags: that
// part runs again whole, the marks are stored and each message goes once.
TEST_P(Delivery, MarksTheServerEndedAreWrittenAgainAndTheMessageGoesOnce) {
    if (!lab.maria) GTEST_SKIP() << "a deadlock is the server's";
    // The beginnings of the three statements at which the save is ended, one in each turn of the
    // loop.
    const char* ends[] = {"insert into Corvantis_BookingMark", "update labm set isMarkcomplete",
                          "update labm set isSendWAmsg"};
    for (const char* end : ends) {
        SCOPED_TRACE(end);
        // Clears the bookings of the turn before, so that the list holds this turn's alone.
        lab.conn->execute("delete from labm");
        const QString a = bookTests({"GLU"}, at(5, 9));
        perform(a, {"GLU"});
        auto* s = screen();
        testsupport::DeadlockRival rival(*lab.maria, *lab.conn);
        // Compares the beginning of the statement without regard to case. `end` is captured by
        // value, so the lambda keeps its own pointer.
        rival.loseAt([end](const QString& sql) {
            return sql.startsWith(QLatin1String(end), Qt::CaseInsensitive);
        });
        doubleClick(s, rowOf(s, a), 4);
        sent.clear();
        save(s);
        // Shows that the deadlock took place, once; without this a save that never met it would
        // pass as well.
        EXPECT_EQ(rival.lost(), 1);
        EXPECT_EQ(stored("isMarkcomplete", a), "1");
        EXPECT_EQ(stored("isSendWAmsg", a), "1");
        // One entry even when the flag's write was the part that ended: running it again must not
        // send again.
        EXPECT_EQ(sent, QStringList{"2:" + a});
        s->close();
    }
}

// The list was loaded; meanwhile another desk cancels one booking marked here, one
// marked before whose message has not gone yet, and deletes a third: none of them
// is marked or told its report is ready, and Save says so instead of "Saved
// Successfully".
TEST_P(Delivery, BookingsCancelledOrDeletedSinceTheListWasLoadedAreNotMarkedNorMessaged) {
    const QString a = bookTests({"GLU"}, at(5, 9));
    const QString b = bookTests({"GLU"}, at(5, 10));
    const QString c = bookTests({"GLU"}, at(5, 11));
    const QString d = bookTests({"GLU"}, at(5, 12));
    for (const QString& l : {a, b, c, d}) perform(l, {"GLU"});
    // Marked but without the sent flag: the next save would send its message although nobody
    // touches it in the grid.
    lab.conn->execute("update labm set isMarkcomplete = 1 where labno = ?", {d});
    auto* s = screen();
    for (const QString& l : {a, b, c}) doubleClick(s, rowOf(s, l), 4);
    // The cancelling and deleting go through a desk of their own, after the list was loaded and
    // the marks were set, but before they are saved.
    const db::ConnectionPtr other = lab.openDesk();
    ASSERT_TRUE(booking::CancelLabBooking(b, "duplicate", other.get()));
    ASSERT_TRUE(booking::CancelLabBooking(d, "duplicate", other.get()));
    ASSERT_TRUE(booking::DeleteLabNo(c, other.get()));
    sent.clear();
    // The two cancelled bookings come first, then the deleted one, which is not the order of
    // booking. The texts differ: the one marked earlier keeps its mark and loses just its message.
    prompts.expectMessage(
        "Lab no " + b +
        " is cancelled: it is not marked complete, and its patient is not sent the report ready "
        "message.\nLab no " +
        d + " is cancelled: its patient is not sent the report ready message.\nLab no " + c +
        " no longer exists: it was deleted at another desk, and nothing of it was stored.\nThe "
        "marks of the other bookings are saved.");
    s->cmdsave->click();
    // Nothing pending means that the announced message did appear.
    EXPECT_FALSE(prompts.pending());
    EXPECT_EQ(sent, QStringList{"2:" + a});
    EXPECT_EQ(stored("isMarkcomplete", a), "1");
    // Null and not 0: the mark of the cancelled booking was never written.
    EXPECT_EQ(stored("isMarkcomplete", b), "");
    EXPECT_EQ(stored("isSendWAmsg", d), "");
    EXPECT_EQ(lab.text("select count(*) from labm where labno = ?", {c}), "0");
    // The grid shows the marks as stored.
    EXPECT_EQ(s->fg1->textMatrix(rowOf(s, b), 4), "N");
    // The double click had turned this row green, so the save has to set the colour back along
    // with the mark.
    EXPECT_EQ(rowColour(s, rowOf(s, b)), kYellow);
    EXPECT_EQ(s->fg1->textMatrix(rowOf(s, a), 4), "Y");
}

TEST_P(Delivery, ABookingCancelledBeforeTheListWasLoadedIsMarkedAsShown) {
    const QString a = bookTests({"GLU"}, at(5, 9));
    perform(a, {"GLU"});
    // Cancelled before `screen()` loads the list, and this order is the whole difference from the
    // test above: the save holds back for what changed since loading, not for the cancellation
    // itself.
    ASSERT_TRUE(booking::CancelLabBooking(a, "duplicate", lab.conn.get()));
    auto* s = screen();
    doubleClick(s, rowOf(s, a), 4);
    sent.clear();
    prompts.expectMessage("Saved Successfully");
    s->cmdsave->click();
    EXPECT_FALSE(prompts.pending());
    EXPECT_EQ(stored("isMarkcomplete", a), "1");
    EXPECT_EQ(sent, QStringList{"2:" + a});
}

TEST_P(Delivery, AFailingStatementIsShownUndoesTheMarksAndSendsNothing) {
    const QString a = bookTests({"GLU"}, at(5, 9));
    const QString b = bookTests({"GLU"}, at(5, 10));
    perform(a, {"GLU"});
    perform(b, {"GLU"});
    lab.conn->execute("update labm set isMarkcomplete = 1 where labno = ?", {b});
    auto* s = screen();
    // One mark set and one removed, so that the undoing is checked in both directions.
    doubleClick(s, rowOf(s, a), 4);
    doubleClick(s, rowOf(s, b), 4);
    sent.clear();
    renameTable("labm", "labm_away");
    prompts.expectMessage(core::FailureMessage("The database reported an error."));
    s->cmdsave->click();
    renameTable("labm_away", "labm");
    // Both columns are as they were before the save: null for the first booking, 1 for the second.
    EXPECT_EQ(stored("isMarkcomplete", a), "");
    EXPECT_EQ(stored("isMarkcomplete", b), "1");
    EXPECT_TRUE(sent.isEmpty());
    // The screen goes on: the same marks are saved now.
    save(s);
    // No double click in between: the grid kept both changes through the failure, and this save
    // wrote them.
    EXPECT_EQ(stored("isMarkcomplete", a), "1");
    EXPECT_EQ(stored("isMarkcomplete", b), "0");
    EXPECT_EQ(sent, QStringList{"2:" + a});
    // A list that cannot be read is shown too, and Show works again afterwards.
    renameTable("labtest", "labtest_away");
    prompts.expectMessage(core::FailureMessage("The database reported an error."));
    s->cmdShow->click();
    renameTable("labtest_away", "labtest");
    s->cmdShow->click();
    // The captions, the two bookings and the empty row.
    EXPECT_EQ(s->fg1->rows(), 4);
}

TEST_P(Delivery, F2OpensResultEntryAndF3TheReportOfTheSettingsKind) {
    // Result entry works on tables of its own, which this fixture would otherwise lack.
    testsupport::CreateDeclaredTables(resultstest::ResultTableNames());
    const QString a = bookTests({"GLU"}, at(5, 9));
    // A cancelled booking makes the opened window refuse with its own message. The wording, Edit
    // or Print, and the lab number tell which window was asked and for which booking.
    booking::CancelLabBooking(a, "duplicate", lab.conn.get());
    auto* s = screen();
    const auto key = [&](Qt::Key k, int row) {
        QApplication::setActiveWindow(s->window());
        // The keys act on the current row, so it is set before the key is sent.
        s->fg1->setCurrent(row, 0);
        s->fg1->setFocus();
        QTest::keyClick(s->fg1, k);
    };
    prompts.expectMessage("This (" + a + ") Lab no has been canceled, so it can't be Edit ");
    key(Qt::Key_F2, 1);
    // The lab report window refuses the cancelled booking: it was asked for it.
    for (const char* kind : {"", "w", "W"}) {
        // Changed while the screen is open, so the setting has to be read when the key is pressed.
        lab.setSetting("lbprinttyp", kind);
        prompts.expectMessage("This (" + a + ") Lab no has been canceled, so it can't be Print ");
        key(Qt::Key_F3, 1);
    }
    lab.setSetting("lbprinttyp", "D");
    QStringList asked;
    // Stands in for the text report and notes its arguments instead of printing.
    labreport::labReportServices().printTextLabReport =
        [&asked](bool preview, const QString& first, const QString& last, const QStringList& p) {
            asked << QStringLiteral("%1 %2 %3 %4").arg(preview).arg(first, last).arg(p.size());
        };
    key(Qt::Key_F3, 1);
    key(Qt::Key_F3, 2);  // the empty row: nothing
    // Preview on, the same lab number as first and last, and an empty list. The single entry also
    // shows that F3 on the empty row asked for nothing.
    EXPECT_EQ(asked, QStringList{"1 " + a + " " + a + " 0"});
    EXPECT_EQ(s->fg1->rows(), 3);
}

TEST_P(Delivery, ListsMoreBookingsThanSixteenBitRowNumbersHold) {
    // Above 32767, the largest signed 16-bit number.
    const int n = 33000;
    db::Connection& conn = *lab.conn;
    // One transaction with 500 rows per statement, 66 statements in all, keeps the filling quick.
    conn.beginTransaction();
    for (int i = 0; i < n; i += 500) {
        QString sql = "insert into labm (labno, pcode, tdate) values ";
        for (int k = i; k < std::min(n, i + 500); ++k)
            sql += QStringLiteral("%1('B%2', 'P0000001', '2023-12-05 10:00:00')")
                       .arg(k == i ? "" : ",")
                       .arg(k, 6, 10, QLatin1Char('0'));
        conn.execute(sql);
    }
    conn.commit();
    auto* s = screen();
    // The bookings, the caption row and the empty row.
    ASSERT_EQ(s->fg1->rows(), n + 2);
    // Numbers start at 0 and rows at 1, so row 33000 holds number 32999. The six digits make the
    // order of the texts that of the numbers.
    EXPECT_EQ(s->fg1->textMatrix(n, 0), "B032999");
    EXPECT_EQ(s->fg1->textMatrix(n + 1, 0), "");
}

// Each test above runs once with the local file and once with MariaDB.
INSTANTIATE_TEST_SUITE_P(Backends, Delivery,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
