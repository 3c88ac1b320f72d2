// Every balance the stock readers give, against a hand computation over one table
// of movements written by the program's own routines (material bills, booking
// saves, a booking deleted, one cancelled) and a few lines written directly.
#include "app/booking/LabCancellation.h"
#include "app/booking/LabDeletion.h"
#include "app/core/StockMonths.h"
#include "app/stock/StockBills.h"
#include "app/stock/StockLedger.h"
#include "booking/SaveFixture.h"

using base::DateTime;
using testsupport::LabBackend;

namespace {

// Figures are compared as text with three decimals, so binary rounding cannot fail a check: three
// times 0.333 added up reads 0.999 whatever its last bits are.
QString n3(double v) {
    return QString::number(v, 'f', 3);
}

// The amount follows from rate and quantity: Line("TUBE", 50, 4) carries 200. The direction stays
// unset here, since bill() sets it from the bill's kind.
stock::clsLabitem Line(const char* icode, double qty, double rate = 0) {
    stock::clsLabitem l;
    l.icode = QString::fromLatin1(icode);
    l.qty = qty;
    l.rate = rate;
    l.amt = rate * qty;
    return l;
}

// Stores three items and what each lab test uses up; the helpers write movements on top. The
// expected figures below are worked from these start values, so a change here changes them too.
class StockFigures : public bookingtest::SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function, so it is asked for
        // here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::CreateDeclaredTables({"LabBill", "LabVendor"});
        lab.conn->execute(
            "insert into labitemmast (code, name, balance) values ('TUBE', 'Tubes', 100)");
        lab.conn->execute(
            "insert into labitemmast (code, name, balance) values ('SLIDE', 'Slides', 10)");
        // Never counted: a Null balance.
        lab.conn->execute("insert into labitemmast (code, name) values ('GLOVE', 'Gloves')");
        for (const char* c :
             {"insert into labitemtest (tcode, icode, qty) values ('CBC', 'TUBE', 2)",
              "insert into labitemtest (tcode, icode, qty) values ('CBC', 'GLOVE', 0.25)",
              "insert into labitemtest (tcode, icode, qty) values ('ESR', 'SLIDE', 0.333)",
              "insert into labitemtest (tcode, icode, qty) values ('GLU', 'TUBE', 1)"})
            lab.conn->execute(c);
    }

    void bill(const char* no, const char* tc, const DateTime& date, stock::StockBillLines lines) {
        stock::StockBillHeader h;
        h.billno = QString::fromLatin1(no);
        h.tc = QString::fromLatin1(tc);
        h.bdate = date;
        for (auto& l : lines) l.RI = h.tc == "PU" ? "R" : "I";
        ASSERT_EQ(stock::SaveStockBill(h, lines, true), h.billno);
    }
    booking::BookingEntry booked(const QStringList& codes, const char* labNo, const char* patient,
                                 const DateTime& date) {
        booking::BookingEntry e = entry(codes, QString::fromLatin1(labNo));
        e.TxtPatientID = QString::fromLatin1(patient);
        e.zvDate1 = date;
        return e;
    }
    // Writes to labbilltr and not to labitemmast, so the stored balance does not move while the
    // readers that add up lines do see the quantity.
    void direct(const char* billno, const char* tc, const char* icode, const char* ri, double qty,
                const DateTime& when) {
        lab.conn->execute(
            "insert into labbilltr (billno, tc, icode, ri, qty, labno, bdate) values (?, ?, ?, "
            "?, ?, ' ', ?)",
            {billno, tc, icode, ri, qty, when});
        // Written around the postings: carried as the start-up carries the lines of
        // an earlier version.
        core::RebuildStockMonths(*lab.conn);
    }

    // The table of movements. Period of the readers: 10/05/2024 to 20/05/2024.
    void writeMovements() {
        bill("b00001", "PU", DateTime::fromParts(2024, 5, 1), {Line("TUBE", 50, 4)});
        bill("b00002", "IS", DateTime::fromParts(2024, 5, 12), {Line("TUBE", 20)});
        bill("b00003", "PU", DateTime::fromParts(2024, 5, 11),
             {Line("SLIDE", 0.333, 1), Line("SLIDE", 0.333, 1), Line("SLIDE", 0.333, 1)});
        // Booked with CBC and ESR, saved again without ESR: the slide comes back.
        booking::BookingEntry b1 =
            booked({"CBC", "ESR"}, "LB-0000001", "P0000001", DateTime::fromParts(2024, 5, 15));
        ASSERT_TRUE(save(b1)) << host.errors.join("\n").toStdString();
        // Marks the entry as a booking already stored, so that the next save replaces it. After
        // all three saves the 2 TUBE of CBC must stand once, not three times.
        b1.bookingLoaded = true;
        ASSERT_TRUE(save(b1));
        b1.fg1.pop_back();
        b1.Testamt = b1.amttot = b1.tamtPAID = "150";
        ASSERT_TRUE(save(b1)) << host.errors.join("\n").toStdString();
        // Booked and deleted: everything it issued comes back.
        booking::BookingEntry b2 =
            booked({"GLU"}, "LB-0000002", "P0000002", DateTime::fromParts(2024, 5, 16));
        ASSERT_TRUE(save(b2));
        ASSERT_TRUE(booking::DeleteLabNo("LB-0000002"));
        // Booked and cancelled: its rows and balances stay.
        booking::BookingEntry b3 =
            booked({"CBC"}, "LB-0000003", "P0000003", DateTime::fromParts(2024, 5, 18));
        ASSERT_TRUE(save(b3));
        ASSERT_TRUE(booking::CancelLabBooking("LB-0000003", "repeat"));
        // No routine writes these.
        direct("s1", "ST", "TUBE", "S", 5, DateTime::fromParts(2024, 5, 14));
        // A blank direction weighs 0: the 7 move no balance, yet the line uses up serial 17 in the
        // item-wise ledger.
        direct("z1", "PU", "TUBE", " ", 7, DateTime::fromParts(2024, 5, 14));
        // GHOST has no row in labitemmast. The readers list it all the same, with an empty name in
        // the item-wise ledger.
        direct("g1", "PU", "GHOST", "R", 3, DateTime::fromParts(2024, 5, 13));
        // This line and the next three stand at the edges of the period. Midnight of the first day
        // and 23:59:30 of the last day count as movements, 23:59:30 of the day before goes into
        // the opening, and midnight of the day after is left out, so its 8 appear in no figure
        // read for the period.
        direct("e1", "PU", "TUBE", "R", 1, DateTime::fromParts(2024, 5, 10, 0, 0, 0));
        direct("e2", "IS", "TUBE", "I", 0.333, DateTime::fromParts(2024, 5, 20, 23, 59, 30));
        direct("e3", "PU", "TUBE", "R", 4, DateTime::fromParts(2024, 5, 9, 23, 59, 30));
        direct("e4", "PU", "TUBE", "R", 8, DateTime::fromParts(2024, 5, 21, 0, 0, 0));
    }

    static DateTime from() { return DateTime::fromParts(2024, 5, 10); }
    static DateTime to() { return DateTime::fromParts(2024, 5, 20); }

    QStringList summary(stock::SummaryKind kind, const DateTime& fromDate = from(),
                        const DateTime& toDate = to()) {
        stock::SummaryRequest q;
        q.fromDate = fromDate;
        q.toDate = toDate;
        q.kind = kind;
        QStringList out;
        for (const stock::SummaryRow& r : stock::ReadStockSummary(q))
            out << r.code.trimmed() + ' ' + n3(r.opening) + ' ' + n3(r.received) + ' ' +
                       n3(r.issued) + ' ' + n3(r.closing);
        return out;
    }
};

}  // namespace

// For TUBE the stored 126 and the ledger's 35.667 are both right. The stored balance starts at the
// typed 100 and moves with the routines' postings. The ledger leaves the typed value out and adds
// the directly written lines: 50 - 20 - 2 - 2 = 26, then 4 + 1 + 5 - 0.333 more.
TEST_P(StockFigures, StockBalanceLedgerSummaryAndItemWiseAgreeWithTheHandComputation) {
    writeMovements();
    // The assertions in writeMovements end that function alone; without this line the figures
    // would be compared against a half-written table.
    if (HasFatalFailure()) return;

    // Stored balances: typed value plus what the routines posted and still stand.
    // TUBE 100 + 50 - 20 - 2 (LB1) - 2 (LB3, cancelled); SLIDE 10 + 3 x 0.333;
    // GLOVE from Null: -0.25 twice.
    EXPECT_EQ(lab.rowsOf("select code, balance from labitemmast order by code"),
              QStringList({"GLOVE|-0.5", "SLIDE|10.999", "TUBE|126"}));
    // One row per item although LB-0000001 was saved three times, no SLIDE row once ESR was taken
    // off, and no row of the deleted LB-0000002.
    EXPECT_EQ(lab.rowsOf("select billno, tc, labno, ri, icode, qty from labbilltr where tc = "
                         "'PT' order by billno, icode"),
              QStringList(
                  {"LB-0000001|PT|LB-0000001|I|GLOVE|0.25", "LB-0000001|PT|LB-0000001|I|TUBE|2",
                   "LB-0000003|PT|LB-0000003|I|GLOVE|0.25", "LB-0000003|PT|LB-0000003|I|TUBE|2"}));

    // Ledger of TUBE: opening = b00001 50 + e3 4 (23:59:30 of the day before).
    struct LedgerExpect {
        const char* item;
        double opening;
        QStringList lines;  // bill weight qty balance
        double closing;
    };
    // Direction S weighs 1, like a receipt. GLOVE is issued without any receipt, and its balance
    // runs below 0 instead of stopping there.
    const LedgerExpect ledgers[] = {
        {"TUBE",
         54,
         {"e1 1 1.000 55.000", "b00002 -1 20.000 35.000", "s1 1 5.000 40.000",
          "LB-0000001 -1 2.000 38.000", "LB-0000003 -1 2.000 36.000", "e2 -1 0.333 35.667"},
         35.667},
        // Three times 0.333 is 0.999, shown 1.00, never 0.99.
        {"SLIDE",
         0,
         {"b00003 1 0.333 0.333", "b00003 1 0.333 0.666", "b00003 1 0.333 0.999"},
         0.999},
        {"GLOVE", 0, {"LB-0000001 -1 0.250 -0.250", "LB-0000003 -1 0.250 -0.500"}, -0.5},
    };
    for (const LedgerExpect& x : ledgers) {
        SCOPED_TRACE(x.item);
        const stock::ItemLedgerData d = stock::ReadItemLedger(x.item, from(), to());
        EXPECT_EQ(n3(d.opening), n3(x.opening));
        QStringList lines;
        for (const stock::LedgerLine& l : d.lines)
            lines << l.billno.trimmed() + ' ' + QString::number(l.weight) + ' ' + n3(l.qty) + ' ' +
                         n3(l.balance);
        EXPECT_EQ(lines, x.lines);
        EXPECT_EQ(n3(d.closing()), n3(x.closing));
    }

    // The summary: opening + received - issued = closing on every row.
    EXPECT_EQ(summary(stock::SummaryKind::All),
              QStringList({"GHOST 0.000 3.000 0.000 3.000", "GLOVE 0.000 0.000 0.500 -0.500",
                           "SLIDE 0.000 0.999 0.000 0.999", "TUBE 54.000 6.000 24.333 35.667"}));
    // Over all kinds TUBE receives 6 (e1 1, s1 5) and issues 24.333 (20 + 2 + 2 + 0.333). Here the
    // PU lines alone count: s1 falls away, 1 is left and the closing is 54 + 1. GLOVE has no such
    // line and therefore no row.
    EXPECT_EQ(summary(stock::SummaryKind::Purchase),
              QStringList({"GHOST 0.000 3.000 0.000 3.000", "SLIDE 0.000 0.999 0.000 0.999",
                           "TUBE 54.000 1.000 0.000 55.000"}));
    // The 20 of b00002 and the 0.333 of e2. What bookings use up has the kind PT and is not
    // counted as a sale, and no IS line lies before the period, so the opening is 0.
    EXPECT_EQ(summary(stock::SummaryKind::Sale), QStringList({"TUBE 0.000 0.000 20.333 -20.333"}));

    // The item-wise ledger: one serial for the run, a line that moves nothing
    // (z1) takes its number and writes no row.
    QStringList itemWise;
    // A missing date, receipt or issue becomes a dash, so that it cannot pass for 0. The items
    // come back sorted, not in the order asked for.
    for (const stock::ItemWiseRow& r :
         stock::ReadItemWiseLedger({"TUBE", "SLIDE", "GHOST", "GLOVE"}, from(), to()))
        itemWise << QString::number(r.sno) + ' ' + r.itemdesc + ' ' + r.descr.trimmed() + ' ' +
                        (r.bdate ? r.bdate->format("dd/MM/yyyy") : "-") + ' ' +
                        (r.receive ? n3(*r.receive) : "-") + ' ' + (r.issue ? n3(*r.issue) : "-") +
                        ' ' + n3(r.rbal);
    // Opening and closing rows take serials too. The opening row bears the date of the item's
    // first line in the period, 13/05 for GHOST, not the first day asked for.
    EXPECT_EQ(itemWise, QStringList({
                            "1 GHOST() Opening Balance 13/05/2024 - - 0.000",
                            "2 GHOST() g1 13/05/2024 3.000 - 3.000",
                            "3 GHOST() Closing Balance - - - 3.000",
                            "4 GLOVE(Gloves) Opening Balance 15/05/2024 - - 0.000",
                            "5 GLOVE(Gloves) LB-0000001 15/05/2024 - 0.250 -0.250",
                            "6 GLOVE(Gloves) LB-0000003 18/05/2024 - 0.250 -0.500",
                            "7 GLOVE(Gloves) Closing Balance - - - -0.500",
                            "8 SLIDE(Slides) Opening Balance 11/05/2024 - - 0.000",
                            "9 SLIDE(Slides) b00003 11/05/2024 0.333 - 0.333",
                            "10 SLIDE(Slides) b00003 11/05/2024 0.333 - 0.666",
                            "11 SLIDE(Slides) b00003 11/05/2024 0.333 - 0.999",
                            "12 SLIDE(Slides) Closing Balance - - - 0.999",
                            "13 TUBE(Tubes) Opening Balance 10/05/2024 - - 54.000",
                            "14 TUBE(Tubes) e1 10/05/2024 1.000 - 55.000",
                            "15 TUBE(Tubes) b00002 12/05/2024 - 20.000 35.000",
                            "16 TUBE(Tubes) s1 14/05/2024 5.000 - 40.000",
                            "18 TUBE(Tubes) LB-0000001 15/05/2024 - 2.000 38.000",
                            "19 TUBE(Tubes) LB-0000003 18/05/2024 - 2.000 36.000",
                            "20 TUBE(Tubes) e2 20/05/2024 - 0.333 35.667",
                            "21 TUBE(Tubes) Closing Balance - - - 35.667",
                        }));
    // Nothing marked: no rows, and so "Sorry No data found" from the dispatch.
    EXPECT_TRUE(stock::ReadItemWiseLedger({}, from(), to()).empty());
}

// The worked case: 100 typed, 50 received, 20 used, a booking of 2 saved twice.
TEST_P(StockFigures, StockBalanceWorkedCase) {
    // SetUp lets CBC use GLOVE as well, which would add a GLOVE row to the summaries; here it uses
    // TUBE alone.
    lab.conn->execute("delete from labitemtest");
    lab.conn->execute("insert into labitemtest (tcode, icode, qty) values ('CBC', 'TUBE', 2)");
    bill("b00001", "PU", DateTime::fromParts(2024, 5, 1), {Line("TUBE", 50)});
    bill("b00002", "IS", DateTime::fromParts(2024, 5, 3), {Line("TUBE", 20)});
    booking::BookingEntry b =
        booked({"CBC"}, "LB-0000001", "P0000001", DateTime::fromParts(2024, 5, 4));
    ASSERT_TRUE(save(b));
    b.bookingLoaded = true;
    ASSERT_TRUE(save(b));
    // 100 + 50 - 20 - 2. If the second save issued its 2 again without taking back the first, 126
    // would be left.
    EXPECT_EQ(lab.number("select balance from labitemmast where code = 'TUBE'"), 128);
    // The opening is 50, not 150, because the typed 100 is not a dated line. For the far date at
    // the end of this test ItemOpeningBalance gives the stored 128 instead.
    const auto d = stock::ReadItemLedger("TUBE", DateTime::fromParts(2024, 5, 2),
                                         DateTime::fromParts(2024, 5, 5));
    EXPECT_EQ(d.opening, 50);
    ASSERT_EQ(d.lines.size(), 2u);
    EXPECT_EQ(d.lines[0].balance, 30);
    EXPECT_EQ(d.lines[1].balance, 28);
    const DateTime may2 = DateTime::fromParts(2024, 5, 2), may5 = DateTime::fromParts(2024, 5, 5);
    EXPECT_EQ(summary(stock::SummaryKind::All, may2, may5),
              QStringList{"TUBE 50.000 0.000 22.000 28.000"});
    EXPECT_EQ(summary(stock::SummaryKind::Purchase, may2, may5),
              QStringList{"TUBE 50.000 0.000 0.000 50.000"});
    EXPECT_EQ(summary(stock::SummaryKind::Sale, may2, may5),
              QStringList{"TUBE 0.000 0.000 20.000 -20.000"});
    // The day after the open end: the stored balance.
    EXPECT_EQ(stock::ItemOpeningBalance("TUBE", DateTime::fromParts(2099, 1, 2)), 128);
}

// A booking save refused after its consumables step leaves the stock as it was.
TEST_P(StockFigures, StockBalanceOfARefusedBookingSaveStaysAsItWas) {
    bill("b00001", "PU", DateTime::fromParts(2024, 5, 1), {Line("TUBE", 50)});
    lab.failOn("accounts", "insert");
    booking::BookingEntry b =
        booked({"CBC"}, "LB-0000001", "P0000001", DateTime::fromParts(2024, 5, 4));
    EXPECT_FALSE(save(b));
    // The -999 stands for Null: GLOVE must still be Null, not the 0 that taking 0.25 off and
    // adding it back would leave. TUBE is 100 + 50, without the booking's 2.
    EXPECT_EQ(lab.rowsOf("select code, coalesce(balance, -999) from labitemmast order by code"),
              QStringList({"GLOVE|-999", "SLIDE|10", "TUBE|150"}));
    EXPECT_EQ(lab.rowsOf("select billno, icode, qty from labbilltr"),
              QStringList({"b00001|TUBE|50"}));
}

INSTANTIATE_TEST_SUITE_P(Databases, StockFigures,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
