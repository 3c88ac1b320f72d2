// The standard 75-column text receipt and lab slip.
#include "ReceiptFrame.h"
#include "TextReceipts.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/Lookups.h"
#include "app/core/ReportValues.h"
#include "app/core/Settings.h"
#include "app/core/TextUtilities.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/printclass.h"
#include "app/receipts/ReceiptText.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Prompter.h"

namespace receipts {

namespace {

// Prints receipts as plain text lines on a page printer. PrintDraftReceipt checks the range, loads
// the format, starts the printer and hands PrintReceiptRun a callback that passes a booking row to
// StandardReceipt::print. That method writes banner, patient, tests, totals, payment and footer in
// this order; the blocks share the booking row, and some add a query of their own. Columns line up
// because fields are padded to fixed widths and the double-strike codes are put around the padded
// text, not counted in it.
constexpr int kWidth = 75;

using core::LeftJustify;
using core::RightJustify;
using core::Spaces;

// Used for the totals only; the rates in the test table print through toText instead, so a change
// here does not reach them.
QString amount(double value) {
    return core::FormatAmount(base::Value(value), core::DecimalForm, false, true, 15);
}

// Passes "N" as the value to fall back on, so an option that was never stored counts as off.
bool settingOn(const char* code) {
    return core::ToBool(
        core::GetSetting(base::Value(QString::fromLatin1(code)), QStringLiteral("N")));
}

// One receipt's lines, read afresh: nothing carries over from the one before.
class StandardReceipt {
public:
    // The printer is held by reference and must outlive this object. The strike codes are fetched
    // once, here, and reused for every receipt of the run.
    StandardReceipt(printing::PagePrinter& p, const QString& printMode, bool reportDate)
        : p_(p), printMode_(printMode), reportDate_(reportDate) {
        bOn_ = printing::PrinterCode(printing::DoubleStrikeOn);
        bOff_ = printing::PrinterCode(printing::DoubleStrikeOff);
    }

    void print(const db::Recordset& booking, const ReceiptFormat& format) {
        const QString labNo = core::ToStr(booking.value(QStringLiteral("labno")));
        const QString receiptNo = core::ToStr(booking.value(QStringLiteral("rctno")));
        // The banner appears only for these two exact spellings; a caller passing another mode
        // gets just the blank line that follows.
        if (printMode_ == QLatin1String("CASH RECIEPT") || printMode_ == QLatin1String("LAB SLIP"))
            line(bOn_ + core::CentreJustify(base::Value(printMode_), kWidth) + bOff_);
        line(QString());
        patientBlock(booking, labNo, receiptNo);
        testBlock(booking, labNo);
        totals(booking);
        paymentBlock(booking, labNo, receiptNo);
        for (const QString& f : format.footer) line(FooterLine(p_, f, core::app().currentUserName));
    }

private:
    void line(const QString& text) { p_.printline(text); }
    // Pads the text before adding the codes, so that the codes take nothing from the caption's
    // width.
    QString caption(const QString& text, int width = 15) {
        return bOn_ + LeftText(text, width) + bOff_;
    }

    // Without a patient row the whole block is left out, including the receipt number, date and
    // lab number, and the receipt goes on with the tests.
    void patientBlock(const db::Recordset& b, const QString& labNo, const QString& receiptNo) {
        // The columns are read by position below: 0 to 3 are prefix, name, age and sex, and 4 is
        // the extra column asked for here.
        db::Recordset pat = ReceiptPatient(b, QStringLiteral("mobile"));
        if (pat.eof()) return;
        const QString date =
            core::ToDate(b.value(QStringLiteral("tdate"))).format(QStringLiteral("dd/MMM/yyyy"));
        // Caption 15, number 15 and gap 15 put DATE at column 46. With no receipt number nothing
        // is padded in its place, and DATE starts at the left edge.
        QString first;
        if (!receiptNo.trimmed().isEmpty())
            first = caption(QStringLiteral("RECIEPT NO.")) + LeftText(receiptNo, 15) + Spaces(15);
        line(first + caption(QStringLiteral("DATE")) + date);

        QString lab = caption(core::GetReportValue(QStringLiteral("lbasregno")).toUpper()) +
                      LeftText(labNo, 15);
        const QString consultant = core::ToStr(b.value(QStringLiteral("consname")));
        if (!consultant.trimmed().isEmpty())
            lab += Spaces(15) + caption(QStringLiteral("REFF. BY")) + LeftText(consultant, 15);
        line(lab);

        const QString pre = core::ToStr(pat.value(0)).trimmed();
        // The prefix brings its own space, so a patient without one does not get a name that
        // starts with a blank.
        const QString name = (pre.isEmpty() ? QString() : pre + QLatin1Char(' ')) +
                             core::ToStr(pat.value(1)).trimmed();
        const double age = core::ToDbl(pat.value(2));
        const QString sex = core::ToStr(pat.value(3)).toUpper();
        // The rounded age decides, but the unrounded one prints: 0.5 rounds half to even to 0 and
        // shows the sex alone, while 1.5 rounds to 2 and shows as 1.5 before the slash.
        const bool noAge = base::roundHalfEven(age) <= 0;
        // 15 + 29 + 1 brings the second caption to column 46, under those of the lines above, and
        // 15 + 15 more fill the 75 columns exactly.
        line(caption(QStringLiteral("NAME")) + LeftText(name, 29) + QLatin1Char(' ') +
             caption(noAge ? QStringLiteral("SEX") : QStringLiteral("AGE/SEX")) +
             LeftText(noAge ? sex : base::Value(age).toText() + QLatin1Char('/') + sex, 15));

        if (settingOn("lbdlabno"))
            line(LeftText(QStringLiteral("DEPT."), 15) +
                 LeftText(core::LookupByCode(core::ToStr(b.value(QStringLiteral("dcode"))),
                                             QStringLiteral("dept")),
                          25));
        const QString mobile = core::ToStr(pat.value(4));
        if (core::ToBool(core::GetReportValue(QStringLiteral("ispriMobil"))) &&
            !mobile.trimmed().isEmpty()) {
            QString cap = core::GetReportValue(QStringLiteral("mobileas"));
            if (cap.trimmed().isEmpty()) cap = QStringLiteral("Mobile No");
            line(caption(cap, 14) + LeftText(mobile, 25));
        }
    }

    // The headings and both rules print even when the query finds no test.
    void testBlock(const db::Recordset& b, const QString& labNo) {
        const QString rule = core::Replicate(QStringLiteral("-"), kWidth);
        line(rule);
        // The date column needs 17 more columns, so the name gives up 15: the line is 5+2+45+2+15
        // = 69 wide without it and 5+2+30+2+15+2+15 = 71 with it, both within 75.
        const int nameWidth = reportDate_ ? 30 : 45;
        QString heads = RightText(QStringLiteral("S.NO."), 5) + Spaces(2) +
                        LeftText(QStringLiteral("INVESTIGATION"), nameWidth) + Spaces(2) +
                        RightText(QStringLiteral("RATE"), 15);
        if (reportDate_) heads += Spaces(2) + LeftText(QStringLiteral("REP. TIME"), 15);
        line(heads);
        line(rule);
        // The distinct codes and rates booked, with their names, in the order booked;
        // a code the library no longer has prints nothing.
        db::Recordset t = core::SharedConnection().query(
            QStringLiteral("select t.bcode, t.rate, l.name, l.rptime, min(t.booksno) "
                           "from labtest t inner join testlib l on l.code = t.bcode "
                           "where t.labno = ? group by t.bcode, t.rate, l.name, l.rptime "
                           "order by min(t.booksno), t.bcode, t.rate"),
            {base::Value(labNo)});
        const base::DateTime booked = core::ToDate(b.value(QStringLiteral("tdate")));
        int serial = 0;
        // The serial counts printed lines, not booked rows. A code booked twice at one rate is
        // grouped into one line; booked at two rates it takes two lines and two numbers.
        for (; !t.eof(); t.moveNext()) {
            QString l = RightText(QString::number(++serial), 5) + Spaces(2) +
                        LeftText(core::ToStr(t.value(2)), nameWidth) + Spaces(2) +
                        RightText(base::Value(core::ToDbl(t.value(1))).toText(), 15);
            if (reportDate_) {
                // The library's rptime is taken as days after the booking date, rounded half to
                // even: 2.5 gives 2 days, 3.5 gives 4.
                const base::DateTime due =
                    booked.addDays(base::roundHalfEven(core::ToDbl(t.value(3))));
                l += Spaces(2) + LeftText(due.format(QStringLiteral("dd/MMM/yyyy")), 15);
            }
            line(l);
        }
        line(rule);
    }

    // The caption ends at column 34 and the amount field starts at column 40. With amountInside
    // the strike is switched off after the amount instead of before it, so the figure is
    // emphasised too.
    void totalLine(const char* text, double value, bool amountInside = false) {
        const QString cap = bOn_ + RightText(QString::fromLatin1(text), 34) + Spaces(5);
        line(amountInside ? cap + amount(value) + bOff_ : cap + bOff_ + amount(value));
    }

    // The figures are taken as stored, and only the balance is worked out here: net 950 with 500
    // paid prints a balance of 450, while a settled or overpaid booking prints none.
    void totals(const db::Recordset& b) {
        const double total = core::ToDbl(b.value(QStringLiteral("ramt")));
        const double concession = core::ToDbl(b.value(QStringLiteral("conca")));
        const double home = core::ToDbl(b.value(QStringLiteral("hcollamt")));
        const double net = core::ToDbl(b.value(QStringLiteral("amt")));
        const double paid = core::ToDbl(b.value(QStringLiteral("paid")));
        // Without a concession the total line is dropped together with the concession line,
        // leaving the net amount to stand for both.
        if (concession > 0) {
            totalLine("Total Amount", total);
            totalLine("Concession", concession);
        }
        if (home > 0) totalLine("Home Collection", home);
        totalLine("Net Amount", net);
        totalLine("Amount Paid", paid);
        if (net - paid > 0) totalLine("AMOUNT BALANCE", net - paid, true);
        line(core::Replicate(QStringLiteral("-"), kWidth));
        const QString description = core::ToStr(b.value(QStringLiteral("concdescr"))).trimmed();
        if (!description.isEmpty())
            line(bOn_ + core::CentreJustify(base::Value(description.left(70)), 70) + bOff_);
    }

    // The payment row is read by position: mode code, date, number, bank.
    void paymentBlock(const db::Recordset& b, const QString& labNo, const QString& receiptNo) {
        db::Recordset pay = ReceiptPayment(receiptNo, labNo);
        const QString code = pay.eof() ? QString() : core::ToStr(pay.value(0)).trimmed().toUpper();
        QStringList details;
        // Code C, or no payment row, leaves the details empty. Any other code prints them, and
        // only R changes the label from cheque to authorization number.
        if (!pay.eof() && code != QLatin1String("C")) {
            details << QStringLiteral("Date ") +
                           core::ToDate(pay.value(1)).format(QStringLiteral("dd/MMM/yyyy"));
            details << (code == QLatin1String("R") ? QStringLiteral("Authorized No ")
                                                   : QStringLiteral("Cheque No ")) +
                           core::ToStr(pay.value(2));
            details << QStringLiteral("Bank Name ") + core::ToStr(pay.value(3));
        }
        const QString received =
            ReceivedText(core::ToDbl(b.value(QStringLiteral("paid"))), code, bOn_, bOff_);
        // The text already contains the strike codes, so it goes through WrapWithCodes and not
        // through a plain cut at 75 characters.
        for (const QString& l : WrapWithCodes(received, kWidth)) line(l);
        // 50 + 25 fills the line. The label counts in the 25: "Authorized No " takes 14 and leaves
        // 11 for the number, "Cheque No " takes 10 and leaves 15.
        for (const QString& d : details)
            if (!d.trimmed().isEmpty()) line(Spaces(50) + bOn_ + LeftText(d, 25) + bOff_);
    }

    printing::PagePrinter& p_;
    QString printMode_;
    bool reportDate_ = false;
    QString bOn_, bOff_;
};

}  // namespace

void PrintDraftReceipt(const QString& fromReceipt, const QString& toReceipt, int preview,
                       const QString& printMode) {
    if (fromReceipt.trimmed().isEmpty() || toReceipt.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("SOME FIELDS ARE BLANK"));
        return;
    }
    // The format comes before the printer because the printer is started with its page length. If
    // either is not obtained, nothing is printed and no message is shown from here.
    const std::optional<ReceiptFormat> format = LoadReceiptFormat();
    if (!format) return;
    std::unique_ptr<printing::PagePrinter> p =
        StartReceiptPrinter(preview, *format, format->pageLength);
    if (!p) return;
    // Reqrepdate is read once for the whole run, whereas the settings inside patientBlock are read
    // again for each booking.
    StandardReceipt receipt(*p, printMode, settingOn("Reqrepdate"));
    // The column list must name every field that StandardReceipt reads from the booking; patno and
    // pcode are not read there but travel with the row given to ReceiptPatient. The callback
    // refers to locals of this function, so it may be used only during this call.
    PrintReceiptRun(*p, preview, fromReceipt, toReceipt,
                    QStringLiteral("labno, rctno, patno, pcode, tdate, consname, dcode, ramt, "
                                   "conca, hcollamt, amt, paid, concdescr"),
                    [&](const db::Recordset& b) { receipt.print(b, *format); });
}

}  // namespace receipts
