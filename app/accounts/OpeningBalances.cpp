/*
 * Sets the opening balance of a ledger or of a stock item. For a ledger it draws a voucher code,
 * deletes the earlier voucher and posts two mirrored lines through PostLedgerVoucher, all on the
 * shared connection. For an item it fills a single stock line and hands it to PostBillStock.
 */
#include "OpeningBalances.h"

#include <cmath>

#include "BillStock.h"
#include "LedgerPosting.h"
#include "VoucherCodes.h"
#include "VoucherDeletion.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Settings.h"
#include "app/core/TextUtilities.h"
#include "platform/db/Recordset.h"

namespace accounts {

void createopbalvoucherclient(const QString& acode, double curropbal, const QString& curropbaldc) {
    db::Connection& c = core::SharedConnection();
    c.beginTransaction();
    try {
        // Drawn while the earlier voucher still stands, so its code is not taken again.
        base::DateTime date = base::DateTime::fromParts(1900, 1, 1);
        // A balance of 0 or less gets no new voucher, so no code is drawn for it.
        const QString vcode =
            curropbal > 0 ? NextVoucherCode(QStringLiteral("OP"), date, &c) : QString();
        db::Recordset earlier = c.query(
            QStringLiteral("select vcode from accounts where acode = ? and tc = 'OP'"), {acode});
        // One row is enough, since the lines of a voucher share its code. For a balance of 0 or
        // less this deletion is the only change.
        if (!earlier.eof()) {
            const QString old = core::ToStr(earlier.value(0), base::Value(QStringLiteral("OP")));
            // A voucher the client lock keeps stays, and so does the balance.
            if (!DeleteVoucherOrBill(old, QString(), QString(), QStringLiteral("CLIENT"),
                                     QStringLiteral("code"), QStringLiteral("Balance"), &c))
                throw base::Error(1024,
                                  QStringLiteral("The earlier opening balance of ") + acode +
                                      QStringLiteral(" cannot be replaced"),
                                  QStringLiteral("createopbalvoucherclient"));
        }
        if (curropbal > 0) {
            const QString difference = core::GetSetting(base::Value(QStringLiteral("sygnopbalac")),
                                                        QStringLiteral("DIFFOPBA"));
            // Equal amounts on opposite sides satisfy the debit and credit check: 500 on "D" gives
            // the ledger D 500 and the difference account C 500.
            VoucherRows lines(2);
            lines[0].acode = acode;
            lines[0].drcr = curropbaldc;
            lines[0].refno = QStringLiteral("OPBAL");
            lines[1].acode = difference;
            // curropbaldc is compared as given, so it must be exactly "D" or "C"; with "d" both
            // lines would end up as debits and the posting would be refused.
            lines[1].drcr =
                curropbaldc == QLatin1String("D") ? QStringLiteral("C") : QStringLiteral("D");
            for (voucher& v : lines) {
                v.amt = std::fabs(curropbal);
                v.tc = QStringLiteral("OP");
                v.vcode = vcode;
                v.vdate = QStringLiteral("01/Jan/1900");
                v.desc = QStringLiteral("Opening Balance");
                v.billno = core::Spaces(10);
                v.active = QStringLiteral("Y");
            }
            // With the bill number empty, the posting selects its rows by voucher code. It begins
            // a transaction of its own on the same connection, inside the one opened here.
            PostLedgerVoucher(lines, {}, QString(), QString(), QStringLiteral("CLIENT"), &c);
        }
        c.commit();
    } catch (...) {
        c.rollback();
        throw;
    }
}

void createopbalitem(const QString& icode, const QString& acode, double curropbal) {
    itemtr line;
    line.icode = icode;
    line.acode = acode;
    line.qty = curropbal;
    line.tc = QStringLiteral("IO");
    line.RI = QStringLiteral("R");
    // Type, bill number and date are fixed, so repeated calls for an item describe the same
    // opening entry.
    line.billno = QStringLiteral("OPBAL");
    line.desc = QStringLiteral("Opening Balance");
    line.idate = base::DateTime::fromParts(1900, 1, 1);
    StockLines lines{line};
    PostBillStock(lines, {}, QStringLiteral("Y"));
}

}  // namespace accounts
