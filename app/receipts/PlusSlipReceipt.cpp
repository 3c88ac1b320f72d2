// The receipt in a 60-column left half and the lab slip, without charges, in the
// right half, with the slip's own head and foot lines: one booking a page.
#include "ReceiptFrame.h"
#include "TextReceipts.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/Lookups.h"
#include "app/core/TextUtilities.h"
#include "app/printing/PrinterCodes.h"
#include "platform/base/NumberText.h"

namespace receipts {

namespace {

using core::Spaces;

constexpr int kColumn = 60;

QString L(const QString& text, int width) {
    return core::LeftJustify(base::Value(text), width);
}
QString R(const QString& text, int width) {
    return core::RightJustify(base::Value(text), width);
}
QString money(double value) {
    return core::FormatAmount(base::Value(value), core::DecimalForm, false, true, 0);
}

// A head or foot text centred in its column without its own blanks; a longer
// text is cut to the column.
QString centred(const QString& text) {
    const QString t = text.trimmed().left(kColumn);
    const int n = int(t.size());
    const int before = int(base::roundHalfEven((kColumn - n) / 2.0));
    return Spaces(before) + t + Spaces(kColumn - n - before);
}

// The sex of the slip: M and F in any case; anything else prints nothing.
QString sexWord(const QString& sex) {
    const QString s = sex.trimmed().toUpper();
    if (s == QLatin1String("M")) return QStringLiteral("Male");
    if (s == QLatin1String("F")) return QStringLiteral("Female");
    return {};
}

// The head or foot line of a receipt text and the slip's, emphasised: none
// without the receipt's text, the slip's column empty without its own.
QString HeadLine(const QString& receiptText, const QString& slipText) {
    if (receiptText.trimmed().isEmpty()) return {};
    return printing::PrinterCode(printing::CondensedOn) +
           printing::PrinterCode(printing::DoubleStrikeOn) + centred(receiptText) + Spaces(2) +
           (slipText.trimmed().isEmpty() ? QString() : centred(slipText)) +
           printing::PrinterCode(printing::DoubleStrikeOff);
}

class PlusSlipReceipt {
public:
    PlusSlipReceipt(printing::PagePrinter& p, const ReceiptFormat& format,
                    const QStringList& slipFooter)
        : p_(p), format_(format), slipFooter_(slipFooter) {
        si_ = printing::PrinterCode(printing::CondensedOn);
        on_ = printing::PrinterCode(printing::DoubleStrikeOn);
        off_ = printing::PrinterCode(printing::DoubleStrikeOff);
    }

    void print(const db::Recordset& b) {
        const QString labNo = core::ToStr(b.value(QStringLiteral("labno")));
        const QString receiptNo = core::ToStr(b.value(QStringLiteral("rctno")));
        db::Recordset pat = ReceiptPatient(b);
        const QString name = pat.eof() ? QString() : core::ToStr(pat.value(1));
        QString ageSex;
        if (!pat.eof())
            ageSex = QString::number(qint64(base::roundHalfEven(core::ToDbl(pat.value(2))))) +
                     QStringLiteral("Yr ") + sexWord(core::ToStr(pat.value(3)));
        const QString date = core::ToDate(b.value(QStringLiteral("tdate")))
                                 .format(QStringLiteral("dd/MMM/yyyy HH:mm"));
        const QString rule = core::Replicate(QStringLiteral("-"), kColumn);
        const QString rules = si_ + rule + Spaces(2) + rule;

        twice(L(QStringLiteral("Receipt No: "), 12) + Spaces(2) + L(receiptNo, 10) + Spaces(7) +
              L(QStringLiteral("Dated: "), 8) + Spaces(2) + L(date, 19));
        line(rules);
        twice(L(QStringLiteral("Name     :"), 10) + Spaces(2) + L(name, 19) + Spaces(5) +
              L(QStringLiteral("Age/Sex :"), 9) + Spaces(2) + L(ageSex, 13));
        twice(L(QStringLiteral("Refer By :"), 10) + Spaces(2) +
              L(core::ToStr(b.value(QStringLiteral("consname"))), 19) + Spaces(5) +
              L(QStringLiteral("Lab No  :"), 9) + Spaces(2) + L(labNo, 13));
        line(rules);
        line(emphasised(L(QStringLiteral("SNo"), 3) + Spaces(2) +
                        L(QStringLiteral("Investigation"), 40) + Spaces(5) +
                        L(QStringLiteral("Charges"), 7)));
        const double total = investigations(labNo);
        line(rules);
        const QString totalPart =
            L(QStringLiteral("Total :   "), 10) + Spaces(2) + R(money(total), 10);
        line(si_ + Spaces(35) + totalPart + Spaces(40) + totalPart);
        const double concession = core::ToDbl(b.value(QStringLiteral("conca")));
        if (concession > 0) {
            const QString part =
                L(QStringLiteral("Adjustment: "), 12) +
                L(core::LookupByCode(core::ToStr(b.value(QStringLiteral("concauth"))),
                                     QStringLiteral("concauth")),
                  18) +
                Spaces(2) + R(money(core::ToDbl(b.value(QStringLiteral("concp")))), 6) + Spaces(2) +
                L(QStringLiteral("(-)Rs"), 5) + Spaces(2) + R(money(concession), 10);
            line(si_ + part + Spaces(5) + part);
        }
        const double net = core::ToDbl(b.value(QStringLiteral("amt")));
        const double paid = core::ToDbl(b.value(QStringLiteral("paid")));
        const QString rs = QStringLiteral("Rs.");
        const QString settlement =
            L(QStringLiteral("Total: "), 7) + L(rs + money(net), 12) + Spaces(1) +
            L(QStringLiteral("Recvd: "), 7) + L(rs + money(paid), 12) + Spaces(1) +
            L(QStringLiteral("Balance: "), 9) + L(rs + money(net - paid), 10);
        line(emphasised(settlement + Spaces(3) + settlement));
        line(rules);
        const QString user = core::app().currentUserName;
        for (int i = 0; i < 5; ++i) {
            // Blank is judged on the stored texts, before their templates run.
            const QString stored = format_.footer.value(i);
            if (stored.trimmed().isEmpty()) continue;
            const QString slipStored = slipFooter_.value(i);
            line(emphasised(centred(FooterLine(p_, stored, user)) + Spaces(2) +
                            (slipStored.trimmed().isEmpty()
                                 ? QString()
                                 : centred(FooterLine(p_, slipStored, user)))));
        }
    }

private:
    void line(const QString& text) { p_.printline(text); }
    QString emphasised(const QString& text) const { return si_ + on_ + text + off_; }
    void twice(const QString& part) { line(emphasised(part + Spaces(2) + part)); }

    // One line per booked code, with the rate of its first row; the total of
    // those rates.
    double investigations(const QString& labNo) {
        db::Recordset t = core::SharedConnection().query(
            QStringLiteral("select t.bcode, l.name, t.rate from labtest t left join testlib l "
                           "on t.bcode = l.code where t.labno = ? order by t.bcode"),
            {base::Value(labNo)});
        double total = 0;
        int serial = 0;
        QString last;
        bool any = false;
        for (; !t.eof(); t.moveNext()) {
            const QString code = core::ToStr(t.value(0)).trimmed().toUpper();
            if (any && code == last) continue;
            any = true;
            last = code;
            const double rate = core::ToDbl(t.value(2));
            line(si_ + R(QString::number(++serial), 3) + Spaces(2) +
                 L(core::ToStr(t.value(1)), 40) + Spaces(2) + R(money(rate), 10) + Spaces(10) +
                 L(core::ToStr(t.value(1)), 55));
            total += rate;
        }
        return total;
    }

    printing::PagePrinter& p_;
    const ReceiptFormat& format_;
    QStringList slipFooter_;
    QString si_, on_, off_;
};

}  // namespace

void PrintDraftReceiptPlusSlip(const QString& fromReceipt, const QString& toReceipt, int preview) {
    ReceiptFormat format = ReceiptFormatOrEmpty();
    QStringList slipHead(5), slipFoot(5);
    db::Recordset slip = core::SharedConnection().query(
        QStringLiteral("select lshd1, lshd2, lshd3, lshd4, lshd5, lsft1, lsft2, lsft3, lsft4, "
                       "lsft5 from labslipdosformat"));
    if (!slip.eof())
        for (int i = 0; i < 5; ++i) {
            slipHead[i] = core::ToStr(slip.value(i));
            slipFoot[i] = core::ToStr(slip.value(5 + i));
        }
    // The page-head lines pair each receipt head with the slip's.
    ReceiptFormat paged = format;
    paged.header.clear();
    for (int i = 0; i < 5; ++i) paged.header << HeadLine(format.header.value(i), slipHead[i]);
    std::unique_ptr<printing::PagePrinter> p =
        StartReceiptPrinter(preview, paged, format.pageLength);
    if (!p) return;
    PlusSlipReceipt receipt(*p, format, slipFoot);
    PrintReceiptRun(*p, preview, fromReceipt, toReceipt,
                    QStringLiteral("labno, rctno, patno, pcode, tdate, consname, amt, paid, "
                                   "concp, conca, concauth"),
                    [&](const db::Recordset& b) { receipt.print(b); });
}

}  // namespace receipts
