#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/base/DateTime.h"
#include "platform/db/Connection.h"

namespace accounts {

// One stock line of an accounting bill (table billtr), as the bill postings
// take it.
struct itemtr {
    QString icode, billno, acode, desc, RI, tc, fld1, fld2, fld3, fld4, fld5, saleac, subcode;
    QString codefld1, codefld2, codefld3, narr, active = QStringLiteral("Y"), cancitem, saleman;
    QString efsabillno, efpubillno, sitem, FREEWITH, warranty, chlno, vchrType, scheme;
    QString orderno, TYPEPACK, purcbillno, prvbillno, igrp, Godowncode;
    QString staxcat, dcode, BCODE, LOTNO, remitem;
    base::DateTime idate = base::DateTime::zero();
    base::DateTime manufacturedate = base::DateTime::zero();
    base::DateTime expirydt = base::DateTime::zero();
    base::DateTime manufactdt = base::DateTime::zero();
    double rate = 0, qty = 0, QTY2 = 0, qty3 = 0, amt = 0, amtbeforeDiscount = 0, DISC = 0;
    double discp = 0, addp = 0, taxp = 0, QtyPerPack = 0, MRP = 0;
    double ht = 0, wt = 0, totsqft = 0;
    double notIncludeinStockHand = 0;  // 0: the line counts in stock in hand
    qint16 sno = 0;
    bool ISFREE = false;
};
using StockLines = std::vector<itemtr>;

// Writes the lines of one bill (the first line's bill number and type) into
// billtr: the bill's earlier lines are taken back out of the items' balances
// and deleted, the cross-bill links are set, and each new line is inserted and
// moves its item's three balances. stockSwitch "N" (and bill type "OS") moves
// no balance. One transaction: a failure changes nothing and is raised.
bool PostBillStock(StockLines& lines, const QStringList& extraColumns, const QString& stockSwitch,
                   db::Connection* conn = nullptr);

// Takes a bill's lines back out of the items' balances and deletes them. Bill
// types IO and CO are found by item code and type, the others by bill number
// and type. One transaction.
void ReverseBillStock(const QString& billNo, const QString& tc, const QString& icode,
                      db::Connection* conn = nullptr);

}  // namespace accounts
