#include <QSet>

#include <functional>

#include "PaymentsFixture.h"
#include "app/accounts/PaymentPurge.h"
#include "app/accounts/ReceiptNumbers.h"
#include "app/core/Statements.h"
#include "booking/KilledSave.h"
#include "support/DeadlockRival.h"

using namespace accounts;
using paymentstest::Payments;

TEST_P(Payments, ABalancePaymentPostsItsPairAndRegisterRowInEveryMode) {
    struct Case {
        const char* mode;
        const char* account;
        const char* code;
    };
    const Case cases[] = {{"CASH", "CASH", "C"},
                          {"BANK", "BANK", "B"},
                          {"DRAFT", "BANK", "D"},
                          {"CREDIT CARD", "BANK", "R"}};
    const QString labNo = book(1000, 300);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const QString receipt = NextSeriesReceiptNo();
        BalancePayment p = payment(labNo, receipt, 100);
        p.payMode = c.mode;
        p.chequeNo = "CH-77";
        p.bankName = "City Bank";
        p.chequeDate = base::DateTime::fromParts(2023, 12, 20);
        core::Notices notices;
        const QString vcode = SaveBalancePayment(p, notices);
        EXPECT_EQ(vcode, QString("PP00000%1").arg(++n));
        EXPECT_TRUE(notices.empty());
        EXPECT_EQ(lab.text("select acode from accounts where vcode = ? and drcr = 'D'", {vcode}),
                  c.account);
        EXPECT_EQ(lab.text("select acode from accounts where vcode = ? and drcr = 'C'", {vcode}),
                  "PCA");
        EXPECT_EQ(lab.number("select count(*) from accounts where vcode = ? and rectno = ? and "
                             "refno = ? and tc = 'PP' and amt = 100",
                             {vcode, receipt, labNo}),
                  2);
        const bool cash = QString(c.mode) == "CASH";
        // The cheque rides on the debit row only, and never on a cash payment.
        EXPECT_EQ(lab.text("select chqno from accounts where vcode = ? and drcr = 'D'", {vcode}),
                  cash ? "" : "CH-77");
        EXPECT_EQ(lab.text("select bank from accounts where vcode = ? and drcr = 'C'", {vcode}),
                  "");
        EXPECT_EQ(lab.text("select paymode from payment where rectno = ?", {receipt}), c.code);
        EXPECT_EQ(lab.text("select bankname from payment where rectno = ?", {receipt}),
                  cash ? "" : "City Bank");
        EXPECT_EQ(lab.number("select sno from payment where rectno = ?", {receipt}), n + 1);
        EXPECT_EQ(lab.text("select narr from payment where rectno = ?", {receipt}),
                  "Payment for Asha Rao(" + labNo + ")");
    }
    EXPECT_NEAR(BalanceDue(labNo), 300, 1e-9);
    EXPECT_NEAR(AmountPaidForLab(labNo, 0), 700, 1e-9);
}

// A payment is dated from its booking's day to today, whoever hands it over: dated
// before the booking, a collection report of the days before would hold money for
// a booking that did not exist yet.
TEST_P(Payments, APaymentIsDatedFromItsBookingsDayToToday) {
    const QString labNo = book(1000, 0);  // booked 15/12/2023 at 10:30
    const base::DateTime today = core::ServerNow().datePart();
    struct Case {
        const char* name;
        base::DateTime paidOn;
        QString refusal;
    };
    const Case cases[] = {
        {"the day before the booking", base::DateTime::fromParts(2023, 12, 14, 18, 0),
         "The payment cannot be dated before the booking (15/Dec/2023). Nothing was saved."},
        {"a day before, in another year", base::DateTime::fromParts(2022, 12, 25),
         "The payment cannot be dated before the booking (15/Dec/2023). Nothing was saved."},
        {"tomorrow", today.addDays(1),
         "The payment cannot be dated after today. Nothing was saved."},
        {"the booking's day, before its hour", base::DateTime::fromParts(2023, 12, 15, 8, 0), {}},
        {"today", today, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const paymentstest::Books before = books();
        BalancePayment p = payment(labNo, QString("R-%1").arg(++n + 20, 8, 10, QChar('0')), 10);
        p.date = c.paidOn;
        EXPECT_EQ(refusalOf(p), c.refusal);
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(books(), before);
        }
    }
    EXPECT_EQ(lab.number("select count(*) from accounts where refno = ? and tc = 'PP' and "
                         "drcr = 'C'",
                         {labNo}),
              2);
}

TEST_P(Payments, AReceiptNumberInUseIsRefusedUnlessItIsThisLabsOwnPayment) {
    const QString first = book(1000, 300), second = book(500, 0);
    const QString bookingReceipt = lab.text("select rctno from labm where labno = ?", {first});
    core::Notices notices;
    SaveBalancePayment(payment(first, "R-00000050", 100), notices);
    lab.conn->execute(
        "insert into payment (rectno, labno, sno, paymode) values ('R-00000060', ?, "
        "9, 'C')",
        {second});
    struct Case {
        QString lab, receipt;
    };
    const Case refused[] = {{second, bookingReceipt},  // a booking's receipt (and its LP voucher)
                            {second, "R-00000050"},    // another lab number's payment
                            {first, "R-00000050"},     // a new entry under its own payment's
                            {first, "R-00000060"}};    // a register row of its own
    for (const Case& c : refused) {
        SCOPED_TRACE(c.receipt.toStdString());
        EXPECT_EQ(refusalOf(payment(c.lab, c.receipt, 10)), "This Receipt Number already issued");
    }
    EXPECT_EQ(lab.rows("payment"), 4);
    // The same lab number's own payment is corrected in place.
    const QString vcode = lab.text("select vcode from accounts where rectno = 'R-00000050'");
    BalancePayment correction = payment(first, "R-00000050", 150);
    correction.correction = true;
    EXPECT_EQ(SaveBalancePayment(correction, notices), vcode);
    correction.labNo = second;
    EXPECT_EQ(refusalOf(correction), "This Receipt Number already issued");
    EXPECT_EQ(lab.number("select count(*) from accounts where rectno = 'R-00000050'"), 2);
    EXPECT_EQ(lab.number("select amt from payment where rectno = 'R-00000050'"), 150);
    EXPECT_EQ(lab.rows("payment"), 4);
    EXPECT_EQ(refusalOf(payment("LB-9999999", "R-00000070", 10)),
              "There is no booking with Lab No. LB-9999999");
    // One series proposes for the bookings and the payments alike.
    EXPECT_EQ(NextSeriesReceiptNo(), "R-00000061");
    EXPECT_TRUE(ReceiptNoUsed("R-00000050"));
}

// Every statement of a posting failing in turn, inside a payment save and inside a
// booking save: the vouchers, the booking and the register stay as they were.
TEST_P(Payments, AStatementThatFailsLeavesTheBooksAsTheyWere) {
    struct Case {
        const char* table;
        const char* operation;
        const char* condition;
        bool correctionSaves, newPaymentSaves, bookingSaves;
    };
    const Case cases[] = {{"accounts", "delete", "", false, true, false},
                          {"accounts", "insert", "new.acode = 'PCA'", false, false, false},
                          {"accounts", "insert", "new.acode <> 'PCA'", false, false, false},
                          {"payment", "insert", "", true, false, true},
                          {"payment", "update", "", false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.operation + " " + c.condition);
        const QString labNo = book(1000, 300);
        core::Notices notices;
        const QString receipt = NextSeriesReceiptNo();
        SaveBalancePayment(payment(labNo, receipt, 100), notices);
        lab.failOn(c.table, c.operation, c.condition);
        auto attempt = [&](bool expected, const std::function<bool()>& save) {
            const paymentstest::Books before = books();
            const bool saved = save();
            EXPECT_EQ(saved, expected);
            if (!saved) {
                EXPECT_EQ(books(), before);
            }
        };
        // A correction of the payment deletes, inserts and updates.
        attempt(c.correctionSaves, [&] {
            BalancePayment p = payment(labNo, receipt, 200);
            p.correction = true;
            return refusalOf(p).isEmpty();
        });
        // A second payment inserts.
        attempt(c.newPaymentSaves,
                [&] { return refusalOf(payment(labNo, NextSeriesReceiptNo(), 50)).isEmpty(); });
        // The booking saved again with another bill re-posts its vouchers.
        attempt(c.bookingSaves, [&] {
            booking::BookingEntry e = entry({"THY"}, labNo);
            e.frmstatus = "M";
            e.bookingLoaded = true;
            e.trectno = lab.text("select rctno from labm where labno = ?", {labNo});
            e.amttot = "900";
            e.tamtPAID = "300";
            host.errors.clear();
            const bool saved = save(e);
            if (!saved) {
                EXPECT_FALSE(host.errors.isEmpty());
            }
            return saved;
        });
        dropFailures();
    }
}

TEST_P(Payments, TheBalanceListShowsWhatEachBookingStillOwes) {
    const base::DateTime day = base::DateTime::fromParts(2023, 12, 15);
    EXPECT_TRUE(OpenBalanceList(day, day).eof());
    const QString owing = book(1000, 300);
    const QString paid = book(500, 500);
    const QString late = book(400, 0, base::DateTime::fromParts(2023, 12, 15, 23, 59, 30));
    const QString next = book(200, 0, base::DateTime::fromParts(2023, 12, 16, 0, 0));
    db::Recordset rs = OpenBalanceList(day, day);
    QStringList seen;
    for (; !rs.eof(); rs.moveNext())
        seen << rs.value("LabNo").toText().trimmed() + "=" +
                    QString::number(rs.value("Amount").toDouble()) + "/" +
                    rs.value("Name").toText().trimmed();
    EXPECT_EQ(seen, QStringList({owing + "=700/Asha Rao", late + "=400/Asha Rao"}));
    // A payment made after the period is taken off too.
    core::Notices notices;
    BalancePayment p = payment(owing, "R-00000090", 700);
    p.date = base::DateTime::fromParts(2024, 1, 10);
    SaveBalancePayment(p, notices);
    rs = OpenBalanceList(day, day);
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value("LabNo").toText().trimmed(), late);
    EXPECT_TRUE(OpenBalanceList(base::DateTime::fromParts(2023, 12, 16),
                                base::DateTime::fromParts(2023, 12, 16))
                    .recordCount() == 1);
    (void)paid;
    (void)next;
}

// Beside each balance the list carries the booking's bill, date and patient; a
// booking whose record was deleted still owes what its vouchers say, and shows
// without them.
TEST_P(Payments, TheBalanceListCarriesEachBookingsBillDateAndPatient) {
    const base::DateTime day = base::DateTime::fromParts(2023, 12, 15);
    const QString kept = book(1000, 300);
    const QString gone = book(800, 100, base::DateTime::fromParts(2023, 12, 15, 12, 0));
    core::Notices notices;
    SaveBalancePayment(payment(kept, "R-00000091", 200), notices);
    lab.conn->execute("delete from labm where labno = ?", {gone});
    db::Recordset rs = OpenBalanceList(day, day);
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.value("Detail").toText(), ".....");
    EXPECT_EQ(rs.value("LabNo").toText().trimmed(), kept);
    EXPECT_EQ(rs.value("Amount").toDouble(), 500);
    EXPECT_EQ(rs.value("BillAMt").toDouble(), 1000);
    EXPECT_EQ(core::ToDate(rs.value("testdate")), base::DateTime::fromParts(2023, 12, 15, 10, 30));
    EXPECT_EQ(rs.value("Name").toText().trimmed(), "Asha Rao");
    EXPECT_EQ(rs.value("PatientCode").toText().trimmed(),
              lab.text("select pcode from labm where labno = ?", {kept}));
    rs.moveNext();
    EXPECT_EQ(rs.value("LabNo").toText().trimmed(), gone);
    EXPECT_EQ(rs.value("Amount").toDouble(), 700);
    EXPECT_TRUE(rs.value("BillAMt").isNull());
    EXPECT_TRUE(rs.value("Name").isNull());
}

// The list reads the period's vouchers, their bookings' account rows, the bookings
// and their patients each through an index the schema declares, and builds no
// index of its own for the read.
TEST_P(Payments, TheBalanceListReadsThroughDeclaredIndexes) {
    if (GetParam() != testsupport::LabBackend::LocalFile) GTEST_SKIP() << "the local file's plan";
    const base::DateTime day = base::DateTime::fromParts(2023, 12, 15);
    QStringList steps;
    for (db::Recordset rs = lab.conn->query("EXPLAIN QUERY PLAN " + OpenBalanceListStatement(),
                                            {day, day.addDays(1)});
         !rs.eof(); rs.moveNext())
        steps << core::ToStr(rs.value(3));
    const QString plan = steps.join('\n');
    EXPECT_FALSE(plan.contains("AUTOMATIC")) << qPrintable(plan);
    for (const char* table : {"accounts", "labm", "patient"})
        EXPECT_FALSE(plan.contains(QString("SCAN ") + table, Qt::CaseInsensitive))
            << qPrintable(plan);
    // The vouchers are read from the indexes alone, not looked up in the table.
    EXPECT_TRUE(plan.contains("COVERING INDEX accounts_tc_vdate_refno")) << qPrintable(plan);
    EXPECT_TRUE(plan.contains("COVERING INDEX accounts_refno_tc_acode_drcr_amt"))
        << qPrintable(plan);
}

TEST_P(Payments, ClearWasteDataRemovesStrayPaymentsWithTheirRegisterRows) {
    const QString kept = book(1000, 300);
    const QString gone = book(800, 800);
    core::Notices notices;
    // Dated the day before the booking, and on the booking day itself at 0:00.
    saveBackdated(payment(kept, "R-00000050", 100), base::DateTime::fromParts(2023, 12, 14, 18, 0));
    BalancePayment onTheDay = payment(kept, "R-00000051", 100);
    onTheDay.date = base::DateTime::fromParts(2023, 12, 15, 0, 0);
    SaveBalancePayment(onTheDay, notices);
    SaveBalancePayment(payment(gone, "R-00000052", 0.5), notices);
    lab.conn->execute("delete from labm where labno = ?", {gone});
    lab.conn->execute("delete from labtest where labno = ?", {gone});

    const WastePayments waste = CountWastePayments();
    EXPECT_EQ(waste.vouchers, 3);  // the early payment; the deleted lab's LP and PP
    EXPECT_EQ(waste.voucherRows, 6);
    EXPECT_EQ(waste.registerRows, 3);
    // A failure removes nothing.
    lab.failOn("accounts", "delete", "old.rectno = 'R-00000052'");
    prompts.expectMessageContaining("Error in Removing Data. ");
    EXPECT_FALSE(PurgeOrphanPayments());
    EXPECT_EQ(CountWastePayments().voucherRows, 6);
    dropFailures();
    EXPECT_TRUE(PurgeOrphanPayments());
    EXPECT_EQ(CountWastePayments().voucherRows, 0);
    EXPECT_EQ(lab.number("select count(*) from accounts where rectno = 'R-00000050'"), 0);
    EXPECT_EQ(lab.number("select count(*) from accounts where rectno = 'R-00000051'"), 2);
    EXPECT_EQ(lab.number("select count(*) from accounts where refno = ? and tc = 'LR'", {gone}), 2);
    EXPECT_EQ(lab.number("select count(*) from payment where labno = ?", {gone}), 0);
    EXPECT_EQ(lab.number("select count(*) from payment where rectno = 'R-00000050'"), 0);
    EXPECT_EQ(lab.number("select count(*) from payment where labno = ?", {kept}), 2);
    EXPECT_TRUE(
        lab.folder.read("Error.txt").contains("Clear Waste Data removed 3 payment vouchers"));
}

// Wherever the server ends the payment's transaction for another desk's (a deadlock
// at its first reads, its reads of the receipt, its voucher and register rows sent
// together), the payment runs again whole from what was typed: one voucher pair, one
// register row, the balance moved once, and no message.
TEST_P(Payments, APaymentTheServerEndedRunsAgainWholeAndStoresOnce) {
    if (!lab.maria) GTEST_SKIP() << "a deadlock is the server's";
    const char* const points[] = {"(select 0, null", "(select 0, labno", "update labm set bal"};
    for (const char* at : points) {
        SCOPED_TRACE(at);
        const QString labNo = book(1000, 300);
        testsupport::DeadlockRival rival(*lab.maria, *lab.conn);
        rival.loseAt([at](const QString& sql) {
            return sql.startsWith(QLatin1String(at), Qt::CaseInsensitive);
        });
        BalancePayment p = payment(labNo, NextSeriesReceiptNo(), 200);
        p.balanceShown = 700;
        core::Notices notices;
        const QString vcode = SaveBalancePayment(p, notices);
        EXPECT_EQ(rival.lost(), 1);
        EXPECT_TRUE(notices.empty());
        EXPECT_EQ(lab.number("select count(*) from accounts where vcode = ?", {vcode}), 2);
        EXPECT_EQ(lab.number("select count(*) from payment where labno = ?", {labNo}), 2);
        EXPECT_EQ(lab.number("select count(*) from payment where rectno = ?", {p.receiptNo}), 1);
        EXPECT_NEAR(BalanceDue(labNo), 500, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, Payments,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);

// A workstation's later payment, stopped by KilledSave's hold at its register row,
// once its voucher is posted: run by the test below in a process of its own.
TEST(PayingWorkstation, DISABLED_PaysUntilKilled) {
    testsupport::ScriptedPrompter prompts;
    bookingtest::OpenWorkstation();
    bookingtest::HoldBefore("insert into payment");
    BalancePayment p;
    p.labNo = qEnvironmentVariable("CORV_WORKER_LAB");
    p.receiptNo = "R-00000090";
    p.amount = 200;
    p.date = base::DateTime::now();
    core::Notices notices;
    SaveBalancePayment(p, notices);
    ADD_FAILURE() << "the payment was not held";
}

TEST_P(Payments, APaymentKilledInTheMiddleLeavesTheBooksAndTheBalanceAsTheyWere) {
    const QString labNo = book(1000, 300);
    const paymentstest::Books before = books();
    ASSERT_EQ(BalanceDue(labNo), 700);
    ASSERT_TRUE(bookingtest::KillWhenHeld("PayingWorkstation.DISABLED_PaysUntilKilled", lab,
                                          {{"CORV_WORKER_LAB", labNo}}));
    EXPECT_EQ(books(), before);
    EXPECT_EQ(BalanceDue(labNo), 700);
    // Nothing of the killed one holds the books: the payment is taken now, once.
    core::Notices notices;
    SaveBalancePayment(payment(labNo, "R-00000090", 200), notices);
    EXPECT_EQ(BalanceDue(labNo), 500);
    EXPECT_EQ(lab.number("select count(*) from payment where rectno = 'R-00000090'"), 1);
}
