/*
 * Takes back what a lab number has used from stock and issues it afresh. The reads are queued on a
 * ReadsTogether and run before issue walks their rows: old lines return to the balances and are
 * deleted, then new ones are taken off and written to labbilltr. Each balance move is paired with
 * one in a StockMonthMoves, which is written once at the end.
 */
#include "LabConsumables.h"

#include <QHash>

#include "app/core/AppState.h"
#include "app/core/ColumnValues.h"
#include "app/core/Conversions.h"
#include "app/core/Lookups.h"
#include "app/core/RowSave.h"
#include "app/core/StockMonths.h"

namespace accounts {

namespace {

struct Consumable {
    QString icode;
    double qty = 0;
};

}  // namespace

void AddToItemBalance(db::Connection& conn, const QString& icode, double amount) {
    // The database does the addition itself, so a change made elsewhere between a read and a write
    // is not lost. Without coalesce, a null balance plus any amount would stay null.
    conn.execute(
        QStringLiteral("update labitemmast set balance = coalesce(balance, 0) + ? where code = ?"),
        {amount, icode});
}

// Only queues the read; the rows can be used once the caller has run reads. issue relies on the
// column order: 0 icode, 1 qty, 2 ri, 3 tc, 4 the month.
ConsumablesIssue::ConsumablesIssue(const QString& labNo, core::ReadsTogether& reads)
    : labNo_(labNo), issuedIn_(&reads) {
    // With each line's kind and month, for the carried stock.
    issued_ = reads.add(
        QStringLiteral("icode, qty, ri, tc, ") + core::StockMonthSql(QStringLiteral("bdate")),
        "tnttn", QStringLiteral(" from labbilltr where labno = ?"), {labNo});
}

void ConsumablesIssue::addConsumablesRead(const std::vector<qvlabbbook>& records,
                                          core::ReadsTogether& reads) {
    // A test booked twice is issued twice; its consumables are read once, for
    // all the tests in one statement where their codes tell the rows apart.
    codes_.clear();
    // Tests A, B, A give codes_ A, B. A code's position here is also the index that placeOf
    // returns for its rows in issue.
    for (const qvlabbbook& r : records)
        if (!codes_.contains(r.labtestcode)) codes_ << r.labtestcode;
    const auto places = core::CodePlaces::of(codes_);
    consumablesIn_ = &reads;
    // Stays -1 when there are no codes or CodePlaces has no answer for them; issue then queries
    // test by test.
    consumables_ = places && !codes_.isEmpty()
                       ? reads.add(QStringLiteral("tcode, icode, qty"), "ttn",
                                   QStringLiteral(" from labitemtest where tcode in (") +
                                       places->marks() + QLatin1Char(')'),
                                   places->values())
                       : -1;
}

void ConsumablesIssue::issue(const std::vector<qvlabbbook>& records, bool deleteOnly,
                             db::Connection& conn) {
    db::Recordset& issued = issuedIn_->rows(issued_);
    // The rows read are the ones taken back; a booking that had none (every new one)
    // has nothing to delete, and a server is spared the round trip.
    const bool hadRows = !issued.eof();
    core::StockMonthMoves carried;
    for (; !issued.eof(); issued.moveNext()) {
        const double qty = core::ToDbl(issued.value(1));
        const bool issue = core::ToStr(issued.value(2)) == QLatin1String("I");
        // An "I" line had lowered the balance, so its quantity is added back: an issue of 3 moves
        // the balance by +3. A line of another kind is taken off instead.
        AddToItemBalance(conn, core::ToStr(issued.value(0)), issue ? qty : -qty);
        // The closing -1 marks a reversal; the new lines further down pass 1.
        carried.addInMonth(issued.value(0), issued.value(3), issued.value(2), qty, issued.value(4),
                           -1);
    }
    if (hadRows) conn.execute(QStringLiteral("delete from labbilltr where labno = ?"), {labNo_});
    // The returned stock has already changed the balances, so the monthly moves must be written
    // before leaving here too.
    if (deleteOnly) {
        carried.write(conn);
        return;
    }

    QHash<QString, std::vector<Consumable>> perTest;
    if (consumables_ >= 0) {
        const auto places = core::CodePlaces::of(codes_);
        std::vector<std::vector<Consumable>> items(size_t(codes_.size()));
        bool apart = true;
        for (db::Recordset& rs = consumablesIn_->rows(consumables_); !rs.eof() && apart;
             rs.moveNext()) {
            const int at = places->placeOf(rs.value(0));
            // One row that matches no code ends the loop and leaves perTest empty, so each test
            // falls back to its own query rather than working from a partial list.
            apart = at >= 0;
            if (apart)
                items[size_t(at)].push_back({core::ToStr(rs.value(1)), core::ToDbl(rs.value(2))});
        }
        // A test without consumables gets an empty list as well, which keeps the loop below from
        // querying it again.
        if (apart)
            for (int i = 0; i < codes_.size(); ++i) perTest.insert(codes_[i], items[size_t(i)]);
    }
    for (const qvlabbbook& r : records) {
        auto it = perTest.find(r.labtestcode);
        if (it == perTest.end()) {
            std::vector<Consumable> items;
            db::Recordset rs =
                conn.query(QStringLiteral("select icode, qty from labitemtest where tcode = ?"),
                           {r.labtestcode});
            for (; !rs.eof(); rs.moveNext())
                items.push_back({core::ToStr(rs.value(0)), core::ToDbl(rs.value(1))});
            // Kept for the next record, so a test booked twice is still queried once.
            it = perTest.insert(r.labtestcode, std::move(items));
        }
        for (const Consumable& c : *it) {
            // Runs once per record: a test that uses 2 of an item and is booked twice takes off 4,
            // in two lines of 2.
            AddToItemBalance(conn, c.icode, -c.qty);
            core::ColumnValues cols;
            core::AddColumnValue(cols, QStringLiteral("billno"), r.labno);
            core::AddColumnValue(cols, QStringLiteral("tc"), QStringLiteral("PT"));
            core::AddColumnValue(cols, QStringLiteral("labno"), r.labno);
            core::AddColumnValue(cols, QStringLiteral("RI"), QStringLiteral("I"));
            core::AddColumnValue(cols, QStringLiteral("labtestcode"), r.labtestcode);
            core::AddColumnValue(cols, QStringLiteral("icode"), c.icode);
            core::AddColumnValue(cols, QStringLiteral("qty"), c.qty);
            core::AddColumnValue(cols, QStringLiteral("bdate"), r.labdate);
            core::SaveRecord(QStringLiteral("labbilltr"), QStringLiteral("I"), cols, {}, &conn);
            carried.add(c.icode, QStringLiteral("PT"), QStringLiteral("I"), c.qty, r.labdate, 1);
        }
    }
    carried.write(conn);
}

void issueLabConsumables(const std::vector<qvlabbbook>& records, bool deleteOnly,
                         const QString& labNo, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    // Both reads come before any write: they read other tables than it writes.
    core::ReadsTogether reads;
    ConsumablesIssue issue(labNo, reads);
    // Skipped for a pure deletion, where issue returns before it looks at any consumables.
    if (!deleteOnly) issue.addConsumablesRead(records, reads);
    reads.run(conn);
    issue.issue(records, deleteOnly, conn);
}

}  // namespace accounts
