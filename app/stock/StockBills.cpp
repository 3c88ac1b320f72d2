#include "StockBills.h"

#include "app/accounts/LabConsumables.h"
#include "app/core/AppState.h"
#include "app/core/CodeSeries.h"
#include "app/core/ColumnValues.h"
#include "app/core/Conversions.h"
#include "app/core/LostCommit.h"
#include "app/core/RowSave.h"
#include "app/core/SaveAgain.h"
#include "app/core/SaveLock.h"
#include "app/core/StockMonths.h"
#include "platform/base/Error.h"

namespace stock {

namespace {

bool billStored(db::Connection& conn, const QString& billNo) {
    return !conn.query(QStringLiteral("select billno from labbill where billno = ?"), {billNo})
                .eof();
}

const QString kSeriesPrefix = QStringLiteral("b");

// A save of a bill is named by its number, read when it is told (a new bill's is
// drawn in the save).
core::SavedBy billSavedBy(const QString& billNo, bool deleted) {
    return {QStringLiteral("the bill"),
            [&billNo] { return QStringLiteral("bill no. ") + billNo.trimmed(); }, nullptr,
            deleted ? core::SavedWork::Deleting : core::SavedWork::Saving};
}

}  // namespace

double PostedQuantity(const QString& ri, double qty) {
    return ri.trimmed() == QLatin1String("R") ? qty : -qty;
}

namespace {

void saveStockBillLinesOnce(const StockBillLines& lines, const QString& billNo, const QString& tc,
                            bool deleteBill, db::Connection& conn) {
    // Alone (a bill deleted) the lines take the save lock as a bill's save does: the
    // lines taken back are then the ones stored, never those a snapshot read before
    // another desk's edit of the bill replaced them. Inside a bill's save the lock is
    // held already.
    core::SaveLock lock(conn);
    core::InTransactionFindingOut(conn, billSavedBy(billNo, deleteBill), [&] {
        lock.take();
        // The carried stock moves with the lines, in this transaction.
        core::StockMonthMoves carried;
        db::Recordset stored = conn.query(
            QStringLiteral("select qty, ri, icode, tc, bdate from labbilltr where billno = ? and "
                           "tc = ?"),
            {billNo, tc});
        for (; !stored.eof(); stored.moveNext()) {
            const double qty = core::ToDbl(stored.value(0));
            accounts::AddToItemBalance(conn, core::ToStr(stored.value(2)),
                                       -PostedQuantity(core::ToStr(stored.value(1)), qty));
            carried.add(stored.value(2), stored.value(3), stored.value(1), qty, stored.value(4),
                        -1);
        }
        conn.execute(QStringLiteral("delete from labbilltr where billno = ? and tc = ?"),
                     {billNo, tc});
        if (deleteBill) {
            conn.execute(QStringLiteral("delete from labbill where billno = ? and tc = ?"),
                         {billNo, tc});
            carried.write(conn);
            return;
        }
        for (const clsLabitem& l : lines) {
            core::ColumnValues cols;
            core::AddColumnValue(cols, QStringLiteral("billno"), l.billno);
            core::AddColumnValue(cols, QStringLiteral("tc"), l.tc);
            core::AddColumnValue(cols, QStringLiteral("acode"), l.acode);
            core::AddColumnValue(cols, QStringLiteral("icode"), l.icode);
            core::AddColumnValue(cols, QStringLiteral("rate"), l.rate);
            core::AddColumnValue(cols, QStringLiteral("qty"), l.qty);
            core::AddColumnValue(cols, QStringLiteral("discp"), l.discp);
            core::AddColumnValue(cols, QStringLiteral("amt"), l.amt);
            core::AddColumnValue(cols, QStringLiteral("RI"), l.RI);
            core::AddColumnValue(cols, QStringLiteral("labno"), l.labno);
            core::AddColumnValue(cols, QStringLiteral("bdate"), l.bdate);
            core::SaveRecord(QStringLiteral("labbilltr"), QStringLiteral("I"), cols, {}, &conn);
            accounts::AddToItemBalance(conn, l.icode, PostedQuantity(l.RI, l.qty));
            carried.add(l.icode, l.tc, l.RI, l.qty, l.bdate, 1);
        }
        carried.write(conn);
    });
}

}  // namespace

void SaveStockBillLines(const StockBillLines& lines, const QString& billNo, const QString& tc,
                        bool deleteBill, db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    // Lines that met another workstation's save at the same moment are saved again
    // whole (as part of a bill's save, the bill's save runs again).
    core::SaveAgainOnConflict(conn, QStringLiteral("SaveStockBillLines"),
                              [&] { saveStockBillLinesOnce(lines, billNo, tc, deleteBill, conn); });
}

core::RecordTexts StoredStockBill(const QString& billNo, const QString& tc,
                                  db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    core::RecordTexts bill;
    db::Recordset header = conn.query(
        QStringLiteral("select acode, vendorbillno, bdate, remks from labbill where billno = ? "
                       "and tc = ?"),
        {billNo, tc});
    if (header.eof()) return bill;
    for (int c = 0; c < header.fieldCount(); ++c)
        bill.set(header.field(c).name.toLower(), core::ToStr(header.value(c)));
    QStringList lines;
    for (db::Recordset rs = conn.query(
             QStringLiteral("select icode, rate, qty, discp, amt, ri, labno from labbilltr where "
                            "billno = ? and tc = ? order by icode, qty, rate, amt"),
             {billNo, tc});
         !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (int c = 0; c < rs.fieldCount(); ++c) cells << core::ToStr(rs.value(c));
        lines << cells.join(QLatin1Char('|'));
    }
    bill.set(QStringLiteral("lines"), lines.join(QLatin1Char('\n')));
    return bill;
}

QString NextStockBillNo(db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    const QString largest = core::LargestSeriesCode(
        QStringLiteral("labbill"), QStringLiteral("billno"), kSeriesPrefix, 5, 9, {}, {}, conn);
    if (largest.isEmpty()) return kSeriesPrefix + QStringLiteral("00001");
    return core::NextSeriesCode(kSeriesPrefix, largest.trimmed());
}

namespace {

QString saveStockBillOnce(StockBillHeader h, StockBillLines lines, bool isNew,
                          db::Connection& conn) {
    core::SaveLock lock(conn);
    core::InTransactionFindingOut(conn, billSavedBy(h.billno, false), [&] {
        lock.take();
        if (isNew && billStored(conn, h.billno)) h.billno = NextStockBillNo(&conn);
        if (!isNew && !billStored(conn, h.billno))
            throw base::Error(base::err::InvalidCall,
                              QStringLiteral("The bill ") + h.billno +
                                  QStringLiteral(" is no longer stored; nothing was saved."));
        // The bill is written whole: what it held before this save, to tell which
        // fields of another desk's change the save would undo.
        core::ShownRecord shown(QStringLiteral("The bill ") + h.billno);
        core::RecordTexts before;
        if (!isNew && h.shownAs) {
            shown.show(*h.shownAs);
            shown.setCaption(QStringLiteral("acode"), QStringLiteral("the vendor"));
            shown.setCaption(QStringLiteral("vendorbillno"), QStringLiteral("the vendor's S.no"));
            shown.setCaption(QStringLiteral("bdate"), QStringLiteral("the date"));
            shown.setCaption(QStringLiteral("remks"), QStringLiteral("the remarks"));
            shown.setCaption(QStringLiteral("lines"), QStringLiteral("the items"));
            before = StoredStockBill(h.billno, h.tc, &conn);
        }
        // A cleared vendor or vendor bill number is cleared in the header too.
        const core::RowValues header{
            {QStringLiteral("billno"), h.billno},
            {QStringLiteral("tc"), h.tc},
            {QStringLiteral("acode"), h.acode.trimmed()},
            {QStringLiteral("vendorbillno"), h.vendorbillno.trimmed()},
            {QStringLiteral("bdate"), h.bdate.datePart()},
            {QStringLiteral("remks"), h.remks},
        };
        if (isNew)
            core::WriteRow(QStringLiteral("labbill"), header, {}, {}, &conn);
        else
            core::WriteRow(QStringLiteral("labbill"), header, QStringLiteral("billno = ?"),
                           {h.billno}, &conn);
        for (clsLabitem& l : lines) {
            l.billno = h.billno;
            l.tc = h.tc;
            l.bdate = h.bdate.datePart();
        }
        SaveStockBillLines(lines, h.billno, h.tc, false, &conn);
        if (!shown.isEmpty()) shown.refuseOverwrite(before, StoredStockBill(h.billno, h.tc, &conn));
    });
    return h.billno;
}

}  // namespace

QString SaveStockBill(StockBillHeader h, StockBillLines lines, bool isNew,
                      db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    // A bill that met another workstation's save at the same moment is saved again
    // whole, from the header and lines as they were given: a new bill's number is
    // drawn again.
    return core::SaveAgainOnConflict(conn, QStringLiteral("SaveStockBill"),
                                     [&] { return saveStockBillOnce(h, lines, isNew, conn); });
}

}  // namespace stock
