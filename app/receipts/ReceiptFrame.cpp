/*
 * Supplies the shared frame of the text receipts: page format, printer set-up, the loop over a
 * range, and the wording of footers, ages and payments. A receipt loads its format, starts a
 * printer with StartReceiptPrinter and, if it got one, hands it to PrintReceiptRun, which calls
 * back for each booking that is not cancelled and then ends the report. The format comes from one
 * database row and is passed on by value, so a run keeps the settings it started with. The
 * remaining functions are helpers the callback can use for the patient, the payment and the text
 * lines.
 */
#include "ReceiptFrame.h"

#include "app/booking/LabNumbering.h"
#include "app/core/AmountInWords.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/ReportValues.h"
#include "app/core/TextUtilities.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/printclass.h"
#include "app/printing/repwin.h"
#include "platform/base/NumberText.h"
#include "platform/ui/Prompter.h"

namespace receipts {

namespace {

// Inches to whole print lines or columns, an exact half going to the even number: at 3 per inch,
// 0.5 inch is 1.5 and gives 2, while 1.5 inches is 4.5 and gives 4.
int lines(double inches, int perInch) {
    return int(base::roundHalfEven(inches * perInch));
}

// Values are read by position, so the select list and the indexes below must change together: 0 to
// 4 are the headers, 5 to 9 the footers, 10 to 14 the page set-up.
std::optional<ReceiptFormat> readFormat(db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    db::Recordset rs = c.query(QStringLiteral(
        "select rcthd1, rcthd2, rcthd3, rcthd4, rcthd5, rctft1, rctft2, rctft3, rctft4, rctft5, "
        "tmargin, lmargin, pglen, chkpagebrk, chkpagelen from dosformat"));
    if (rs.eof()) return std::nullopt;
    ReceiptFormat f;
    for (int i = 0; i < 5; ++i) {
        f.header << core::ToStr(rs.value(i));
        f.footer << core::ToStr(rs.value(5 + i));
    }
    f.topMargin = lines(core::ToDbl(rs.value(10)), 3);
    f.leftMargin = lines(core::ToDbl(rs.value(11)), 6);
    f.storedPageLength = lines(core::ToDbl(rs.value(12)), 6);
    // Tested after rounding, so a tiny length counts as none too: 11 inches gives 66 lines, 0.05
    // inch rounds to 0 and gives 72. The stored value is kept beside it for callers that must tell
    // the two cases apart.
    f.pageLength = f.storedPageLength == 0 ? 72 : f.storedPageLength;
    f.pageBreakOff = int(base::roundHalfEven(core::ToDbl(rs.value(13)))) == 1;
    f.pageLengthOff = int(base::roundHalfEven(core::ToDbl(rs.value(14)))) == 1;
    return f;
}

}  // namespace

std::optional<ReceiptFormat> LoadReceiptFormat(db::Connection* conn) {
    std::optional<ReceiptFormat> f = readFormat(conn);
    if (!f)
        ui::msgBox(
            QStringLiteral("Receipt cannot be printed. Please first goto Report "
                           "Settings-> Receipt Settings and Set Receipt Header/Footer"));
    return f;
}

ReceiptFormat ReceiptFormatOrEmpty(db::Connection* conn) {
    std::optional<ReceiptFormat> f = readFormat(conn);
    if (f) return *f;
    ReceiptFormat empty;
    for (int i = 0; i < 5; ++i) empty.header << QString(), empty.footer << QString();
    return empty;
}

// Works on a copy, and the inserted name is not searched again, so a name containing the
// placeholder cannot loop.
QString WithUserName(const QString& line, const QString& userName) {
    QString out = line;
    return out.replace(QStringLiteral("{USERNAME}"), userName, Qt::CaseInsensitive);
}

std::unique_ptr<printing::PagePrinter> StartReceiptPrinter(int preview, const ReceiptFormat& format,
                                                           int pageLength, bool keepSkippage) {
    std::unique_ptr<printing::PagePrinter> p;
    // Any flag but 0 previews here, unlike the report-built screens, which preview only for -1.
    if (preview != 0)
        p = std::make_unique<printing::repwin>();
    else
        p = std::make_unique<printing::printclass>();
    p->PRINHEADER = false;
    // Every text receipt prints on the receipt printer of Printer Configuration.
    p->printerRole = printing::PrinterRole::Receipt;
    p->syleft = format.leftMargin;
    p->sytop = format.topMargin;
    // These settings must be in place before startReport, which begins the run with them.
    if (pageLength > 0) p->setpagelen(pageLength);
    if (!keepSkippage) p->skippage = false;
    p->setrepheader({format.header.value(0), format.header.value(1), format.header.value(2),
                     format.header.value(3), format.header.value(4)});
    // The half-prepared printer is released here, so a caller must test for null before passing
    // the printer on by reference.
    if (!p->startReport()) return nullptr;
    return p;
}

QString FooterLine(printing::PagePrinter& printer, const QString& line, const QString& userName) {
    static const QString placeholder = QStringLiteral("{USERNAME}");
    // Empty parts are kept so that the join puts back every placeholder, even at the ends: "By
    // {USERNAME}" splits into "By " and "", and joins to "By " plus the name.
    QStringList parts = line.split(placeholder, Qt::KeepEmptyParts, Qt::CaseInsensitive);
    for (QString& part : parts) part = printer.calldynfunc(part);
    return parts.join(userName);
}

// Codes match exactly: a small "c" or a "C" with a trailing blank gives the empty text.
QString PayModeWord(const QString& code) {
    if (code == QLatin1String("C")) return QStringLiteral("CASH");
    if (code == QLatin1String("B")) return QStringLiteral("BANK");
    if (code == QLatin1String("D")) return QStringLiteral("DRAFT");
    if (code == QLatin1String("R")) return QStringLiteral("CREDIT CARD");
    return {};
}

QStringList WrapWithCodes(const QString& text, int width) {
    QStringList out;
    // The count and the fetch must use the same text, width and last flag, or the line numbers,
    // which start at 1, would not agree.
    const int n = core::CountWrappedLines(int(text.size()), width, text, true);
    for (int i = 1; i <= n; ++i) out << core::WrappedLine(text, i, width, true);
    // An ESC left at the end of a line moves to the front of the next, to rejoin its letter. With
    // width 10, a line ending in ESC shrinks to 9 characters and the next may grow to 11; the
    // extra one is part of a code, not printed text.
    for (int i = 0; i + 1 < out.size(); ++i)
        if (out[i].endsWith(QChar(27))) {
            out[i].chop(1);
            out[i + 1].prepend(QChar(27));
        }
    return out;
}

// Character 12 is the form feed. The cast yields null for a printer that is not a printclass,
// which then gets the form feed alone.
void NextReceiptPage(printing::PagePrinter& printer) {
    printer.printline(QString(QChar(12)));
    if (auto* text = dynamic_cast<printing::printclass*>(&printer)) text->printheaderpart();
}

QString PrinterModesOff() {
    using namespace printing;
    return PrinterCode(CondensedOff) + PrinterCode(DoubleWidthOff) + PrinterCode(EmphasizedOff) +
           PrinterCode(DoubleStrikeOff) + PrinterCode(UnderlineOff);
}

// Column names cannot be bound as parameters, so they are put into the statement text; pass a
// fixed list from the program, never typed text.
db::Recordset ReceiptBookings(const QString& fromReceipt, const QString& toReceipt,
                              const QString& columns, db::Connection* conn) {
    return core::ConnOr(conn).query(
        QStringLiteral("select %1 from labm where rctno >= ? and rctno <= ? order by rctno")
            .arg(columns),
        {base::Value(fromReceipt), base::Value(toReceipt)});
}

QString CancelledReceiptMessage(const QString& labNo, const QString& receiptNo) {
    return QStringLiteral("This (") + labNo.trimmed() +
           QStringLiteral(") Lab no has been canceled, so Receipt No ") + receiptNo +
           QStringLiteral(" can't be Print ");
}

// The columns must include labno and rctno, which are read by name here, besides whatever printOne
// reads. The callback gets the recordset standing on its row, and the loop does the moving. The
// printer must already be started, and is ended here even when no receipt was printed.
void PrintReceiptRun(
    printing::PagePrinter& printer, int preview, const QString& fromReceipt,
    const QString& toReceipt, const QString& columns,
    const std::function<void(const db::Recordset&)>& printOne,
    const std::function<QString(const QString& labNo, const QString& receiptNo)>& cancelled) {
    bool first = true;
    for (db::Recordset b = ReceiptBookings(fromReceipt, toReceipt, columns); !b.eof();
         b.moveNext()) {
        QString labNo = core::ToStr(b.value(QStringLiteral("labno")));
        if (booking::IsLabCancelled(labNo, QString())) {
            const QString receiptNo = core::ToStr(b.value(QStringLiteral("rctno")));
            ui::msgBox(cancelled ? cancelled(labNo, receiptNo)
                                 : CancelledReceiptMessage(labNo, receiptNo));
            continue;
        }
        // Receipts are separated by a page end; none follows the last.
        if (!first) NextReceiptPage(printer);
        // Cleared only when a receipt is really printed, so skipped ones leave no empty page: with
        // the first of three cancelled, there is a single page end, between the second and the
        // third.
        first = false;
        printOne(b);
    }
    // The printer is left as the job found it.
    if (preview == 0) printer.printline(PrinterModesOff());
    (void)printer.endrepo();
}

// The booking must carry patno and pcode. patno only chooses the database; the patient is found by
// pcode in either one. Extra columns are a comma-separated list without a leading comma.
db::Recordset ReceiptPatient(const db::Recordset& booking, const QString& extraColumns) {
    const QString patno = core::ToStr(booking.value(QStringLiteral("patno")));
    db::Connection* conn = nullptr;
    if (!patno.trimmed().isEmpty() && core::app().hospitalConnection)
        conn = core::app().hospitalConnection.get();
    const QString extra = extraColumns.isEmpty() ? QString() : QStringLiteral(", ") + extraColumns;
    return core::ConnOr(conn).query(
        QStringLiteral("select pre, name, age, sex%1 from patient where code = ?").arg(extra),
        {booking.value(QStringLiteral("pcode"))});
}

// The caption depends on the years alone, the value on any part above zero: 25 years and "M" give
// "Age/ Sex" with "25 Years / M", while 0 years, 3 months and "F" give "Sex" with "3 Months / F".
AgeSex AgeSexTexts(double age, double months, double days, const QString& sex) {
    AgeSex a;
    if (sex.trimmed().isEmpty() && age <= 0) return a;
    a.caption = age > 0 ? QStringLiteral("Age") : QStringLiteral("Sex");
    if (age > 0 && !sex.trimmed().isEmpty()) a.caption += QStringLiteral("/ Sex");
    if (age > 0 || months > 0 || days > 0) {
        if (age > 0) a.value += base::Value(age).toText() + QStringLiteral(" Years ");
        if (months > 0) a.value += base::Value(months).toText() + QStringLiteral(" Months ");
        if (days > 0) a.value += base::Value(days).toText() + QStringLiteral(" Days ");
        if (!sex.trimmed().isEmpty()) a.value += QStringLiteral("/ ") + sex;
    } else {
        a.value = sex;
    }
    return a;
}

// Matches both the receipt and the lab number, and may return no row, so test eof before reading.
db::Recordset ReceiptPayment(const QString& receiptNo, const QString& labNo) {
    return core::SharedConnection().query(
        QStringLiteral("select paymode, chqdt, chqno, bankname from payment "
                       "where rectno = ? and labno = ?"),
        {base::Value(receiptNo), base::Value(labNo)});
}

// The code on goes before the currency symbol and off after the mode word, so the opening words
// stay in normal print. An unknown mode code leaves nothing after "vide".
QString ReceivedText(double paid, const QString& payModeCode, const QString& on,
                     const QString& off) {
    QString centWord;
    bool lakhStyle = false;
    const QString words = core::AmountInWords(paid, centWord, lakhStyle, false).trimmed();
    return QStringLiteral("Received with Thanks ") + on + core::CurrencySymbol() +
           QLatin1Char(' ') + words + QStringLiteral(" only vide ") + PayModeWord(payModeCode) +
           off;
}

}  // namespace receipts
