// The four-inch text receipt: 38 columns for a narrow roll.
#include "ReceiptFrame.h"
#include "TextReceipts.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/ReportValues.h"
#include "app/core/Settings.h"
#include "app/core/TextUtilities.h"
#include "app/printing/PrinterCodes.h"
#include "app/receipts/ReceiptText.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Prompter.h"

namespace receipts {

namespace {

// The heading and the total lines reach this width as 18 + 12 + 8, a test line as 28 + 10. Those
// parts are written out where they are used, so another roll width means changing them as well.
constexpr int kWidth = 38;

QString amount(double value, int width) {
    return core::FormatAmount(base::Value(value), core::DecimalForm, false, true, width);
}

// One object serves the whole run and prints one booking for each call of print. It keeps a
// reference to the printer, so the printer has to outlive it.
class FourInchReceipt {
public:
    FourInchReceipt(printing::PagePrinter& p, const QString& printMode, bool bold)
        : p_(p), printMode_(printMode) {
        // Without bold both codes stay empty strings, so the lines can add them in every case
        // without asking again.
        if (bold) {
            on_ = printing::PrinterCode(printing::DoubleStrikeOn);
            off_ = printing::PrinterCode(printing::DoubleStrikeOff);
        }
    }

    void print(const db::Recordset& b, const ReceiptFormat& format) {
        const QString labNo = core::ToStr(b.value(QStringLiteral("labno")));
        const QString receiptNo = core::ToStr(b.value(QStringLiteral("rctno")));
        // The mode is compared letter for letter, spelling included, with the texts the form
        // offers. Any other mode, such as BOTH, prints no title, only the blank line that follows.
        if (printMode_ == QLatin1String("CASH RECIEPT") || printMode_ == QLatin1String("LAB SLIP"))
            line(on_ + core::CentreJustify(base::Value(printMode_), kWidth) + off_);
        line(QString());
        patientBlock(b, labNo, receiptNo);
        const QString rule = core::Replicate(QStringLiteral("-"), kWidth);
        line(rule);
        line(LeftText(QStringLiteral("INVESTIGATION"), 18) + core::Spaces(12) +
             RightText(QStringLiteral("RATE"), 8));
        line(rule);
        // Rows with the same code and rate fold into one line: a test booked twice at 200 prints
        // once, while the same code at 200 and at 150 prints two lines. The lowest booksno of each
        // group decides its place. The inner join leaves out a code that testlib does not hold.
        db::Recordset t = core::SharedConnection().query(
            QStringLiteral("select t.bcode, t.rate, l.name, l.rptime, min(t.booksno) "
                           "from labtest t inner join testlib l on l.code = t.bcode "
                           "where t.labno = ? group by t.bcode, t.rate, l.name, l.rptime "
                           "order by min(t.booksno), t.bcode, t.rate"),
            {base::Value(labNo)});
        for (; !t.eof(); t.moveNext())
            line(LeftText(core::ToStr(t.value(2)), 28) + amount(core::ToDbl(t.value(1)), 10));
        line(rule);
        totals(b);
        line(rule);
        const QString description = core::ToStr(b.value(QStringLiteral("concdescr"))).trimmed();
        if (!description.isEmpty())
            line(on_ + core::CentreJustify(base::Value(description), 50) + off_);
        received(b, labNo, receiptNo);
        for (const QString& f : format.footer)
            if (!f.trimmed().isEmpty()) line(FooterLine(p_, f, core::app().currentUserName));
    }

private:
    void line(const QString& text) { p_.printline(text); }
    // The codes go outside the fitted text, so they take nothing from the caption's width.
    QString caption(const QString& text, int width) { return on_ + LeftText(text, width) + off_; }

    // Without a patient row the whole block is left out, the receipt number and date included, and
    // the rest of the receipt still prints.
    void patientBlock(const db::Recordset& b, const QString& labNo, const QString& receiptNo) {
        db::Recordset pat = ReceiptPatient(b);
        if (pat.eof()) return;
        QString first;
        // With a receipt number the line is exactly full: 11 + 10 + 1 for the number, 5 for the
        // caption and 11 for a date such as 05/Mar/2024. Without one the date moves to the left
        // edge.
        if (!receiptNo.trimmed().isEmpty())
            first = caption(QStringLiteral("RECIEPT NO."), 11) + LeftText(receiptNo, 10) +
                    QLatin1Char(' ');
        line(first + caption(QStringLiteral("DATE"), 5) +
             core::ToDate(b.value(QStringLiteral("tdate"))).format(QStringLiteral("dd/MMM/yyyy")));
        const QString pre = core::ToStr(pat.value(0)).trimmed();
        line(caption(QStringLiteral("NAME"), 11) +
             LeftText((pre.isEmpty() ? QString() : pre + QLatin1Char(' ')) +
                          core::ToStr(pat.value(1)).trimmed(),
                      29));
        const double age = core::ToDbl(pat.value(2));
        const QString sex = core::ToStr(pat.value(3)).toUpper();
        // Rounding only decides whether an age is shown; the age itself prints unrounded. An age
        // of 0.5 rounds to the even 0 and leaves just the sex, while 0.75 rounds to 1 and is
        // shown.
        const bool noAge = base::roundHalfEven(age) <= 0;
        line(caption(core::GetReportValue(QStringLiteral("lbasregno")).toUpper(), 11) +
             LeftText(labNo, 10) + QLatin1Char(' ') +
             caption(noAge ? QStringLiteral("SEX") : QStringLiteral("AGE/SEX"), 8) +
             LeftText(noAge ? sex : base::Value(age).toText() + QLatin1Char('/') + sex, 11));
        const QString consultant = core::ToStr(b.value(QStringLiteral("consname"))).trimmed();
        // A booking without a consultant still gets an empty line, so the block keeps its height.
        line(consultant.isEmpty()
                 ? QString()
                 : caption(QStringLiteral("REFF. BY"), 11) + LeftText(consultant, 11));
    }

    // Only the caption is emphasised. The captions are padded to one length so that their colons
    // stand under each other.
    void totalLine(const char* text, double value) {
        line(on_ + RightText(QString::fromLatin1(text), 18) + off_ + core::Spaces(12) +
             amount(value, 8));
    }

    // The figures are the ones stored with the booking; only the balance is worked out here. With
    // 500 net and 300 paid it prints 200, and with 500 paid an empty line takes its place.
    void totals(const db::Recordset& b) {
        const double home = core::ToDbl(b.value(QStringLiteral("hcollamt")));
        const double concession = core::ToDbl(b.value(QStringLiteral("conca")));
        const double net = core::ToDbl(b.value(QStringLiteral("amt")));
        const double paid = core::ToDbl(b.value(QStringLiteral("paid")));
        if (home != 0) totalLine("Home Collection : ", home);
        if (concession != 0) totalLine("Concession      : ", concession);
        totalLine("Total Amount    : ", core::ToDbl(b.value(QStringLiteral("ramt"))));
        totalLine("Net Amount      : ", net);
        totalLine("Paid Amount     : ", paid);
        // An overpaid booking shows no negative balance on the customer's receipt.
        if (net - paid > 0)
            totalLine("Balance Amount  : ", net - paid);
        else
            line(QString());
    }

    // A receipt without a payment row is worded with an empty payment code. The text already holds
    // the emphasis codes when it is wrapped, which is why it goes through WrapWithCodes.
    void received(const db::Recordset& b, const QString& labNo, const QString& receiptNo) {
        db::Recordset pay = ReceiptPayment(receiptNo, labNo);
        const QString code = pay.eof() ? QString() : core::ToStr(pay.value(0)).trimmed().toUpper();
        const QString text =
            ReceivedText(core::ToDbl(b.value(QStringLiteral("paid"))), code, on_, off_);
        for (const QString& l : WrapWithCodes(text, kWidth)) line(l);
    }

    printing::PagePrinter& p_;
    QString printMode_;
    QString on_, off_;
};

}  // namespace

void PrintDraft4InchReceipt(const QString& fromReceipt, const QString& toReceipt, int preview,
                            const QString& printMode) {
    const bool bold = core::ToBool(core::GetSetting(base::Value(QStringLiteral("Reqrepbold"))));
    if (fromReceipt.trimmed().isEmpty() || toReceipt.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("SOME FIELDS ARE BLANK"));
        return;
    }
    const std::optional<ReceiptFormat> format = LoadReceiptFormat();
    if (!format) return;
    // Switching the page length off wins over a stored length and gives 0. Otherwise a stored 0
    // becomes 55 lines, and a stored 40 stays 40.
    const int pageLength =
        format->pageLengthOff ? 0 : (format->storedPageLength == 0 ? 55 : format->storedPageLength);
    std::unique_ptr<printing::PagePrinter> p =
        StartReceiptPrinter(preview, *format, pageLength, !format->pageBreakOff);
    if (!p) return;
    FourInchReceipt receipt(*p, printMode, bold);
    // print reads its columns by name from this list, so a field newly used there has to be added
    // here too.
    PrintReceiptRun(*p, preview, fromReceipt, toReceipt,
                    QStringLiteral("labno, rctno, patno, pcode, tdate, consname, ramt, conca, "
                                   "hcollamt, amt, paid, concdescr"),
                    [&](const db::Recordset& b) { receipt.print(b, *format); });
}

}  // namespace receipts
