#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/base/DateTime.h"
#include "platform/db/Connection.h"

// The readers of the laboratory stock lines (labbilltr): the item ledger, the
// stock movement summary and the item-wise ledger. Every one weighs a line by
// core::StockMovementSign (R and S add, I takes, any other code 0), counts whole
// days (from 00:00 of the from-date up to 00:00 of the day after the to-date)
// and starts from the stock before 00:00 of the from-date, so that their
// figures agree with each other on every line.
namespace stock {

// The date that stands for "no end": an opening balance asked for the moment
// after it is the item's stored balance.
base::DateTime OpenEndDate();

// The item's stock before 00:00 of `fromDate` (every line before it, weighted).
// A from-date of the day after OpenEndDate() answers the stored balance.
double ItemOpeningBalance(const QString& icode, const base::DateTime& fromDate,
                          db::Connection* conn = nullptr);

struct LedgerLine {
    base::DateTime bdate;
    double qty = 0;
    int weight = 0;      // +1 listed under Received, -1 under Issued
    double balance = 0;  // after the line, from the stored quantities
    double rate = 0;
    QString icode, billno, tc;
    QString shownBill;  // the purchase bill number where the accounting side has one
};

struct ItemLedgerData {
    double opening = 0;
    std::vector<LedgerLine> lines;
    double closing() const { return lines.empty() ? opening : lines.back().balance; }
};

// The ledger of one item over whole days: the opening balance, every R, I and S
// line in date, bill-number and kind order with the balance after it. `kinds`
// narrows the lines to those bill kinds (bound values); empty for all.
ItemLedgerData ReadItemLedger(const QString& icode, const base::DateTime& fromDate,
                              const base::DateTime& toDate, const QStringList& kinds = {},
                              db::Connection* conn = nullptr);

// The statement of the ledger's movements, as it stands.
QString ItemLedgerMovementSql(int kindCount);

enum class SummaryKind { All, Purchase, Sale };

struct SummaryRow {
    QString code, name;
    double opening = 0, received = 0, issued = 0, closing = 0;
};

struct SummaryRequest {
    base::DateTime fromDate, toDate;
    QString fromItem, toItem;  // blank for an open end
    SummaryKind kind = SummaryKind::All;
    bool onlyAffected = false;  // a receipt or an issue inside the period
    bool onlyNegative = false;  // a closing balance below 0
};

// One row per item with a line up to the to-date, in item-code order:
// opening + received - issued = closing on every row.
std::vector<SummaryRow> ReadStockSummary(const SummaryRequest& request,
                                         db::Connection* conn = nullptr);

struct ItemWiseRow {
    int sno = 0;
    QString code;      // the item code, trimmed and upper-cased
    QString descr;     // "Opening Balance", a bill number, "Closing Balance"
    QString itemdesc;  // "CODE(NAME)"
    std::optional<base::DateTime> bdate;
    std::optional<double> receive, issue;
    double rbal = 0;
};

// The item-wise ledger of the chosen items: for every item with lines in the
// period an opening row, a row per line that moves the stock and a closing row;
// one serial for the run.
std::vector<ItemWiseRow> ReadItemWiseLedger(const QStringList& codes,
                                            const base::DateTime& fromDate,
                                            const base::DateTime& toDate,
                                            db::Connection* conn = nullptr);

}  // namespace stock
