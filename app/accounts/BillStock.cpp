/*
 * Replaces or removes the billtr rows of a bill while keeping the balances in the item table in
 * step with them. Posting and reversing both go through takeBack, which undoes the stored rows'
 * stock movement before deleting them. Posting then works out the cross-bill links, inserts the
 * new lines and applies their movement. That order matters: the stored rows are the record of what
 * to undo, and the key that deletes them would match the new rows too. Each of the two entry
 * points runs its work inside one transaction, so rows and balances change together or not at all.
 */
#include "BillStock.h"

#include "LedgerPosting.h"

#include "app/core/AppState.h"
#include "app/core/ColumnValues.h"
#include "app/core/Conversions.h"
#include "app/core/RowSave.h"
#include "app/core/Settings.h"
#include "app/core/TextUtilities.h"
#include "app/core/ValueTests.h"
#include "platform/db/Recordset.h"

namespace accounts {

namespace {

bool settingOn(const char* code, const char* fallback) {
    return core::ToBool(
        core::GetSetting(base::Value(QString::fromLatin1(code)), QString::fromLatin1(fallback)));
}

// The rows of a bill: one bill per item for IO and CO, per item and account
// for PO, otherwise by bill number.
QString billKey(const QString& type, const itemtr& first, db::Params& params) {
    // The values in params must stand in the order of the question marks in the returned text.
    // Posting type IO for item A1, for example, selects every IO row of A1, whatever bill number
    // it carries.
    if (type == QLatin1String("IO") || type == QLatin1String("CO")) {
        params = {first.icode, type};
        return QStringLiteral(" where icode = ? and tc = ?");
    }
    if (type == QLatin1String("PO")) {
        params = {first.icode, first.acode, type};
        return QStringLiteral(" where icode = ? and acode = ? and tc = ?");
    }
    params = {first.billno, type};
    return QStringLiteral(" where billno = ? and tc = ?");
}

// Moves an item's three balances by sign x the quantities, in one statement so
// that another workstation's change in between is kept.
void moveItem(db::Connection& c, const QString& icode, double sign, double qty, double qty2,
              double qty3) {
    // A line whose RI gives no direction leaves the item row untouched.
    if (sign == 0) return;
    c.execute(QStringLiteral("update item set balance = coalesce(balance, 0) + ?, balance2 = "
                             "coalesce(balance2, 0) + ?, balance3 = coalesce(balance3, 0) + ? "
                             "where code = ?"),
              {sign * qty, sign * qty2, sign * qty3, icode});
}

// Takes the selected lines back out of their items' balances, then deletes them.
void takeBack(db::Connection& c, const QString& where, const db::Params& params, bool moveStock) {
    if (moveStock) {
        // The quantities come from the stored rows, not from the new lines, so an edited bill
        // undoes exactly what it holds in the table. This read has to come before the delete
        // below.
        db::Recordset old =
            c.query(QStringLiteral("select icode, qty, qty2, qty3, ri, cancel from billtr") + where,
                    params);
        for (; !old.eof(); old.moveNext()) {
            // A cancelled line moved no balance when it was posted, so there is nothing to undo
            // for it.
            if (core::ToStr(old.value(5)).trimmed().toUpper() == QLatin1String("Y")) continue;
            // The negated sign reverses the stored movement. With a sign of -1 and a quantity of
            // 5, the balance gets 5 back; if the line is then posted again with 3, the net change
            // is +2.
            moveItem(c, core::ToStr(old.value(0)), -core::StockMovementSign(old.value(4)),
                     core::ToDbl(old.value(1)), core::ToDbl(old.value(2)),
                     core::ToDbl(old.value(3)));
        }
    }
    c.execute(QStringLiteral("delete from billtr") + where, params);
}

// Fills efsabillno and efpubillno in the caller's own lines, by the type of each line. The changed
// values stay in those lines even when the transaction is rolled back later.
void setLinks(db::Connection& c, StockLines& lines) {
    QString items;
    // Backticks around each code make the search below match whole codes: item A1 is not found
    // inside `A10`.
    for (const itemtr& l : lines) items += QLatin1Char('`') + l.icode + QLatin1Char('`');
    for (itemtr& l : lines) {
        if (l.tc == QLatin1String("PU")) {
            l.efsabillno.clear();
            l.efpubillno = l.billno;
            db::Recordset linked =
                c.query(QStringLiteral("select icode from billtr where tc in ('SA','SR','PR') and "
                                       "efpubillno = ?"),
                        {l.billno});
            for (; !linked.eof(); linked.moveNext()) {
                const QString icode = core::ToStr(linked.value(0));
                // An item taken off this purchase bill must not stay linked to it, so sale and
                // return rows for that item lose their purchase number. Rows for items still on
                // the bill keep theirs.
                if (!items.contains(QLatin1Char('`') + icode + QLatin1Char('`')))
                    c.execute(QStringLiteral("update billtr set efpubillno = '' where tc in "
                                             "('SA','SR','PR') and efpubillno = ? and icode = ?"),
                              {l.billno, icode});
            }
        } else if (l.tc == QLatin1String("SA")) {
            l.efsabillno = l.billno;
            l.efpubillno.clear();
            if (!l.prvbillno.trimmed().isEmpty()) {
                db::Recordset prev = c.query(
                    QStringLiteral("select icode from billtr where billno = ?"), {l.prvbillno});
                // The earlier bill is linked only if it holds the same item; otherwise the
                // purchase link stays empty.
                for (; !prev.eof(); prev.moveNext())
                    if (core::ToStr(prev.value(0)) == l.icode) {
                        l.efpubillno = l.prvbillno;
                        break;
                    }
            }
        } else if (l.tc == QLatin1String("SR")) {
            l.efsabillno = l.prvbillno;
            l.efpubillno.clear();
            if (!l.prvbillno.trimmed().isEmpty()) {
                // A sale return inherits the purchase link of the sale line it returns, matched by
                // bill and item. If no such sale line is found, the link stays empty.
                db::Recordset sale = c.query(
                    QStringLiteral("select efpubillno from billtr where billno = ? and tc = 'SA' "
                                   "and icode = ?"),
                    {l.prvbillno, l.icode});
                if (!sale.eof()) l.efpubillno = core::ToStr(sale.value(0));
            }
        } else if (l.tc == QLatin1String("PR")) {
            l.efpubillno = l.prvbillno;
            l.efsabillno.clear();
        }
    }
}

}  // namespace

bool PostBillStock(StockLines& lines, const QStringList& extraColumns, const QString& stockSwitch,
                   db::Connection* connArg) {
    // The first line supplies the type and the key of the rows to replace, so an empty list is
    // refused before anything is touched.
    if (lines.empty())
        throw base::Error(base::err::InvalidCall, QStringLiteral("A bill without lines"),
                          QStringLiteral("PostBillStock"));
    db::Connection& c = core::ConnOr(connArg);
    const bool packs = settingOn("syisrqpack", "N");
    const bool chassis = settingOn("syischbase", "N");
    const bool schemes = settingOn("syisschemed", "") || settingOn("sySCHCOR", "");
    const bool mfgDate = settingOn("syismfgdate", "N");
    const QString type = lines.front().tc;
    // The same flag governs undoing the old rows and applying the new ones. The switch is not
    // stored with the rows, so a bill has to be posted again with the value it was first posted
    // with, or its balances drift.
    const bool moveStock = stockSwitch != QLatin1String("N") && type != QLatin1String("OS");
    c.beginTransaction();
    try {
        db::Params key;
        const QString where = billKey(type, lines.front(), key);
        takeBack(c, where, key, moveStock);
        setLinks(c, lines);
        int sno = 0;
        for (const itemtr& l : lines) {
            ++sno;
            core::ColumnValues cols;
            auto add = [&cols](const char* column, const base::Value& v) {
                core::AddColumnValue(cols, QString::fromLatin1(column), v);
            };
            add("icode", l.icode);
            add("BILLNO", l.billno);
            add("acode", l.acode);
            add("Date", l.idate);
            add("desc", l.desc);
            add("rate", l.rate);
            add("qty", l.qty);
            add("qty2", l.QTY2);
            add("qty3", l.qty3);
            add("amt", l.amt);
            if (l.amtbeforeDiscount != 0) add("amtbfrdiscount", l.amtbeforeDiscount);
            add("disc", l.DISC);
            add("RI", l.RI);
            add("discp", l.discp);
            add("addp", l.addp);
            // The first line's type is stored on every row, because the next posting looks the
            // rows up by it.
            add("tc", type);
            add("fld1", l.fld1);
            add("fld2", l.fld2);
            add("fld3", l.fld3);
            add("saleac", l.saleac);
            add("subcode", l.subcode);
            add("TAXP", l.taxp);
            add("codefld1", l.codefld1);
            add("codefld2", l.codefld2);
            add("codefld3", l.codefld3);
            add("narr", l.narr);
            add("active",
                l.active == QLatin1String("N") ? QStringLiteral("N") : QStringLiteral("Y"));
            add("Cancel", l.cancitem);
            add("saleman", l.saleman);
            add("efsabillno", l.efsabillno);
            add("efpubillno", l.efpubillno);
            add("Username", core::app().currentUserName);
            add("sitem", l.sitem);
            // Lines are numbered 1, 2, 3 in list order; the sno held in the line itself is not
            // used.
            add("sno", sno);
            if (mfgDate && l.manufacturedate > base::DateTime::fromParts(1900, 1, 1))
                add("manfdate", l.manufacturedate);
            add("expdt", l.expirydt);
            add("freewith", l.FREEWITH);
            add("isfree", l.ISFREE ? QStringLiteral("Y") : QStringLiteral("N"));
            if (chassis) {
                add("WARRANTY", l.warranty);
                add("CHLNO", l.chlno);
            }
            if (!l.vchrType.trimmed().isEmpty()) add("vchrtype", l.vchrType);
            if (schemes) add("scheme", l.scheme);
            AddExtraColumns(cols, extraColumns);
            db::Recordset item =
                c.query(QStringLiteral("select grp, unit from item where code = ?"), {l.icode});
            // A line whose item code is unknown is still inserted, with an empty group and unit,
            // but moves no balance.
            if (!item.eof() && moveStock && l.cancitem != QLatin1String("Y"))
                moveItem(c, l.icode, core::StockMovementSign(base::Value(l.RI)), l.qty, l.QTY2,
                         l.qty3);
            add("igrp", item.eof() ? QString() : core::ToStr(item.value(0)));
            add("unit", item.eof() ? QString() : core::ToStr(item.value(1)));
            add("orderno", l.orderno);
            if (packs) {
                add("qtyperpack", l.QtyPerPack);
                add("typepack", l.TYPEPACK);
            }
            if (!l.purcbillno.trimmed().isEmpty()) add("purcbillno", l.purcbillno);
            if (l.MRP > 0) add("itemmrp", l.MRP);
            core::SaveRecord(QStringLiteral("billtr"), QStringLiteral("I"), cols, {}, &c);
        }
        c.commit();
    } catch (...) {
        // Brings back the deleted rows, the cleared links and the item balances together, then
        // passes the error on.
        c.rollback();
        throw;
    }
    return true;
}

void ReverseBillStock(const QString& billNo, const QString& tc, const QString& icode,
                      db::Connection* connArg) {
    db::Connection& c = core::ConnOr(connArg);
    const QString kind = tc.trimmed().toUpper();
    db::Params params;
    QString where;
    // For these two types billNo is ignored; for the others icode is.
    if (kind == QLatin1String("IO") || kind == QLatin1String("CO")) {
        where = QStringLiteral(" where icode = ? and tc = ?");
        params = {icode, kind};
    } else {
        where = QStringLiteral(" where billno = ? and tc = ?");
        params = {billNo, tc};
    }
    c.beginTransaction();
    try {
        takeBack(c, where, params, tc != QLatin1String("OS"));
        c.commit();
    } catch (...) {
        c.rollback();
        throw;
    }
}

}  // namespace accounts
