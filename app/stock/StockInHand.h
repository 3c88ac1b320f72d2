#pragma once
#include <QString>

#include "platform/base/DateTime.h"
#include "platform/db/Connection.h"

// The quantity in hand of an item over the accounting side's stock lines
// (billtr), which the accounting postings write.
namespace stock {

// The weight of a billtr line as an SQL expression: a cancelled line ("Y") 0,
// R and S +1, I -1, any other kind 0 (core::StockMovementSign's table). Mode
// "R": 1 for the lines that add; "I": 1 for those that take; other modes "".
QString BillLineFilter(const QString& mode);

struct StockInHandFilter {
    bool keepTime = false;     // the bound to the second, else the whole day counted
    bool previousDay = false;  // the date moved back one day first
    // Batch fields; "@#" as the first switches the batch filter off.
    QString batch1 = QStringLiteral("@#"), batch2 = QStringLiteral("@#"),
            batch3 = QStringLiteral("@#");
    QString leaveOutBill, leaveOutTc;  // one bill left out, by number and kind
    QString account;                   // with one, lines kept out of stock in hand count too
    QString purchaseBill;
    QString godown;
    QString secondAccount;
};

struct StockInHandSums {
    double qty = 0, qty2 = 0, qty3 = 0;
};

// The weighted sums of qty, qty2 and qty3 of the item's lines before the bound:
// with keepTime the date itself, otherwise 00:00 of the day after it. Every
// value is bound.
StockInHandSums StockInHand(const QString& icode, const base::DateTime& date,
                            const StockInHandFilter& filter = {}, db::Connection* conn = nullptr);

}  // namespace stock
