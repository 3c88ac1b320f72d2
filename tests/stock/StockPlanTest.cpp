// The stock statements as the routines send them reach labbilltr and the carried
// stock through an index: the ledger's opening balance and movements, the
// item-wise ledger, the summary, the bill screen's load, a bill's posting and the
// consumables step of a booking.
#include "app/accounts/LabConsumables.h"
#include "app/core/StockMonths.h"
#include "app/stock/StockBills.h"
#include "app/stock/StockLedger.h"
#include "app/stock/frmtransactionbill.h"
#include "support/LabDatabase.h"
#include "support/QueryPlans.h"

using base::DateTime;
using testsupport::LabBackend;

namespace {

// Runs against each backend listed at the end of the file; the base fixture supplies the
// connection as lab.conn.
class StockPlans : public testsupport::LabDatabaseTest {};

}  // namespace

// Records the statements the stock routines send on this connection, then asks the database for
// the plan of each one that names labbilltr or labstockmonth. A full read in such a plan fails the
// test, and the message carries the statement with its plan steps.
TEST_P(StockPlans, StockStatementsReadTheLinesThroughAnIndex) {
    testsupport::CreateDeclaredTables({"LabBill", "LabVendor"});
    // Sequence 3 gives bill LB00000003, a PT issue of I0003 with test CBC; sequence 1 gives
    // b00001, a PU receipt of I0001. At ten minutes a line, 20000 lines run from 1 January to 18
    // May 2024, so the ledger dates below cover a small part of them.
    if (!lab.conn->isLocalFile()) {
        // The server plans by its statistics: a history first.
        lab.conn->execute(
            "insert into labbilltr (billno, tc, icode, qty, ri, labno, labtestcode, bdate) "
            "select if(seq mod 3 = 0, concat('LB', lpad(seq, 8, '0')), concat('b', lpad(seq, 5, "
            "'0'))), elt(1 + seq mod 3, 'PT', 'PU', 'IS'), concat('I', lpad(seq mod 300, 4, "
            "'0')), 1, if(seq mod 3 = 1, 'R', 'I'), if(seq mod 3 = 0, concat('LB', lpad(seq, 8, "
            "'0')), ' '), if(seq mod 3 = 0, 'CBC', ''), '2024-01-01' + interval (seq * 10) minute "
            "from seq_1_to_20000");
        lab.conn->execute(
            "insert into labitemtest (tcode, icode, qty) select concat('T', seq), concat('I', "
            "lpad(seq mod 300, 4, '0')), 1 from seq_1_to_2000");
        core::RebuildStockMonths(*lab.conn);
        lab.conn->query("analyze table labbilltr, labitemtest, labstockmonth");
    }
    lab.conn->execute(
        "insert into labbill (billno, tc, bdate) values ('b00002', 'PU', '2024-01-01')");
    struct Sent {
        QString sql;
        db::Params params;
    };
    std::vector<Sent> sent;
    // Set after the preparation, so that the inserts above are not among the statements judged.
    lab.conn->setStatementObserver([&sent](const QString& sql, const db::Params& params) {
        sent.push_back({sql, params});
    });
    const DateTime from = DateTime::fromParts(2024, 1, 10), to = DateTime::fromParts(2024, 1, 20);
    stock::ReadItemLedger("I0001", from, to);
    stock::ReadItemLedger("I0001", from, to, {"PU", "IS"});
    stock::ReadItemWiseLedger({"I0001", "I0002"}, from, to);
    { stock::frmtransactionbill screen("PU"); }
    accounts::qvlabbbook b;
    // In the server's history this booking already has a PT line, the one of sequence 3.
    b.labno = "LB00000003";
    b.labtestcode = "T1";
    b.labdate = from;
    accounts::issueLabConsumables({b}, false, b.labno);
    stock::SummaryRequest summary;
    summary.fromDate = from;
    summary.toDate = to;
    stock::ReadStockSummary(summary);
    summary.kind = stock::SummaryKind::Purchase;
    summary.fromItem = "I0001";
    summary.toItem = "I0100";
    stock::ReadStockSummary(summary);
    stock::clsLabitem line;
    line.icode = "I0002";
    line.RI = "R";
    line.qty = 1;
    line.bdate = from;
    stock::SaveStockBillLines({line}, "b00009", "PU", false);
    // Taken off before the plans are read: a statement sent on this connection while the loop runs
    // would be appended to the vector being walked.
    lab.conn->setStatementObserver(nullptr);
    int read = 0;
    for (const Sent& s : sent) {
        if (!testsupport::HasPlan(s.sql) || !(s.sql.contains("labbilltr", Qt::CaseInsensitive) ||
                                              s.sql.contains("labstockmonth", Qt::CaseInsensitive)))
            continue;
        ++read;
        const testsupport::PlanReading plan = testsupport::ReadPlan(*lab.conn, s.sql, s.params);
        EXPECT_TRUE(plan.fullReads.isEmpty())
            << s.sql.toStdString() << ": " << plan.steps.join(" / ").toStdString();
    }
    // Guards against a pass with little or nothing examined, as when the filter above matches no
    // statement.
    EXPECT_GE(read, 12);
}

INSTANTIATE_TEST_SUITE_P(Databases, StockPlans,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
