// The receipt of a payment taken after the booking: the receipt number, date and
// lab number on a grey rounded band, the payer, the amount in words and figures,
// the pay mode and the narration, under the receipt heading and footing.
#include "BalancePaymentReceipt.h"

#include <QDir>
#include <cmath>
#include <map>

#include "app/accounts/PaymentRegister.h"
#include "app/core/AmountInWords.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/Lookups.h"
#include "app/core/ReportValues.h"
#include "app/core/Settings.h"
#include "app/core/TextUtilities.h"
#include "app/labreport/ReceiptPage.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/Prompter.h"

namespace receipts {

namespace {

using report::Alignment;
using report::ReportObject;
using report::Section;

}  // namespace

// The order here is the order of the values that ReadBalancePayments puts in each row, and the
// names are what the report's references such as {ado.rectno} ask for. A new column must go in at
// the same place in both lists, or the texts shift into the wrong fields.
const QStringList& BalancePaymentColumns() {
    static const QStringList columns{"seq",  "rectno", "vdate",  "labno", "payer", "words",
                                     "mode", "cheque", "amount", "narr",  "head",  "foot"};
    return columns;
}

namespace {

// The receipt's fill, RGB 212, 208, 200.
constexpr qint64 kFill = 13160660;

// Reads a length setting by its code and turns it into twips, handing along the factory length in
// inches, so 0.2 stands for 288 twips.
int inches(const char* code, double factory) {
    return labreport::ReceiptLengthTwips(core::GetReportValue(QString::fromLatin1(code)), factory);
}

// A date whose serial is 3 or less counts as not set and prints as nothing. Spelling::date uses
// the same limit, so the two must change together.
QString day(const base::Value& v) {
    const base::DateTime d = core::ToDate(v);
    return d.serial() > 3 ? d.format(QStringLiteral("dd/MMM/yyyy")) : QString();
}

// `ref` is a data reference when `field` is true and the literal words to print when it is false.
// The height and the font size are not set here; only the texts that may run over several lines
// are asked to grow.
ReportObject& placeText(Section& s, double left, double top, double width, const QString& ref,
                        bool grows, bool bold, bool field = true) {
    ReportObject& o = field ? s.addField(ref, left, top) : s.addText(ref, left, top);
    o.setWidth(width);
    o.setFontName(QStringLiteral("Arial"));
    o.setBold(bold);
    o.setCanGrow(grows);
    return o;
}

// The two money-word settings, read once for a whole run of receipts: the
// grouping (sycurrcomm, Indian unless it is set otherwise) and the cent word
// (sycurrcent), each falling back to its default when missing or unreadable.
struct MoneyWords {
    // Holds when sycurrcomm has no row or a blank value; a value that is there must be Y, YES or
    // TRUE to keep it, so "N" turns it off.
    bool lakhStyle = true;
    QString centSetting;
};

MoneyWords moneyWords(db::Connection& c) {
    MoneyWords out;
    try {
        db::Recordset rs = c.query(QStringLiteral(
            "select code, value from systun where code in ('sycurrcomm', 'sycurrcent')"));
        for (; !rs.eof(); rs.moveNext()) {
            const base::Value& v = rs.value(1);
            // A blank setting is passed over so that it leaves the default in place; without this
            // a blank sycurrcomm would read as "not Y" and switch the Indian grouping off.
            if (v.isNullOrEmpty()) continue;
            const QString code = core::ToStr(rs.value(0)).trimmed().toLower();
            if (code == QLatin1String("sycurrcomm")) {
                const QString t = v.toText().trimmed().toUpper();
                out.lakhStyle = t == QLatin1String("Y") || t == QLatin1String("YES") ||
                                t == QLatin1String("TRUE");
            } else {
                out.centSetting = v.toText();
            }
        }
    } catch (...) {
        // Returns a fresh object and not `out`, so a failure halfway through the rows can't leave
        // one setting read and the other not. The receipts still print, with the defaults.
        return MoneyWords{};
    }
    return out;
}

// The texts of a run of receipts, each day and amount spelled once: a range of
// receipts holds few of them.
class Spelling {
public:
    Spelling(MoneyWords money, QString symbol)
        : money_(std::move(money)), symbol_(std::move(symbol)) {}
    // The key is the whole day, so 45000.25 and 45000.75 share the entry 45000 and the time of day
    // is dropped. The reference stays good while this object lives, because a std::map doesn't
    // move its entries when others are added.
    const QString& date(const base::Value& v) {
        const double serial = core::ToDate(v).serial();
        if (serial <= 3) return none_;
        const auto key = qint64(std::floor(serial));
        auto it = days_.find(key);
        if (it == days_.end()) it = days_.emplace(key, day(v)).first;
        return it->second;
    }
    // The amount in words with " Only", and in figures between the symbol and "/-".
    const std::pair<QString, QString>& amount(double value) {
        // Looked up by the exact double, so only equal amounts share an entry. The pair holds the
        // words first and the figures second, the order in which ReadBalancePayments unpacks it.
        auto it = amounts_.find(value);
        if (it != amounts_.end()) return it->second;
        QString cent;
        return amounts_
            .emplace(value, std::pair{core::AmountInWordsWith(value, cent, false, money_.lakhStyle,
                                                              money_.centSetting)
                                              .trimmed() +
                                          QStringLiteral(" Only"),
                                      symbol_ +
                                          core::FormatAmount(base::Value(value), core::DecimalForm,
                                                             false, true, 0) +
                                          QStringLiteral("/-")})
            .first->second;
    }

private:
    MoneyWords money_;
    QString symbol_, none_;
    std::map<qint64, QString> days_;
    std::map<double, std::pair<QString, QString>> amounts_;
};

}  // namespace

PaymentAsPaid PaymentAsPaidOf(const QString& receiptNo, const QString& debitAccount,
                              double voucherAmount, bool cancelled, const base::Value& cancelDate,
                              const QString& labNo) {
    // Starts from the voucher's own amount, which is the answer for a booking that stands. For a
    // cancelled one it is replaced only if the register has an amount under this receipt and debit
    // account; otherwise the voucher's amount stays.
    PaymentAsPaid out{voucherAmount, {}};
    if (!cancelled) return out;
    if (const std::optional<double> received =
            accounts::ReceivedUnderReceipt(receiptNo.trimmed(), debitAccount))
        out.amount = *received;
    // With a date the text reads like "Refunded on 05/Mar/2024, when lab no. 123 was cancelled.";
    // without a usable one the " on ..." part drops out and the rest remains.
    const base::DateTime on = core::ToDate(cancelDate);
    out.refunded =
        QStringLiteral("Refunded") +
        (on.serial() > 3 ? QStringLiteral(" on ") + on.format(QStringLiteral("dd/MMM/yyyy"))
                         : QString()) +
        QStringLiteral(", when lab no. ") + labNo.trimmed() + QStringLiteral(" was cancelled.");
    return out;
}

QString BalancePaymentPdfPath(const QString& labNo) {
    // The name depends on the lab number alone, so every receipt of one booking leads to the same
    // path.
    QString folder = core::GetReportValue(QStringLiteral("pdflocapat"));
    if (folder.trimmed().isEmpty()) folder = base::ProgramFolder::path();
    return QDir(folder).filePath(QStringLiteral("IPDRECEIPT") + core::CompactUpperText(labNo) +
                                 QStringLiteral(".pdf"));
}

BalancePaymentRows ReadBalancePayments(const QString& fromReceipt, const QString& toReceipt,
                                       const QString& labNo) {
    BalancePaymentRows out;
    out.labNo = labNo;
    db::Connection& c = core::SharedConnection();
    // The lab number only goes into the result and doesn't narrow the payments, which are chosen
    // by the receipt range. When it is blank, the booking of the first receipt in the range
    // supplies it, and a first receipt that isn't in accounts ends the read.
    if (out.labNo.trimmed().isEmpty()) {
        db::Recordset r = c.query(QStringLiteral("select refno from accounts where rectno = ?"),
                                  {base::Value(fromReceipt)});
        if (r.eof()) {
            out.refusal = QStringLiteral("Receipt Number not provided for Printing");
            return out;
        }
        out.labNo = core::ToStr(r.value(0));
    }
    // The payments with their bookings and patients in one read, in the order of
    // the receipt numbers' index. The panels' names are looked up apart, once for
    // each panel met: the few rows of the panel table would have the server join
    // them by reading them whole and sort the payments afterwards.
    db::Recordset rows = c.query(
        QStringLiteral("select a.rectno, a.amt, a.vdate, a.narr, a.acode, a.chqno, a.chqdt, "
                       "a.bank, m.labno, p.code, p.pre, p.name, p.addr1, p.addr2, p.panel, "
                       "m.CancelLab, m.canceldate from "
                       "accounts a left join labm m on m.labno = a.refno left join patient p on "
                       "p.code = m.pcode where a.drcr = 'D' and a.rectno >= ? and a.rectno <= ? "
                       "order by a.rectno"),
        {base::Value(fromReceipt), base::Value(toReceipt)});
    if (rows.eof()) {
        out.refusal = QStringLiteral(
            "This Lab entry still not saved once. Please save the Lab entry and then go for "
            "receipt printing");
        return out;
    }
    // Only the first row of rformat is used. Its heading and footing are copied into every
    // receipt's row, because the report takes them as fields of the data.
    db::Recordset format =
        c.query(QStringLiteral("select rctwnhd as head, rctwnft as foot from rformat"));
    if (format.eof()) {
        out.refusal = QStringLiteral("Please set the printing for IPD RECEIPT ");
        return out;
    }
    const QString head = core::ToStr(format.value(0)), foot = core::ToStr(format.value(1));
    Spelling spell(moneyWords(c), core::CurrencySymbol());
    // A panel without its row, or without a name, shows its code.
    std::map<QString, QString> panels;
    // Panels are remembered under the code as text, so a code met again costs no query. The
    // reference returned points into `panels` and lives as long as that map.
    const auto panelName = [&](const base::Value& code) -> const QString& {
        const QString key = core::ToStr(code);
        auto it = panels.find(key);
        if (it != panels.end()) return it->second;
        db::Recordset p = c.query(QStringLiteral("select name from panel where code = ?"), {code});
        return panels
            .emplace(key, p.eof() || p.value(0).isNull() ? key.trimmed()
                                                         : core::ToStr(p.value(0)).trimmed())
            .first->second;
    };
    bool first = true;
    for (; !rows.eof(); rows.moveNext()) {
        // The left joins give a null patient code when either the booking or the patient is
        // absent. The row is skipped before the count goes up, so the sequence has no gaps. If
        // every row is skipped, `refusal` stays empty and `receipts` stays 0, which is what
        // BuildBalancePaymentReceipt tests.
        if (rows.value(9).isNull() || core::ToStr(rows.value(9)).isEmpty()) {
            ui::msgBox(QStringLiteral("Their is no patient detail in Patient master "));
            continue;
        }
        // The payer becomes one text of several lines: prefix and name, then the two address
        // lines, then the panel. Both address lines depend on the first one having text.
        QString payer = core::ToStr(rows.value(11)).trimmed();
        const QString pre = core::ToStr(rows.value(10)).trimmed();
        if (!pre.isEmpty()) payer = pre + QLatin1Char(' ') + payer;
        if (!core::ToStr(rows.value(12)).trimmed().isEmpty())
            payer += QStringLiteral("\r\n") + core::ToStr(rows.value(12)) + QStringLiteral("\r\n") +
                     core::ToStr(rows.value(13));
        const QString panel = core::ToStr(rows.value(14)).trimmed();
        if (!panel.isEmpty()) payer += QStringLiteral("\r\n") + panelName(rows.value(14));
        // What was paid that day, also once a cancellation gave it back.
        const PaymentAsPaid paid = PaymentAsPaidOf(
            core::ToStr(rows.value(0)), core::ToStr(rows.value(4)), core::ToDbl(rows.value(1)),
            core::ToDbl(rows.value(15)) == 1, rows.value(16), core::ToStr(rows.value(8)));
        // Both names refer into the cache of `spell`, so they cost no copy and hold until the run
        // ends.
        const auto& [words, figures] = spell.amount(paid.amount);
        // The account debited decides the pay mode: CASH in any case is cash, and every other
        // account counts as a bank payment and gets the cheque line, even when its number or date
        // is blank.
        const bool cash = core::ToStr(rows.value(4)).trimmed().toUpper() == QLatin1String("CASH");
        const QString cheque = cash ? QString()
                                    : QStringLiteral("Chq: ") +
                                          core::ToStr(rows.value(5)).trimmed() +
                                          QStringLiteral(" Date: ") + spell.date(rows.value(6)) +
                                          QStringLiteral("\r\n") + QStringLiteral("Bank Name: ") +
                                          core::ToStr(rows.value(7)).trimmed();
        const QString lab = core::ToStr(rows.value(8));
        // The first payment that really prints names the lab number, replacing the one given or
        // looked up; skipped rows have no say.
        if (first) out.labNo = lab;
        first = false;
        // The values stand in the order of BalancePaymentColumns. The sequence starts at 1, since
        // the count is raised before it is stored. A refund note follows the narration on a line
        // of its own, or takes its place when the narration is blank.
        out.rows.addRow({++out.receipts, core::ToStr(rows.value(0)).trimmed(),
                         spell.date(rows.value(2)), lab.trimmed(), payer, words,
                         cash ? QStringLiteral("Cash") : QStringLiteral("Through Bank"), cheque,
                         figures,
                         paid.refunded.isEmpty() ? core::ToStr(rows.value(3))
                         : core::ToStr(rows.value(3)).trimmed().isEmpty()
                             ? paid.refunded
                             : core::ToStr(rows.value(3)) + QStringLiteral("\r\n") + paid.refunded,
                         head, foot});
    }
    return out;
}

BalancePaymentReceipt BuildBalancePaymentReceipt(const QString& fromReceipt,
                                                 const QString& toReceipt, const QString& labNo) {
    BalancePaymentRows read = ReadBalancePayments(fromReceipt, toReceipt, labNo);
    BalancePaymentReceipt out;
    out.labNo = read.labNo;
    out.refusal = read.refusal;
    out.receipts = read.receipts;
    // Leaves `report` null, both for a refusal and for a range whose payments were all skipped.
    if (out.receipts == 0) return out;
    report::RowSet data = std::move(read.rows);

    out.report = std::make_unique<report::Report>();
    report::Report& r = *out.report;
    r.setPaper(QPageSize::A4);
    r.setOrientation(QPageLayout::Portrait);
    // The paper and the margins must be set before the printable width is read below, since that
    // width is worked out from them.
    r.setLeftMargin(inches("lblrecleft", 1));
    r.setRightMargin(inches("lblrecrht", 0.2));
    r.setTopMargin(inches("lblrectop", 1));
    r.setBottomMargin(inches("lblrecbot", 0));
    const int headHeight = inches("lblrechedh", 1), footHeight = inches("lblrecfoth", 1);
    // Nothing runs past the printable width, whatever the margins.
    const double W = r.printableWidth();
    // Cuts a width to what is left of the line: with W at 10000, an object at 3240 asking for 6840
    // gets 6760. One that starts beyond W gets 0, never a negative width.
    const auto fit = [W](double left, double width) { return qMax(0.0, qMin(width, W - left)); };
    r.reportHeader().section(1).setHeight(0);
    r.reportFooter().section(1).setHeight(0);
    r.pageHeader().section(1).setHeight(headHeight);
    r.pageFooter().section(1).setHeight(footHeight);
    // Places a heading or footing that is stored as RTF; the setting's height is where it starts,
    // and it may grow from there.
    const auto richText = [&](Section& s, const char* ref, int height) {
        ReportObject& o = s.addField(QString::fromLatin1(ref), 720, 0);
        o.setWidth(fit(720, 10000));
        o.setHeight(height);
        o.setFontName(QStringLiteral("Arial"));
        o.setFontSize(13);
        o.setBold(true);
        o.setAlignment(Alignment::Centre);
        o.setCanGrow(true);
        o.setTextFormat(report::TextFormat::Rtf);
    };
    // A height setting of 0 means no heading at all, so the field isn't even placed. The same goes
    // for the footing further down.
    if (headHeight > 0) {
        r.pageHeader().addSection();
        richText(r.pageHeader().section(1), "{ADO.Head}", headHeight);
    }
    // One receipt a page, its footing after it.
    report::Group& g = r.addGroup(QStringLiteral("{ado.seq}"));
    // Each row has its own sequence number, so each forms a group of its own. The break is skipped
    // for number 1, which would otherwise leave an empty page in front: three receipts give two
    // breaks.
    g.header().section(1).setFormatHandler([](report::SectionInstance& i) {
        if (core::ToDbl(i.value(QStringLiteral("seq"))) > 1) i.setNewPageBefore(true);
    });
    // The footing's text sits in the group footer, right after its receipt, while the page footer
    // set above only keeps room of the same height.
    if (footHeight > 0) richText(g.footer().section(1), "{ADO.foot}", footHeight);

    report::Area& d = r.details();
    Section& b1 = d.section(1);
    ReportObject& band = b1.addBox(650, 0, fit(0, 10200), 1180);
    // The colour has red in the lowest byte: 212 + 208 * 256 + 200 * 65536 = 13160660.
    band.setFillColourRgb(kFill);
    band.setCornerEllipse(465, 465);
    placeText(b1, 960, 100, 1659, QStringLiteral("RECEIPT NO"), false, true, false);
    placeText(b1, 2760, 100, 2640, QStringLiteral("{ado.rectno}"), false, true);
    placeText(b1, 7440, 100, 840, QStringLiteral("Date"), false, false, false);
    placeText(b1, 8440, 100, fit(8440, 1560), QStringLiteral("{ado.vdate}"), false, true);
    placeText(b1, 960, 580, 1659, QStringLiteral("LAB No.     "), false, true, false);
    placeText(b1, 2760, 580, 2640, QStringLiteral("{ado.labno}"), false, true);

    // The payer can take several lines, so it has a section to itself and grows there, apart from
    // the fixed band above.
    Section& b2 = d.addSection();
    placeText(b2, 720, 0, 2520, QStringLiteral("Received with Thanks From "), false, false, false);
    placeText(b2, 3240, 0, fit(3240, 6840), QStringLiteral("{ado.payer}"), true, true);

    Section& b3 = d.addSection();
    // With a currency name of "Rupees" the label reads "A Sum of Rupees "; without a name it ends
    // after "of".
    const QString currency = core::CurrencyName().trimmed();
    placeText(b3, 720, 0, 2520,
              QStringLiteral("A Sum of ") + (currency.isEmpty() ? QString() : currency + ' '),
              false, false, false);
    placeText(b3, 3240, 0, fit(3240, 6840), QStringLiteral("{ado.words}"), true, true);

    Section& b4 = d.addSection();
    placeText(b4, 720, 0, 1560, QStringLiteral("Payment Mode "), false, false, false);
    placeText(b4, 3240, 0, 1560, QStringLiteral("{ado.mode}"), false, true);
    placeText(b4, 4800, 0, fit(4800, 5280), QStringLiteral("{ado.cheque}"), true, true);

    Section& b5 = d.addSection();
    placeText(b5, 720, 480, 1680, QStringLiteral("Amount Received "), false, false, false);
    placeText(b5, 3360, 480, 1920, QStringLiteral("{ado.amount}"), false, true);
    // The box begins 120 to the left of the amount and 120 above it, so moving one means moving
    // the other.
    ReportObject& box = b5.addBox(3240, 360, 5400, 840);
    box.setFillColourRgb(kFill);
    box.setCornerEllipse(255, 255);

    Section& b6 = d.addSection();
    placeText(b6, 720, 0, 1560, QStringLiteral("Narration "), false, false, false);
    placeText(b6, 3240, 0, fit(3240, 6840), QStringLiteral("{ado.narr}"), true, false);
    // A narration of blanks leaves the band out.
    b6.setFormatHandler([](report::SectionInstance& i) {
        // The refund note is part of this text, so a cancelled payment keeps the band even when
        // its own narration is blank.
        if (i.text(QStringLiteral("narr")).trimmed().isEmpty()) i.setSuppress(true);
    });
    d.addSection();
    // The rows are moved into the report last; `data` must not be used after this.
    r.setData(std::move(data));
    return out;
}

}  // namespace receipts
