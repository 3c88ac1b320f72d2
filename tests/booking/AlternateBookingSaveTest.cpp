// The save of the second booking screen on both databases: what a booking
// stores, the numbers it draws, and the failures that leave every table as it
// was.
#include "AlternateBookingFixture.h"
#include "app/booking/LabCancellation.h"
#include "app/booking/LabDeletion.h"
#include "platform/base/NumberText.h"
#include "support/LostCommitDesk.h"

namespace bookingtest {
namespace {

// Each test below runs once per database given in the instantiation. The fixture supplies the
// typed booking and two ways to read tables back as text, so a test can compare whole rows as
// strings.
class AlternateBookingSave : public AlternateScreen, public testing::WithParamInterface<Backend> {
public:
    // The suite's parameter picks the database, so a test body holds nothing that depends on which
    // one it is.
    Backend backend() const override { return GetParam(); }

    void SetUp() override {
        AlternateScreen::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function. Without
        // this check the inserts below would run although the base had given up on its set-up.
        if (IsSkipped() || HasFatalFailure()) return;
        // HC is the charge that ticking Chome brings into the booking, 100 here. XR stands at 0 to
        // show that a ledger without an amount still gets its row in labexamt.
        db.exec("insert into labledgers (code, name, amt) values ('HC', 'Home Collection', 100)");
        db.exec("insert into labledgers (code, name, amt) values ('XR', 'X-Ray Film', 0)");
        // With lbrctAC on, the payment gets a receipt number by itself, which the voucher and
        // payment checks need. LBopvemra makes the collection centre, the second referrer and the
        // Chome box visible, and typeBooking uses them.
        db.setting("lbrctAC", "Y");
        db.setting("LBopvemra", "Y");
    }

    // A new booking as the front desk types it.
    void typeBooking() {
        // Needs an open screen and leaves the entry unsaved. CBC and GLU come to 300 and the home
        // collection adds 100, so the bill is 400; the expected amounts in the tests rest on these
        // figures.
        click("ADD");
        c<QComboBox>("precombo")->setCurrentText("MRS.");
        // The prefix was set from code, so the box is then entered and left by Tab as a user would
        // do it. The sex expected later, FEMALE, follows from MRS.
        focusOn("precombo");
        tab();
        enter("Text3", "asha rao");
        c<QComboBox>("combcollcentre")->setCurrentText("CC1");
        enter("Text4", "C01");
        enter("LREFF1", "dr second");
        // The tick puts the standing HC charge into texamt, which is why that ledger row has to
        // exist before the booking is typed.
        QTest::mouseClick(c<QCheckBox>("Chome"), Qt::LeftButton);
        settle();
        book("CBC");
        book("GLU");
    }

    // Every row of the tables a booking writes, as text, for a before-and-after.
    // A booking typed and saved, still on the screen: its lab number ("" when the
    // save failed).
    QString storedOnScreen() {
        // Alt+S saves without reloading, so the entry stays up for a test that changes the
        // database behind it. A function that returns a value cannot use ASSERT, so a failed save
        // comes back as an empty number and the caller asserts on it.
        open();
        typeBooking();
        press(Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(screen->saved()) << prompts.messages().join('\n').toStdString();
        return screen->saved() ? screen->labNo() : QString();
    }
    // Two calls that return equal lists mean that the selected columns of these seven tables did
    // not change. The counter table is among them, so a number drawn by a save that then failed
    // would show up too. A column outside the queries is not compared.
    QStringList everything() {
        QStringList rows;
        for (const char* sql :
             {"select name, value from counter order by name", "select code, name from patient",
              "select labno, pcode from labm", "select labno, tcode from labtest",
              "select vcode, tc, acode, amt from accounts", "select labno, icode from labexamt",
              "select rectno, labno, amt from payment"}) {
            db::Recordset rs = db.conn->query(QLatin1String(sql));
            for (; !rs.eof(); rs.moveNext()) {
                // The query itself is the first cell, which keeps rows of different tables apart
                // when their values are the same.
                QStringList cells{QLatin1String(sql)};
                for (int f = 0; f < rs.fieldCount(); ++f) cells << core::ToStr(rs.value(f));
                rows << cells.join('|');
            }
        }
        // Most of the queries have no order of their own, so the rows are sorted before two
        // snapshots are compared.
        rows.sort();
        return rows;
    }
    // Gives one line per account row of the booking, such as "LP CASH D 400 R-00000001". Amounts
    // go through numberText so that both databases write 400 alike, and a row without a receipt
    // number ends in a blank, as in "LR SALE C 400 ".
    QStringList vouchers(const QString& labNo) {
        QStringList rows;
        db::Recordset rs = db.conn->query(
            "select tc, acode, drcr, amt, rectno from accounts where refno = ? order by tc, drcr",
            {labNo});
        for (; !rs.eof(); rs.moveNext())
            rows << QStringList{core::ToStr(rs.value(0)).trimmed(),
                                core::ToStr(rs.value(1)).trimmed(),
                                core::ToStr(rs.value(2)).trimmed(),
                                base::numberText(core::ToDbl(rs.value(3))),
                                core::ToStr(rs.value(4)).trimmed()}
                        .join(' ');
        return rows;
    }
};

// Saves twice in two ways. Alt+S leaves the entry up, so the stored rows are compared with what
// was typed; the SAVE button then stores the same booking again and reloads, so the screen is
// compared with what was stored.
TEST_P(AlternateBookingSave, ANewBookingIsStoredOnceAndReadBack) {
    open();
    typeBooking();
    // What was typed comes back changed: the name gets its capitals, and lreff is filled from the
    // code C01.
    EXPECT_EQ(text("Text3"), "Asha Rao");
    EXPECT_EQ(text("SEXCOMBO"), "FEMALE");
    EXPECT_EQ(text("lreff"), "Dr Mehta");
    EXPECT_EQ(text("texamt"), "100");
    EXPECT_EQ(text("amttot"), "400");
    press(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(screen->saved()) << prompts.messages().join('\n').toStdString();
    EXPECT_TRUE(button("SAVE")->isEnabled());  // Alt+S keeps the entry state
    for (const char* key : {"ADD", "EDIT", "BACK", "LIST", "NEXT"})
        EXPECT_FALSE(button(key)->isEnabled()) << key;
    EXPECT_EQ(screen->labNo(), "L00000002");
    EXPECT_EQ(screen->patientCode(), "P00000002");

    // The expected column values of the one labm row. ramt is the tests alone, 300, while amt and
    // paid include the home collection, 400.
    const struct {
        const char *column, *value;
    } labm[] = {
        {"pcode", "P00000002"},
        {"patname", "Asha Rao"},
        {"refcon", "C01"},
        {"consname", "DR MEHTA"},
        {"consname1", "DR SECOND"},
        {"refcon1", ""},
        {"homecoll", "Y"},
        {"hcollamt", "100"},
        {"ramt", "300"},
        {"amt", "400"},
        {"paid", "400"},
        {"pd", "P"},
        {"rctno", "R-00000001"},
        {"cashval", "CASH"},
        {"isend", "N"},
        {"collcent", "CC1"},
        {"panel", ""},
        {"concp", "0"},
        {"conca", "0"},
        {"dcode", ""},
    };
    for (const auto& k : labm) {
        const QString v = db.value(QStringLiteral("select ") + QLatin1String(k.column) +
                                   QStringLiteral(" from labm where labno = 'L00000002'"));
        // A value that reads as a number is rewritten before the comparison, so 400.00 and 400
        // count as equal. Codes such as P00000002 do not parse and are compared as stored, and so
        // is a column expected to be empty.
        const bool number = !v.isEmpty() && base::parseNumber(v) && QString(k.value) != "";
        EXPECT_EQ((number ? base::numberText(*base::parseNumber(v)) : v).toStdString(), k.value)
            << k.column;
    }
    const base::DateTime day =
        core::ToDate(db.conn->query("select tdate from labm where labno = 'L00000002'").value(0));
    // The booking date is stored without a time of day. The payment row is compared with this same
    // value further down.
    EXPECT_EQ(day, day.datePart());
    EXPECT_EQ(db.value("select sex from patient where code = 'P00000002'"), "F");
    EXPECT_EQ(db.value("select pre from patient where code = 'P00000002'"), "MRS.");
    EXPECT_EQ(db.value("select count(*) from labtest where labno = 'L00000002'"), "2");
    QStringList stored = vouchers("L00000002");
    // The query orders by tc and drcr, which puts the PCA credit before the CASH debit. Sorting
    // the finished lines gives the plain text order of the expected list. PCA is debited 400 and
    // credited 400, so it ends at zero for this paid booking.
    stored.sort();
    EXPECT_EQ(stored, (QStringList{"LP CASH D 400 R-00000001", "LP PCA C 400 R-00000001",
                                   "LR PCA D 400 ", "LR SALE C 400 "}));
    EXPECT_EQ(db.value("select amt from labexamt where labno = 'L00000002' and icode = 'HC'"),
              "100");
    // A zero charge has a row of its own beside the HC row.
    EXPECT_EQ(db.value("select amt from labexamt where labno = 'L00000002' and icode = 'XR'"), "0");
    // What the counter took is in the register, which the collection report reads.
    const auto registered = [&] {
        QStringList out;
        // The whole table is read without a condition, so a second payment row under another
        // number would fail the comparison as well.
        db::Recordset rs =
            db.conn->query("select rectno, labno, sno, paymode, amt, pcode, bdate from payment");
        for (; !rs.eof(); rs.moveNext())
            out << QStringList{core::ToStr(rs.value(0)).trimmed(),
                               core::ToStr(rs.value(1)).trimmed(),
                               base::numberText(core::ToDbl(rs.value(2))),
                               core::ToStr(rs.value(3)).trimmed(),
                               base::numberText(core::ToDbl(rs.value(4))),
                               core::ToStr(rs.value(5)).trimmed(),
                               core::ToDate(rs.value(6)) == day ? "booking day" : "other day"}
                       .join('|');
        return out;
    };
    const QStringList row{"R-00000001|L00000002|1|C|400|P00000002|booking day"};
    EXPECT_EQ(registered(), row);

    // Saved again: the same rows, no new numbers; the reload shows it.
    click("SAVE");
    EXPECT_EQ(registered(), row);
    EXPECT_EQ(db.value("select count(*) from labm"), "1");
    // The pattern limits the count to codes of the numbered form, so that other patients in the
    // table do not matter.
    EXPECT_EQ(db.value("select count(*) from patient where code like 'P0000000%'"), "1");
    // The counter holds the last number given out, not the next one. It still shows the number of
    // this booking, so the second save drew none.
    EXPECT_EQ(db.value("select value from counter where name = 'LNO'"), "L00000002");
    // Two bill rows and two payment rows; posting again on the second save would make eight.
    EXPECT_EQ(vouchers("L00000002").size(), 4);
    // The reload replaces the screen object, so the pointer is checked before it is used again.
    // The new screen is in the view state, where SAVE is off.
    ASSERT_TRUE(screen);
    EXPECT_FALSE(button("SAVE")->isEnabled());
    EXPECT_EQ(screen->labNo(), "L00000002");
    EXPECT_EQ(text("Text3"), "Asha Rao");
    EXPECT_EQ(cell(1, 0), "CBC");
    EXPECT_EQ(cell(2, 0), "GLU");
    EXPECT_TRUE(c<QCheckBox>("Chome")->isChecked());
    EXPECT_EQ(text("EXAMT"), "100");
    EXPECT_EQ(text("trectno"), "R-00000001");
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
}

// The contrast to the full booking: the HC and XR ledgers exist here too, but without the Chome
// tick none of them reaches labexamt. On credit the paid amount is 0 and pd is D, where the cash
// booking had P.
TEST_P(AlternateBookingSave, WithoutHomeCollectionOrAReceiptNothingExtraIsStored) {
    db.setting("lbrctAC", "N");
    open();
    click("ADD");
    enter("Text3", "Ravi");
    book("CBC");
    // The order of the keys matters little to the amounts, but F7 has to come before the save,
    // because it is what turns the posting of vouchers off when lbrctAC is N.
    press(Qt::Key_F7);  // the receipt number opens for typing: no vouchers
    press(Qt::Key_F3);  // credit
    press(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(screen->saved());
    EXPECT_EQ(db.value("select count(*) from labexamt"), "0");
    EXPECT_EQ(db.value("select count(*) from accounts"), "0");
    EXPECT_EQ(db.value("select count(*) from payment"), "0");
    EXPECT_EQ(db.value("select cashval from labm"), "CREDIT");
    EXPECT_EQ(base::numberText(core::ToDbl(db.value("select paid from labm"))), "0");
    EXPECT_EQ(db.value("select pd from labm"), "D");
}

// The store's items its tests use leave the stock at the save, as at the
// booking screen's, once however often the booking is saved.
TEST_P(AlternateBookingSave, TheTestsConsumablesAreIssuedOnceAtTheBookingDate) {
    // One tube for CBC and half a tube for GLU take the balance from 10 to 8.5. If the second save
    // issued them again it would be 7.
    db.exec("insert into labitemmast (code, name, balance) values ('TUBE', 'Tube', 10)");
    db.exec("insert into labitemtest (tcode, icode, qty) values ('CBC', 'TUBE', 1)");
    db.exec("insert into labitemtest (tcode, icode, qty) values ('GLU', 'TUBE', 0.5)");
    open();
    typeBooking();
    press(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(screen->saved()) << prompts.messages().join('\n').toStdString();
    // The screen still holds the stored booking after Alt+S, so this saves the same lab number a
    // second time and does not make a new booking.
    press(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(screen->saved());
    const QString labNo = screen->labNo();
    EXPECT_EQ(db.value("select balance from labitemmast where code = 'TUBE'"), "8.5");
    db::Recordset rs = db.conn->query(
        "select labtestcode, qty, bdate from labbilltr where labno = ? order by labtestcode",
        {labNo});
    QStringList issued;
    for (; !rs.eof(); rs.moveNext())
        issued << core::ToStr(rs.value(0)).trimmed() + " " +
                      base::numberText(core::ToDbl(rs.value(1))) + " " +
                      core::ToDate(rs.value(2)).date().toString("dd/MM/yyyy");
    // The expected day is taken from the date box of the screen, so the test does not depend on
    // the day it runs.
    const QString day = c<zvDate>("zvDate1")->value().date().toString("dd/MM/yyyy");
    EXPECT_EQ(issued, (QStringList{"CBC 1 " + day, "GLU 0.5 " + day}));
}

TEST_P(AlternateBookingSave, NumbersThatRowsHoldArePassedOver) {
    // Rows already hold the numbers the counters would give next. The save has to move on to 3 for
    // both the booking and the patient, and the existing patient must keep the name Somebody.
    db.exec("insert into patient (code, name) values ('P00000002', 'Somebody')");
    db.exec("insert into labm (labno, pcode) values ('L00000002', 'P00000002')");
    open();
    click("ADD");
    enter("Text3", "Ravi");
    book("CBC");
    press(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(screen->saved());
    EXPECT_EQ(screen->labNo(), "L00000003");
    EXPECT_EQ(screen->patientCode(), "P00000003");
    EXPECT_EQ(db.value("select name from patient where code = 'P00000002'"), "Somebody");
}

TEST_P(AlternateBookingSave, AReceiptNumberShownEarlierIsCheckedAgainAtTheSave) {
    open();
    typeBooking();
    // The first F7 shows a receipt number without reserving it, and the second hides the panel
    // with the number still in its box. That leaves room for another payment to take it before the
    // save.
    press(Qt::Key_F7);
    EXPECT_EQ(text("trectno"), "R-00000001");
    press(Qt::Key_F7);
    // Another workstation's payment takes that number meanwhile.
    db.exec(
        "insert into payment (rectno, labno, sno, paymode, amt) values ('R-00000001', 'X1', 1, "
        "'C', 5)");
    press(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(screen->saved());
    // The number shown on the screen was taken in the meantime, so the save drew the following
    // one.
    EXPECT_EQ(db.value("select rctno from labm where labno = 'L00000002'"), "R-00000002");
    // A receipt number of the booking stays at the next save.
    press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(db.value("select rctno from labm where labno = 'L00000002'"), "R-00000002");
    // One cash voucher after two saves: the payment was not posted again under the kept receipt
    // number.
    EXPECT_EQ(db.value("select count(*) from accounts where tc = 'LP' and acode = 'CASH'"), "1");
}

TEST_P(AlternateBookingSave, ABookingAnotherDeskCancelledMeanwhileIsNotSavedOverIt) {
    const QString labNo = storedOnScreen();
    ASSERT_FALSE(labNo.isEmpty());
    // The screen still holds the booking when another desk cancels it.
    const db::ConnectionPtr other = db.openDesk();
    ASSERT_TRUE(booking::CancelLabBooking(labNo, "Booked twice", other.get()));
    // Taken after the cancellation, so that the later comparison shows the effect of the refused
    // save alone. The expected message is queued before the key press because the save raises it
    // while the press is being handled.
    const QStringList cancelled = everything();
    prompts.expectMessage("This Lab no has been canceled, so it can't be edit");
    press(Qt::Key_S, Qt::AltModifier);
    EXPECT_FALSE(prompts.pending());
    // The earlier save had set this flag, so the refused one must also clear it.
    EXPECT_FALSE(screen->saved());
    // The bill and the payment the cancellation zeroed are not posted again.
    EXPECT_EQ(everything(), cancelled);
    EXPECT_EQ(db.value("select count(*) from accounts where refno = ? and amt <> 0", {labNo}), "0");
    EXPECT_EQ(db.value("select amt from labm where labno = ?", {labNo}), "0");
}

TEST_P(AlternateBookingSave, ABookingAnotherDeskDeletedMeanwhileIsNotWrittenAgain) {
    const QString labNo = storedOnScreen();
    ASSERT_FALSE(labNo.isEmpty());
    const db::ConnectionPtr other = db.openDesk();
    ASSERT_TRUE(booking::DeleteLabNo(labNo, other.get()));
    // The counters are part of this snapshot, so the save must not draw a fresh number for the
    // deleted booking either.
    const QStringList deleted = everything();
    prompts.expectMessage("Lab no " + labNo +
                          " no longer exists: it was deleted at another desk. Nothing was stored.");
    press(Qt::Key_S, Qt::AltModifier);
    EXPECT_FALSE(prompts.pending());
    EXPECT_FALSE(screen->saved());
    EXPECT_EQ(everything(), deleted) << "no rows under the deleted number";
}

TEST_P(AlternateBookingSave, ADeletionTheDatabaseRefusedKeepsTheBookingAndItsWordsForTheLog) {
    // The setting is read when the screen opens, so it has to be in place before open().
    db.setting("lbendelbtn", "Y");
    open();
    typeBooking();
    // The button is used here and not Alt+S because it reloads into the view state; in the entry
    // state DELETE is off.
    click("SAVE");
    ASSERT_TRUE(button("DELETE")->isEnabled()) << prompts.messages().join('\n').toStdString();
    // Only deletes from labtest are refused, so whatever the deletion had already removed from
    // other tables has to come back for the snapshots to match.
    refuse("labtest", "delete");
    const QStringList stored = everything();
    prompts.expectMessage("Are You Sure You Want To Delete This Lab No.", ui::Yes)
        .expectMessageContaining(
            "The database reported an error. The details are in the error log ");
    click("DELETE");
    EXPECT_FALSE(prompts.pending());
    EXPECT_EQ(everything(), stored);
}

// What the engine has to say of a save that does not stop it is said once the
// booking is stored, as on the booking screen.
TEST_P(AlternateBookingSave, TheSavesNoticesAreShownOnceItIsStored) {
    // Neither department has numbering settings in the centre.
    db.setting("lbdno", "Y");
    // The setting above must precede this, as the screen reads it on opening.
    open();
    typeBooking();
    // The same text is expected twice, once for the department of each of the two tests.
    prompts.expectMessage("Cannot increment DNO counter")
        .expectMessage("Cannot increment DNO counter");
    press(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(screen->saved());
    EXPECT_FALSE(prompts.pending());
    EXPECT_EQ(db.value("select count(*) from labtest where labno = ?", {screen->labNo()}), "2");
}

// The cases share one database and what they arrange stays in force, so their order matters. PNO
// is still missing in the concession case, yet only the concession is reported, and inserts into
// LabExAmt are still refused when the charge with a letter is turned down. Both of those checks
// therefore come before the step that would fail.
TEST_P(AlternateBookingSave, ARefusedSaveLeavesEveryTableAndTheScreenAsTheyWere) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        // The messages in the order they appear. An empty list stands for a refusal by the
        // database, which is matched by its general wording instead.
        QStringList messages;
        bool withTests;
    };
    const Case cases[] = {
        {"no tests",
         [] {},
         {"Sorry No Tests are booked for L00000002", "Lab Test Booking not done"},
         false},
        {"no counter",
         [this] { db.exec("delete from counter where name = 'PNO'"); },
         {"No counter definition for (PNO)."},
         true},
        // A concession the totals kept from before a test was taken off.
        {"concession above the bill",
         [this] { db.setting("lbConc", "Y"); },
         {"The net amount of this booking is -50.00: its concession is more than its bill. The "
          "booking is not saved; lower the concession."},
         true},
        {"refused charge",
         [this] {
             // An earlier case deleted this counter. Without it the save would stop at the missing
             // counter and not reach the refused insert.
             db.exec("insert into counter (name, value) values ('PNO', 'P00000001')");
             refuseInserts("LabExAmt");
         },
         {},
         true},
        {"letter in the charge",
         [] {},
         {"The Home Collection charge \"1x0\" is not a number."},
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Runs before the snapshot, since some cases change the counter table that the snapshot
        // reads, and before open(), since the screen reads its settings then.
        k.arrange();
        const QStringList before = everything();
        open();
        typeBooking();
        if (!k.withTests) {
            // Starts at row 1 because row 0 holds the headings.
            for (int r = 1; r < grid()->rows(); ++r)
                for (int col = 0; col < grid()->cols(); ++col) grid()->setTextMatrix(r, col, "");
        }
        // Set after typeBooking, whose home collection tick would otherwise put 100 over it.
        if (std::string(k.name) == "letter in the charge") setText("texamt", "1x0");
        if (std::string(k.name) == "concession above the bill") {
            // 250 off CBC and GLU (300), then CBC taken off: 100 - 250 + 100 at home.
            enter("tconcamt", "250");
            // F6 removes the row the grid stands on, so the grid needs the focus and row 1, which
            // is CBC, must be current. Before that the net was 300 - 250 + 100 = 150, which is why
            // the concession itself was accepted.
            grid()->setFocus();
            grid()->setCurrent(1, 0);
            settle();
            prompts.expectMessage("Are You Sure You want to delete This Entry", ui::Yes);
            press(Qt::Key_F6);
            EXPECT_EQ(text("amttot"), "-50");
        }
        // The database's refusal is told in the laboratory's words; its own is logged.
        if (k.messages.isEmpty())
            prompts.expectMessageContaining(
                "The booking is not saved; nothing of it was stored. The details are in the "
                "error log ");
        else
            for (const QString& m : k.messages) prompts.expectMessage(m);
        click("SAVE");
        EXPECT_FALSE(prompts.pending());
        EXPECT_FALSE(screen->saved());
        // The entry stays open for correction: SAVE is still on, the name is still there and the
        // booking still counts as new.
        EXPECT_TRUE(button("SAVE")->isEnabled());
        EXPECT_EQ(text("Text3"), "Asha Rao");
        EXPECT_TRUE(screen->newEntry());
        EXPECT_EQ(everything(), before);
        // The refused entry is still open, so it is closed before the next case opens its own
        // screen.
        screen->exitScreen();
        settle();
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, AlternateBookingSave,
                         testing::Values(Backend::LocalFile, Backend::MariaDb), backendName);

// The save's commit cut on the way: once connected again the screen says what the
// database holds of the booking, found by its lab number; "not kept" leaves the
// entry as typed, to be saved again.
class AlternateBookingLostCommit : public AlternateBookingSave {};

TEST_P(AlternateBookingLostCommit, TheScreenSaysWhatTheDatabaseKeptOfABookingWhoseCommitWasCut) {
    using testsupport::LostEnd;
    // Indexed in the order of kLostCommits, so it needs at least as many entries as that list. The
    // cases share one database, so a booking kept by one case moves the number of a later one.
    const char* numbers[] = {"L00000002", "", "L00000003"};
    int n = 0;
    for (const testsupport::LostCase& c : testsupport::kLostCommits) {
        SCOPED_TRACE(c.name);
        const QString labNo = QLatin1String(numbers[n++]);
        // Read anew for each case because an earlier one may have left its booking behind.
        const int before = db.value("select count(*) from labm").toInt();
        testsupport::LostCommitDesk desk(*db.maria, db.conn);
        desk.reconnect = c.reconnect;
        open();
        typeBooking();
        // Armed after the booking is typed, so that the cut meets the commit of the save and
        // nothing the screen did on opening or during entry.
        desk.arm(c.cut);
        testsupport::ExpectLostEndMessage(prompts, c, "the booking", "lab no. " + labNo);
        press(Qt::Key_S, Qt::AltModifier);  // the save alone, without the reload
        EXPECT_FALSE(prompts.pending());
        EXPECT_TRUE(desk.cutter.cutMade());
        EXPECT_EQ(desk.asked, 1);
        // The flag follows what the screen could find out, so it is set only for the ending in
        // which the booking was found stored.
        EXPECT_EQ(screen->saved(), c.end == LostEnd::Stored);
        if (c.end != LostEnd::Stored) {
            EXPECT_TRUE(screen->newEntry()) << "the entry as typed";
        }
        // Whether the row exists depends on where the cut fell, not on what the screen reported.
        // When it fell before the answer, the database had already committed and only the reply
        // was lost.
        const bool kept = c.cut == testsupport::CommitCutter::Cut::BeforeTheAnswer;
        EXPECT_EQ(db.value("select count(*) from labm").toInt(), before + (kept ? 1 : 0));
        screen->exitScreen();
        settle();
    }
}

// A derived suite needs its own instantiation and does not run the tests of its base. It names
// MariaDb alone because the test dereferences db.maria.
INSTANTIATE_TEST_SUITE_P(Databases, AlternateBookingLostCommit, testing::Values(Backend::MariaDb),
                         backendName);

}  // namespace
}  // namespace bookingtest
