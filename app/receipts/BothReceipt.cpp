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
#include "platform/ui/Prompter.h"

namespace receipts {

namespace {

using core::Spaces;

QString L(const QString& text, int width) {
    return core::LeftJustify(base::Value(text), width);
}
QString R(const QString& text, int width) {
    return core::RightJustify(base::Value(text), width);
}
// A number as this receipt prints it: only the decimals it has (150, 99.5).
QString plain(double value) {
    return base::Value(value).toText();
}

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
        for (const QString& h : format.header) both(L(h, 62));
        line(si_ + on_ + core::CentreJustify(base::Value(QStringLiteral("CASH RECIEPT")), 65) +
             core::CentreJustify(base::Value(QStringLiteral("LAB SLIP")), 65) + off_);
        p_.printline(QString());
        patientBlock(b, labNo, receiptNo);
        const QString rule = core::Replicate(QStringLiteral("-"), 62);
        both(rule);
        both(R(QStringLiteral("S.NO."), 8) + Spaces(2) + L(QStringLiteral("INVESTIGATION"), 30) +
             Spaces(2) + R(QStringLiteral("RATE"), 20));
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
            both(R(QString::number(++serial), 8) + Spaces(2) + L(name, 30) + Spaces(2) +
                 R(plain(core::ToDbl(t.value(1))), 20));
        }
        const double total = core::ToDbl(b.value(QStringLiteral("ramt")));
        const double concession = core::ToDbl(b.value(QStringLiteral("conca")));
        both(rule);
        both(R(QStringLiteral("TOTAL AMOUNT"), 35) + Spaces(7) + R(plain(total), 20));
        both(rule);
        if (concession > 0) {
            both(L(QStringLiteral("TOTAL"), 10) + R(plain(total), 10) + Spaces(2) +
                 L(QStringLiteral("CONC."), 10) + R(plain(concession), 10) + Spaces(2) +
                 L(QStringLiteral("NET"), 10) +
                 R(plain(core::ToDbl(b.value(QStringLiteral("amt")))), 10));
            both(on_ +
                 core::CentreJustify(base::Value(core::ToStr(b.value(QStringLiteral("concdescr")))),
                                     60) +
                 off_);
        }
        paymentBlock(b, labNo, receiptNo);
        for (const QString& f : format.footer)
            both(L(WithUserName(f, core::app().currentUserName), 62));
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
        both(L(QStringLiteral("RECIEPT NO."), 14) + L(receiptNo, 15) + Spaces(5) +
             L(QStringLiteral("DATE"), 14) + L(date, 15));
        const QString lab = L(QStringLiteral("REGN. NO."), 14) + L(labNo, 15) + Spaces(5) +
                            L(QStringLiteral("REFF. BY"), 14);
        line(si_ + lab + L(core::ToStr(b.value(QStringLiteral("refcon"))), 15) + Spaces(5) + lab +
             L(core::ToStr(b.value(QStringLiteral("consname"))), 15));
        const QString pre = core::ToStr(pat.value(0)).trimmed();
        const QString name = (pre.isEmpty() ? QString() : pre + QLatin1Char(' ')) +
                             core::ToStr(pat.value(1)).trimmed();
        const QString ageSex = plain(core::ToDbl(pat.value(2))) + QLatin1Char('/') +
                               core::ToStr(pat.value(3)).toUpper();
        both(L(QStringLiteral("NAME"), 14) + L(name, 25) + L(QStringLiteral("AGE/SEX"), 14) +
             L(ageSex, 15));
        if (core::ToBool(core::GetSetting(base::Value(QStringLiteral("lbdlabno")), QString())))
            line(si_ + L(QStringLiteral("DEPT."), 14) +
                 L(core::LookupByCode(core::ToStr(b.value(QStringLiteral("dcode"))),
                                      QStringLiteral("dept")),
                   25));
        const QString mobile = core::ToStr(pat.value(4));
        if (core::ToBool(core::GetReportValue(QStringLiteral("ispriMobil"))) &&
            !mobile.trimmed().isEmpty()) {
            QString cap = core::GetReportValue(QStringLiteral("mobileas"));
            if (cap.trimmed().isEmpty()) cap = QStringLiteral("Mobile No");
            line(si_ + L(cap, 14) + L(mobile, 25));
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
        const QString received =
            QStringLiteral("Received with Thanks ") + core::CurrencySymbol() + QLatin1Char(' ') +
            plain(core::ToDbl(b.value(QStringLiteral("paid")))) + QStringLiteral(" only vide");
        both(L(received, 47) + QLatin1Char(' ') + L(PayModeWord(code), 15));
        for (const QString& d : details)
            if (!d.trimmed().isEmpty()) line(si_ + Spaces(38) + L(d, 25) + Spaces(44) + L(d, 25));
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
