// The money receipt and the lab slip of a booking side by side, in condensed
// print: the receipt in the left half, the slip in the right.
#include "ReceiptFrame.h"
#include "TextReceipts.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Lookups.h"
#include "app/core/ReportValues.h"
#include "app/core/Settings.h"
#include "app/core/TextUtilities.h"
#include "app/printing/PrinterCodes.h"
#include "app/receipts/ReceiptText.h"
#include "platform/ui/Prompter.h"

namespace receipts {

namespace {

using core::Spaces;

// A number as this receipt prints it: only the decimals it has (150, 99.5).
class BothReceipt {
public:
    explicit BothReceipt(printing::PagePrinter& p) : p_(p) {
        si_ = printing::PrinterCode(printing::CondensedOn);
        on_ = printing::PrinterCode(printing::DoubleStrikeOn);
        off_ = printing::PrinterCode(printing::DoubleStrikeOff);
    }

    void print(const db::Recordset& b, const ReceiptFormat& format) {
        const QString labNo = core::ToStr(b.value(QStringLiteral("labno")));
        const QString receiptNo = core::ToStr(b.value(QStringLiteral("rctno")));
        // Every receipt of a run stands under the laboratory's header.
        for (const QString& h : format.header) both(LeftText(h, 62));
        line(si_ + on_ + core::CentreJustify(base::Value(QStringLiteral("CASH RECIEPT")), 65) +
             core::CentreJustify(base::Value(QStringLiteral("LAB SLIP")), 65) + off_);
        p_.printline(QString());
        patientBlock(b, labNo, receiptNo);
        const QString rule = core::Replicate(QStringLiteral("-"), 62);
        both(rule);
        both(RightText(QStringLiteral("S.NO."), 8) + Spaces(2) +
             LeftText(QStringLiteral("INVESTIGATION"), 30) + Spaces(2) +
             RightText(QStringLiteral("RATE"), 20));
        both(rule);
        db::Recordset t = core::SharedConnection().query(
            QStringLiteral("select t.bcode, t.rate, min(l.name), min(t.booksno) "
                           "from labtest t left join testlib l on l.code = t.bcode "
                           "where t.labno = ? group by t.bcode, t.rate "
                           "order by min(t.booksno), t.bcode, t.rate"),
            {base::Value(labNo)});
        int serial = 0;
        for (; !t.eof(); t.moveNext()) {
            const QString code = core::ToStr(t.value(0));
            const QString name = t.value(2).isNull() ? code : core::ToStr(t.value(2));
            both(RightText(QString::number(++serial), 8) + Spaces(2) + LeftText(name, 30) +
                 Spaces(2) + RightText(PlainNumber(core::ToDbl(t.value(1))), 20));
        }
        const double total = core::ToDbl(b.value(QStringLiteral("ramt")));
        const double concession = core::ToDbl(b.value(QStringLiteral("conca")));
        both(rule);
        both(RightText(QStringLiteral("TOTAL AMOUNT"), 35) + Spaces(7) +
             RightText(PlainNumber(total), 20));
        both(rule);
        if (concession > 0) {
            both(LeftText(QStringLiteral("TOTAL"), 10) + RightText(PlainNumber(total), 10) +
                 Spaces(2) + LeftText(QStringLiteral("CONC."), 10) +
                 RightText(PlainNumber(concession), 10) + Spaces(2) +
                 LeftText(QStringLiteral("NET"), 10) +
                 RightText(PlainNumber(core::ToDbl(b.value(QStringLiteral("amt")))), 10));
            both(on_ +
                 core::CentreJustify(base::Value(core::ToStr(b.value(QStringLiteral("concdescr")))),
                                     60) +
                 off_);
        }
        paymentBlock(b, labNo, receiptNo);
        for (const QString& f : format.footer)
            both(LeftText(WithUserName(f, core::app().currentUserName), 62));
    }

private:
    void line(const QString& text) { p_.printline(text); }
    // A line of the two halves, the same text in both, 5 blanks apart.
    void both(const QString& half) { line(si_ + half + Spaces(5) + half); }

    void patientBlock(const db::Recordset& b, const QString& labNo, const QString& receiptNo) {
        db::Recordset pat = ReceiptPatient(b, QStringLiteral("mobile"));
        if (pat.eof()) return;
        const QString date =
            core::ToDate(b.value(QStringLiteral("tdate"))).format(QStringLiteral("dd/MMM/yyyy"));
        both(LeftText(QStringLiteral("RECIEPT NO."), 14) + LeftText(receiptNo, 15) + Spaces(5) +
             LeftText(QStringLiteral("DATE"), 14) + LeftText(date, 15));
        const QString lab = LeftText(QStringLiteral("REGN. NO."), 14) + LeftText(labNo, 15) +
                            Spaces(5) + LeftText(QStringLiteral("REFF. BY"), 14);
        line(si_ + lab + LeftText(core::ToStr(b.value(QStringLiteral("refcon"))), 15) + Spaces(5) +
             lab + LeftText(core::ToStr(b.value(QStringLiteral("consname"))), 15));
        const QString pre = core::ToStr(pat.value(0)).trimmed();
        const QString name = (pre.isEmpty() ? QString() : pre + QLatin1Char(' ')) +
                             core::ToStr(pat.value(1)).trimmed();
        const QString ageSex = PlainNumber(core::ToDbl(pat.value(2))) + QLatin1Char('/') +
                               core::ToStr(pat.value(3)).toUpper();
        both(LeftText(QStringLiteral("NAME"), 14) + LeftText(name, 25) +
             LeftText(QStringLiteral("AGE/SEX"), 14) + LeftText(ageSex, 15));
        if (core::ToBool(core::GetSetting(base::Value(QStringLiteral("lbdlabno")), QString())))
            line(si_ + LeftText(QStringLiteral("DEPT."), 14) +
                 LeftText(core::LookupByCode(core::ToStr(b.value(QStringLiteral("dcode"))),
                                             QStringLiteral("dept")),
                          25));
        const QString mobile = core::ToStr(pat.value(4));
        if (core::ToBool(core::GetReportValue(QStringLiteral("ispriMobil"))) &&
            !mobile.trimmed().isEmpty()) {
            QString cap = core::GetReportValue(QStringLiteral("mobileas"));
            if (cap.trimmed().isEmpty()) cap = QStringLiteral("Mobile No");
            line(si_ + LeftText(cap, 14) + LeftText(mobile, 25));
        }
    }

    void paymentBlock(const db::Recordset& b, const QString& labNo, const QString& receiptNo) {
        db::Recordset pay = ReceiptPayment(receiptNo, labNo);
        const QString code = pay.eof() ? QString() : core::ToStr(pay.value(0)).trimmed().toUpper();
        QStringList details;
        if (!pay.eof() && code != QLatin1String("C")) {
            details << QStringLiteral("Date ") +
                           core::ToDate(pay.value(1)).format(QStringLiteral("dd/MMM/yyyy"));
            details << (code == QLatin1String("R") ? QStringLiteral("Authorized No ")
                                                   : QStringLiteral("Cheque No ")) +
                           core::ToStr(pay.value(2));
            details << QStringLiteral("Bank Name ") + core::ToStr(pay.value(3));
        }
        // The money actually received, as the other receipts state it.
        const QString received = QStringLiteral("Received with Thanks ") + core::CurrencySymbol() +
                                 QLatin1Char(' ') +
                                 PlainNumber(core::ToDbl(b.value(QStringLiteral("paid")))) +
                                 QStringLiteral(" only vide");
        both(LeftText(received, 47) + QLatin1Char(' ') + LeftText(PayModeWord(code), 15));
        // A detail longer than its column (a bank's name) goes on in the line below.
        for (const QString& d : details)
            if (!d.trimmed().isEmpty())
                for (const QString& piece : WrappedToWidth(d, 25))
                    line(si_ + Spaces(38) + LeftText(piece, 25) + Spaces(44) + LeftText(piece, 25));
    }

    printing::PagePrinter& p_;
    QString si_, on_, off_;
};

}  // namespace

void PrintDraftReceiptBoth(const QString& fromReceipt, const QString& toReceipt, int preview) {
    if (fromReceipt.trimmed().isEmpty() || toReceipt.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("SOME FIELDS ARE BLANK"));
        return;
    }
    const std::optional<ReceiptFormat> format = LoadReceiptFormat();
    if (!format) return;
    // The printer keeps its own margins and page length; the header lines are the
    // receipt's own, not a page heading.
    ReceiptFormat own;
    own.header = QStringList(5, QString());
    std::unique_ptr<printing::PagePrinter> p = StartReceiptPrinter(preview, own, 0);
    if (!p) return;
    BothReceipt receipt(*p);
    PrintReceiptRun(
        *p, preview, fromReceipt, toReceipt,
        QStringLiteral("labno, rctno, patno, pcode, tdate, refcon, consname, dcode, ramt, conca, "
                       "amt, paid, concdescr"),
        [&](const db::Recordset& b) { receipt.print(b, *format); },
        [](const QString& labNo, const QString& receiptNo) {
            return QStringLiteral("This (") + labNo.trimmed() +
                   QStringLiteral(") Lab no has been canceled,so Receipt No ") + receiptNo +
                   QStringLiteral(" can't be Print ");
        });
}

}  // namespace receipts
