// Every statement the slips, the receipts and the tax invoice send reads its
// booking's rows, patients, vouchers and payments through an index, on both
// databases: a slip prints after every booking, whatever the bookings held.
#include <gtest/gtest.h>

#include "ReceiptFixture.h"
#include "app/core/schema/ListIndexes.h"
#include "app/receipts/BalancePaymentReceipt.h"
#include "app/receipts/BookingSlip.h"
#include "app/receipts/StandardType2Receipt.h"
#include "app/receipts/TaxInvoice.h"
#include "app/receipts/WindowsReceipt.h"
#include "support/QueryPlans.h"

namespace {

// Adds what the other receipt styles read, then enough rows for the query planner to have a real
// choice between an index and a full read.
class ReceiptPlans : public receiptstest::ReceiptFixture {
protected:
    void SetUp() override {
        ReceiptFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::CreateDeclaredTables({"rformat", "panel", "printset", "PanelRate",
                                           "BookSlipFormat", "Companysetting", "CONSMAST",
                                           "COLLCENTRE"});
        // Comes after the tables are created, so that the indexes have tables to go on.
        core::EnsureListIndexes();
        lab.conn->execute(
            "insert into rformat (rctwnhd, rctwnft) values ('{\\rtf1 CITY LAB\\par}', "
            "'{\\rtf1 Thank you\\par}')");
        lab.conn->execute("insert into panel (code, name) values ('PN1', 'City Insurance')");
        // The panel is set on the patient and, in the next statement, on the booking too.
        lab.conn->execute("update patient set panel = 'PN1' where code = 'P0000001'");
        lab.conn->execute("update labm set panel = 'PN1' where labno = 'LB-0000001'");
        // Two later payments of the first booking, as the payment screens post them.
        for (const char* receipt : {"P-00000011", "P-00000012"})
            lab.conn->execute(
                "insert into accounts (vcode, drcr, acode, amt, vdate, tc, active, rectno, refno) "
                "values (?, 'D', 'CASH', 50, ?, 'PP', 'Y', ?, 'LB-0000001')",
                {QString::fromLatin1(receipt).replace("P-", "PP"),
                 base::DateTime::fromParts(2023, 12, 20), QString::fromLatin1(receipt)});
        testsupport::FillServerSpread(*lab.conn);
        // On a table of a few rows MariaDB may read everything even where an index fits. The 5000
        // patients come from its sequence tables; every third is in PN1, 1666 in all, and their Q
        // codes cannot clash with the bookings' P codes.
        if (GetParam() == testsupport::LabBackend::MariaDb) {
            lab.conn->execute(
                "insert into patient (code, name, sex, age, panel) select concat('Q', lpad(seq, "
                "7, '0')), concat('Patient ', seq), 'M', 40, if(seq mod 3 = 0, 'PN1', '') from "
                "seq_1_to_5000");
            // Refreshes the statistics the planner goes by. The statement returns rows, hence
            // query and not execute.
            lab.conn->query("analyze table patient");
        }
    }
};

TEST_P(ReceiptPlans, SlipsReceiptsAndTheInvoiceReadTheirRowsThroughAnIndex) {
    const QString receipt = receiptOf("LB-0000001");
    ASSERT_FALSE(receipt.isEmpty());
    // Records the statements while the builders run; their plans are read only afterwards, with
    // the same parameters, so the plan queries do not mix with the recorded ones.
    const std::vector<testsupport::SentStatement> sent =
        testsupport::StatementsSentBy(*lab.conn, [&] {
            EXPECT_TRUE(receipts::BuildBookingSlip("LB-0000001").report);
            EXPECT_TRUE(receipts::BuildBookingSlip("LB-0000001", true).report);
            EXPECT_TRUE(receipts::BuildWindowsReceipt(receipt).report);
            EXPECT_TRUE(receipts::BuildFourInchReceipt(receipt).report);
            EXPECT_TRUE(receipts::BuildStandardType2Receipt(receipt).report);
            // Without a lab number the range alone picks the receipts; with one, the next call
            // narrows it to that booking. Both find the two later payments.
            EXPECT_EQ(receipts::BuildBalancePaymentReceipt("P-00000011", "P-00000012", {}).receipts,
                      2);
            EXPECT_EQ(
                receipts::BuildBalancePaymentReceipt("P-00000011", "P-00000012", "LB-0000001")
                    .receipts,
                2);
            EXPECT_TRUE(receipts::BuildTaxInvoice("LB-0000001").report);
        });
    int read = 0;
    for (const testsupport::SentStatement& s : sent) {
        if (!testsupport::HasPlan(s.sql)) continue;
        // Only statements naming a table that grows with the bookings are checked; small tables
        // such as settings may be read whole.
        bool large = false;
        for (const char* t : {"labm", "labtest", "patient", "accounts", "payment"})
            large = large || s.sql.contains(QLatin1String(t), Qt::CaseInsensitive);
        if (!large) continue;
        ++read;
        const testsupport::PlanReading plan = testsupport::ReadPlan(*lab.conn, s.sql, s.params);
        // Setting CORV_SHOW_PLANS prints each checked statement with its plan, a help when this
        // test fails.
        if (qEnvironmentVariableIsSet("CORV_SHOW_PLANS"))
            qInfo("%s\n  %s", qPrintable(s.sql), qPrintable(plan.steps.join(" / ")));
        EXPECT_TRUE(plan.fullReads.isEmpty())
            << s.sql.toStdString() << ": " << plan.steps.join(" / ").toStdString();
    }
    // Without this floor the test would pass if nothing had been recorded or no statement matched
    // the table names.
    EXPECT_GE(read, 20);
}

INSTANTIATE_TEST_SUITE_P(Databases, ReceiptPlans,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
