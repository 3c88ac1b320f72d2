#include <array>

#include "SaveFixture.h"
#include "app/booking/LabCancellation.h"
#include "app/booking/LabDeletion.h"
#include "app/core/InTransaction.h"
#include "app/core/Indexes.h"
#include "app/core/schema/ListIndexes.h"
#include "support/QueryPlans.h"

using namespace booking;
using namespace bookingtest;

namespace {

class Save : public SaveTest {
protected:
    // Every table a booking writes, empty: nothing of it stayed.
    void nothingStored() {
        for (const char* t : {"patient", "labemail", "nationmast", "labm", "labtest", "labbilltr",
                              "accounts", "payment", "lab_approval_request"})
            EXPECT_EQ(lab.rows(t), 0) << t;
        EXPECT_EQ(lab.number("select balance from labitemmast where code = 'TUBE'"), 10);
    }
    void everyStepOn() {
        lab.setSetting("reqaproval", "Y");
        lab.setSetting("syasnation", "Y");
        lab.setSetting("lbdno", "Y");
        lab.conn->execute(
            "insert into collcentresett (dcode, ccentre, stno) values ('HAEM', '', '001')");
        lab.conn->execute(
            "insert into labitemmast (code, name, balance) values ('TUBE', 'Tube', 10)");
        lab.conn->execute("insert into labitemtest (tcode, icode, qty) values ('CBC', 'TUBE', 1)");
    }
    BookingEntry fullEntry() {
        BookingEntry e = entry({"CBC", "LFT"});
        e.txtemail = "asha@example.org";
        e.txtNationality = "Indian ";
        return e;
    }
    // A booking stored, and the change of it a desk has on its screen: LFT added.
    BookingEntry storedThenChanged(BookingEntry& first) {
        first = entry({"CBC"});
        EXPECT_TRUE(save(first)) << host.errors.join("\n").toStdString();
        BookingEntry e = entry({"CBC", "LFT"});
        e.frmstatus = "M";
        e.bookingLoaded = true;
        e.trectno = first.trectno;
        return e;
    }
};

}  // namespace

TEST_P(Save, ASaveStoresTheWholeBookingAndHandsOnItsMessageAfterwards) {
    everyStepOn();
    BookingEntry e = fullEntry();
    // Biochemistry has no numbering settings in the centre.
    prompts.expectMessage("Cannot increment DNO counter")
        .expectMessage("Cannot increment DNO counter");
    ASSERT_TRUE(save(e)) << host.errors.join("\n").toStdString();
    EXPECT_EQ(e.frmstatus, "M");
    EXPECT_EQ(e.trectno, "R-00000001");
    EXPECT_EQ(lab.text("select sex from patient where code = 'P0000001'"), "F");
    EXPECT_EQ(lab.text("select nation from patient"), "Indian");
    EXPECT_EQ(lab.text("select code from nationmast"), "Indian");
    EXPECT_EQ(lab.text("select code from labemail"), "asha@example.org");
    EXPECT_EQ(lab.text("select rctno from labm where labno = 'LB-0000001'"), "R-00000001");
    EXPECT_EQ(lab.rows("labtest"), 3);
    EXPECT_EQ(lab.text("select dno from labtest where tcode = 'CBC'"), "001");
    EXPECT_EQ(lab.number("select balance from labitemmast"), 9);
    EXPECT_EQ(lab.rows("accounts"), 4);
    // The payment at booking's voucher carries the receipt the save drew.
    EXPECT_EQ(
        lab.number("select count(*) from accounts where tc = 'LP' and rectno = ?", {e.trectno}), 2);
    EXPECT_EQ(lab.text("select paymode from payment where rectno = 'R-00000001'"), "C");
    EXPECT_EQ(lab.number("select amt from payment"), 150);
    EXPECT_EQ(lab.rows("lab_approval_request"), 2);
    EXPECT_EQ(messages, QStringList{"1:LB-0000001"});
    EXPECT_TRUE(host.errors.isEmpty());

    // Saving it again (now shown, mode M) sends no second message.
    e.bookingLoaded = true;
    ASSERT_TRUE(save(e));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(lab.rows("payment"), 1);
    EXPECT_EQ(lab.rows("lab_approval_request"), 2);
}

TEST_P(Save, AStepThatFailsLeavesNothingOfTheBooking) {
    struct Step {
        const char* table;
        const char* operation;
        const char* condition;
        bool masters = true;  // with an e-mail and a nationality to add to the masters
    };
    // A new booking's rows are written whole by their inserts (its test rows with
    // their department numbers); an edit's updates are
    // AnEditThatFailsKeepsTheBookingAsItWasStored's. Without masters to add, the
    // patient's, booking's and test rows' inserts go to a server together: the one
    // that fails is named as when it is sent alone.
    const std::array<Step, 13> steps{{
        {"patient", "insert", ""},
        {"labemail", "insert", ""},
        {"nationmast", "insert", ""},
        {"labm", "insert", ""},
        {"labtest", "insert", "new.tcode = 'AST'"},
        {"labbilltr", "insert", ""},
        {"accounts", "insert", "new.tc = 'LR'"},
        {"accounts", "insert", "new.tc = 'LP'"},
        {"payment", "insert", ""},
        {"lab_approval_request", "insert", ""},
        {"patient", "insert", "", false},
        {"labm", "insert", "", false},
        {"labtest", "insert", "new.tcode = 'AST'", false},
    }};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.table) + " " + step.operation + " " + step.condition);
        reopen();
        everyStepOn();
        lab.failOn(step.table, step.operation, step.condition);
        host.errors.clear();
        prompts.allowAnyMessage();
        BookingEntry e = fullEntry();
        if (!step.masters) e.txtemail = e.txtNationality = QString();
        EXPECT_FALSE(save(e));
        EXPECT_EQ(e.frmstatus, "A");
        EXPECT_EQ(e.trectno, "");
        ASSERT_EQ(host.errors.size(), 1);
        EXPECT_TRUE(host.errors[0].startsWith("The booking is not saved. "));
        // The statement that failed is named in the error log, never in the message.
        EXPECT_FALSE(host.errors[0].contains(QStringLiteral("insert into"), Qt::CaseInsensitive))
            << host.errors[0].toStdString();
        if (!step.masters) {
            EXPECT_TRUE(
                lab.folder.read(QStringLiteral("Error.txt"))
                    .contains(QStringLiteral("insert into ") + step.table, Qt::CaseInsensitive));
        }
        nothingStored();
        EXPECT_TRUE(messages.isEmpty());
    }
}

// A balance move refused where it goes with the vouchers' rows has the vouchers
// written one by one, each with its moves: each move and each row once, or none.
TEST_P(Save, ABalanceMoveRefusedAtFirstIsMadeOnceOrNotAtAll) {
    if (GetParam() != LabBackend::MariaDb) GTEST_SKIP() << "the server counts the refusals";
    struct Case {
        int refusals;
        bool saved;
    };
    for (const Case c : {Case{1, true}, Case{1000, false}}) {
        SCOPED_TRACE(c.refusals);
        reopen();
        // The cash account's balance row.
        lab.conn->execute("insert into labm (labno, bal) values ('CASH', 0)");
        lab.failOn("labm", "update",
                   QStringLiteral("new.labno = 'CASH' and "
                                  "(@moves_refused := coalesce(@moves_refused, 0) + 1) <= %1")
                       .arg(c.refusals));
        lab.conn->execute("set @moves_refused = 0");
        host.errors.clear();
        prompts.allowAnyMessage();
        BookingEntry e = entry({"CBC"});
        EXPECT_EQ(save(e), c.saved) << host.errors.join("\n").toStdString();
        EXPECT_EQ(lab.rows("accounts"), c.saved ? 4 : 0);
        EXPECT_EQ(lab.number("select bal from labm where labno = 'CASH'"), c.saved ? 150 : 0);
        EXPECT_EQ(lab.rows("labm"), c.saved ? 2 : 1);
        if (!c.saved) {
            ASSERT_EQ(host.errors.size(), 1);
            EXPECT_TRUE(lab.folder.read(QStringLiteral("Error.txt"))
                            .contains("Error in voucher posting LP000001"));
        }
    }
}

// An edit that fails at any of its writes leaves the booking as its last save
// stored it: its row, test rows, vouchers and payment row.
TEST_P(Save, AnEditThatFailsKeepsTheBookingAsItWasStored) {
    const auto stored = [&] {
        QStringList rows;
        for (const char* t : {"labm", "labtest", "accounts", "payment"}) {
            db::Recordset rs = lab.conn->query(QStringLiteral("select * from ") + t);
            for (; !rs.eof(); rs.moveNext()) {
                QStringList cells{t};
                for (int f = 0; f < rs.fieldCount(); ++f) cells << core::ToStr(rs.value(f));
                rows << cells.join('|');
            }
        }
        rows.sort();
        return rows;
    };
    struct Step {
        const char* table;
        const char* operation;
    };
    const std::array<Step, 5> steps{{{"labm", "update"},
                                     {"labtest", "update"},
                                     {"labtest", "insert"},
                                     {"accounts", "delete"},
                                     {"payment", "update"}}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.table) + " " + step.operation);
        reopen();
        BookingEntry first = entry({"CBC"});
        ASSERT_TRUE(save(first)) << host.errors.join("\n").toStdString();
        const QStringList before = stored();
        // The booking shown again, with a profile added and paid for.
        BookingEntry e = entry({"CBC", "LFT"});
        e.frmstatus = "M";
        e.bookingLoaded = true;
        e.trectno = first.trectno;
        lab.failOn(step.table, step.operation);
        host.errors.clear();
        prompts.allowAnyMessage();
        EXPECT_FALSE(save(e));
        ASSERT_EQ(host.errors.size(), 1);
        EXPECT_TRUE(host.errors[0].startsWith("The booking is not saved. "));
        EXPECT_EQ(stored(), before);
    }
}

// A booking changed on one desk while another desk cancels it: the change is
// refused with the booking screen's words, and the cancellation's books stay (its
// kept amounts, its zeroed bill and payment, its refund).
TEST_P(Save, AnEditOfABookingCancelledMeanwhileIsRefused) {
    BookingEntry first;
    BookingEntry e = storedThenChanged(first);
    const db::ConnectionPtr other = lab.openDesk();
    ASSERT_TRUE(CancelLabBooking(first.txtlabno, "wrong patient", other.get()));
    const auto books = [&] {
        return lab.rowsOf("select ramt, amt, paid, cancellab, orgamt, orgpaid from labm") +
               lab.rowsOf("select tc, acode, drcr, amt from accounts order by tc, drcr, acode") +
               lab.rowsOf("select rectno, amt from payment order by sno") +
               lab.rowsOf("select tcode from labtest order by tcode");
    };
    const QStringList before = books();
    prompts.expectMessage("This Lab no has been canceled, so it can't be edit");
    EXPECT_FALSE(save(e));
    EXPECT_EQ(books(), before);
}

// A booking changed on one desk while another desk deletes it: nothing is written
// under the deleted number, which a later booking would inherit.
TEST_P(Save, AnEditOfABookingDeletedMeanwhileWritesNothing) {
    BookingEntry first;
    BookingEntry e = storedThenChanged(first);
    const db::ConnectionPtr other = lab.openDesk();
    ASSERT_TRUE(DeleteLabNo(first.txtlabno, other.get()));
    prompts.expectMessage("Lab no " + first.txtlabno +
                          " no longer exists: it was deleted at another desk. Nothing was stored.");
    EXPECT_FALSE(save(e));
    for (const char* table : {"labm", "labtest", "accounts", "payment"})
        EXPECT_EQ(lab.rows(QString::fromUtf8(table)), 0) << table;
}

// A booking whose bill and payment series are both full takes two codes of the
// common series, drawn together yet never the same.
TEST_P(Save, TheBillAndPaymentOfFullSeriesTakeTwoCommonCodes) {
    lab.conn->execute(
        "insert into accounts (vcode, tc, acode, drcr, amt, refno) values ('LR999999', 'LR', "
        "'PCA', 'D', 1, 'OLD'), ('LP999999', 'LP', 'PCA', 'C', 1, 'OLD')");
    prompts.expectMessage("No new number can be generated in series so using XX series")
        .expectMessage("No new number can be generated in series so using XX series");
    BookingEntry e = entry({"CBC"});
    ASSERT_TRUE(save(e)) << host.errors.join("\n").toStdString();
    EXPECT_EQ(
        lab.text("select distinct vcode from accounts where tc = 'LR' and refno = ?", {e.txtlabno}),
        "XX0000001");
    EXPECT_EQ(
        lab.text("select distinct vcode from accounts where tc = 'LP' and refno = ?", {e.txtlabno}),
        "XX0000002");
}

TEST_P(Save, TheChecksBeforeTheSaveStopItWithTheirMessages) {
    BookingEntry twice = entry({"CBC", "GLU"});
    twice.fg1[1].testId = " cbc ";
    prompts.expectMessage(" Test : Test CBC exist more then 1 time ,2 times ..");
    EXPECT_FALSE(save(twice));
    BookingEntry noPatient = entry({"CBC"});
    noPatient.TxtPatientID = "  ";
    prompts.expectMessage("PLEASE ENTER THE PATIENT ID Or Press Esc To Exit");
    EXPECT_FALSE(save(noPatient));
    BookingEntry noTest = entry({"CBC"});
    noTest.fg1[0].testId = " ";
    prompts.expectMessage("No Test Selected");
    EXPECT_FALSE(save(noTest));
    BookingEntry noLabNo = entry({"CBC"}, " ");
    prompts.expectMessage("PLEASE ENTER THE PATIENT LAB NO.");
    EXPECT_FALSE(save(noLabNo));
    EXPECT_EQ(lab.rows("patient"), 0);
}

// A concession more than the bill gives a net amount below nought, which would lower
// the day's takings: the save refuses it whoever hands it over, the screen's save
// before its transaction and the engine for any other caller, and nothing is stored.
TEST_P(Save, ANetAmountBelowNoughtIsNeverStored) {
    BookingEntry over = entry({"CBC", "GLU"});
    over.fg1[0].discPerc = over.fg1[1].discPerc = "101";
    over.fg1[0].discAmt = "151.50";
    over.fg1[1].discAmt = "80.80";
    over.amttot = "-2.30";
    over.tamtPAID = "-2.30";
    prompts.expectMessage(
        "The net amount of this booking is -2.30: its concession is more than its bill. The "
        "booking is not saved; lower the concession.");
    EXPECT_FALSE(save(over));
    EXPECT_EQ(over.amttot, "-2.30") << "the entry stays as typed";
    BookingEntry nought = entry({"CBC"});
    nought.fg1[0].discPerc = "100";
    nought.fg1[0].discAmt = "150";
    nought.amttot = nought.tamtPAID = "0";
    EXPECT_TRUE(save(nought)) << "a concession of the whole bill leaves nought";
    LabTestUpdateArgs a = booking({"GLU"}, "LB-0000002");
    a.netAmount = -20.80;
    try {
        core::InTransaction(*lab.conn, [&] { LabTestUpdate(a, lab.conn.get()); });
        ADD_FAILURE() << "the engine stored a net amount below nought";
    } catch (const base::Error& e) {
        EXPECT_EQ(e.number(), saveerr::NegativeNet);
    }
    EXPECT_EQ(lab.number("select count(*) from labm where labno = 'LB-0000002'"), 0);
    EXPECT_EQ(lab.rows("labm"), 1);
}

TEST_P(Save, ALabNumberTakenMeanwhileIsAskedForAgainAndNeverEdited) {
    BookingEntry first = entry({"GLU"});
    first.TxtPatientID = "P0000009";
    ASSERT_TRUE(save(first));
    // The clerk typed the number another workstation stored meanwhile.
    BookingEntry e = entry({"CBC"});
    host.typedNumbers = {std::nullopt};
    EXPECT_FALSE(save(e));
    ASSERT_EQ(host.asked.size(), 1);
    EXPECT_EQ(host.asked[0],
              "This Labno Number LB-0000001 is already used. Please Enter New LabNo "
              "Number.Please Enter digits in last");
    EXPECT_EQ(lab.rows("patient"), 1);
    EXPECT_EQ(e.txtlabno, "LB-0000001");
    host.typedNumbers = {QString("LB-0000002")};
    ASSERT_TRUE(save(e));
    EXPECT_EQ(lab.text("select pcode from labm where labno = 'LB-0000001'"), "P0000009");
    EXPECT_EQ(lab.text("select tcode from labtest where labno = 'LB-0000001'"), "GLU");
    EXPECT_EQ(lab.text("select pcode from labm where labno = 'LB-0000002'"), "P0000001");
    EXPECT_EQ(e.trectno, "R-00000002");
}

// A booking saved with the lab number box left blank under the screen's proposal
// takes the series' next free number, drawn under the save lock: another desk's
// booking that took the proposed one meanwhile changes the number and nothing else,
// without a word. A home-collection charge marks the booking.
TEST_P(Save, AProposedLabNumberIsGivenAtTheSaveWhateverAnotherDeskTookMeanwhile) {
    BookingEntry first = entry({"GLU"});
    first.TxtPatientID = "P0000009";
    ASSERT_TRUE(save(first));
    BookingEntry e = entry({"CBC"}, QString());
    e.proposedLabNo = "LB-0000001";
    e.texamt = "100";
    ASSERT_TRUE(save(e));
    EXPECT_TRUE(host.asked.isEmpty());
    EXPECT_TRUE(prompts.asked().empty());
    EXPECT_EQ(e.txtlabno, "LB-0000002");
    EXPECT_EQ(lab.text("select pcode from labm where labno = 'LB-0000001'"), "P0000009");
    EXPECT_EQ(lab.text("select tcode from labtest where labno = 'LB-0000002'"), "CBC");
    EXPECT_EQ(lab.text("select homecoll from labm where labno = 'LB-0000002'"), "Y");
    EXPECT_EQ(lab.text("select homecoll from labm where labno = 'LB-0000001'"), "N");
    // Without a proposal a blank box is refused as before.
    BookingEntry none = entry({"ESR"}, QString());
    prompts.expectMessage("PLEASE ENTER THE PATIENT LAB NO.");
    EXPECT_FALSE(save(none));
    EXPECT_EQ(lab.rows("labm"), 2);
}

TEST_P(Save, AReceiptInUseIsAskedForAgainAndATypedOneInUseIsRefused) {
    lab.conn->execute(
        "insert into payment (rectno, labno, sno, paymode) values ('R-5', 'OLD', 1, 'C')");
    BookingEntry e = entry({"CBC"});
    e.trectno = "R-5";
    host.typedNumbers = {QString("R-5")};
    prompts.expectMessage(
        "Receipt no. generated R-5 is not unique (Payment) , Hence cannot save the entry");
    EXPECT_FALSE(save(e));
    EXPECT_EQ(host.asked.size(), 1);
    EXPECT_TRUE(host.asked[0].startsWith("This Receipt Number R-5 is not Valid."));
    ASSERT_EQ(host.errors.size(), 1);
    EXPECT_EQ(lab.rows("labm"), 0);
    host.typedNumbers = {QString("R-6")};
    ASSERT_TRUE(save(e));
    EXPECT_EQ(lab.text("select rctno from labm"), "R-6");
}

// The series' next receipt number, which another desk took meanwhile (here a
// voucher holds it, as a save on another node of a cluster may have), gives way to
// the series' next free one with a notice: nobody is asked for a number.
TEST_P(Save, ADrawnReceiptNumberTakenMeanwhileGivesWayToTheNextFreeOne) {
    lab.conn->execute(
        "insert into accounts (refno, acode, tc, drcr, amt, rectno) values ('OLD', 'PCA', 'PP', "
        "'C', 10, 'R-00000001')");
    BookingEntry e = entry({"CBC"});
    prompts.expectMessage(
        "Receipt No. R-00000001 was taken by another desk meanwhile; this booking is saved with "
        "Receipt No. R-00000002.");
    ASSERT_TRUE(save(e)) << host.errors.join("\n").toStdString();
    EXPECT_TRUE(host.asked.isEmpty());
    EXPECT_TRUE(host.errors.isEmpty());
    EXPECT_EQ(e.trectno, "R-00000002");
    EXPECT_EQ(lab.text("select rctno from labm"), "R-00000002");
}

namespace {
// The prompter that notes whether the save's transaction was open at each message.
class PromptsInTransaction : public testsupport::ScriptedPrompter {
public:
    explicit PromptsInTransaction(db::Connection& conn) : conn_(conn) {}
    ui::Answer message(const QString& prompt, int style, const QString& title) override {
        levels.push_back(conn_.transactionLevel());
        return ScriptedPrompter::message(prompt, style, title);
    }
    std::vector<int> levels;

private:
    db::Connection& conn_;
};
}  // namespace

// A department counter that is missing, or blank, is told once the save's
// transaction is over: no message box holds the save lock while it waits.
TEST_P(Save, ADepartmentCounterMessageWaitsForTheEndOfTheSavesTransaction) {
    lab.setSetting("UseCounter", "Y");
    for (const char* counter : {"", "blank"}) {
        SCOPED_TRACE(counter);
        if (*counter) lab.conn->execute("insert into Corvantis_labcounter (dcode) values ('HAEM')");
        BookingEntry e = entry({"CBC"}, "");
        e.TxtPatientID.clear();
        PromptsInTransaction shown(*lab.conn);
        shown
            .expectMessage(*counter ? "Return Counter is blank for HAEM . Please contact your "
                                      "system administrator immediately."
                                    : "No counter definition for (HAEM).")
            .expectMessage("Please first enter the lab no.");
        EXPECT_FALSE(save(e));
        EXPECT_EQ(shown.levels, (std::vector<int>{0, 0}));
        EXPECT_EQ(lab.rows("labm"), 0);
    }
}

TEST_P(Save, CounterNumbersAreDrawnInsideTheSaveAndGivenBackWhenItFails) {
    // A test row refused, or the counters' own update (sent with the new rows).
    for (const char* refused : {"labtest insert", "ccounter update"}) {
        SCOPED_TRACE(refused);
        reopen();
        lab.setSetting("UseCounter", "Y");
        BookingEntry e = entry({"CBC", "GLU"}, "");
        e.TxtPatientID.clear();
        const QStringList step = QString(refused).split(' ');
        lab.failOn(step[0], step[1]);
        host.errors.clear();
        prompts.allowAnyMessage();
        EXPECT_FALSE(save(e));
        EXPECT_EQ(e.TxtPatientID, "");
        EXPECT_EQ(e.txtlabno, "");
        ASSERT_EQ(host.errors.size(), 1);
        EXPECT_TRUE(host.errors[0].startsWith("The booking is not saved. "));
        for (const char* c : {"PAT", "RCP", "LAB"})
            EXPECT_TRUE(lab.text("select cvalue from ccounter where code = ?", {QString(c)})
                            .endsWith("0000000"))
                << c;
        for (const char* t : {"patient", "labm", "labtest", "accounts", "payment"})
            EXPECT_EQ(lab.rows(t), 0) << t;
    }
    reopen();
    lab.setSetting("UseCounter", "Y");
    BookingEntry again = entry({"CBC", "GLU"}, "");
    again.TxtPatientID.clear();
    ASSERT_TRUE(save(again)) << host.errors.join("\n").toStdString();
    EXPECT_EQ(again.TxtPatientID, "P0000001");
    EXPECT_EQ(again.txtlabno, "LB0000001");
    EXPECT_EQ(again.trectno, "R0000001");
    EXPECT_EQ(again.oldPatCounter, "P0000000");
    EXPECT_EQ(
        lab.number("select count(*) from accounts where tc = 'LP' and rectno = ?", {again.trectno}),
        2);
    EXPECT_EQ(lab.number("select count(*) from payment where rectno = ? and labno = ?",
                         {again.trectno, again.txtlabno}),
              1);
}

// What the counter took is registered, on credit too, so that the collection
// report (which reads the register) holds the money the payment voucher holds.
TEST_P(Save, ThePaymentRowFollowsThePayTypeAndTheMoneyTaken) {
    struct Case {
        const char* payType;
        const char* payMode;
        const char* paid;    // "" for the whole net amount
        const char* stored;  // "" for no row
    };
    const std::array<Case, 6> cases{{
        {"CASH", "CASH", "", "C|150"},
        {"CASH", "BANK", "", "B|150"},
        {"CASH", "CASH", "0", "C|0"},
        {"CREDIT", "CASH", "40", "C|40"},
        {"CREDIT", "CASH", "0", ""},
        {"FREE", "CASH", "", ""},
    }};
    int n = 0;
    for (const Case& c : cases) {
        BookingEntry e = entry({"CBC"}, QString("LB-000001%1").arg(++n));
        e.pmode = c.payType;
        e.cmbpaymode = c.payMode;
        if (*c.paid) {
            e.tamtPAID = c.paid;
            e.balamt = QString::number(150 - QString(c.paid).toDouble());
        }
        e.TCHQNO = "CH12";
        e.TBANK = "State Bank";
        ASSERT_TRUE(save(e)) << c.payType;
        const QString stored =
            lab.rowsOf("select paymode, amt from payment where labno = ?", {e.txtlabno}).join(';');
        EXPECT_EQ(stored, c.stored) << c.payType << " " << c.payMode << " " << c.paid;
        if (QString(c.payType) == "FREE") {
            EXPECT_EQ(e.trectno, "");
        }
    }
    EXPECT_EQ(lab.text("select chqno from payment where paymode = 'B'"), "CH12");

    // A credit booking saved again with nothing paid brings its row to nought.
    BookingEntry again = entry({"CBC"}, "LB-0000014");
    again.pmode = "CREDIT";
    again.trectno = lab.text("select rctno from labm where labno = 'LB-0000014'");
    again.tamtPAID = "0";
    again.balamt = "150";
    again.frmstatus = "M";
    ASSERT_TRUE(save(again));
    EXPECT_EQ(lab.rowsOf("select amt from payment where labno = 'LB-0000014'"), QStringList{"0"});
}

TEST_P(Save, AStoredPatientKeepsTheDetailsTheScreenNeverLoaded) {
    lab.conn->execute(
        "insert into patient (code, name, addr1, phone1, gname) values "
        "('P0000001', 'Asha', '12 Hill Road', '2244', 'Ravi')");
    BookingEntry e = entry({"CBC"});
    ASSERT_TRUE(save(e));
    EXPECT_EQ(lab.text("select addr1 from patient"), "12 Hill Road");
    EXPECT_EQ(lab.text("select name from patient"), "Asha Rao");
    e.patientDetails.detailsKnown = true;
    e.patientDetails.Address1 = "3 Lake View";
    ASSERT_TRUE(save(e));
    EXPECT_EQ(lab.text("select addr1 from patient"), "3 Lake View");
    EXPECT_EQ(lab.text("select phone1 from patient"), "");
}

TEST_P(Save, TheMessageIsSentOnlyOnceTheBookingIsCommitted) {
    bool seenFromAnotherWorkstation = false;
    auto other = GetParam() == LabBackend::MariaDb ? lab.maria->openAnother() : nullptr;
    if (!other) {
        other = std::make_shared<db::Connection>();
        other->openLocalFile(lab.conn->localFilePath(), false);
    }
    bookingServices().sendWhatsAppForLab = [&](const QString& labNo, int event) {
        EXPECT_EQ(event, 1);
        seenFromAnotherWorkstation =
            !other->query("select labno from labm where labno = ?", {labNo}).eof();
        throw base::Error(1122, "WhatsApp settings could not be read");
        return false;
    };
    BookingEntry e = entry({"CBC"});
    EXPECT_TRUE(save(e));
    EXPECT_TRUE(seenFromAnotherWorkstation);
    EXPECT_EQ(host.errors, QStringList{"WhatsApp settings could not be read"});
    EXPECT_EQ(lab.rows("labm"), 1);
}

TEST_P(Save, AUserWhoMayNotChangeTheDateKeepsIt) {
    core::app().currentUserRole = "RECEPTION";
    BookingEntry e = entry({"CBC"});
    e.zvDate1 = base::DateTime::fromParts(2020, 1, 1);
    ASSERT_TRUE(save(e));
    const base::DateTime stored = core::ToDate(lab.conn->query("select tdate from labm").value(0));
    EXPECT_EQ(stored.datePart(), base::DateTime::today());
    EXPECT_EQ(stored.hour(), 10);
    lab.setSetting("chnuserdat", "Y");
    BookingEntry f = entry({"CBC"}, "LB-0000002");
    f.zvDate1 = base::DateTime::fromParts(2020, 1, 1);
    ASSERT_TRUE(save(f));
    EXPECT_EQ(lab.text("select count(*) from labm where tdate < ?",
                       {base::DateTime::fromParts(2021, 1, 1)}),
              "1");
}

// Every statement a save sends that reads rows (the numbers drawn, the checks,
// the department numbers of both kinds, the vouchers and the payment register)
// reaches them through an index, so a save keeps its time as the history grows.
TEST_P(Save, EveryStatementOfTheSaveReachesItsRowsThroughAnIndex) {
    // The keys and indexes the start-up makes.
    for (const auto& [table, column] : {std::pair{"LABM", "LABNO"},
                                        {"TESTLIB", "CODE"},
                                        {"TESTLIBHEAD", "CODE"},
                                        {"LABITEMMAST", "CODE"}})
        core::AddPrimaryKey(table, column);
    core::EnsureListIndexes();
    everyStepOn();
    lab.conn->execute(
        "insert into collcentresett (dcode, ccentre, stno, reset) values ('BIO', '', '01', 'Y')");
    // The bill and payment series full, so that the common series' reads are sent too,
    // after a common code drawn before.
    lab.conn->execute(
        "insert into accounts (vcode, tc, acode, drcr, amt, refno) values ('LR999999', 'LR', "
        "'PCA', 'D', 1, 'OLD'), ('LP999999', 'LP', 'PCA', 'C', 1, 'OLD'), ('XX0000001', 'LR', "
        "'PCA', 'D', 1, 'OLD')");
    if (!lab.conn->isLocalFile()) {
        // The server plans by its statistics: a history first. The local file keeps
        // none, so its plans do not depend on the rows.
        // Numbers of other series than the booking's, each row complete.
        lab.conn->execute(
            "insert into labm (labno, pcode, tdate, rctno, patno, patname, amt, paid, bal, "
            "collcent) select concat('H', lpad(seq, 8, '0')), concat('H', lpad(seq mod 5000, 7, "
            "'0')), '2023-01-01' + interval (seq * 20) minute, concat('H', lpad(seq, 8, '0')), "
            "lpad(seq, 8, '0'), concat('Patient ', seq), 100, 100, 0, '' from seq_1_to_20000");
        lab.conn->execute(
            "insert into labtest (labno, pcode, tcode, bcode, dcode, dno, booksno, tdate, rate) "
            "select concat('H', lpad(floor((seq - 1) / 5) + 1, 8, '0')), 'H0000001', concat('T', "
            "seq mod 50), concat('T', seq mod 50), if(seq mod 2 = 0, 'HAEM', 'BIO'), "
            "lpad(floor((seq - 1) / 5) + 1, 7, '0'), seq mod 5, '2023-01-01' + interval "
            "(floor((seq - 1) / 5) * 20) minute, 10 from seq_1_to_100000");
        lab.conn->execute(
            "insert into patient (code, name, sex, age) select concat('H', lpad(seq, 7, '0')), "
            "concat('Patient ', seq), 'M', 40 from seq_1_to_5000");
        lab.conn->execute(
            "insert into accounts (vcode, refno, tc, acode, amt, drcr, vdate, rectno) select "
            "concat(if(seq mod 2 = 0, 'HR', 'HP'), lpad(seq, 6, '0')), concat('H', lpad(seq, 8, "
            "'0')), if(seq mod 2 = 0, 'LR', 'LP'), 'PCA', 100, 'D', '2023-01-01' + interval (seq "
            "* 20) minute, concat('H', lpad(seq, 8, '0')) from seq_1_to_40000");
        lab.conn->execute(
            "insert into payment (rectno, labno, sno, paymode, amt, bdate) select concat('H', "
            "lpad(seq, 8, '0')), concat('H', lpad(seq, 8, '0')), 1, 'C', 10, '2023-01-01' + "
            "interval (seq * 20) minute from seq_1_to_20000");
        lab.conn->query("analyze table labm, labtest, patient, accounts, payment");
    }
    struct Sent {
        QString sql;
        db::Params params;
    };
    std::vector<Sent> sent;
    lab.conn->setStatementObserver([&sent](const QString& sql, const db::Params& params) {
        sent.push_back({sql, params});
    });
    BookingEntry e = fullEntry();
    prompts.allowAnyMessage();
    const bool saved = save(e);
    lab.conn->setStatementObserver(nullptr);
    ASSERT_TRUE(saved) << host.errors.join("\n").toStdString();
    bool drewDaily = false, drewPlain = false, drewCommon = false;
    for (const Sent& s : sent) {
        if (!testsupport::HasPlan(s.sql)) continue;
        drewDaily |= s.sql.contains("max(t.dno)");
        drewPlain |= s.sql.contains("order by t.dno desc");
        drewCommon |= s.sql.contains("vcode >= 'XX'");
        const testsupport::PlanReading plan = testsupport::ReadPlan(*lab.conn, s.sql, s.params);
        EXPECT_TRUE(plan.fullReads.isEmpty())
            << s.sql.toStdString() << ": " << plan.steps.join(" / ").toStdString();
    }
    EXPECT_TRUE(drewDaily && drewPlain && drewCommon);
}

// A text longer than its master's column is looked up as it was stored: the edit
// of the booking and the next booking find the row instead of adding it again.
TEST_P(Save, ATextLongerThanItsMasterFindsTheRowItsFirstSaveMade) {
    lab.setSetting("syasnation", "Y");
    const QString email = "asha@" + QString(1995, 'x');
    const QString nation = "Nation " + QString(1993, 'n');
    BookingEntry e = entry({"CBC"});
    e.txtemail = email;
    e.txtNationality = nation;
    ASSERT_TRUE(save(e)) << host.errors.join("\n").toStdString();
    e.bookingLoaded = true;
    ASSERT_TRUE(save(e)) << host.errors.join("\n").toStdString();
    BookingEntry f = entry({"CBC"}, "LB-0000002");
    f.TxtPatientID = "P0000002";
    f.txtemail = email;
    f.txtNationality = nation;
    ASSERT_TRUE(save(f)) << host.errors.join("\n").toStdString();
    EXPECT_EQ(lab.rows("labemail"), 1);
    EXPECT_EQ(lab.rows("nationmast"), 1);
    EXPECT_EQ(lab.text("select code from labemail"), email.left(100));
    EXPECT_EQ(lab.text("select code from nationmast"), nation.left(50));
}

INSTANTIATE_TEST_SUITE_P(Databases, Save,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
