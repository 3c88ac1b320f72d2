// The 75-column text receipt of a payment taken against a booking: the debit
// row of the patient accounts, at the booking or later.
#include "BalancePaymentReceipt.h"
#include "ReceiptFrame.h"
#include "TextReceipts.h"
#include "app/core/AmountInWords.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/Logs.h"
#include "app/core/ReportValues.h"
#include "app/core/TextUtilities.h"
#include "app/printing/PrinterCodes.h"
#include "app/receipts/ReceiptText.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Prompter.h"

namespace receipts {

namespace {

using core::Spaces;

// The rows are read by position, so the column order is fixed: new columns belong at the end. Both
// ends of the range are included. The left join keeps a payment whose booking is not found, and
// each debit row becomes a receipt of its own, even when two share a number.
const QString kPayments = QStringLiteral(
    "select a.rectno, a.amt, a.username, a.acode, a.chqno, a.chqdt, a.bank, m.labno, m.pcode, "
    "m.patno, m.CancelLab, m.canceldate from accounts a left join labm m on m.labno = a.refno "
    "where a.drcr = 'D' and a.rectno >= ? and a.rectno <= ? order by a.rectno, a.vcode");

// Age and sex as the payment receipt shows them: the caption and the value.
std::pair<QString, QString> ageTexts(const db::Recordset& pat) {
    // Positions 4 and 5 are the months and days that the caller asks for in addition to the usual
    // patient columns.
    const double age = core::ToDbl(pat.value(2));
    const double months = core::ToDbl(pat.value(4));
    const double days = core::ToDbl(pat.value(5));
    const QString sex = core::ToStr(pat.value(3));
    const bool noSex = sex.trimmed().isEmpty();
    if (noSex && age <= 0) return {};
    QString caption = age > 0 ? QStringLiteral("Age") : QStringLiteral("Sex");
    if (age > 0 && !noSex) caption += QStringLiteral("/Sex");
    QString value;
    // Only the parts above zero are written. For 30 years, 2 months, 0 days and sex F the caption
    // is Age/Sex and the value 30 Years 2 Months / F. With no part above zero the sex stands
    // alone, without the slash.
    if (age > 0 || months > 0 || days > 0) {
        if (age > 0) value += PlainNumber(age) + QStringLiteral(" Years ");
        if (months > 0) value += PlainNumber(months) + QStringLiteral(" Months ");
        if (days > 0) value += PlainNumber(days) + QStringLiteral(" Days ");
        if (!noSex) value += QStringLiteral("/ ") + sex;
    } else {
        value = sex;
    }
    return {caption, value};
}

// Holds references to the printer and the format, so both must live as long as this object. One
// object prints all payments of the run.
class PaymentReceipt {
public:
    PaymentReceipt(printing::PagePrinter& p, const ReceiptFormat& format) : p_(p), format_(format) {
        si_ = printing::PrinterCode(printing::CondensedOn);
        on_ = printing::PrinterCode(printing::DoubleStrikeOn);
        off_ = printing::PrinterCode(printing::DoubleStrikeOff);
    }

    // Takes the current payment row, laid out as in kPayments, and the patient row with the four
    // extra columns at positions 4 to 7. The stored head and foot lines are written here for each
    // payment, not by the page frame.
    void print(const db::Recordset& pay, const db::Recordset& pat) {
        for (const QString& h : format_.header) line(si_ + LeftText(h, 62));
        line(on_ + Spaces(35) + QStringLiteral("Receipt ") + off_);
        // This is the moment of printing, not of the payment. It is read once, so the date and the
        // time belong together even around midnight.
        const base::DateTime now = base::DateTime::now();
        line(Spaces(34) + QStringLiteral("Date : ") + now.format(QStringLiteral("dd/MMM/yyyy")) +
             QStringLiteral("     Time : ") + now.format(QStringLiteral("hh:mm:ss AM/PM")));
        const QString rule = core::Replicate(QStringLiteral("-"), 75);
        line(rule);
        line(QStringLiteral("Receipt No: ") + core::ToStr(pay.value(0)).left(10) + Spaces(17) +
             QStringLiteral("Lab. no: ") + core::ToStr(pay.value(7)).left(10));
        const QString pre = core::ToStr(pat.value(0)).trimmed();
        const QString name =
            (pre.isEmpty() ? QString() : pre + QLatin1Char(' ')) + core::ToStr(pat.value(1));
        const auto [caption, value] = ageTexts(pat);
        line(QStringLiteral("Name      : ") + LeftText(name, 25) + Spaces(2) + caption +
             QStringLiteral(": ") + value);
        const QString addr1 = core::ToStr(pat.value(6));
        const QString addr2 = core::ToStr(pat.value(7));
        // The caption goes with the first address line that has text. The 12 blanks are the length
        // of the caption, so a second line starts under the first.
        const bool first = !addr1.trimmed().isEmpty();
        if (first) line(QStringLiteral("Address   : ") + addr1);
        if (!addr2.trimmed().isEmpty())
            line((first ? Spaces(12) : QStringLiteral("Address   : ")) + addr2);
        line(rule);
        payMode(pay);
        // What was paid that day, also once a cancellation gave it back.
        const PaymentAsPaid asPaid = PaymentAsPaidOf(
            core::ToStr(pay.value(0)), core::ToStr(pay.value(3)), core::ToDbl(pay.value(1)),
            core::ToDbl(pay.value(10)) == 1, pay.value(11), core::ToStr(pay.value(7)));
        const double paid = asPaid.amount;
        QString cent = QStringLiteral("Paise");
        bool lakh = false;
        const QString symbol = core::CurrencySymbol();
        line(QStringLiteral("Received with Thanks  ") + symbol + on_ +
             core::AmountInWords(paid, cent, lakh, true).trimmed() + QStringLiteral(" only ") +
             off_);
        line(QString());
        line(QString());
        // The ten blanks in front make sure there is enough text to cut from: the last 12
        // characters are kept, which aligns the figure to the right. An amount written as 500.00
        // gives 500.00/- with four blanks before it, and ten characters are left for the amount
        // itself.
        const QString figures =
            Spaces(10) + core::FormatAmount(base::Value(paid), core::DecimalForm, false, true, 0) +
            QStringLiteral("/-");
        line(on_ + symbol + figures.right(12) + off_);
        // The refund line appears only when there is a text for it, below the amount that was
        // originally paid.
        if (!asPaid.refunded.isEmpty()) line(asPaid.refunded);
        line(rule);
        for (int i = 0; i < 3; ++i) line(QString());
        // The cashier who took the payment signs it, also on a reprint.
        const QString user = core::ToStr(pay.value(2)).trimmed();
        line(Spaces(42) + QStringLiteral("Auth. Sign.\\ (") + user + QStringLiteral(" )"));
        for (const QString& f : format_.footer)
            line(f.trimmed().isEmpty() ? QString() : FooterLine(p_, f, user));
    }

private:
    void line(const QString& text) { p_.printline(text); }

    // The account code decides the wording, without regard to case or outer blanks. CASH takes one
    // line, BANK, DRAFT and R take two, and any other code prints nothing at all.
    void payMode(const db::Recordset& pay) {
        const QString code = core::ToStr(pay.value(3)).trimmed().toUpper();
        const QString number = core::ToStr(pay.value(4));
        const base::DateTime date = core::ToDate(pay.value(5));
        const QString bank = core::ToStr(pay.value(6));
        if (code == QLatin1String("CASH")) {
            line(LeftText(QStringLiteral("Payment Mode"), 20) + QStringLiteral("CASH"));
        } else if (code == QLatin1String("BANK") || code == QLatin1String("DRAFT")) {
            line(LeftText(QStringLiteral("Payment Mode"), 15) + QStringLiteral("Through Bank"));
            QString text;
            if (!number.trimmed().isEmpty())
                text += QStringLiteral("Chq: ") + LeftText(number, 10) +
                        QStringLiteral(" BANK NAME: ") + bank.left(15).trimmed();
            // A date whose serial is not above the limit is left out and the rest of the line
            // still prints. The card branch has a limit of its own.
            if (date.serial() > 36524)
                text += QStringLiteral(" Date: ") + date.format(QStringLiteral("dd/MMM/yy"));
            line(Spaces(10) + text);
        } else if (code == QLatin1String("R")) {
            line(LeftText(QStringLiteral("Payment Mode"), 15) +
                 QStringLiteral("Through Credit card"));
            QString text;
            if (!number.trimmed().isEmpty())
                text += Spaces(10) + QStringLiteral("Card No: ") + LeftText(number, 18);
            if (!bank.trimmed().isEmpty())
                text += QStringLiteral(" Bank ") + bank.left(18).trimmed() + QLatin1Char(' ');
            if (date.serial() > 36526)
                text += QStringLiteral(" Exp. Date ") + date.format(QStringLiteral("MMM/yy"));
            // The indent belongs to the card number here, so this line is empty when there are no
            // details; it is printed all the same.
            line(text);
        }
    }

    printing::PagePrinter& p_;
    const ReceiptFormat& format_;
    QString si_, on_, off_;
};

}  // namespace

void PrintDraftPaymentReceipt(const QString& fromReceipt, const QString& toReceipt, int preview) {
    const std::optional<ReceiptFormat> format = LoadReceiptFormat();
    if (!format) return;
    if (fromReceipt.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Receipt Number not provided for Printing"));
        return;
    }
    db::Recordset pay = core::SharedConnection().query(
        kPayments, {base::Value(fromReceipt), base::Value(toReceipt)});
    // Checked before the printer is started, so a range without payments opens no report.
    if (pay.eof()) {
        ui::msgBox(QStringLiteral("No Details found for Receipt"));
        return;
    }
    core::LogError(QStringLiteral(" tmpquery ") + kPayments);
    // The margins are set before the report starts, so its first page has them.
    std::unique_ptr<printing::PagePrinter> p =
        StartReceiptPrinter(preview,
                            ReceiptFormat{QStringList(5, QString()),
                                          {},
                                          format->topMargin,
                                          format->leftMargin,
                                          format->pageLength},
                            format->pageLength);
    if (!p) return;
    PaymentReceipt receipt(*p, *format);
    // Set once a receipt has really been printed, so that a page change comes only between two
    // receipts. Of three payments where the second has no patient, two are printed with a single
    // page change and no empty page.
    bool printed = false;
    for (; !pay.eof(); pay.moveNext()) {
        db::Recordset pat = ReceiptPatient(pay, QStringLiteral("mons, days, addr1, addr2"));
        // A payment without its patient is left out; the others still print.
        if (pat.eof()) {
            ui::msgBox(QStringLiteral("Their is no patient detail in Patient master "));
            continue;
        }
        if (printed) NextReceiptPage(*p);
        printed = true;
        receipt.print(pay, pat);
    }
    // The printer modes are reset only for real printing, and before the report is ended, while
    // lines can still be sent.
    if (preview == 0) p->printline(PrinterModesOff());
    (void)p->endrepo();
}

}  // namespace receipts
