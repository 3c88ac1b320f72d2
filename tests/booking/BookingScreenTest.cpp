/*
 * Drives the lab booking screen through its own widgets and keys, and checks the boxes, the grid
 * cells and the database rows that result. A test sets what it needs in the test database, opens
 * the screen, starts or loads a booking, acts as a user would, and compares the exact text shown.
 * Settings and stored rows go in before the step that reads them, and expected message boxes and
 * handlers for pop-up windows are registered before the key or click that brings them up. The
 * grid, the totals and the saved rows are checked against amounts worked out by hand. The few
 * tests without a fixture call plain calculation functions directly.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

#include "ScreenFixture.h"
#include "app/booking/BookingGrid.h"
#include "app/booking/LabNumbering.h"
#include "app/booking/frmLabConcession.h"
#include "app/booking/frmseltest.h"
#include "app/core/Counters.h"
#include "app/core/ReportValues.h"
#include "app/core/Statements.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"

namespace {

using namespace bookingtest;
using booking::colDiscAmt;
using booking::colDiscPct;
using booking::colRate;
using booking::colTaxAmt;
using booking::colTaxPct;
using booking::colTestId;
using booking::colTestName;

// Gives the tests a suite name of their own; the database, the prompt queue, the screen pointer
// and the helpers such as open, enter, book and cell are inherited from ScreenTest.
class BookingScreen : public ScreenTest {};

// ---- the patient ----

TEST_F(BookingScreen, PatientFoundByCodeFillsTheHeaderAndAnnouncesHisBalance) {
    // The code belongs to a stored patient, so leaving the code box must copy name, sex, age and
    // balance from the record and then lock the box against a change of patient halfway through
    // the booking.
    open();
    startBooking("P0000101");
    EXPECT_FALSE(c("TxtPatientID")->isEnabled());
    EXPECT_EQ(text("Text3"), "Tom Baker");
    EXPECT_EQ(text("SEXCOMBO"), "MALE");  // stored as "m"
    EXPECT_EQ(text("txtage"), "60");
    EXPECT_EQ(text("txtlabno"), "LB-0000007");
    // Every unpaid booking counts, not the first one the database returns.
    EXPECT_EQ(text("Pbal"), "PATIENT HAS TO PAY A PREVIOUS BALACE AMOUNT OF RS 350.00");
    // The balance notice has a timer of its own, which must be running once a notice is shown.
    EXPECT_TRUE(screen->findChild<QTimer*>("Timer1")->isActive());
    EXPECT_TRUE(screen->patientRecord().detailsKnown);
}

// Covers both ways a patient code comes about: typed by the user, where blank is refused and an
// unknown code means a new patient, and drawn from a counter, where the box cannot be typed in.
TEST_F(BookingScreen, BlankOrNewPatientCodeByNumberingScheme) {
    open();
    click("CMDADD");
    c<QLineEdit>("TxtPatientID")->clear();
    focusOn("TxtPatientID");
    // Expected messages are queued before the action that raises them; here the Tab out of the
    // empty box is what triggers the check.
    prompts.expectMessage("First Enter The Patient ID Or Press Esc To Exit");
    tab();
    // The refusal must put the focus back, otherwise the user could go on with a booking that has
    // no patient.
    EXPECT_EQ(focus(), c("TxtPatientID"));
    // A code no patient has is a new patient: nothing copied, no notice.
    c<QLineEdit>("TxtPatientID")->setText("NEW01");
    tab();
    EXPECT_FALSE(c("TxtPatientID")->isEnabled());
    EXPECT_EQ(text("Text3"), "");
    EXPECT_FALSE(c("Pbal")->isVisible());
    // The lab number is offered to a new patient just as to a known one, because it depends on the
    // stored bookings and not on the patient.
    EXPECT_EQ(text("txtlabno"), "LB-0000007");

    // The screen is closed and opened again so that it starts under the changed numbering setting.
    screen->exitbtn();
    db.setting("UseCounter", "Y");
    open();
    click("CMDADD");
    // The counter scheme draws the code at save: the box stays shut, no number yet.
    EXPECT_FALSE(c("TxtPatientID")->isEnabled());
    EXPECT_EQ(text("txtlabno"), "");
}

// Add draws a patient code from the PAT counter at once. If the user then turns to an existing
// patient, or leaves, the drawn code has to go back, but only while it is still the last one
// drawn.
TEST_F(BookingScreen, PatientListGivesTheDrawnCodeBackFirst) {
    open();
    click("CMDADD");
    EXPECT_EQ(text("TxtPatientID"), "P0000001");
    // The counter value before the draw is remembered: drawing P0000001 keeps P0000000, and that
    // is what gets written back.
    EXPECT_EQ(screen->prevpatcounter(), "P0000000");
    QString counterWhenListShowed;
    picktest::whenShown("lISTfORM", [&](QWidget* list) {
        // The counter is read while the list is open, which shows that the code was returned
        // before the list appeared and not when it closed.
        counterWhenListShowed = db.value("select cvalue from ccounter where code = 'PAT'");
        QTest::keyClick(list->findChild<QTableView*>("DataGrid1"), Qt::Key_Escape);
    });
    focusOn("TxtPatientID");
    press(Qt::Key_F3);
    EXPECT_EQ(counterWhenListShowed, "P0000000");
    // Escape picks nobody, and the code that went back to the counter must not linger in the box,
    // or it could be booked here and drawn again elsewhere.
    EXPECT_EQ(text("TxtPatientID"), "");
    // Another workstation drew meanwhile: the counter is not touched.
    screen->exitbtn();
    open();
    click("CMDADD");
    // Add has drawn P0000001 and this second draw takes P0000002. Putting back P0000000 on exit
    // would hand out both codes again, so the counter must still read P0000002 after the screen
    // closes.
    QString previous;
    core::NextCounterValue("PAT", previous);
    screen->exitbtn();
    EXPECT_EQ(db.value("select cvalue from ccounter where code = 'PAT'"), "P0000002");
}

// An address that belongs to a stored patient, entered while adding, leads to a question; on Yes
// that patient replaces the new one that Add had begun, code and all.
TEST_F(BookingScreen, EmailSearchFillsTheWholePatientOnlyWhenAdding) {
    db.setting("srchemail", "y");
    open();
    click("CMDADD");
    prompts.expectMessage(
        "This Email ID already Exist.Do You Want To Fill All The Information Of "
        "old Patient?",
        ui::Yes);
    enter("txtemail", "asha@example.org");
    EXPECT_EQ(text("TxtPatientID"), "P0000100");
    // The booking now belongs to a stored patient, so the code is locked just as when it had been
    // typed.
    EXPECT_FALSE(c("TxtPatientID")->isEnabled());
    EXPECT_EQ(text("Text3"), "Asha Rao");
    EXPECT_EQ(text("SEXCOMBO"), "FEMALE");
    EXPECT_EQ(text("precombo"), "MRS.");
    // The address and phone come too, so the save never blanks them.
    EXPECT_EQ(screen->patientRecord().Address1, "12 Hill Road");
    EXPECT_EQ(screen->patientRecord().phone1, "020-555");
    EXPECT_TRUE(screen->patientRecord().detailsKnown);
    // The code Add drew went back to the counter.
    EXPECT_EQ(db.value("select cvalue from ccounter where code = 'PAT'"), "P0000000");
}

// ---- the header ----

TEST_F(BookingScreen, TitleSetsTheSexAndTheNameGetsItsCapitals) {
    // Works through titles and names in sequence on one open booking, so each title is tried on
    // the sex left by the title before it.
    open();
    startBooking("NEW02");
    struct Prefix {
        const char* typed;
        const char* sex;
    };
    // BABY stands here twice on purpose: after MR. it gives MALE and after Miss it gives FEMALE,
    // so it leaves the sex as it was. Changing the row order changes what those rows prove. The
    // first row also shows that case and surrounding blanks in a typed title do not matter.
    const Prefix prefixes[] = {{"  mrs. ", "FEMALE"}, {"MR.", "MALE"},    {"BABY", "MALE"},
                               {"DR.", "MALE"},       {"Miss", "FEMALE"}, {"BABY", "FEMALE"}};
    for (const Prefix& p : prefixes) {
        auto* combo = c<QComboBox>("precombo");
        focusOn("precombo");
        // The title is typed as free text and not picked from the list, so it is the handling on
        // leaving the box that has to tidy it.
        combo->setEditText(QString::fromLatin1(p.typed));
        tab();
        EXPECT_EQ(text("SEXCOMBO"), p.sex) << p.typed;
    }
    struct Name {
        const char* typed;
        const char* shown;
    };
    // Only the first letter of a word is raised and the rest is left as typed, so mcDONALD becomes
    // McDONALD and not Mcdonald. Double and leading blanks survive too.
    const Name names[] = {{"ram kumar", "Ram Kumar"},
                          {"ram  kumar", "Ram  Kumar"},
                          {" ram kumar", " Ram Kumar"},
                          {"JOHN mcDONALD", "JOHN McDONALD"}};
    for (const Name& n : names) {
        focusOn("Text3");
        c<QLineEdit>("Text3")->setText(QString::fromLatin1(n.typed));
        tab();
        EXPECT_EQ(text("Text3"), n.shown) << n.typed;
    }
    // With regional names switched on the text must stay exactly as typed. The setting changes
    // while the screen is open and still takes effect at the next exit from the box.
    db.setting("lbpatregion", "Y");
    focusOn("Text3");
    c<QLineEdit>("Text3")->setText("ram kumar");
    tab();
    EXPECT_EQ(text("Text3"), "ram kumar");
}

// The code boxes look their entry up in a master table; the consultant's name box is open for
// typing only while no code stands beside it.
TEST_F(BookingScreen, ConsultantSampleCollectorAndPanelFromTheirLists) {
    open();
    startBooking("NEW03");
    enter("Text4", "c01");
    EXPECT_EQ(text("Text4"), "C01");  // as the master holds it
    EXPECT_EQ(text("lreff"), "Dr Mehta");
    // A name that came from the master is locked, so code and name cannot drift apart.
    EXPECT_TRUE(c<QLineEdit>("lreff")->isReadOnly());
    // The name from the master is passed over.
    EXPECT_EQ(focus(), c("Text5"));
    focusOn("Text4");
    // Clearing the code unlocks the name, which is how a consultant outside the master is entered.
    c<QLineEdit>("Text4")->clear();
    tab();
    EXPECT_FALSE(c<QLineEdit>("lreff")->isReadOnly());
    QTest::keyClicks(c("lreff"), "Dr Outside");
    EXPECT_EQ(text("lreff"), "Dr Outside");
    enter("Text5", "S01");
    EXPECT_EQ(text("lsample"), "Ravi Kumar");
    // The panel button with no code shows every panel, ordered by name.
    QString first;
    // The list handler is registered first because the click on the button opens the list, and the
    // handler then works it from inside: it notes the name in the first row and accepts that row.
    picktest::whenShown("lISTfORM", [&](QWidget* list) {
        auto* view = list->findChild<QTableView*>("DataGrid1");
        first = view->model()->index(0, 1).data().toString().trimmed();
        list->findChild<QPushButton*>("OK")->click();
    });
    QTest::mouseClick(c<QToolButton>("Image2"), Qt::LeftButton);
    settle();
    EXPECT_EQ(first, "Army");
    // The first row by name is Army and its code is P2, so an order by code would have given
    // another panel here.
    EXPECT_EQ(text("tpanel"), "P2");
}

// ---- the tests and their amounts ----

TEST_F(BookingScreen, TestsBookedByCodeWithPanelRateDepartmentTaxAndChecks) {
    // Booking by typed code has to find the rate, the department and its tax, and refuse what
    // cannot be booked. The panel is entered before the first test, since the rate is chosen when
    // a test is booked.
    open();
    startBooking("NEW04");
    enter("tpanel", "P1");
    book("CBC");
    EXPECT_EQ(cell(1, colTestName), "Complete Blood Count");
    EXPECT_EQ(cell(1, colRate), "150.00");  // the panel's rate
    book("GLU");
    EXPECT_EQ(cell(2, colRate), "100.00");   // no panel rate: the library's
    EXPECT_EQ(cell(2, colTaxPct), "12.00");  // its head's department
    EXPECT_EQ(cell(2, colTaxAmt), "12.00");
    // The code is typed with a leading blank and in small letters, yet it counts as the CBC
    // already in row 1. The refused entry must leave row 3 empty.
    prompts.expectMessage("Test : Complete Blood Count already selected ");
    book(" cbc");
    EXPECT_EQ(cell(3, colTestId), "");
    // A test without a department is not booked.
    prompts.expectMessage("The Department for this Test has not been Assigned");
    book("XDEP");
    EXPECT_EQ(cell(3, colTestId), "");
    // The two refused codes add nothing: rates 150 + 100 = 250, tax 12 % of 100 = 12, together
    // 262. A cash booking counts as paid in full, so the balance is zero.
    EXPECT_EQ(text("TOTTEST"), "2");
    EXPECT_EQ(text("Testamt"), "250.00");
    EXPECT_EQ(text("taxamt"), "12.00");
    EXPECT_EQ(text("amttot"), "262.00");
    EXPECT_EQ(text("tamtPAID"), "262.00");
    EXPECT_EQ(text("balamt"), "0.00");
}

}  // namespace

namespace {

// Each step starts from the state the one before it left, so the steps cannot be reordered or run
// alone. One running booking shows that a change in any place reaches all six totals.
TEST_F(BookingScreen, TotalsFollowEveryChangeAsComputedByHand) {
    open();
    startBooking("NEW05");
    book("CBC");  // 200, no tax
    book("GLU");  // 100, 12 % tax
    // One change and the totals it must lead to. The action receives the fixture, so it works the
    // screen through the same helpers as the test body.
    struct Step {
        const char* what;
        std::function<void(BookingScreen&)> act;
        // Kept as text because the display itself is compared: a paid amount typed or reset shows
        // as 100 or 0, a computed one as 312.00.
        const char *rate, *concession, *tax, *net, *paid, *balance;
    };
    // Tax is taken after the discount: 10 % off 100 leaves 90, and 12 % of that is 10.80. The
    // collection charge of 50 is added untaxed, 300 - 10 + 10.80 + 50 = 350.80. Changing a rate on
    // credit drops the 100 already typed as paid. FREE discounts the tests fully and removes their
    // tax, but the 50 stays owed.
    const Step steps[] = {
        {"two tests", [](BookingScreen&) {}, "300.00", "0.00", "12.00", "312.00", "312.00", "0.00"},
        {"10 % off glucose", [](BookingScreen& s) { s.editCell(2, colDiscPct, "10"); }, "300.00",
         "10.00", "10.80", "300.80", "300.80", "0.00"},
        {"home collection 50", [](BookingScreen& s) { s.enter("texamt", "50"); }, "300.00", "10.00",
         "10.80", "350.80", "350.80", "0.00"},
        {"credit", [](BookingScreen& s) { s.choosePayType("CREDIT"); }, "300.00", "10.00", "10.80",
         "350.80", "0", "350.80"},
        {"100 paid on credit", [](BookingScreen& s) { s.enter("tamtPAID", "100"); }, "300.00",
         "10.00", "10.80", "350.80", "100", "250.80"},
        {"rate of CBC 250", [](BookingScreen& s) { s.editCell(1, colRate, "250"); }, "350.00",
         "10.00", "10.80", "400.80", "0", "400.80"},
        {"free", [](BookingScreen& s) { s.choosePayType("FREE"); }, "350.00", "350.00", "0.00",
         "50.00", "0", "50.00"},
        {"cash again", [](BookingScreen& s) { s.choosePayType("CASH"); }, "350.00", "10.00",
         "10.80", "400.80", "400.80", "0.00"},
    };
    // The step's name is added to each check, since one loop reports for all the steps.
    for (const Step& s : steps) {
        s.act(*this);
        EXPECT_EQ(text("Testamt"), s.rate) << s.what;
        EXPECT_EQ(text("TOTCONC"), s.concession) << s.what;
        EXPECT_EQ(text("taxamt"), s.tax) << s.what;
        EXPECT_EQ(text("amttot"), s.net) << s.what;
        EXPECT_EQ(text("tamtPAID"), s.paid) << s.what;
        EXPECT_EQ(text("balamt"), s.balance) << s.what;
    }
    // FREE must not have written its full discount into the rows: the 10 % given earlier is still
    // there, which is why going back to CASH restores 10.00 and 10.80.
    EXPECT_EQ(cell(2, colDiscPct), "10.00");
}

// F7 in the grid opens the concession dialog. The first booking tests what stands in its way, the
// second spreads a percentage over three tests and checks the rows against the total.
TEST_F(BookingScreen, ConcessionIsSpreadOverTheRowsAndAddsUpToItsAmount) {
    open();
    startBooking("NEW06");
    book("CBC");
    book("ESR");
    book("GLU");
    // Only row 1 gets a discount, so the rows hold 5, 0 and 0 percent and F7 has to ask before it
    // treats them alike.
    editCell(1, colDiscPct, "5");
    // Two messages are expected from a single F7, in this order: first the question about the
    // unequal rows, then the refusal because concessions are switched off.
    prompts.expectMessage("Percentage are Different\nDo you Want to mark All Equal", ui::Yes);
    prompts.expectMessage(
        "No Concession is allowed. If you want to allow concession, please goto Top "
        "Menu->Settings->Tunning Settings. Select \"Accept Test\" tab and tick Allow Concession");
    focusOn("fg1");
    press(Qt::Key_F7);
    // The setting is read when F7 is pressed, not when the screen opened.
    db.setting("lbConc", "Y");
    prompts.expectMessage("Percentage are Different\nDo you Want to mark All Equal", ui::Yes);
    // Set inside the handler, so the test fails if F7 brings no dialog at all.
    bool shown = false;
    picktest::whenShown("frmLabConcession", [&shown](QWidget* d) {
        shown = true;
        QTest::mouseClick(d->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    });
    focusOn("fg1");
    press(Qt::Key_F7);
    EXPECT_TRUE(shown);
    screen->exitbtn();

    // Starts again with equal rows, so F7 goes straight to the dialog without the question.
    db.setting("lbConc", "Y");
    open();
    startBooking("NEW07");
    book("CBC");
    book("ESR");
    book("GLU");
    picktest::whenShown("frmLabConcession", [](QWidget* d) {
        EXPECT_EQ(d->findChild<zvTextBox*>("tconcamt")->text(), "0");
        auto* p = d->findChild<zvTextBox*>("tconcp");
        // The box is a composite widget; focus and keys have to go to its inner line edit.
        p->textBox()->setFocus();
        QTest::keyClicks(p->textBox(), "10");
        // Leaving the percent box is what computes the amount: 10 % of 200 + 80 + 100 is 38.
        QTest::keyClick(p->textBox(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(d->findChild<zvTextBox*>("tconcamt")->text(), "38");
        // The authority is typed in the dialog and must come back to the screen's own box together
        // with the concession.
        d->findChild<QLineEdit*>("tconcauth")->setText("CA1");
        QTest::mouseClick(d->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    });
    focusOn("fg1");
    press(Qt::Key_F7);
    EXPECT_EQ(text("tconcauth"), "CA1");
    // The screen's boxes show the grid's concession and take no typing.
    EXPECT_TRUE(c<zvTextBox>("tconcp")->textBox()->isReadOnly());
    EXPECT_TRUE(c<zvTextBox>("tconcamt")->textBox()->isReadOnly());
    // Ten percent row by row: 20 of 200, 8 of 80 and 10 of 100, which is the 38 agreed in the
    // dialog. The amounts are compared as text, and the last one stands without decimals.
    EXPECT_EQ(cell(1, colDiscAmt), "20.00");
    EXPECT_EQ(cell(2, colDiscAmt), "8.00");
    EXPECT_EQ(cell(3, colDiscAmt), "10");
    EXPECT_EQ(cell(3, colDiscPct), "10.00");
    EXPECT_EQ(text("TOTCONC"), "38.00");
    EXPECT_EQ(text("amttot"), "352.80");  // 380 - 38 + 90 x 12 %
}

// The dialog takes no concession above the test amount, as the grid's Disc% takes
// no percent above 100: refused in plain words where it is typed, the box keeping
// what was typed and the focus, and at OK (said once when the box said it already).
TEST_F(BookingScreen, AConcessionAboveTheBillIsRefusedInItsDialog) {
    // Concessions must be allowed, or F7 would end in a refusal and the dialog with its limits
    // would not be reached.
    db.setting("lbConc", "Y");
    open();
    startBooking("NEW08");
    book("CBC");
    book("ESR");
    book("GLU");
    const QString overPercent = "The concession cannot be more than 100 % of the test amount.";
    // Becomes true only at the end of the handler. It therefore fails the test both when the
    // dialog does not appear and when the last F5 does not close it.
    bool accepted = false;
    picktest::whenShown("frmLabConcession", [&](QWidget* d) {
        auto* p = d->findChild<zvTextBox*>("tconcp");
        auto* a = d->findChild<zvTextBox*>("tconcamt");
        // Selects the old content before typing, because a refused value stays in the box and new
        // digits would otherwise be added to it.
        const auto type = [](zvTextBox* box, const char* value) {
            box->textBox()->setFocus();
            box->textBox()->selectAll();
            QTest::keyClicks(box->textBox(), value);
        };
        type(p, "120");
        prompts.expectMessage(overPercent);
        QTest::keyClick(p->textBox(), Qt::Key_Tab);
        QApplication::processEvents();
        // The refusal keeps the user in the box with the 120 still there to correct, and the
        // amount beside it must not have followed the wrong percentage.
        EXPECT_EQ(QApplication::focusWidget(), p->textBox());
        EXPECT_EQ(p->text(), "120");
        EXPECT_EQ(a->text(), "0");
        // Clicked, OK leaves the box, which says why; OK itself adds nothing.
        prompts.expectMessage(overPercent);
        QTest::mouseClick(d->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(d->isVisible());
        // Exactly 100 % is the highest value accepted; it gives the whole 380.
        type(p, "100");
        QTest::keyClick(p->textBox(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(a->text(), "380");
        type(a, "500");
        prompts.expectMessage("The concession cannot be more than the test amount (380.00).");
        // F5 does the work of OK from inside a box, so the amount has to be checked on this path
        // as well, without the focus having left it first.
        QTest::keyClick(a->textBox(), Qt::Key_F5);
        QApplication::processEvents();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), a->textBox());
        // 190 is half of 380, so once accepted it reaches the rows as 50 % each.
        type(a, "190");
        QTest::keyClick(a->textBox(), Qt::Key_F5);
        QApplication::processEvents();
        // Noted while the handler still has the dialog at hand.
        accepted = !d->isVisible();
    });
    focusOn("fg1");
    press(Qt::Key_F7);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(text("TOTCONC"), "190.00");
    EXPECT_EQ(cell(1, colDiscPct), "50.00");
}

// A plain function, tested without a screen. Fractions below one keep their leading zero, also
// behind a minus sign, and whole numbers carry no point.
TEST(ConcessionNumberText, ShowsTheNumberWithoutABarePoint) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"}, {38, "38"}, {0.5, "0.5"}, {12.25, "12.25"}, {-0.5, "-0.5"}};
    // Converted to a standard string so that a failure prints readable text.
    for (const auto& [value, shown] : cases)
        EXPECT_EQ(booking::ConcessionNumberText(value).toStdString(), shown) << value;
}

// Rounds a concession to the nearest multiple of a set amount, or leaves it alone when rounding is
// off.
TEST(ConcessionRoundOff, ToTheLaboratorysRoundOffAmount) {
    struct Case {
        double amount, roundOff;
        bool on;
        double expected;
    };
    // 123 by 10 goes down to 120 and 128 up to 130. An exact half goes to the even number, so 12.5
    // gives 12 while 13.5 gives 14. A round-off of 0 still yields a whole number, 0.4 leaves 12.3
    // unchanged, and with the switch off 123 stays 123.
    const Case cases[] = {{123, 10, true, 120}, {128, 10, true, 130}, {120, 10, true, 120},
                          {12.5, 1, true, 12},  {13.5, 0, true, 14},  {12.3, 0.4, true, 12.3},
                          {123, 10, false, 123}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(booking::RoundedConcession(c.amount, c.on, c.roundOff), c.expected)
            << c.amount << " by " << c.roundOff;
}

}  // namespace

namespace {

// Two stored bookings: one of a known patient (hospital-linked, paid by cheque,
// paid more later), one of a patient the laboratory no longer has, cancelled.
void storeBookings(BookingDatabase& db) {
    // Clears the bookings already there, so that LB-0000011 is the first and LB-0000012 the last.
    // The tests that step with Next and Back, and those that expect the first and last messages,
    // rest on this.
    db.exec("delete from labm");
    db.exec(
        "insert into labm (labno, pcode, patname, tdate, refcon, consname, samcon, paid, "
        "rctno, panel, cashval, hcollamt, concauth, concdescr, cancellab, dcode) values "
        "('LB-0000011', 'P0000101', 'Tom Baker', ?, 'C01', 'Dr Mehta', 'S01', 180, "
        "'R-00000004', 'P1', 'CASH', 30, 'CA1', 'Staff', 0, 'HAEM')",
        {base::DateTime::fromParts(2024, 3, 4, 9, 5)});
    // Consultant, panel, sample collector and collection charge are left out here, so loading this
    // booking after the other one shows whether old values are cleared. The pay type is stored in
    // small letters on purpose.
    db.exec(
        "insert into labm (labno, pcode, patname, tdate, paid, rctno, cashval, cancellab, "
        "dcode) values ('LB-0000012', 'GONE', 'Old Name', ?, 0, 'R-00000005', 'credit', 1, "
        "'BIO')",
        {base::DateTime::fromParts(2024, 3, 5, 14, 30)});
    // The columns are lab number, test code, booked code, rate, department, department number and
    // row order. SGPT and SGOT were booked together as LFT and each carries the whole profile's
    // 500, so the profile must be counted once.
    const char* rows[][7] = {
        {"LB-0000011", "CBC", "CBC", "150", "HAEM", "H1", "1"},
        {"LB-0000011", "SGPT", "LFT", "500", "LAB", "L1", "2"},
        {"LB-0000011", "SGOT", "LFT", "500", "LAB", "L1", "3"},
        {"LB-0000012", "GLU", "GLU", "100", "BIO", "", "1"},
    };
    for (const auto& r : rows)
        db.exec(
            "insert into labtest (labno, tcode, bcode, rate, dcode, dno, booksno, consp, consa, "
            "taxperc, taxamt) values (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0)",
            {QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), QString::fromLatin1(r[2]),
             QString::fromLatin1(r[3]).toDouble(), QString::fromLatin1(r[4]),
             QString::fromLatin1(r[5]), QString::fromLatin1(r[6]).toDouble()});
    // Payment details exist for the first booking alone; the mode is a small b, which the screen
    // has to show as BANK.
    db.exec(
        "insert into payment (rectno, labno, sno, paymode, chqno, bankname, chqdt) values "
        "('R-00000004', 'LB-0000011', 1, 'b', '000123', 'State Bank', ?)",
        {base::DateTime::fromParts(2024, 3, 1)});
    // A later payment of 120, tied to the booking by its reference number and kept apart from the
    // 180 in the booking row.
    db.exec(
        "insert into accounts (vcode, tc, acode, drcr, amt, refno) values ('PP0001', 'PP', "
        "'CASH', 'C', 120, 'LB-0000011')");
}

// Loads a booking with every kind of detail and then a bare one, so that anything the screen fails
// to clear shows up in the second.
TEST_F(BookingScreen, LoadingShowsTheBookingAndNothingOfThePreviousOne) {
    storeBookings(db);
    open();
    screen->FILLDETAILS("LB-0000011");
    EXPECT_EQ(text("txtlabno"), "LB-0000011");
    EXPECT_EQ(text("Text3"), "Tom Baker");
    EXPECT_EQ(text("txtage"), "60");
    // Hour and minute are separate boxes without leading zeros: 9:05 shows as 9 and 5.
    EXPECT_EQ(text("zvhours"), "9");
    EXPECT_EQ(text("zvminutes"), "5");
    EXPECT_EQ(text("lsample"), "Ravi Kumar");
    // One grid row for the run of a profile's members.
    EXPECT_EQ(cell(1, colTestId), "CBC");
    EXPECT_EQ(cell(2, colTestId), "LFT");
    EXPECT_EQ(cell(2, colTestName), "Liver Profile");
    EXPECT_EQ(cell(3, colTestId), "");
    EXPECT_EQ(c<ui::Grid>("MSHFlexGrid1")->textMatrix(0, 0), "HAEM - ");
    EXPECT_EQ(c<ui::Grid>("MSHFlexGrid1")->textMatrix(0, 3), "L1");
    EXPECT_EQ(text("cmbpaymode"), "BANK");
    EXPECT_EQ(text("TCHQNO"), "000123");
    EXPECT_EQ(text("lblOtherPayVal"), "120.00");
    EXPECT_TRUE(c("lblotherPayment")->isVisibleTo(screen));
    // The stored paid amount stays; the totals come from the rows.
    EXPECT_EQ(text("Testamt"), "650.00");
    // Tests 150 + 500 = 650, plus 30 for collection, is 680. Less the stored 180 and the later
    // 120, the balance is 380.
    EXPECT_EQ(text("amttot"), "680.00");
    EXPECT_EQ(text("tamtPAID"), "180");
    EXPECT_EQ(text("balamt"), "380.00");
    EXPECT_FALSE(c("lblbillcancel")->isVisibleTo(screen));

    // Next goes from the booking on screen to the following lab number, without a reload in
    // between that could clear the fields.
    screen->nextbtn();
    EXPECT_EQ(text("txtlabno"), "LB-0000012");
    // A patient no longer stored leaves empty fields, not the previous patient's.
    EXPECT_EQ(text("Text3"), "Old Name");
    EXPECT_EQ(text("txtage"), "0");
    EXPECT_EQ(text("Text4"), "");
    EXPECT_EQ(text("pmode"), "CREDIT");
    EXPECT_EQ(text("tamtPAID"), "0");
    // The payment panel falls back to CASH because this booking has no payment row. It is separate
    // from the pay type above it, which reads CREDIT.
    EXPECT_EQ(text("cmbpaymode"), "CASH");
    EXPECT_FALSE(c("lblotherPayment")->isVisibleTo(screen));
    EXPECT_EQ(text("lblbillcancel"), "This Lab no is canceled");
    EXPECT_TRUE(c("lblbillcancel")->isVisibleTo(screen));
    // A cancelled booking can be looked at but not edited; the command itself refuses.
    prompts.expectMessage("This Lab no has been canceled, so it can't be edit");
    screen->EDITBTN();
    // At either end of the bookings the step is answered with a message and the booking on screen
    // stays.
    prompts.expectMessage("THIS IS THE LAST TEST");
    screen->nextbtn();
    EXPECT_EQ(text("txtlabno"), "LB-0000012");
    screen->backbtn();
    EXPECT_EQ(text("txtlabno"), "LB-0000011");
    prompts.expectMessage("THIS IS THE FIRST TEST");
    screen->backbtn();
}

// Makes the deletion fail at one of its statements and checks that nothing is lost: the booking
// stays stored and on screen, and the user is told where the details are.
TEST_F(BookingScreen, ADeletionTheDatabaseRefusedKeepsTheBookingAndItsWordsForTheLog) {
    storeBookings(db);
    db.setting("lbendelbtn", "Y");
    open();
    screen->FILLDETAILS("LB-0000011");
    // The database cannot take the deletion's statement on the culture rows.
    db.exec("alter table labtestcult rename column labno to labno_before");
    // Two boxes in a row: the question, then the error. The second is matched by a part of its
    // text, since more may follow the words given here.
    prompts.expectMessage("Are You Sure You Want To Delete This Lab No. LB-0000011", ui::Yes)
        .expectMessageContaining(
            "The lab number is not deleted. The database reported an error. The details are in "
            "the error log ");
    screen->delbtn();
    // Both messages must have been used up, which shows that the deletion was tried and did fail.
    EXPECT_FALSE(prompts.pending());
    // The booking's own row is still there although the failing statement concerned another table.
    EXPECT_EQ(db.value("select count(*) from labm where labno = 'LB-0000011'"), "1");
    EXPECT_EQ(text("txtlabno"), "LB-0000011");
}

// The screen is opened for one department, and its list must keep to that department.
TEST_F(BookingScreen, ListPicksABookingOfTheChosenDepartmentAndEscShowsTheLatest) {
    storeBookings(db);
    open("HAEM");
    int listed = -1;
    picktest::whenShown("lISTfORM", [&](QWidget* list) {
        auto* view = list->findChild<QTableView*>("DataGrid1");
        listed = view->model()->rowCount();
        QTest::keyClick(view, Qt::Key_Escape);
    });
    click("Cmdlist");
    // Two bookings are stored and one of them is HAEM, so the list holds one row.
    EXPECT_EQ(listed, 1);
    // Nothing was picked. Escape brings the latest booking of the department, LB-0000011, although
    // LB-0000012 is the latest of all.
    EXPECT_EQ(text("txtlabno"), "LB-0000011");
    // Next and Back are not kept to the department.
    screen->nextbtn();
    EXPECT_EQ(text("txtlabno"), "LB-0000012");
}

// With birth dates in use the age is worked out from the date, but a patient who has none must
// keep the stored 41 years and 2 months and not fall to zero.
TEST_F(BookingScreen, PatientWithoutAStoredBirthDateKeepsHisAge) {
    db.setting("syspatdob", "Y");
    open();
    startBooking("P0000100");
    EXPECT_EQ(text("txtage"), "41");
    // Calls the calculation directly, where it could do harm: there is no date to reckon from.
    screen->getpatAge();
    EXPECT_EQ(text("txtage"), "41");
    EXPECT_EQ(text("txtmon"), "2");
    screen->exitbtn();
    open();
    startBooking("P0000101");
    screen->getpatAge();
    // The expected age is computed for today with the same function and not written as a number,
    // since it grows with the calendar while the birth date stays.
    int y = 0, m = 0, d = 0;
    booking::AgeBetweenDates(core::ServerNow(), base::DateTime::fromParts(1964, 5, 20), y, m, d);
    EXPECT_EQ(text("txtage"), std::to_string(y));
}

}  // namespace

namespace {

// A booking with a hospital number reads its patient from a second database when the link is on.
// The same booking is loaded under three link states.
TEST_F(BookingScreen, HospitalLinkedBookingTakesItsPatientFromTheHospital) {
    storeBookings(db);
    // The hospital number is what marks the stored booking as hospital-linked.
    db.exec("update labm set patno = 'H77' where labno = 'LB-0000011'");
    db.setting("lbendelbtn", "Y");
    // The hospital's own database, with its own record of the patient.
    auto hospital = db.folder.openLocalDatabase("Halvermed.mdb");
    hospital->execute(
        "create table patient (code varchar(10), name varchar(50), pre varchar(10), "
        "sex varchar(1), age integer, mons integer, days integer, dob datetime, "
        "loginid varchar(50), NameRegion varchar(50), nation varchar(20), addr1 "
        "varchar(35), addr2 varchar(35), addr3 varchar(35), phone1 varchar(20), "
        "mobile varchar(20), GName varchar(50))");
    // Same patient code, but another name, sex and age, so the name on screen tells which database
    // was read.
    hospital->execute(
        "insert into patient (code, name, sex, age) values ('P0000101', "
        "'Thomas Baker', 'f', 61)");
    struct Case {
        const char* link;
        bool connected;
        const char* name;
        bool deleteEnabled;
    };
    // Link off takes the laboratory's name, link on the hospital's. In the third case the link is
    // on with no connection behind it; its name field is not used, because the check below expects
    // the laboratory's name there.
    const Case cases[] = {{"n", true, "Tom Baker", false},
                          {"Y", true, "Thomas Baker", false},
                          {"Y", false, "", false}};
    for (const Case& k : cases) {
        db.setting("LBLINKLAB", QString::fromLatin1(k.link));
        // The connection belongs to the application object shared by the whole program, so it has
        // to be set before the screen opens.
        core::app().hospitalConnection = k.connected ? hospital : nullptr;
        if (!k.connected) {
            prompts.expectMessage("Link with QV does not exists");
            // The error window is closed from its handler, so that the load can go on to the
            // checks that follow.
            picktest::whenShown("frmDetailError", [](QWidget* w) { w->close(); });
        }
        open();
        screen->FILLDETAILS("LB-0000011");
        EXPECT_EQ(text("Text3"), k.connected ? k.name : "Tom Baker") << k.link;
        EXPECT_EQ(text("TREGNO"), "H77");
        EXPECT_TRUE(c("TREGNO")->isVisibleTo(screen));
        // A hospital booking is kept from deleting unless the manager may modify tests.
        EXPECT_EQ(c("cmddelete")->isEnabled(), k.deleteEnabled) << k.link;
        // The next booking, not hospital-linked, has its buttons back.
        screen->nextbtn();
        EXPECT_TRUE(c("cmddelete")->isEnabled());
        screen->exitbtn();
        settle();
    }
    // Takes the connection out of the shared application object again, so that later tests do not
    // run with a hospital attached.
    core::app().hospitalConnection.reset();
}

}  // namespace

namespace {

// On a 1024 x 768 monitor the fast test panel stands within the screen: a test
// name longer than its button shows cut, whole in its tip, and books whole.
TEST_F(BookingScreen, FastTestPanelFitsASmallMonitorAndBooksTheWholeName) {
    // One past booking is enough to put CBC, with its long name, on the first fast button.
    db.exec("insert into labtest (labno, tcode, bcode, tdate) values ('OLD1', 'CBC', 'CBC', ?)",
            {base::DateTime::fromParts(2024, 1, 9)});
    open();
    screen->resize(1024, 700);
    settle();
    startBooking("NEW08");
    auto* panel = c("frmdet");
    ASSERT_TRUE(panel->isVisible());
    // Panel against screen first, then each visible widget against the panel; together they show
    // that nothing is cut off at an edge.
    EXPECT_TRUE(screen->rect().contains(panel->geometry()));
    for (QWidget* w : panel->findChildren<QWidget*>()) {
        // Hidden children keep a geometry of their own but take no room the user could miss, so
        // they are passed over.
        if (!w->isVisibleTo(panel)) continue;
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(panel->rect().contains(w->geometry()));
        if (auto* l = qobject_cast<QLabel*>(w)) {
            // A wrapping label can be as narrow as it likes if it is tall enough for its lines;
            // any other label must be wide enough for its whole text.
            if (l->wordWrap())
                EXPECT_GE(l->height(), l->heightForWidth(l->width()));
            else
                EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()));
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            // Strictly narrower, because a button also needs room for its border.
            EXPECT_LT(b->fontMetrics().horizontalAdvance(b->text()), b->width());
        }
    }
    auto* cbc = c<QPushButton>("Command3_0");
    // The shortened caption ends in the single ellipsis character, not in three dots.
    EXPECT_TRUE(cbc->text().endsWith(QChar(0x2026))) << cbc->text().toStdString();
    EXPECT_EQ(cbc->toolTip(), "Complete Blood Count");
    // The button must book by its test and not by its shortened caption, so the grid shows the
    // whole name.
    click("Command3_0");
    EXPECT_EQ(cell(1, colTestId), "CBC");
    EXPECT_EQ(cell(1, colTestName), "Complete Blood Count");
}

// The header's first line in the maximised booking screen of a 1024 x 768
// monitor, with the collection centre shown and without: every caption whole,
// every box inside the header's border, each beside the one before it, and the
// fast test panel clear of the header.
TEST_F(BookingScreen, HeaderFirstLineFitsASmallMonitorWithOrWithoutTheCollectionCentre) {
    // A centre with a code of ten characters gives the selection box something long to show.
    db.exec("insert into collcentre (code, name) values ('NORTHWING1', 'North Wing')");
    // The screen is opened from the main window's menu, so the shell's windows are registered
    // before any menu command runs.
    shell::RegisterShellWindows();
    // Listed in the order in which they stand from left to right; the overlap check below depends
    // on it.
    const char* const line[] = {"lblCollcentre", "combcollcentre", "lblPatientID", "TxtPatientID",
                                "lblDate",       "zvDate1",        "lbhours",      "zvhours",
                                "lblColon",      "zvminutes",      "lblLabNo",     "txtlabno"};
    for (bool centre : {true, false}) {
        SCOPED_TRACE(centre ? "collection centre shown" : "no collection centre");
        db.setting("Iscolcentr", centre ? "Y" : "N");
        // A fresh main window for each pass, so the screen is built under the setting just written
        // and goes away with its window at the end of the pass.
        shell::MDIForm1 main;
        main.resize(1024, 768);
        main.show();
        main.runMenu("mnuaccpttest");
        // An empty window list yields a null pointer here, which the next check turns into a clean
        // failure.
        QMdiSubWindow* sub = main.mdiArea()->subWindowList().value(0);
        ASSERT_TRUE(sub);
        // The fixture's helpers find their widgets through this pointer, so it has to point at the
        // screen the menu opened before any of them is used.
        screen = qobject_cast<booking::frmAcceptTest*>(sub->widget());
        ASSERT_TRUE(screen);
        EXPECT_TRUE(sub->isMaximized());
        settle();
        startBooking("P0000100");
        EXPECT_EQ(c("combcollcentre")->isVisibleTo(screen), centre);
        QWidget* header = c("Picture1");
        // The visible part of the window area is the measure: a header that fits its own screen
        // could still reach beyond it.
        QWidget* frame = main.mdiArea()->viewport();
        EXPECT_TRUE(
            frame->rect().contains(QRect(header->mapTo(frame, QPoint(0, 0)), header->size())));
        EXPECT_FALSE(c("frmdet")->geometry().intersects(header->geometry()));
        const QRect inside = header->rect().adjusted(1, 1, -1, -1);  // within the border line
        // Below any valid position, so the first visible widget has nothing to clear.
        int rightOfLast = -1;
        for (const char* name : line) {
            QWidget* w = c(name);
            if (!w->isVisibleTo(screen)) continue;
            SCOPED_TRACE(name);
            EXPECT_TRUE(inside.contains(w->geometry()));
            // The right edge of a QRect is its last pixel, so greater than means touching is
            // allowed and overlapping is not.
            EXPECT_GT(w->x(), rightOfLast);
            rightOfLast = w->geometry().right();
            if (auto* l = qobject_cast<QLabel*>(w)) {
                EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()));
            }
        }
        // The last widget visited must be the lab number box; were it hidden, the loop would have
        // skipped it unnoticed.
        EXPECT_EQ(rightOfLast, c("txtlabno")->geometry().right());
    }
}

// Four ways of working with the tests of one booking: typing, the most-booked buttons, the picker
// of F1 and the member list of F9.
TEST_F(BookingScreen, PickerAndMostBookedButtonsAddTestsAndF9ListsTheMembers) {
    // Bookings of the past: glucose most often, then CBC.
    for (int i = 0; i < 3; ++i)
        db.exec("insert into labtest (labno, tcode, bcode, tdate) values (?, 'GLU', 'GLU', ?)",
                {QStringLiteral("OLD%1").arg(i), base::DateTime::fromParts(2024, 1, 1 + i)});
    // Later than the glucose rows but only one of them, so the button order can come only from the
    // count.
    db.exec("insert into labtest (labno, tcode, bcode, tdate) values ('OLD9', 'CBC', 'CBC', ?)",
            {base::DateTime::fromParts(2024, 1, 9)});
    open();
    EXPECT_EQ(c<QPushButton>("Command3_0")->text(), "Glucose");
    EXPECT_EQ(c<QPushButton>("Command3_1")->text(), "Complete Blood Count");
    // Fewer different tests than buttons leaves the rest blank.
    EXPECT_EQ(c<QPushButton>("Command3_2")->text(), "");
    startBooking("NEW08");
    EXPECT_TRUE(c("frmdet")->isVisible());
    book("CBC");
    editCell(1, colDiscPct, "10");
    click("Command3_0");
    EXPECT_EQ(cell(2, colTestId), "GLU");
    // A most-booked button is held to the same rule as a typed code: a test already in the grid is
    // not added twice.
    prompts.expectMessage(" test : Complete Blood Count already exist ");
    click("Command3_1");
    click("Command3_2");  // a blank button does nothing
    // The picker: the booked rows come in chosen, the liver profile is added.
    picktest::whenShown("frmseltest", [](QWidget* w) {
        activate(w);
        auto* p = static_cast<booking::frmseltest*>(w);
        // The picker starts from the rows in the grid, in their order; accepting it must therefore
        // not lose them.
        EXPECT_EQ(p->chosenCodes(), (QStringList{"CBC", "GLU"}));
        // Finds the profile by its code, so the test does not depend on its position in the list.
        // Return then chooses it and F9 hands the choice to the booking screen.
        auto* fgpro = w->findChild<ui::Grid*>("fgpro");
        for (int r = 1; r < fgpro->rows(); ++r)
            if (fgpro->textMatrix(r, 0) == "LFT") fgpro->setCurrent(r, 1);
        fgpro->setFocus();
        QTest::keyClick(fgpro, Qt::Key_Return);
        QTest::keyClick(fgpro, Qt::Key_F9);
    });
    focusOn("fg1");
    press(Qt::Key_F1);
    EXPECT_EQ(cell(1, colTestId), "CBC");
    EXPECT_EQ(cell(1, colDiscPct), "10.00");  // kept
    EXPECT_EQ(cell(3, colTestId), "LFT");
    // The added profile arrives with its library rate of 500, its tax of 5 % and no discount,
    // while row 1 kept its own 10 %. The total before discount is 200 + 100 + 500 = 800.
    EXPECT_EQ(cell(3, colRate), "500.00");
    EXPECT_EQ(cell(3, colTaxPct), "5.00");
    EXPECT_EQ(cell(3, colDiscPct), "0.0");
    EXPECT_EQ(text("Testamt"), "800.00");
    // Esc in the picker leaves the grid as it was.
    picktest::whenShown("frmseltest", [](QWidget* w) {
        activate(w);
        w->findChild<ui::Grid*>("fg1")->setFocus();
        QTest::keyClick(w->findChild<ui::Grid*>("fg1"), Qt::Key_Escape);
    });
    focusOn("fg1");
    press(Qt::Key_F1);
    EXPECT_EQ(cell(3, colTestId), "LFT");
    // On the booking screen F9 opens and closes the member list. A profile is replaced there by
    // its members, LFT by SGPT and SGOT, and a single test stands for itself.
    press(Qt::Key_F9);
    auto* members = c<ui::Grid>("fgtest");
    ASSERT_TRUE(members->isVisible());
    QStringList codes;
    for (int r = 1; r < members->rows(); ++r)
        if (!members->textMatrix(r, 0).isEmpty()) codes << members->textMatrix(r, 0);
    EXPECT_EQ(codes, (QStringList{"CBC", "GLU", "SGPT", "SGOT"}));
    press(Qt::Key_F9);
    EXPECT_FALSE(members->isVisible());
}

// A most-booked button pressed while the code box stands open and empty on the row
// it fills: the box closes and the cursor moves to the next free row, so the code
// typed next books a row of its own instead of replacing the button's test unseen.
TEST_F(BookingScreen, AMostBookedButtonBesideAnOpenCodeBoxKeepsItsTest) {
    // Puts glucose on the first button, so that the click below books a known test.
    db.exec("insert into labtest (labno, tcode, bcode, tdate) values ('OLD1', 'GLU', 'GLU', ?)",
            {base::DateTime::fromParts(2024, 1, 9)});
    open();
    startBooking("NEW08");
    // An unknown code opens the picker; Esc there leaves the box open and empty.
    picktest::whenShown("frmseltest", [](QWidget* w) {
        activate(w);
        w->findChild<ui::Grid*>("fg1")->setFocus();
        QTest::keyClick(w->findChild<ui::Grid*>("fg1"), Qt::Key_Escape);
    });
    book("NOPE");
    // These two checks secure the starting point: without an open, empty box the click would not
    // meet the case in question.
    ASSERT_TRUE(c("txt")->isVisible());
    ASSERT_EQ(c<QLineEdit>("txt")->text(), "");
    click("Command3_0");
    EXPECT_EQ(cell(1, colTestId), "GLU");
    EXPECT_TRUE(c("txt")->isHidden());
    // The cursor has left the row the button filled, so typing cannot land on top of glucose.
    EXPECT_EQ(grid()->row(), 2);
    EXPECT_EQ(focus(), grid());
    // The first letter goes to the grid, which opens the code box; the focus has to be asked for
    // again before the rest is typed, because it has moved into that box.
    QTest::keyClicks(focus(), "C");
    settle();
    QTest::keyClicks(focus(), "BC");
    press(Qt::Key_Return);
    EXPECT_EQ(cell(1, colTestId), "GLU");
    EXPECT_EQ(cell(2, colTestId), "CBC");
}

// Edits one row cell by cell. Percent and amount are two views of the same value, so changing
// either must recompute the other, and a refused value must not stay in the row.
TEST_F(BookingScreen, CellEditsRecomputeTheirRowWithinTheirLimits) {
    open();
    startBooking("NEW09");
    book("CBC");  // 200
    struct Edit {
        int col;
        const char* value;
        const char* message;  // nullptr: accepted
        const char *rate, *pct, *amount, *taxPct, *taxAmt;
    };
    // The rows build on each other. An amount of 50 on 200 gives 25 %, a new rate of 300 keeps the
    // 10 % and moves the amount to 30, and a tax of 27 on the remaining 270 gives 10 %. A refused
    // entry clears the pair and does not bring back the former value; the cell refused reads
    // 00.00, its partner 0.00.
    const Edit edits[] = {
        {colDiscPct, "100", nullptr, "200.00", "100.00", "200.00", "0.00", "0.00"},
        {colDiscPct, "100.01", "Percentage should less than 100", "200.00", "00.00", "0.00", "0.00",
         "0.00"},
        {colDiscAmt, "50", nullptr, "200.00", "25.00", "50.00", "0.00", "0.00"},
        {colDiscAmt, "250", "Consession Amount should less than Rate", "200.00", "0.00", "00.00",
         "0.00", "0.00"},
        {colTaxPct, "99", nullptr, "200.00", "0.00", "00.00", "99.00", "198.00"},
        {colTaxPct, "99.5", "Tax(%)  should less than 100", "200.00", "0.00", "00.00", "00.00",
         "0.00"},
        {colDiscPct, "10", nullptr, "200.00", "10.00", "20.00", "00.00", "0.00"},
        {colRate, "300", nullptr, "300.00", "10.00", "30.00", "00.00", "0.00"},
        {colTaxAmt, "27", nullptr, "300.00", "10.00", "30.00", "10.00", "27.00"},
    };
    for (const Edit& e : edits) {
        // A message is queued only for the rows that expect one, so an accepted edit must pass
        // without any box.
        if (e.message) prompts.expectMessage(QString::fromLatin1(e.message));
        editCell(1, e.col, QString::fromLatin1(e.value));
        EXPECT_EQ(cell(1, colRate), e.rate) << e.value;
        EXPECT_EQ(cell(1, colDiscPct), e.pct) << e.value;
        EXPECT_EQ(cell(1, colDiscAmt), e.amount) << e.value;
        EXPECT_EQ(cell(1, colTaxPct), e.taxPct) << e.value;
        EXPECT_EQ(cell(1, colTaxAmt), e.taxAmt) << e.value;
    }
    // F6 empties the row after the question; No keeps it.
    grid()->setCurrent(1, 0);
    prompts.expectMessage("Are You Sure You want to delete This Entry", ui::No);
    press(Qt::Key_F6);
    EXPECT_EQ(cell(1, colTestId), "CBC");
    prompts.expectMessage("Are You Sure You want to delete This Entry", ui::Yes);
    press(Qt::Key_F6);
    EXPECT_EQ(cell(1, colTestId), "");
    EXPECT_EQ(text("Testamt"), "0.00");
}

}  // namespace

namespace {

// The same keys mean different things while browsing and while a booking is entered, so they are
// tried in both states, and a key must not do what its disabled button would refuse.
TEST_F(BookingScreen, KeysRunTheCommandsTheirButtonsAllow) {
    storeBookings(db);
    // Switches the discount columns off; a column width of 0 is how the grid hides them.
    db.setting("syconsamt", "N");
    open();
    EXPECT_EQ(grid()->colWidth(colDiscPct), 0);
    // Puts the focus on a button that is enabled while browsing, so the keys reach the screen.
    focusOn("cmdexit");
    // Browsing: F7 does nothing, Alt+N and Alt+K step through the bookings.
    press(Qt::Key_F7);
    press(Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(text("txtlabno"), "LB-0000011");
    press(Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(text("txtlabno"), "LB-0000012");
    press(Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(text("txtlabno"), "LB-0000011");
    // Alt+S while Save is disabled does nothing.
    press(Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(screen->isVisible());
    // Ctrl with F7, F3 and F2 are switches: the second press must undo the first, so each is
    // pressed twice.
    press(Qt::Key_F7, Qt::ControlModifier);
    EXPECT_TRUE(c("picpaymode")->isVisible());
    press(Qt::Key_F7, Qt::ControlModifier);
    EXPECT_FALSE(c("picpaymode")->isVisible());
    press(Qt::Key_F3, Qt::ControlModifier);
    EXPECT_TRUE(c("frmclinicaldet")->isVisible());
    EXPECT_FALSE(c("cmdinvsave")->isVisibleTo(screen));  // the panel is only shown
    press(Qt::Key_F3, Qt::ControlModifier);
    EXPECT_FALSE(c("frmclinicaldet")->isVisible());
    press(Qt::Key_F2, Qt::ControlModifier);
    // Shows the columns for this session although the setting hides them.
    EXPECT_EQ(grid()->colWidth(colDiscPct), 1000);
    press(Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(grid()->colWidth(colDiscPct), 0);

    // F4 starts a booking, with the time of the start.
    press(Qt::Key_F4);
    EXPECT_EQ(screen->entrymode(), "A");
    EXPECT_TRUE(c("cmdsave")->isEnabled());
    const base::DateTime now = core::ServerNow();
    EXPECT_EQ(text("zvhours"), std::to_string(now.hour()));
    // F3 in the patient box is the patient list, never result entry.
    picktest::whenShown("lISTfORM", [](QWidget* list) {
        QTest::keyClick(list->findChild<QTableView*>("DataGrid1"), Qt::Key_Escape);
    });
    // The patient list is tied to the box that has the focus, so the focus is placed there before
    // F3.
    focusOn("TxtPatientID");
    press(Qt::Key_F3);
    c<QLineEdit>("TxtPatientID")->setText("NEW10");
    tab();
    // The row count is taken first, because F8 is checked by the one row it adds and not by a
    // fixed size.
    const int rows = grid()->rows();
    press(Qt::Key_F8);
    EXPECT_EQ(grid()->rows(), rows + 1);
    c<QComboBox>("pmode")->setCurrentIndex(1);
    press(Qt::Key_F5);
    EXPECT_EQ(text("pmode"), "CREDIT");
    // Esc asks before a booking being entered is thrown away.
    prompts.expectMessage("Close the screen without saving the booking?", ui::No);
    press(Qt::Key_Escape);
    EXPECT_TRUE(screen->isVisible());
    prompts.expectMessage("Close the screen without saving the booking?", ui::Yes);
    press(Qt::Key_Escape);
    settle();
    // The screen may already be deleted after closing, so the pointer is tested before it is used.
    EXPECT_TRUE(!screen || !screen->isVisible());
}

}  // namespace

namespace {

// Runs on the same fixture with the database replaced, to catch SQL that works on one database and
// not on the other.
class BookingScreenOnMariaDb : public ScreenTest {
protected:
    // The fixture asks for the backend through this override.
    Backend backend() const override { return Backend::MariaDb; }
};

// The screen's own queries in MariaDB's dialect: the most-booked tests (a row
// limit), the typed codes with their panel rates and tax, loading and browsing.
TEST_F(BookingScreenOnMariaDb, OpensBooksLoadsAndBrowses) {
    // Goes through opening, browsing and booking in one test, with the amounts the other backend's
    // tests expect.
    storeBookings(db);
    // The stored rows carry no balance, so one is set here for the previous-balance notice to
    // report.
    db.exec("update labm set bal = 75 where labno = 'LB-0000011'");
    for (int i = 0; i < 2; ++i)
        db.exec("insert into labtest (labno, tcode, bcode, tdate) values (?, 'HBA', 'HBA', ?)",
                {QStringLiteral("OLD%1").arg(i), base::DateTime::fromParts(2024, 1, 1 + i)});
    open();
    EXPECT_EQ(c<QLineEdit>("Text3")->maxLength(), 50);
    EXPECT_EQ(c<QPushButton>("Command3_0")->text(), "HbA1c");
    screen->nextbtn();
    EXPECT_EQ(text("txtlabno"), "LB-0000011");
    EXPECT_EQ(text("Text3"), "Tom Baker");
    EXPECT_EQ(cell(2, colTestId), "LFT");
    EXPECT_EQ(text("lblOtherPayVal"), "120.00");
    startBooking("P0000101");
    // The highest stored number is LB-0000012, so the next one offered is 13.
    EXPECT_EQ(text("txtlabno"), "LB-0000013");
    EXPECT_EQ(text("Pbal"), "PATIENT HAS TO PAY A PREVIOUS BALACE AMOUNT OF RS 75.00");
    enter("tpanel", "P1");
    book("CBC");
    book("GLU");
    // The panel's 150 for CBC and 12 % on glucose: 150 + 100 + 12 = 262, as in the test of booking
    // by code.
    EXPECT_EQ(cell(1, colRate), "150.00");
    EXPECT_EQ(cell(2, colTaxAmt), "12.00");
    EXPECT_EQ(text("amttot"), "262.00");
}

}  // namespace

namespace {

// A table of settings, each with a control it shows or hides, followed by the limits for the name
// font.
TEST_F(BookingScreen, SetUpFollowsTheSettings) {
    struct Case {
        const char* code;
        const char* value;
        const char* control;
        bool shown;
    };
    // Only a capital Y switches the department numbers on; y and YES both count as off. With birth
    // dates in use the date box takes the place of the age fields, which is why that setting has
    // two rows.
    const Case cases[] = {
        {"lbdno", "Y", "MSHFlexGrid1", true},        {"lbdno", "y", "MSHFlexGrid1", false},
        {"lbdno", "YES", "MSHFlexGrid1", false},     {"sysadvbtn", "Y", "cmdadvance", true},
        {"LBRQMRDNO", "N", "Text6", false},          {"LBRQMRDNO", "Y", "Label25", true},
        {"lbrqsampleby", "N", "Text5", false},       {"syspatdob", "Y", "zvdob", true},
        {"syspatdob", "Y", "frmage", false},         {"Iscolcentr", "Y", "combcollcentre", true},
        {"Iscolcentr", "N", "combcollcentre", false}};
    for (const Case& k : cases) {
        db.setting(k.code, k.value);
        open();
        // Asks whether the control would show within the screen, so the answer does not hang on
        // the state of the window itself.
        EXPECT_EQ(c(k.control)->isVisibleTo(screen), k.shown) << k.code << "=" << k.value;
        screen->exitbtn();
        settle();
        // Set back to N before the next row, so that one setting is on at a time.
        db.setting(k.code, "N");
    }
    // The name font of a regional name: 8 to 10 points.
    db.setting("lbpatregion", "Y");
    // 14 is held to 10 and 6 is raised to 8; 9.4 comes out as 9, a whole point size.
    const std::pair<const char*, double> sizes[] = {{"14", 10}, {"6", 8}, {"9.4", 9}};
    for (const auto& [size, points] : sizes) {
        // Taken by reference, so a collection created here becomes the one the program reads.
        auto& cache = core::ReportSettingsCache();
        if (!cache) cache = std::make_shared<base::Collection>();
        auto value = std::make_shared<core::clsrepoValue>();
        value->code = "lbszepname";
        value->codevalue = QString::fromLatin1(size);
        // The old entry has to go before the same key is added again with the next size.
        if (cache->contains("lbszepname")) cache->remove(QStringLiteral("lbszepname"));
        cache->add(base::Value(value), "lbszepname");
        open();
        EXPECT_EQ(c("Text3")->font().pointSizeF(), points) << size;
        screen->exitbtn();
        settle();
    }
}

// "F1 : Choose Test" stands on the grid frame's top line: the line must not strike
// its words through. What shows there is the caption as it draws itself.
TEST_F(BookingScreen, TheChooseTestCaptionIsNotStruckThroughByTheGridFrame) {
    // A booking is started and a test booked so that the caption is visible before it is compared.
    open();
    click("CMDADD");
    book("CBC");
    auto* caption = c<QLabel>("Label43");
    ASSERT_TRUE(caption->isVisible());
    QWidget* panel = caption->parentWidget();
    QWidget* frame = c("Shape5");
    // It does cross the frame's top edge.
    ASSERT_TRUE(caption->geometry().intersects(frame->geometry()));
    ASSERT_LT(caption->geometry().top(), frame->geometry().top());
    ASSERT_GT(caption->geometry().bottom(), frame->geometry().top());
    // The first picture is taken from the panel and includes whatever its other children draw over
    // the caption; the second is the caption alone. A frame line across the words makes them
    // differ.
    const QImage onScreen = panel->grab(caption->geometry()).toImage();
    const QImage alone = caption->grab().toImage();
    ASSERT_EQ(onScreen.size(), alone.size());
    // Both are brought to one pixel format, so the comparison is about colours and not about how
    // they are stored.
    EXPECT_EQ(onScreen.convertToFormat(QImage::Format_RGB32),
              alone.convertToFormat(QImage::Format_RGB32));
}

// Which controls are open depends on three things: whether the user browses, adds or edits, the
// settings, and the user's role. The test goes through them in that order.
TEST_F(BookingScreen, ControlsFollowBrowsingAddingAndEditing) {
    storeBookings(db);
    db.setting("lbendelbtn", "Y");
    db.setting("LBMDTEST", "Y");
    open();
    for (const char* name :
         {"TxtPatientID", "Text3", "fg1", "tamtPAID", "pmode", "tconcauth", "tconcdescr"})
        EXPECT_FALSE(c(name)->isEnabled()) << name;
    EXPECT_FALSE(c("cmdsave")->isEnabled());
    EXPECT_TRUE(c("cmddelete")->isEnabled());
    EXPECT_TRUE(c("cmbpaymode")->isEnabled());  // the pay-mode panel still opens
    screen->FILLDETAILS("LB-0000011");
    // Add follows directly on a loaded booking, so name, age, title and dates show whether the old
    // booking was cleared away.
    click("CMDADD");
    EXPECT_EQ(text("Text3"), "");
    EXPECT_EQ(text("txtage"), "0");
    EXPECT_EQ(text("precombo"), "MR.");
    EXPECT_EQ(c<zvDate>("zvdob")->value().date(), core::ServerNow().date());
    EXPECT_EQ(c<zvDate>("TDATE")->value().date(), core::ServerNow().date());
    EXPECT_TRUE(c("cmdsave")->isEnabled());
    // While a booking is being entered, the commands that would leave it for another one are shut.
    for (const char* name : {"CMDADD", "cmdedit", "cmddelete", "cmdback", "Cmdlist", "cmdnext"})
        EXPECT_FALSE(c(name)->isEnabled()) << name;
    // Concession off: its boxes stay shut.
    EXPECT_FALSE(c("tconcp")->isEnabled());
    EXPECT_TRUE(c("tamtPAID")->isEnabled());
    click("cmdcancel");
    screen->FILLDETAILS("LB-0000011");
    click("cmdedit");
    EXPECT_EQ(text("Text3"), "Tom Baker");
    // Patient code, lab number and receipt number identify the stored booking, so an edit cannot
    // change them.
    EXPECT_FALSE(c("TxtPatientID")->isEnabled());
    EXPECT_FALSE(c("txtlabno")->isEnabled());
    EXPECT_FALSE(c("trectno")->isEnabled());
    EXPECT_TRUE(c("zvDate1")->isEnabled());  // a manager may change the date
    EXPECT_EQ(screen->entrymode(), "M");
    click("cmdcancel");
    // A clerk may not change the booking date unless the setting allows it. He may
    // book: a user without rights rows has none, wherever the program's rights check
    // is wired.
    testsupport::CreateDeclaredTables({QStringLiteral("userperm")});
    db.conn->execute(
        "insert into userperm (username, actcode, allowview, allowadd, allowmod, allowdel) "
        "values (?, 'AT', 'Y', 'Y', 'Y', 'Y')",
        {core::app().currentUserName});
    // The rights rows are in place before the role changes, so the refusals below come from the
    // role and not from missing rights.
    core::app().currentUserRole = "FRONTDESK";
    // With the counter scheme the number is not settled until the save, so the lab number box is
    // shut as well.
    db.setting("UseCounter", "Y");
    click("CMDADD");
    EXPECT_FALSE(c("zvDate1")->isEnabled());
    EXPECT_FALSE(c("txtlabno")->isEnabled());
    click("cmdcancel");
    // This setting lifts the ban on the date for a user who is not a manager.
    db.setting("chnuserdat", "Y");
    click("CMDADD");
    EXPECT_TRUE(c("zvDate1")->isEnabled());
}

}  // namespace

namespace {

// A code is normally checked when its cell is left. If the window loses the focus that moment does
// not come, so the save has to check the code itself.
TEST_F(BookingScreen, CodeTypedWhileTheWindowLostTheFocusIsCheckedBeforeTheSave) {
    open();
    startBooking("NEW30");
    // A name is needed, or the save would stop at the missing name before it reached the tests.
    enter("Text3", "asha rao");
    book("CBC");
    // GLU typed into the code cell; then a message box closes and no window
    // takes the focus back, so leaving the cell never checked the code.
    auto* g = grid();
    g->setFocus();
    settle();
    g->setCurrent(2, colTestId);
    QTest::keyClicks(g, "G");
    settle();
    QTest::keyClicks(focus(), "LU");
    // Takes the active window away, leaving no widget with the focus; the check below makes sure
    // that this state was reached.
    QApplication::setActiveWindow(nullptr);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    // The empty rate proves that the code has not been looked up yet; otherwise the save would
    // have nothing left to do.
    EXPECT_EQ(cell(2, colRate), "");
    // Save checks it first: GLU is booked with its rate and department.
    click("cmdsave");
    EXPECT_EQ(db.value("select rate from labtest where tcode = 'GLU'"), "100");
    // The department comes from the same lookup as the rate, so both are read back from the stored
    // row.
    EXPECT_EQ(db.value("select dcode from labtest where tcode = 'GLU'"), "BIO");
}

// Changes the panel three times after tests are booked. The question comes each time; only a Yes
// may touch the rates.
TEST_F(BookingScreen, ChangedPanelOffersItsRatesForTheTestsBooked) {
    open();
    startBooking("NEW11");
    book("CBC");
    book("GLU");
    // Gives row 1 a discount, to see whether its percentage or its amount survives a new rate.
    editCell(1, colDiscPct, "10");
    // No: the rows keep the rates they were booked at.
    prompts.expectMessage(
        "The panel has changed. Do you want to take the rates of the new panel for the tests "
        "already selected?",
        ui::No);
    enter("tpanel", "P1");
    // The panel's rate would be 150; the 200 shows that No was obeyed.
    EXPECT_EQ(cell(1, colRate), "200.00");
    prompts.expectMessage(
        "The panel has changed. Do you want to take the rates of the new panel for the tests "
        "already selected?",
        ui::Yes);
    enter("tpanel", "P2");  // no panel rates: the library's
    EXPECT_EQ(cell(1, colRate), "200.00");
    prompts.expectMessage(
        "The panel has changed. Do you want to take the rates of the new panel for the tests "
        "already selected?",
        ui::Yes);
    enter("tpanel", "P1");
    EXPECT_EQ(cell(1, colRate), "150.00");
    EXPECT_EQ(cell(1, colDiscAmt), "15.00");  // the discount percent kept
    // This panel has no rate of its own for glucose, so the library's 100 stays: 150 + 100 = 250.
    EXPECT_EQ(cell(2, colRate), "100.00");
    EXPECT_EQ(text("Testamt"), "250.00");
}

// Add must ask for permission before it clears anything. The loaded booking, its later payment and
// the mode have to stand as they were after the refusal.
TEST_F(BookingScreen, AddRefusedLeavesTheScreenAsItWas) {
    storeBookings(db);
    db.setting("lbADDNEWtst", "N");
    open();
    screen->FILLDETAILS("LB-0000011");
    prompts.expectMessage(
        "No new Test can be added\n\rFor Adding New Test Please check tuning\n\r \"Allow New "
        "Accept Test\" ");
    click("CMDADD");
    EXPECT_EQ(text("Text3"), "Tom Baker");
    EXPECT_TRUE(c("lblotherPayment")->isVisibleTo(screen));
    // The fast test panel belongs to entering a booking, so it must not have opened.
    EXPECT_FALSE(c("frmdet")->isVisibleTo(screen));
    EXPECT_EQ(screen->entrymode(), "M");
}

}  // namespace

namespace {

// Follows one booking through save, reopening, edit and second save, and compares the screen with
// the stored rows.
TEST_F(BookingScreen, SavedBookingComesBackOnTheReopenedScreen) {
    db.setting("LBMDTEST", "Y");
    open();
    startBooking("NEW20");
    enter("Text3", "meera das");
    enter("Text4", "C01");
    book("CBC");
    book("GLU");
    editCell(2, colDiscPct, "10");
    EXPECT_EQ(text("txtlabno"), "LB-0000007");
    click("cmdsave");
    // The screen opens again on the booking just saved, only to be looked at.
    EXPECT_EQ(text("txtlabno"), "LB-0000007");
    EXPECT_EQ(text("Text3"), "Meera Das");
    EXPECT_EQ(text("lreff"), "Dr Mehta");
    // The receipt number is in the booking when it comes back, as the first of its series.
    EXPECT_EQ(text("trectno"), "R-00000001");
    EXPECT_EQ(cell(1, colTestId), "CBC");
    EXPECT_EQ(cell(2, colDiscPct), "10.00");
    // 200 + 100 less 10 discount, plus 12 % of 90: 300.80.
    EXPECT_EQ(text("amttot"), "300.80");
    EXPECT_EQ(text("balamt"), "0.00");
    EXPECT_FALSE(c("cmdsave")->isEnabled());
    EXPECT_FALSE(c("Text3")->isEnabled());
    // A new patient code must lead to two records, the booking and the patient, both with the
    // tidied name.
    EXPECT_EQ(db.value("select pcode from labm where labno = 'LB-0000007'"), "NEW20");
    EXPECT_EQ(db.value("select name from patient where code = 'NEW20'"), "Meera Das");
    EXPECT_EQ(db.value("select count(*) from labtest where labno = 'LB-0000007'"), "2");
    // Edited and saved by F2: the booking is stored and stays in sight, as after Save.
    click("cmdedit");
    // Five percent of 200 is 10, which lowers the bill from 300.80 to 290.80 while 300.80 is
    // already recorded as paid.
    editCell(1, colDiscPct, "5");
    focusOn("fg1");
    // The discount leaves the booking paid above what it now owes: asked first.
    prompts.expectMessage("The amount is more than the balance of 290.80. Do you want to go on?",
                          ui::Yes);
    press(Qt::Key_F2);
    EXPECT_EQ(text("txtlabno"), "LB-0000007");
    EXPECT_FALSE(c("cmdsave")->isEnabled());
    EXPECT_EQ(db.value("select consp from labtest where labno = 'LB-0000007' and tcode = 'CBC'"),
              "5");
    // Next from an empty screen: the first booking.
    click("cmdcancel");
    EXPECT_EQ(text("txtlabno"), "");
    screen->nextbtn();
    // From an empty screen Next goes to the first stored booking, LB-0000005, and not back to
    // LB-0000007, which was on screen before.
    EXPECT_EQ(text("txtlabno"), "LB-0000005");
}

}  // namespace

namespace {

// What no laboratory can mean is refused before anything is written: the
// message names the field and the focus waits in it.
TEST_F(BookingScreen, ASaveWithoutANameOrWithAnImpossibleAgeIsRefusedAtTheField) {
    open();
    // Counted before the first attempt, so that the refused saves can be shown to have added no
    // row.
    const std::string bookings = db.value("select count(*) from labm").toStdString();
    startBooking("NEW30");
    book("CBC");
    prompts.expectMessage("Please enter the patient's Name.");
    click("cmdsave");
    // It is also the last message shown, so the save stopped there and went on to no further
    // question.
    EXPECT_EQ(prompts.messages().last(), "Please enter the patient's Name.");
    EXPECT_EQ(focus(), c("Text3"));
    enter("Text3", "ramesh iyer");
    enter("txtage", "620");
    prompts.expectMessage("The Age of the patient cannot be 620; it must lie between 0 and 150.");
    click("cmdsave");
    EXPECT_EQ(prompts.messages().last(),
              "The Age of the patient cannot be 620; it must lie between 0 and 150.");
    // The focus sits in the inner line edit of the age box, not in the composite around it.
    EXPECT_EQ(focus(), c<zvTextBox>("txtage")->textBox());
    EXPECT_EQ(db.value("select count(*) from labm").toStdString(), bookings);
    // The patient is not stored either; a refused save leaves no half of a booking behind.
    EXPECT_EQ(db.value("select count(*) from patient where code = 'NEW30'"), "0");
    // Once corrected, the same entry saves, so the refusals have not spoiled the booking in
    // progress.
    enter("txtage", "62");
    click("cmdsave");
    EXPECT_EQ(db.value("select patname from labm where pcode = 'NEW30'"), "Ramesh Iyer");
}

// A box holds no more than its column keeps, so nothing typed is cut in silence.
TEST_F(BookingScreen, TextBoxesTakeNoMoreThanTheirColumnsHold) {
    open();
    startBooking("NEW31");
    EXPECT_EQ(c<QLineEdit>("Text3")->maxLength(), 50);  // labm.patname
    EXPECT_EQ(c<QLineEdit>("lreff")->maxLength(), 50);
    // Sixty letters are offered to a box of fifty; the ten too many are stopped at the box and do
    // not fail or vanish at the save.
    enter("Text3", QString(60, QLatin1Char('a')));
    EXPECT_EQ(text("Text3").size(), 50u);
}

// No must change nothing; Yes must remove the booking together with its tests and its payment, or
// rows without a booking would be left over.
TEST_F(BookingScreen, DeleteRemovesTheWholeLabNumberAfterTheQuestion) {
    storeBookings(db);
    db.setting("lbendelbtn", "Y");
    open();
    screen->FILLDETAILS("LB-0000011");
    prompts.expectMessage("Are You Sure You Want To Delete This Lab No. LB-0000011", ui::No);
    click("cmddelete");
    EXPECT_EQ(db.value("select count(*) from labm where labno = 'LB-0000011'"), "1");
    EXPECT_EQ(text("txtlabno"), "LB-0000011");
    prompts.expectMessage("Are You Sure You Want To Delete This Lab No. LB-0000011", ui::Yes);
    click("cmddelete");
    // Three tables are counted, since each holds rows under this lab number.
    EXPECT_EQ(db.value("select count(*) from labm where labno = 'LB-0000011'"), "0");
    EXPECT_EQ(db.value("select count(*) from labtest where labno = 'LB-0000011'"), "0");
    EXPECT_EQ(db.value("select count(*) from payment where labno = 'LB-0000011'"), "0");
    // The screen opens again empty.
    EXPECT_EQ(text("txtlabno"), "");
    EXPECT_EQ(cell(1, colTestId), "");
    // Without the setting even a manager cannot delete, by the button's command too.
    db.setting("lbendelbtn", "N");
    // The screen is opened again, so its delete button is set by the changed setting.
    screen->exitbtn();
    open();
    screen->FILLDETAILS("LB-0000012");
    EXPECT_FALSE(c("cmddelete")->isEnabled());
    prompts.expectMessage("You are not authorized to Delete this Test");
    // Calls the command past its disabled button: the command has to check the right itself and
    // refuse.
    screen->delbtn();
    EXPECT_EQ(db.value("select count(*) from labm where labno = 'LB-0000012'"), "1");
}

}  // namespace

namespace {

// The dialog works on a copy of the details: they go in when it opens and come back to the screen
// only through OK.
TEST_F(BookingScreen, PatientDialogOfF12ExchangesTheDetailsWithTheScreen) {
    open();
    startBooking("P0000101");
    QString shownName;
    picktest::whenShown("frmlabPatient", [&](QWidget* d) {
        // Read before it is overwritten, to show that the dialog opened with the name on the
        // screen.
        shownName = d->findChild<QLineEdit*>("txtname")->text();
        d->findChild<QLineEdit*>("txtname")->setText("Thomas Baker");
        d->findChild<QLineEdit*>("txtaddr1")->setText("4 Lake View");
        QTest::mouseClick(d->findChild<QPushButton*>("cmdok"), Qt::LeftButton);
    });
    focusOn("Text3");
    press(Qt::Key_F12);
    EXPECT_EQ(shownName, "Tom Baker");
    EXPECT_EQ(text("Text3"), "Thomas Baker");
    // The address has no box of its own in this check, so it is looked up in the screen's patient
    // record.
    EXPECT_EQ(screen->patientRecord().Address1, "4 Lake View");
    // Cancel leaves the screen as it was.
    picktest::whenShown("frmlabPatient", [](QWidget* d) {
        // A changed name followed by Cancel: had the dialog written straight to the screen, this
        // name would show up there.
        d->findChild<QLineEdit*>("txtname")->setText("Someone Else");
        QTest::mouseClick(d->findChild<QPushButton*>("cmdcancel"), Qt::LeftButton);
    });
    focusOn("Text3");
    press(Qt::Key_F12);
    EXPECT_EQ(text("Text3"), "Thomas Baker");
}

}  // namespace
