// The sample collection screen as the collection desk uses it: the booking list,
// its keys, the collection mark, the samples that come later and the pre-samples.
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>

#include "SampleDeskFixture.h"
#include "app/core/BookingDoor.h"
#include "app/labels/FrmGetNarration.h"
#include "app/labels/SampleCollection.h"
#include "controls/datepicker/zvDate.h"
#include "support/TypedSearchTexts.h"

using labeltest::SampleDeskTest;
using testsupport::LabBackend;

// Adds nothing to the sample desk fixture. It gives these tests a suite name of their own, under
// which they are run on both backends at the end of the file.
class SampleCollectionScreen : public SampleDeskTest {};

TEST_P(SampleCollectionScreen, OpensFromTheMenuOnTodayWithItsCaptionsEachWindowItsOwnBooking) {
    booking("LB0000001", "ASHA", today());
    booking("LB0000002", "RAVI", today(11));
    // Two screens are open at once, and choosing a booking in one must not show in the other. They
    // must therefore hold their state in themselves and not in something shared.
    auto* a = openScreen();
    auto* b = openScreen();
    ASSERT_TRUE(a && b);
    ASSERT_NE(a, b);
    EXPECT_EQ(a->windowTitle(), "Sample Collection / Label Printing");
    EXPECT_TRUE(a->opttoday->isChecked());
    EXPECT_FALSE(a->zvDate1->isEnabled());
    EXPECT_FALSE(a->zvDate2->isEnabled());
    EXPECT_FALSE(a->frmPatient->isEnabled());
    EXPECT_FALSE(a->lbluser->isVisible());
    EXPECT_FALSE(a->cmdShowData->isVisible());
    EXPECT_EQ(a->frmadvance->title(), "Serach Parameters");
    EXPECT_EQ(a->CHKSAMPLE->text(), "Sampled Collected");
    EXPECT_EQ(a->fgtest->textMatrix(0, 3), "Pend ing(*)");
    EXPECT_EQ(a->fgPreSample->textMatrix(0, 2), "Sample Cpllected");
    QStringList captions;
    for (auto* l : a->findChildren<QLabel*>()) captions << l->text();
    // The captions are compared as the screen spells them, odd spellings included, so a corrected
    // text on the form has to be changed here too.
    for (const char* c :
         {"Based On Print Status of Labels", "-----Short Cut  Keys for Labels ------",
          "F2   :- Print All Selected", "F3   :- Select All", "F4   :- Deselect All",
          "F7 Mark/Unmark Sample Collected", "F11 :- Select Labno",
          "* Sample to be collected Later", "Printed"})
        EXPECT_TRUE(captions.contains(c)) << c;
    // The latest booking comes first: 11 o'clock before the earlier one. Bookings of the same
    // moment follow by lab number, the highest first, which other tests here rely on.
    EXPECT_EQ(listed(a), QStringList({"LB0000002", "LB0000001"}));

    choose(a, "LB0000001");
    choose(b, "LB0000002");
    EXPECT_EQ(a->txtlabno->text(), "LB0000001");
    EXPECT_EQ(b->txtlabno->text(), "LB0000002");
    EXPECT_TRUE(a->frmPatient->isEnabled());
}

TEST_P(SampleCollectionScreen, TheDatePickersKeepTheirHeightAndClearOfShow) {
    auto* a = openScreen();
    ASSERT_TRUE(a);
    // Lets the pending layout work finish, so the sizes and places measured below are the final
    // ones.
    QApplication::processEvents();
    const zvDate fresh;
    for (zvDate* d : {a->zvDate1, a->zvDate2}) EXPECT_GE(d->height(), fresh.height());
    // The widgets may sit in different parents, so their own coordinates cannot be compared. Each
    // rectangle is brought into the coordinates of the window before the overlap is tested.
    const auto inParent = [](QWidget* w) {
        return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    };
    EXPECT_FALSE(inParent(a->zvDate1).intersects(inParent(a->zvDate2)));
    EXPECT_FALSE(inParent(a->zvDate2).intersects(inParent(a->cmdShow)));
}

TEST_P(SampleCollectionScreen, TheListHasItsColumnsTypesAndPrintedColour) {
    booking("LB0000001", "IN PATIENT", today(9), "I");
    booking("LB0000002", "ODD TYPE", today(10), "X");
    booking("LB0000003", "OUT PATIENT", today(11), "o");
    // A row in printlabel is what makes a booking count as printed. Here LB0000003 gets one and
    // takes the pale background, while the others do not.
    exec("insert into printlabel (labno, gcode, type) values ('LB0000003', 'T1', 'T')");
    auto* s = openScreen();
    // Printed and unprinted bookings must both be listed, or the rows below would be fewer than
    // three. Row 1 is then LB0000003, row 2 LB0000002 and row 3 LB0000001.
    s->rdball->setChecked(true);
    QTest::mouseClick(s->cmdShow, Qt::LeftButton);
    ASSERT_EQ(listed(s), QStringList({"LB0000003", "LB0000002", "LB0000001"}));
    EXPECT_EQ(s->Display->cols(), 11);
    EXPECT_EQ(s->Display->rows(), 5);  // heading, three bookings, the empty row
    EXPECT_EQ(s->Display->textMatrix(3, 8), "IPD");
    EXPECT_EQ(s->Display->textMatrix(2, 8), "");  // neither I nor O, under no IPD
    // The small "o" of LB0000003 gives OPD, so the type is read without regard to case.
    EXPECT_EQ(s->Display->textMatrix(1, 8), "OPD");
    EXPECT_EQ(s->Display->textMatrix(1, 5), "P0003");
    EXPECT_EQ(s->Display->textMatrix(1, 7), "PN003");
    EXPECT_EQ(s->Display->textMatrix(1, 9), "CASH");
    // Width 0 hides the patient code from the desk, but the cell keeps its text and the screen can
    // still read it.
    EXPECT_EQ(s->Display->colWidth(5), 0);
    EXPECT_EQ(s->Display->cellBackColor(1, 0), QColor(255, 255, 192));
    EXPECT_NE(s->Display->cellBackColor(2, 0), QColor(255, 255, 192));

    // F11 marks yellow and moves down; again: white, not the printed colour.
    s->Display->setCurrent(1, 0);
    key(s->Display, Qt::Key_F11);
    EXPECT_EQ(s->Display->cellBackColor(1, 3), QColor(255, 255, 0));
    EXPECT_EQ(s->Display->textMatrix(1, 10), "Y");
    EXPECT_EQ(s->txtlabno->text(), "LB0000003");
    EXPECT_EQ(s->Display->row(), 2);
    s->Display->setCurrent(1, 0);
    key(s->Display, Qt::Key_F11);
    EXPECT_EQ(s->Display->cellBackColor(1, 3), QColor(255, 255, 255));
    EXPECT_EQ(s->Display->textMatrix(1, 10), "");
    // F12 with no mark says so; with one it does nothing.
    prompts.expectMessage("You Does not Select Any Record For Work Sheet");
    key(s->Display, Qt::Key_F12);
    EXPECT_EQ(prompts.messages(), QStringList({"You Does not Select Any Record For Work Sheet"}));
    // Marking the last booking moves to row 4, the empty one. F12 finds the mark and stays silent,
    // and the F11 after it falls on that empty row. The message count at the end is still 1, from
    // the F12 pressed without a mark.
    s->Display->setCurrent(3, 0);
    key(s->Display, Qt::Key_F11);
    EXPECT_EQ(s->Display->row(), 4);
    key(s->Display, Qt::Key_F12);
    // F11 on the empty last row does nothing.
    s->txtlabno->clear();
    key(s->Display, Qt::Key_F11);
    EXPECT_EQ(s->txtlabno->text(), "");
    EXPECT_EQ(s->Display->textMatrix(4, 10), "");
    EXPECT_EQ(prompts.messages().size(), 1);
}

TEST_P(SampleCollectionScreen, TheSearchOptionsListTheBookingsTheyName) {
    const base::DateTime day = today(0);
    // The dates lie on the edges of the options: half a minute before midnight for today, exactly
    // seven days back for the week, eight days back just outside it, and three days ahead, which
    // the week still lists because it has no upper end.
    booking("LB0000012", "ABCD", today(23, 59, 30));
    booking("LB0000120", "XABC", day.addDays(-7));
    booking("LB0000013", "O'NEIL", day.addDays(-8));
    booking("LB0000014", "FUTURE", day.addDays(3));
    exec("insert into printlabel (labno, gcode, type) values ('LB0000013', 'T1', 'T')");
    auto* s = openScreen();
    struct Case {
        const char* what;
        QRadioButton* dates;
        QRadioButton* status;
        const char* labno;
        const char* name;
        QStringList expected;
    };
    // With "don't remember" the print status is ignored, so even "printed" lists all four. The lab
    // number is matched at its end: "12" finds LB0000012 and not LB0000120. The name is matched at
    // its start: "AB" finds ABCD and not XABC. Were "_" a wildcard, "_2" would find LB0000012.
    // Filters of blanks count as empty.
    const Case cases[] = {
        {"today to its last second", s->opttoday, s->rdball, "", "", {"LB0000012"}},
        {"a week from 00:00 seven days back, and later",
         s->week,
         s->rdball,
         "",
         "",
         {"LB0000014", "LB0000012", "LB0000120"}},
        {"not printed", s->month, s->rdbnotpnt, "", "", {"LB0000014", "LB0000012", "LB0000120"}},
        {"printed", s->month, s->rdbprinted, "", "", {"LB0000013"}},
        {"don't remember lists printed and not",
         s->alldates,
         s->rdbprinted,
         "",
         "",
         {"LB0000014", "LB0000012", "LB0000120", "LB0000013"}},
        {"lab number ending so", s->alldates, s->rdball, "12", "", {"LB0000012"}},
        {"name starting so", s->alldates, s->rdball, "", "AB", {"LB0000012"}},
        {"a name with a quote", s->alldates, s->rdball, "", "O'NE", {"LB0000013"}},
        {"a % typed is no wildcard", s->alldates, s->rdball, "%", "", {}},
        {"nor a _", s->alldates, s->rdball, "_2", "", {}},
        {"blank filters",
         s->alldates,
         s->rdball,
         "  ",
         "  ",
         {"LB0000014", "LB0000012", "LB0000120", "LB0000013"}},
    };
    // The cases share one screen, so each sets both options and both boxes; a value left over from
    // the case before would change the list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.dates->click();
        c.status->setChecked(true);
        s->txtlabnolike->setText(c.labno);
        s->txtnamelike->setText(c.name);
        QTest::mouseClick(s->cmdShow, Qt::LeftButton);
        EXPECT_EQ(listed(s), c.expected);
    }
    EXPECT_EQ(lab.rows("labm"), 4);  // the quote changed nothing

    // The range takes the whole of its last day.
    s->specificdis->click();
    EXPECT_TRUE(s->zvDate1->isEnabled());
    // The last day is given without a time, yet the booking at 23:59:30 is listed. The bookings
    // eight days back and three days ahead fall outside the range. The print status is still
    // "all", from the last case above.
    s->zvDate1->setValue(day.addDays(-7));
    s->zvDate2->setValue(day);
    s->txtlabnolike->clear();
    s->txtnamelike->clear();
    QTest::mouseClick(s->cmdShow, Qt::LeftButton);
    EXPECT_EQ(listed(s), QStringList({"LB0000012", "LB0000120"}));
}

// A name is found from its start as it was typed, its backslash, "%", "_" and
// quote standing for themselves.
TEST_P(SampleCollectionScreen, TypedNamesAreFoundAsTyped) {
    const QStringList& stored = testsupport::StoredSearchTexts();
    // Position and lab number are tied: index 0 becomes LB0000001, index 9 becomes LB0000010. The
    // stored texts must differ from one another, since indexOf finds the first equal one.
    const auto labno = [](qsizetype i) {
        return QStringLiteral("LB%1").arg(i + 1, 7, 10, QLatin1Char('0'));
    };
    for (qsizetype i = 0; i < stored.size(); ++i) booking(labno(i), stored[i], today(10));
    auto* s = openScreen();
    s->alldates->click();
    s->rdball->setChecked(true);
    for (const QString& typed : testsupport::TypedSearchTexts()) {
        s->txtnamelike->setText(typed);
        QTest::mouseClick(s->cmdShow, Qt::LeftButton);
        QStringList expected;
        // The screen lists the highest lab number first for bookings of the same time, so each
        // match goes in front of those before it: matches at positions 0 and 2 are expected as
        // LB0000003, LB0000001.
        for (const QString& t : testsupport::FoundAsTyped(typed, testsupport::Found::AtTheStart))
            expected.prepend(labno(stored.indexOf(t)));  // the newest lab number first
        EXPECT_EQ(listed(s), expected) << typed.toStdString();
    }
}

TEST_P(SampleCollectionScreen, FilterBoxesSearchOnLeavingAndBlanksDoNot) {
    booking("LB0000012", "ABCD", today());
    booking("LB0000120", "XABC", today());
    auto* s = openScreen();
    // The search hangs on focus leaving a box, and focus moves between boxes in an active window,
    // so the screen's window is made active first.
    QApplication::setActiveWindow(s->window());
    s->txtlabnolike->setFocus();
    QTest::keyClicks(s->txtlabnolike, "12");
    QTest::keyClick(s->txtlabnolike, Qt::Key_Return);  // Enter moves on and searches
    EXPECT_EQ(listed(s), QStringList({"LB0000012"}));
    s->txtnamelike->setFocus();
    QTest::keyClicks(s->txtnamelike, "   ");
    // Both filters are now empty or blank. A new search would list both bookings, so a list that
    // still holds LB0000012 alone proves that none was made.
    s->txtlabnolike->clear();
    QTest::keyClick(s->txtnamelike, Qt::Key_Tab);
    EXPECT_EQ(listed(s), QStringList({"LB0000012"}));  // no new search
}

TEST_P(SampleCollectionScreen, TheDepartmentListHoldsTheUsersDepartmentsAndAll) {
    // The user's departments come from a table of their own, and the role gets a department type.
    // With one department stored for the user, the list has two items: that department, then All.
    exec("create table userroletr (username varchar(30), deptbill varchar(10))");
    exec("insert into userroletr values ('tester', 'HAEM')");
    exec("alter table userrole add depttype integer");
    exec("insert into userrole (username, depttype) values ('tester', 1)");
    head("H1", "Haematology");
    test("T1", "H1", 1, {}, "HAEM");
    test("T2", "H1", 2, {}, "BIO");
    booking("LB0000001", "ASHA", today());
    booking("LB0000002", "RAVI", today());
    booked("LB0000001", {"T1"});
    booked("LB0000002", {"T2"});
    auto* s = openScreen();
    ASSERT_EQ(s->cmbdept->count(), 2);
    EXPECT_EQ(s->cmbdept->currentText(), "All");  // the last item
    EXPECT_EQ(listed(s), QStringList({"LB0000002", "LB0000001"}));
    // The department narrows the list through the booked tests: T1 belongs to HAEM and brings
    // LB0000001, while T2 in BIO leaves LB0000002 out.
    s->cmbdept->setCurrentIndex(0);
    QTest::mouseClick(s->cmdShow, Qt::LeftButton);
    EXPECT_EQ(listed(s), QStringList({"LB0000001"}));
    // Changes the spelling of the last item to show that "All" is recognised without regard to
    // case.
    s->cmbdept->setItemText(1, "aLL");
    s->cmbdept->setCurrentIndex(1);
    QTest::mouseClick(s->cmdShow, Qt::LeftButton);
    EXPECT_EQ(listed(s), QStringList({"LB0000002", "LB0000001"}));
}

TEST_P(SampleCollectionScreen, F7MarksAndUnmarksTheCollection) {
    booking("LB0000001", "ASHA", today());
    auto* s = openScreen();
    // Nothing chosen: F7 does nothing.
    key(s->Display, Qt::Key_F7);
    choose(s, "LB0000001");
    EXPECT_TRUE(s->CHKSAMPLE->isEnabled());
    EXPECT_FALSE(s->CHKSAMPLE->isChecked());
    const base::DateTime before = now();
    const QString markAsk =
        "Are you sure you want to mark the Sample Collection for Labno "
        "LB0000001 with Name ASHA on date ";
    // The question ends with the current time, which the test cannot know to the minute in
    // advance, so it is expected by its fixed part. The time is cut from the message afterwards
    // and compared with what was stored.
    prompts.expectMessageContaining(markAsk, ui::Yes);  // the date and time follow
    key(s->Display, Qt::Key_F7);
    ASSERT_EQ(prompts.messages().size(), 1);
    const QString asked = prompts.messages()[0];
    EXPECT_TRUE(asked.startsWith(markAsk));
    const QString when = asked.mid(markAsk.size());
    EXPECT_EQ(when, labels::CollectionTimeText(before).left(when.size()));
    // The time shown in the question is the one written, as text in SampleDate and as a date in
    // collectDate. The date is cut to whole minutes, so both say the same.
    EXPECT_EQ(lab.text("select SampleDate from labm"), when);
    EXPECT_EQ(lab.number("select iscollected from labm"), 1);
    EXPECT_EQ(lab.text("select collectBy from labm"), "tester");
    const base::DateTime stored =
        core::ToDate(lab.conn->query("select collectDate from labm").value(0));
    EXPECT_EQ(labels::CollectionTimeText(stored), when);
    EXPECT_EQ(stored.toQDateTime().time().second(), 0);
    EXPECT_TRUE(s->CHKSAMPLE->isChecked());
    // Once marked, the box is locked. The mark comes off through F7 and its question, not through
    // a click.
    EXPECT_FALSE(s->CHKSAMPLE->isEnabled());
    EXPECT_TRUE(s->lbluser->isVisible());
    EXPECT_EQ(s->lbluser->text(), "tester " + when);

    prompts.expectMessage(
        "Are you sure you want to Un-Mark the Sample Collection for Labno "
        "LB0000001 with Name ASHA",
        ui::Yes);
    key(s->Display, Qt::Key_F7);
    EXPECT_EQ(prompts.messages().last(),
              "Are you sure you want to Un-Mark the Sample Collection for Labno LB0000001 with "
              "Name ASHA");
    // Un-marking clears the collection date and the flag but leaves SampleDate as the mark wrote
    // it.
    EXPECT_TRUE(lab.conn->query("select collectDate from labm").value(0).isNull());
    EXPECT_EQ(lab.text("select SampleDate from labm"), when);
    EXPECT_EQ(lab.number("select iscollected from labm"), 0);
    EXPECT_FALSE(s->CHKSAMPLE->isChecked());
    EXPECT_FALSE(s->lbluser->isVisible());
    // Choosing the booking again reads its state from the database, so this checks the stored
    // result and not merely what the screen kept.
    choose(s, "LB0000001");
    EXPECT_FALSE(s->CHKSAMPLE->isChecked());
    EXPECT_TRUE(s->CHKSAMPLE->isEnabled());

    // Ticking the box by hand marks as F7 does, without a question.
    s->CHKSAMPLE->click();
    EXPECT_EQ(lab.number("select iscollected from labm"), 1);
    EXPECT_FALSE(s->CHKSAMPLE->isEnabled());
    // Marked: F7 on a ticked box asks to un-mark; a mark taken off elsewhere meanwhile
    // is told and nothing changes.
    exec("update labm set collectDate = null, iscollected = 0");
    prompts.expectMessage("Sample collection not marked.");
    key(s->Display, Qt::Key_F7);
    EXPECT_EQ(prompts.messages().last(), "Sample collection not marked.");
    EXPECT_EQ(lab.number("select iscollected from labm"), 0);
}

TEST_P(SampleCollectionScreen, AMarkStandingIsNeverWrittenAgain) {
    booking("LB0000001", "ASHA", today());
    auto* s = openScreen();
    choose(s, "LB0000001");
    // Another workstation marks it after this one chose the booking.
    const base::DateTime other = base::DateTime::fromParts(2024, 3, 5, 9, 15);
    // The first caller gets true. The second gets false and changes nothing, so the return value
    // must be looked at to know whose mark stands.
    ASSERT_TRUE(labels::MarkSampleCollected("LB0000001", "other", other));
    EXPECT_FALSE(labels::MarkSampleCollected("LB0000001", "tester", today()));
    const QString already =
        "Sample collection for this has already been marked at 05/Mar/2024 09:15\nSo it cannot "
        "be remarked";
    prompts.expectMessage(already);
    key(s->Display, Qt::Key_F7);
    // The whole list of messages is compared: the desk is told of the standing mark and is not
    // asked to confirm one. The time in the text is the other workstation's.
    EXPECT_EQ(prompts.messages(), QStringList({already}));
    EXPECT_EQ(lab.text("select collectBy from labm"), "other");
}

TEST_P(SampleCollectionScreen, TwoWorkstationsMarkingAtOnceLeaveOneMark) {
    booking("LB0000001", "ASHA", today());
    db::ConnectionPtr second;
    // Two desks need two connections to the same data. MariaDB gives another one to its server,
    // and the local backend opens the same file a second time.
    if (lab.maria) {
        second = lab.maria->openAnother();
    } else {
        second = std::make_shared<db::Connection>();
        second->openLocalFile(lab.conn->localFilePath(), false);
    }
    ASSERT_TRUE(second);
    // Each read the booking unmarked; both write.
    EXPECT_EQ(labels::ReadCollectionState("LB0000001").markedForMarking(), false);
    EXPECT_EQ(labels::ReadCollectionState("LB0000001", second.get()).markedForMarking(), false);
    const bool first = labels::MarkSampleCollected("LB0000001", "one", today(9));
    const bool other = labels::MarkSampleCollected("LB0000001", "two", today(10), second.get());
    EXPECT_TRUE(first);
    EXPECT_FALSE(other);
    EXPECT_EQ(lab.text("select collectBy from labm"), "one");
}

// Another desk cancels or deletes the booking this desk listed: none of its marks is
// written, and the desk is told why.
TEST_P(SampleCollectionScreen, MarksOntoABookingGoneMeanwhileAreRefused) {
    const db::ConnectionPtr other = lab.openDesk();
    const std::pair<const char*, core::BookingRefusal> meanwhile[] = {
        {"update labm set CancelLab = 1 where labno = 'LB0000001'",
         core::BookingRefusal::Cancelled},
        {"delete from labm where labno = 'LB0000001'", core::BookingRefusal::Deleted}};
    // Three ways to write onto a booking, each tried against a cancelled and a deleted one, which
    // makes six rounds. The lambdas put off the call until the other desk has made its change.
    const std::pair<const char*, std::function<void()>> marks[] = {
        {"collected",
         [] { labels::MarkSampleCollected("LB0000001", "tester", base::DateTime(46000.5)); }},
        {"sample later",
         [] { labels::SaveSampleLater("LB0000001", "T1", "tomorrow", 1, "tester"); }},
        {"pre-sample", [] { labels::SavePreSampleCollected("LB0000001", "FAST", "tester"); }}};
    for (const auto& [sql, why] : meanwhile)
        for (const auto& [mark, write] : marks) {
            SCOPED_TRACE(std::string(sql) + " / " + mark);
            // The round before left the booking cancelled or deleted, so each round starts from a
            // new one under the same lab number.
            exec("delete from labm");
            booking("LB0000001", "ASHA", today());
            other->execute(QString::fromUtf8(sql));
            try {
                write();
                // Reached when the write did not throw, which is the failure looked for; the
                // exception must also carry the right reason.
                ADD_FAILURE() << "written";
            } catch (const core::BookingRefused& e) {
                EXPECT_EQ(e.why(), why);
            }
            // Neither count can be below zero, so a sum of 0 means that both tables are empty.
            EXPECT_EQ(lab.rows("lab_samp_collect") + lab.rows("lab_Sample_Coll"), 0);
            EXPECT_EQ(lab.number("select count(*) from labm where collectDate is not null"), 0);
        }

    // On the screen: F7 on a booking cancelled since it was listed.
    exec("delete from labm");
    booking("LB0000001", "ASHA", today());
    auto* s = openScreen();
    choose(s, "LB0000001");
    other->execute("update labm set CancelLab = 1 where labno = 'LB0000001'");
    // The question still comes, because the screen does not know of the cancellation. The refusal
    // follows on Yes, when the mark is about to be written, and the box must then not stay ticked.
    prompts.expectMessageContaining("Are you sure you want to mark the Sample Collection", ui::Yes);
    prompts.expectMessage("Lab no LB0000001 is cancelled. Nothing was stored.");
    key(s->Display, Qt::Key_F7);
    EXPECT_FALSE(s->CHKSAMPLE->isChecked());
    EXPECT_TRUE(lab.conn->query("select collectDate from labm").value(0).isNull());
}

// The sample date the collection mark writes is a line of the report: while the
// report or one of its tests is approved the mark is refused, the approver named,
// and the date stays the one approved; once the approval is withdrawn it is written.
TEST_P(SampleCollectionScreen, AnApprovedReportKeepsTheSampleDateItWasApprovedWith) {
    struct Case {
        const char* approval;
        const char* told;
    };
    // Approval is stored in two places. The first row approves the whole report and names its
    // user, who appears in the message. The second approves tests under a head and has no user, so
    // its message names none.
    const Case cases[] = {
        {"insert into Lab_Approval_Selection_Details (labno, ApprovalUser, Status) values "
         "('LB0000001', 'chief', 'Y')",
         "The report of lab no LB0000001 is approved by chief: what it shows cannot change "
         "until the approval is withdrawn. Nothing was stored."},
        {"insert into Lab_Approval_Request (labno, TestLibcode, Status, AppReqd) values "
         "('LB0000001', 'H1', 'Y', 1)",
         "Tests of lab no LB0000001 are approved: what their report shows cannot change until "
         "the approval is withdrawn. Nothing was stored."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.approval);
        exec("delete from labm");
        booking("LB0000001", "ASHA", today());
        // A known date is set before the approval, so a refused mark can be told from one that
        // wrote: it must read the same afterwards.
        exec("update labm set SampleDate = '05/Mar/2024 08:00'");
        exec(c.approval);
        auto* s = openScreen();
        choose(s, "LB0000001");
        prompts.expectMessageContaining("Are you sure you want to mark the Sample Collection",
                                        ui::Yes);
        prompts.expectMessage(c.told);
        key(s->Display, Qt::Key_F7);
        EXPECT_EQ(prompts.messages().last(), c.told);
        EXPECT_FALSE(s->CHKSAMPLE->isChecked());
        EXPECT_TRUE(lab.conn->query("select collectDate from labm").value(0).isNull());
        EXPECT_EQ(lab.text("select SampleDate from labm"), "05/Mar/2024 08:00");
        // The screen is closed and both approvals are removed before the next case. The same mark
        // then succeeds and replaces the 08:00 date, which shows that the approval alone held it
        // back.
        s->close();
        exec("delete from Lab_Approval_Selection_Details");
        exec("delete from Lab_Approval_Request");
        EXPECT_TRUE(labels::MarkSampleCollected("LB0000001", "tester", today(9)));
        EXPECT_NE(lab.text("select SampleDate from labm"), "05/Mar/2024 08:00");
    }
}

TEST_P(SampleCollectionScreen, TestsComeByHeadAndASampleLaterKeepsItsRemarks) {
    // H1 and H2 have the same name in different case, T4 has no head, and T5 is not a main test.
    // The checks below come from these three oddities.
    head("H1", "Haematology");
    head("H2", "haematology");
    head("H3", "Biochemistry");
    test("T1", "H1", 2);
    test("T2", "H2", 1);
    test("T3", "H3", 1);
    test("T4", "", 1);  // no head
    exec(
        "insert into testlib (code, name, lcode, ismain, sno) values ('T5', 'Member', 'H1', 'N', "
        "3)");
    booking("LB0000001", "ASHA", today());
    booked("LB0000001", {"T1", "T2", "T3", "T4", "T5"});
    auto* s = openScreen();
    choose(s, "LB0000001");
    QStringList codes = s->gettestcodes();
    // Blank entries are taken out before counting. Of the five booked tests T5 is left out, so
    // four codes remain, and the grid has six rows: the heading, four tests and the empty last
    // row.
    codes.removeAll(QString());
    EXPECT_EQ(codes.size(), 4);  // main tests only
    EXPECT_EQ(s->fgtest->rows(), 6);
    QStringList heads;
    for (int r = 1; r < s->fgtestname->rows(); ++r) heads << s->fgtestname->textMatrix(r, 0);
    EXPECT_EQ(heads.size(), 3);  // the headless test's own entry, one for the two cases, one more
    EXPECT_EQ(s->fgtest->textMatrix(1, 1), "T4");
    // The first entry (no head) shows the headless test only.
    s->fgtestname->setCurrent(1, 0);
    s->headFilter();
    // The filter hides a row by setting its height to 0 and does not remove it, so row numbers
    // stay the same whatever head is chosen. Rows 2 to 4 are the tests with a head.
    EXPECT_GT(s->fgtest->rowHeight(1), 0);
    for (int r = 2; r < 5; ++r) EXPECT_EQ(s->fgtest->rowHeight(r), 0) << r;

    // The two spellings of Haematology share one entry, which shows both tests.
    for (int r = 1; r < s->fgtestname->rows(); ++r)
        if (s->fgtestname->textMatrix(r, 0).toUpper() == "HAEMATOLOGY")
            s->fgtestname->setCurrent(r, 0);
    s->headFilter();
    int row = 0, shown = 0;
    // The bound leaves out the empty last row, which would otherwise be counted as shown.
    for (int r = 1; r < s->fgtest->rows() - 1; ++r) {
        if (s->fgtest->textMatrix(r, 1) == "T1") row = r;
        if (s->fgtest->rowHeight(r) > 0) ++shown;
    }
    EXPECT_EQ(shown, 2);
    ASSERT_GT(row, 0);
    // The mark is a character in the Wingdings font: "q" for a test that is not pending, code 0xFE
    // for one to be collected later. In another font the cell would show a plain letter.
    EXPECT_EQ(s->fgtest->textMatrix(row, 3), "q");
    EXPECT_EQ(s->fgtest->cellFont(row, 3).family(), "Wingdings");
    // Enter in the mark column asks for remarks; OK stores them with the mark.
    testsupport::whenShown("FrmGetNarration", [](QWidget* d) {
        auto* n = d->findChild<labels::FrmGetNarration*>();
        if (!n) n = qobject_cast<labels::FrmGetNarration*>(d);
        EXPECT_EQ(n->lblCaption->text(), "Narration For Remarks for Labno LB0000001");
        n->TxtNarration->setPlainText("after food");
        QTest::mouseClick(n->cmdOK, Qt::LeftButton);
    });
    s->fgtest->setCurrent(row, 3);
    QTest::keyClick(s->fgtest, Qt::Key_Return);
    EXPECT_EQ(s->fgtest->textMatrix(row, 3), QString(QChar(0xFE)));
    EXPECT_EQ(s->fgtest->textMatrix(row, 4), "after food");
    EXPECT_EQ(lab.text("select narration from lab_samp_collect where tcode = 'T1'"), "after food");
    EXPECT_EQ(lab.number("select status from lab_samp_collect where tcode = 'T1'"), 1);
    EXPECT_EQ(lab.text("select usercode from lab_samp_collect"), "tester");
    // Again: not pending, no remarks, still one row.
    s->fgtest->setCurrent(row, 3);
    QTest::keyClick(s->fgtest, Qt::Key_Space);
    EXPECT_EQ(s->fgtest->textMatrix(row, 3), "q");
    EXPECT_EQ(lab.number("select count(*) from lab_samp_collect"), 1);
    EXPECT_EQ(lab.number("select status from lab_samp_collect"), 0);
    EXPECT_EQ(lab.text("select narration from lab_samp_collect"), "");
    // Cancel keeps the old remarks and the test pending.
    exec("update lab_samp_collect set narration = 'kept', status = 0");
    choose(s, "LB0000001");
    for (int r = 1; r < s->fgtest->rows(); ++r)
        if (s->fgtest->textMatrix(r, 1) == "T1") row = r;
    testsupport::whenShown("FrmGetNarration", [](QWidget* d) {
        auto* n = qobject_cast<labels::FrmGetNarration*>(d);
        QTest::mouseClick(n->CmdCancel, Qt::LeftButton);
    });
    for (int r = 1; r < s->fgtestname->rows(); ++r)
        if (s->fgtestname->textMatrix(r, 0).toUpper() == "HAEMATOLOGY")
            s->fgtestname->setCurrent(r, 0);
    s->headFilter();
    ASSERT_GT(s->fgtest->rowHeight(row), 0);
    s->fgtest->setCurrent(row, 3);
    QTest::keyClick(s->fgtest, Qt::Key_Space);
    // Cancel in the remarks dialog refuses new remarks, not the mark: the old text stays and the
    // status still becomes 1.
    EXPECT_EQ(lab.text("select narration from lab_samp_collect"), "kept");
    EXPECT_EQ(lab.number("select status from lab_samp_collect"), 1);
    // The empty last row never toggles.
    s->ischeckbox(s->fgtest->rows() - 1);
    EXPECT_EQ(lab.number("select count(*) from lab_samp_collect"), 1);
}

TEST_P(SampleCollectionScreen, PreSamplesAreListedOnceAndATickIsARowOfItsOwn) {
    exec("insert into VODUR_Sample_type (Code, Name) values ('S1', 'Fasting blood')");
    exec("insert into VODUR_Sample_type (Code, Name) values ('S2', 'Urine')");
    head("H1", "Haematology");
    // T1 to T3 share the sample S1, which must appear once. S9 has no entry in the master and T6
    // has no sample, so neither gives a row.
    test("T1", "H1", 1, "S1");
    test("T2", "H1", 2, "S1");
    test("T3", "H1", 3, "S1");
    test("T4", "H1", 4, "S2");
    test("T5", "H1", 5, "S9");  // not in the master
    test("T6", "H1", 6);
    booking("LB0000001", "ASHA", today());
    booking("LB0000002", "RAVI", today(11));
    booked("LB0000001", {"T1", "T2", "T3", "T4", "T5"});
    booked("LB0000002", {"T6"});
    exec(
        "insert into lab_Sample_Coll (LabNo, SampleCode, Collectedby, Collecteddate) values "
        "('LB0000001', 'S1', 'earlier', ?)",
        {base::DateTime::fromParts(2024, 3, 5, 8, 0)});
    auto* s = openScreen();
    choose(s, "LB0000002");
    // A booking without pre-samples leaves two rows, the heading and the empty last one. It is
    // chosen first, so the rows of the next booking are seen to be filled in afresh.
    EXPECT_EQ(s->fgPreSample->rows(), 2);
    EXPECT_EQ(s->fgPreSample->textMatrix(0, 1), "NAME");
    choose(s, "LB0000001");
    ASSERT_EQ(s->fgPreSample->rows(), 4);
    // The order of the two samples is not relied on. They take rows 1 and 2, so the row of S2 is 3
    // less the row of S1.
    const int s1 = s->fgPreSample->textMatrix(1, 0) == "S1" ? 1 : 2;
    const int s2 = 3 - s1;
    EXPECT_EQ(s->fgPreSample->textMatrix(s1, 2), QString(QChar(252)));
    // Column 4 holds the state as "1" or "0" beside the tick in column 2, and S1 has it from the
    // row stored before the screen was opened.
    EXPECT_EQ(s->fgPreSample->textMatrix(s1, 4), "1");
    EXPECT_EQ(s->fgPreSample->textMatrix(s2, 4), "0");
    // Clicks that change nothing: a ticked cell, the name, the empty row.
    s->preSampleClicked(s1, 2);
    s->preSampleClicked(s2, 1);
    s->preSampleClicked(3, 2);
    EXPECT_EQ(lab.rows("lab_Sample_Coll"), 1);
    // A tick adds a row for S2 under the current user. The row of S1 keeps its collector, so the
    // ticks already stored are not written again.
    clickCell(s->fgPreSample, s2, 2);
    EXPECT_EQ(s->fgPreSample->textMatrix(s2, 4), "1");
    EXPECT_EQ(lab.rows("lab_Sample_Coll"), 2);
    EXPECT_EQ(lab.text("select Collectedby from lab_Sample_Coll where SampleCode = 'S1'"),
              "earlier");
    EXPECT_EQ(lab.text("select Collectedby from lab_Sample_Coll where SampleCode = 'S2'"),
              "tester");
}

INSTANTIATE_TEST_SUITE_P(Backends, SampleCollectionScreen,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

TEST(RemarksPrompt, CancelOkAndABlankRefused) {
    struct Case {
        const char* what;
        bool ok;
        const char* typed;
        const char* result;
    };
    // The dialog shows the old text trimmed, as "old", but Cancel gives back the caller's text
    // with its blanks. On OK the typed text is returned with its leading blanks kept.
    const Case cases[] = {
        {"Cancel returns the old text untrimmed", false, "changed", "  old  "},
        {"OK returns the text with its leading blanks", true, "  new", "  new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Armed before AskNarration, which returns after the dialog has closed. The case is
        // captured by reference, and it outlives the call.
        testsupport::whenShown("FrmGetNarration", [&](QWidget* d) {
            auto* n = qobject_cast<labels::FrmGetNarration*>(d);
            EXPECT_EQ(n->TxtNarration->toPlainText(), "old");
            n->TxtNarration->setPlainText(QString::fromLatin1(c.typed));
            QTest::mouseClick(c.ok ? n->cmdOK : n->CmdCancel, Qt::LeftButton);
        });
        EXPECT_EQ(labels::AskNarration("Remarks", "  old  "), c.result);
    }
    labels::FrmGetNarration d;
    // Set before show(), so Cancel is hidden from the start and a text is the way out offered.
    // Blanks count as no text: OK leaves the dialog open until something is typed, and "quit"
    // stays false because it ended with OK.
    d.isblankNOtAllowed = true;
    d.show();
    EXPECT_FALSE(d.CmdCancel->isVisible());
    d.TxtNarration->setPlainText("   ");
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    d.TxtNarration->setPlainText("x");
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.quit);
}
