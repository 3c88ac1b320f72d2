#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "app/core/ShownRecord.h"
#include "platform/base/DateTime.h"
#include "platform/db/Connection.h"

namespace stock {

// One line of a material bill as the bill screen hands it over; discamt, ttax
// and ttaxamt are carried, not stored.
struct clsLabitem {
    QString billno;
    QString tc;
    QString acode;
    QString icode;
    double rate = 0;
    double qty = 0;
    double discp = 0;
    double discamt = 0;
    double amt = 0;
    QString RI;
    QString labno = QStringLiteral(" ");
    base::DateTime bdate = base::DateTime::zero();
    double ttax = 0;
    double ttaxamt = 0;
};
using StockBillLines = std::vector<clsLabitem>;

// The signed quantity a line posts to its item's balance: +qty for "R", -qty
// for any other direction (the postings write only R and I).
double PostedQuantity(const QString& ri, double qty);

// Replaces the stored lines of bill billNo of kind tc: each is taken back out of
// its item's balance and deleted, then the new lines are stored and posted (with
// deleteBill the header goes too and no line is stored). An item whose balance
// was never counted moves from 0; a line whose item is blank or unknown is
// stored and moves nothing. One transaction (nested in a caller's): a failure
// leaves the bill, its lines and every balance as they were, and is raised.
void SaveStockBillLines(const StockBillLines& lines, const QString& billNo, const QString& tc,
                        bool deleteBill, db::Connection* conn = nullptr);

// The number after the highest material bill number of both kinds: "b00001"
// on an empty labbill; after b99999 comes b100000.
QString NextStockBillNo(db::Connection* conn = nullptr);

struct StockBillHeader {
    QString billno;
    QString tc;
    QString acode;
    QString vendorbillno;
    QString remks;
    base::DateTime bdate = base::DateTime::today();
    // For an edit: the bill as it was stored when the screen showed it
    // (StoredStockBill); none when there is nothing to compare.
    std::optional<core::RecordTexts> shownAs;
};

// What a bill holds as stored, as the fields an edit compares: the header's
// columns and its lines as one ("lines"); none when it is not stored.
core::RecordTexts StoredStockBill(const QString& billNo, const QString& tc,
                                  db::Connection* conn = nullptr);

// Stores a bill whole, header and lines, in one transaction. A new bill whose
// number another workstation stored meanwhile takes the next free number; an
// edited bill that is no longer stored is refused, and one another workstation
// changed since it was shown (`shownAs`, read again under the save lock) is
// refused with core::kChangedSinceShown where this save would store a field of it
// otherwise (its lines would replace the other's). Returns the number stored.
QString SaveStockBill(StockBillHeader header, StockBillLines lines, bool isNew,
                      db::Connection* conn = nullptr);

}  // namespace stock
