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
#include "app/receipts/ReceiptText.h"
#include "platform/base/NumberText.h"

namespace receipts {

namespace {

using core::Spaces;

// Both halves have this width with two blanks between them, so a full line has 60 + 2 + 60 = 122
// columns and the right half begins after 62. Lines with narrower parts make up the difference in
// their gap.
constexpr int kColumn = 60;

// A head or foot text centred in its column without its own blanks; a longer
// text is cut to the column.
QString centred(const QString& text) {
    // The result is always 60 characters long, so that what follows keeps its column. A text of 5
    // leaves 27.5 on each side, rounded to the even 28 in front and 27 behind; a text of 7 gets 26
    // and 27.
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
    // The codes are fetched here because the head lines are built before the printer and the
    // receipt object exist.
    return printing::PrinterCode(printing::CondensedOn) +
           printing::PrinterCode(printing::DoubleStrikeOn) + centred(receiptText) + Spaces(2) +
           (slipText.trimmed().isEmpty() ? QString() : centred(slipText)) +
           printing::PrinterCode(printing::DoubleStrikeOff);
}

// Prints the body and the foot lines of one booking per call; the head lines belong to the page
// frame. The printer and the format are held by reference and must outlive the object.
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
        // A booking without a patient row still prints, with the name and the age left empty.
        const QString name = pat.eof() ? QString() : core::ToStr(pat.value(1));
        QString ageSex;
        // The age is rounded to whole years, halves to the even number: 0.5 gives 0Yr and 1.5
        // gives 2Yr.
        if (!pat.eof())
            ageSex = QString::number(qint64(base::roundHalfEven(core::ToDbl(pat.value(2))))) +
                     QStringLiteral("Yr ") + sexWord(core::ToStr(pat.value(3)));
        const QString date = core::ToDate(b.value(QStringLiteral("tdate")))
                                 .format(QStringLiteral("dd/MMM/yyyy HH:mm"));
        const QString rule = core::Replicate(QStringLiteral("-"), kColumn);
        const QString rules = si_ + rule + Spaces(2) + rule;

        // The parts add up to the 60 columns of a half: 12 + 2 + 10 + 7 + 8 + 2 + 19. The two
        // lines for name and doctor do the same with 10 + 2 + 19 + 5 + 9 + 2 + 13, so a wider
        // field must take its room from another.
        twice(LeftText(QStringLiteral("Receipt No: "), 12) + Spaces(2) + LeftText(receiptNo, 10) +
              Spaces(7) + LeftText(QStringLiteral("Dated: "), 8) + Spaces(2) + LeftText(date, 19));
        line(rules);
        twice(LeftText(QStringLiteral("Name     :"), 10) + Spaces(2) + LeftText(name, 19) +
              Spaces(5) + LeftText(QStringLiteral("Age/Sex :"), 9) + Spaces(2) +
              LeftText(ageSex, 13));
        twice(LeftText(QStringLiteral("Refer By :"), 10) + Spaces(2) +
              LeftText(core::ToStr(b.value(QStringLiteral("consname"))), 19) + Spaces(5) +
              LeftText(QStringLiteral("Lab No  :"), 9) + Spaces(2) + LeftText(labNo, 13));
        line(rules);
        line(emphasised(LeftText(QStringLiteral("SNo"), 3) + Spaces(2) +
                        LeftText(QStringLiteral("Investigation"), 40) + Spaces(5) +
                        LeftText(QStringLiteral("Charges"), 7)));
        // This prints the test lines as well as adding them up, so it has to stand between the two
        // rules.
        const double total = investigations(labNo);
        line(rules);
        const QString totalPart = LeftText(QStringLiteral("Total :   "), 10) + Spaces(2) +
                                  RightText(ReceiptMoney(total), 10);
        // The total ends in column 57, as the rates above it do. The gap of 40 puts the second
        // total at the same place in the right half: 35 + 22 + 40 = 62 + 35.
        line(si_ + Spaces(35) + totalPart + Spaces(40) + totalPart);
        const double concession = core::ToDbl(b.value(QStringLiteral("conca")));
        // The line is left out unless the concession is above zero. Each part is 57 wide, and the
        // gap of 5 brings the second one to the start of the right half.
        if (concession > 0) {
            const QString part =
                LeftText(QStringLiteral("Adjustment: "), 12) +
                LeftText(core::LookupByCode(core::ToStr(b.value(QStringLiteral("concauth"))),
                                            QStringLiteral("concauth")),
                         18) +
                Spaces(2) +
                RightText(ReceiptMoney(core::ToDbl(b.value(QStringLiteral("concp")))), 6) +
                Spaces(2) + LeftText(QStringLiteral("(-)Rs"), 5) + Spaces(2) +
                RightText(ReceiptMoney(concession), 10);
            line(si_ + part + Spaces(5) + part);
        }
        const double net = core::ToDbl(b.value(QStringLiteral("amt")));
        const double paid = core::ToDbl(b.value(QStringLiteral("paid")));
        const QString rs = QStringLiteral("Rs.");
        // This total is the stored net amount, while the one above is the sum of the printed
        // rates. The balance is not limited at zero: 450 net and 500 paid shows minus 50. The text
        // is 59 wide, hence the gap of 3.
        const QString settlement =
            LeftText(QStringLiteral("Total: "), 7) + LeftText(rs + ReceiptMoney(net), 12) +
            Spaces(1) + LeftText(QStringLiteral("Recvd: "), 7) +
            LeftText(rs + ReceiptMoney(paid), 12) + Spaces(1) +
            LeftText(QStringLiteral("Balance: "), 9) + LeftText(rs + ReceiptMoney(net - paid), 10);
        line(emphasised(settlement + Spaces(3) + settlement));
        line(rules);
        const QString user = core::app().currentUserName;
        for (int i = 0; i < 5; ++i) {
            // Blank is judged on the stored texts, before their templates run.
            const QString stored = format_.footer.value(i);
            // A foot line without a receipt text is skipped together with the slip's text beside
            // it. Reading with value(i) gives an empty text when a list holds fewer than five.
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
        // The order by code is needed, because the loop below finds a repeated code only by
        // comparing it with the row before. The left join keeps a code that testlib lacks: it
        // prints without a name and its rate still counts.
        db::Recordset t = core::SharedConnection().query(
            QStringLiteral("select t.bcode, l.name, t.rate from labtest t left join testlib l "
                           "on t.bcode = l.code where t.labno = ? order by t.bcode"),
            {base::Value(labNo)});
        double total = 0;
        int serial = 0;
        QString last;
        // Without this flag a blank code in the first row would equal the empty start value of
        // last and be skipped.
        bool any = false;
        for (; !t.eof(); t.moveNext()) {
            const QString code = core::ToStr(t.value(0)).trimmed().toUpper();
            // Skipped rows add neither a line, nor a number, nor a rate. Rows of CBC at 200, cbc
            // at 200 and LFT at 600 give two lines and a total of 800.
            if (any && code == last) continue;
            any = true;
            last = code;
            const double rate = core::ToDbl(t.value(2));
            // The left part takes 57 columns and the gap 10, so the slip's name starts five
            // columns into the right half, as the name does in the left. With 55 for the name the
            // line ends at 122. No rate is printed on the slip's side.
            line(si_ + RightText(QString::number(++serial), 3) + Spaces(2) +
                 LeftText(core::ToStr(t.value(1)), 40) + Spaces(2) +
                 RightText(ReceiptMoney(rate), 10) + Spaces(10) +
                 LeftText(core::ToStr(t.value(1)), 55));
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
    // An absent format does not end the run here: printing goes on with an empty one.
    ReceiptFormat format = ReceiptFormatOrEmpty();
    // Both lists start with five empty texts, so without a stored slip format the slip's side of
    // the head and foot lines stays empty.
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
    // Only the head lines are replaced in the copy handed to the frame. The receipt object gets
    // the unchanged format, whose foot lines it pairs with the slip's itself.
    paged.header.clear();
    for (int i = 0; i < 5; ++i) paged.header << HeadLine(format.header.value(i), slipHead[i]);
    std::unique_ptr<printing::PagePrinter> p =
        StartReceiptPrinter(preview, paged, format.pageLength);
    if (!p) return;
    PlusSlipReceipt receipt(*p, format, slipFoot);
    // These are the columns that print reads by name, so one newly used there must be added to
    // this list.
    PrintReceiptRun(*p, preview, fromReceipt, toReceipt,
                    QStringLiteral("labno, rctno, patno, pcode, tdate, consname, amt, paid, "
                                   "concp, conca, concauth"),
                    [&](const db::Recordset& b) { receipt.print(b); });
}

}  // namespace receipts
