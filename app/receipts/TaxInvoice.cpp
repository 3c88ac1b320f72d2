// The tax invoice of a booking: the laboratory's block, the patient as addressee
// with the scheme details, the doctors, one line per booked item with rate, VAT
// and total, and the amounts due, laid out on the report engine.
#include "TaxInvoice.h"

#include "app/accounts/PaymentRegister.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"

namespace receipts {

namespace {

using report::Alignment;
using report::ReportObject;
using report::Section;

// The value is turned into a double before formatting, so the heading's database values and the
// row's computed doubles come out in the same form.
QString money(const base::Value& v) {
    return core::FormatAmount(base::Value(core::ToDbl(v)), core::DecimalForm, false, true, 0);
}
// Dates with a serial of 3 or less count as not set and give an empty string, so a blank date
// field prints nothing instead of a date near the calendar's start.
QString day(const base::Value& v) {
    const base::DateTime d = core::ToDate(v);
    return d.serial() > 3 ? d.format(QStringLiteral("dd/MMM/yyyy")) : QString();
}

// What the invoice prints of one doctor, looked up by the code that the booking stores.
struct Doctor {
    QString name, mpNo, prNo;
};
// The name starts out as the code itself. A code that consmast does not hold therefore prints as
// the code, with both numbers blank, and the invoice still comes out.
Doctor doctor(const QString& code) {
    Doctor d{code, {}, {}};
    db::Recordset c = core::SharedConnection().query(
        QStringLiteral("select name, mpno, prno from consmast where code = ?"),
        {base::Value(code)});
    if (!c.eof()) {
        d.name = core::ToStr(c.value(0));
        d.mpNo = core::ToStr(c.value(1));
        d.prNo = core::ToStr(c.value(2));
    }
    return d;
}

// ---- the layout -------------------------------------------------------------
class InvoiceLayout {
public:
    // Keeps references only, so the report and the rows must outlive build(). The rows must also
    // hold at least one row, because raw() reads without checking.
    InvoiceLayout(report::Report& r, const report::RowSet& rows) : r_(r), rows_(rows) {}

    void build() {
        r_.setPaper(QPageSize::A4);
        r_.setOrientation(QPageLayout::Portrait);
        r_.setLeftMargin(720);
        r_.setRightMargin(720);
        r_.setTopMargin(720);
        r_.setBottomMargin(720);
        // The printable width depends on the paper, orientation and margins, so it is read after
        // they are set and before the three parts, which place everything relative to W_.
        W_ = r_.printableWidth();
        heading();
        lines();
        totals();
    }

private:
    // Reads from the first row, which is enough for the heading and bank fields because they
    // repeat on every row. An unknown column or an empty row set gives an empty string.
    QString v(const char* column) const {
        const int c = rows_.columns().indexOf(QString::fromLatin1(column));
        return c < 0 || rows_.rowCount() == 0 ? QString() : core::ToStr(rows_.value(0, c));
    }
    // Unlike v(), this has no fallback: the column must be spelled as in TaxInvoiceColumns(),
    // including case, and the row must exist.
    const base::Value& raw(const char* column, int row = 0) const {
        return rows_.value(row, rows_.columns().indexOf(QString::fromLatin1(column)));
    }

    // The object may grow in height, so a long value wraps within its width. The positions of the
    // rows below are fixed beforehand and do not follow that growth.
    ReportObject& text(Section& s, double left, double top, double width, const QString& t,
                       bool bold = false, double size = 9) {
        ReportObject& o = s.addText(t, left, top);
        o.setWidth(width);
        o.setBold(bold);
        o.setFontSize(size);
        o.setCanGrow(true);
        return o;
    }
    // A caption and its value on one row of a block; returns the next row's top.
    int pair(Section& s, double left, int top, double captionWidth, double width,
             const QString& caption, const QString& value) {
        // Both widths come out of the one given: with a caption width of 1800 and a width of 5000,
        // the value starts 1800 to the right and gets 3200.
        text(s, left, top, captionWidth, caption, true);
        text(s, left + captionWidth, top, width - captionWidth, value);
        return top + 240;
    }

    void heading() {
        Section& title = r_.pageHeader().section(1);
        text(title, 0, 0, W_, v("hdrtaxinvoice").toUpper(), true, 16)
            .setAlignment(Alignment::Centre);
        title.setHeight(500);

        // The laboratory on the left, the invoice's numbers on the right.
        Section& lab = r_.pageHeader().addSection();
        const double half = W_ / 2;
        // t runs down the left half and u down the right half, each holding the top of the next
        // free row, so the two sides can differ in length.
        int t = 0;
        for (const char* c : {"adr1", "adr2"})
            if (!v(c).trimmed().isEmpty()) {
                // Being at top 0 marks the first line printed, not adr1 itself: when adr1 is
                // blank, adr2 moves up and takes the larger bold type.
                text(lab, 0, t, half - 200, v(c), t == 0, t == 0 ? 11 : 9);
                t += t == 0 ? 300 : 240;
            }
        t = pair(lab, 0, t, 900, half - 200, QStringLiteral("Tel"), v("telno"));
        t = pair(lab, 0, t, 900, half - 200, QStringLiteral("Fax"), v("fax"));
        pair(lab, 0, t, 900, half - 200, QStringLiteral("E-mail"), v("email"));
        int u = 0;
        u = pair(lab, half, u, 1800, half, QStringLiteral("Invoice No"), v("invoiceno"));
        u = pair(lab, half, u, 1800, half, QStringLiteral("Date"), day(raw("dos")));
        u = pair(lab, half, u, 1800, half, QStringLiteral("Admin No"), v("adminno"));
        u = pair(lab, half, u, 1800, half, QStringLiteral("VAT Reg. No"), v("vatregno"));
        u = pair(lab, half, u, 1800, half, QStringLiteral("Account No"), v("ACCNO"));
        pair(lab, half, u, 1800, half, QStringLiteral("Practice No"), v("prno"));
        // The last pair on each side does not advance t or u, so 300 covers that row's 240 and a
        // gap of 60. With both address lines present, t is 1020 and u is 1200, and the rule lies
        // at 1500.
        lab.addLine(0, qMax(t, u) + 300, W_, qMax(t, u) + 300);

        // The addressee and the scheme.
        Section& to = r_.pageHeader().addSection();
        text(to, 0, 0, half - 200, QStringLiteral("To"), true);
        t = 240;
        for (const char* c : {"pnlname", "padr1", "padr2", "padr3"})
            if (!v(c).trimmed().isEmpty()) {
                text(to, 0, t, half - 200, v(c), QLatin1String(c) == QLatin1String("pnlname"));
                t += 240;
            }
        // The extra 120 separates the patient's details from the address, whose height varies
        // because blank address lines take no room.
        t = pair(to, 0, t + 120, 1300, half - 200, QStringLiteral("Patient"), v("patname"));
        t = pair(to, 0, t, 1300, half - 200, QStringLiteral("Date of Birth"), day(raw("dob")));
        t = pair(to, 0, t, 1300, half - 200, QStringLiteral("Gender"), v("gender"));
        t = pair(to, 0, t, 1300, half - 200, QStringLiteral("Patient ID"), v("id"));
        u = 0;
        const std::pair<const char*, const char*> scheme[] = {
            {"Scheme", "scheme"},      {"Plan", "plan"},
            {"Option", "optionn"},     {"Main Member", "mainmember"},
            {"Member No", "memberno"}, {"Authorisation", "authorisation"},
            {"Dependant No", "depno"}};
        for (const auto& [caption, column] : scheme)
            u = pair(to, half, u, 1800, half, QString::fromLatin1(caption), v(column));
        // Here every pair has advanced t or u, so both already lie below their last row and 120 is
        // purely a gap. With four address lines t is 2280 against 1680 for u, which puts the rule
        // at 2400.
        to.addLine(0, qMax(t, u) + 120, W_, qMax(t, u) + 120);

        // The doctors and the diagnosis.
        Section& doc = r_.pageHeader().addSection();
        t = pair(doc, 0, 0, 1800, half - 200, QStringLiteral("Treating Doctor"), v("treatdocname"));
        t = pair(doc, 0, t, 1800, half - 200, QStringLiteral("MP No"), v("mpno"));
        t = pair(doc, 0, t, 1800, half - 200, QStringLiteral("Practice No"), v("treatprno"));
        u = pair(doc, half, 0, 1800, half, QStringLiteral("Referring Doctor"), v("refdocname"));
        u = pair(doc, half, u, 1800, half, QStringLiteral("MP No"), v("refmpno"));
        u = pair(doc, half, u, 1800, half, QStringLiteral("Practice No"), v("refprno"));
        // Starts below the longer of the two doctor columns and takes the full width, since the
        // text of a diagnosis may be long.
        t = pair(doc, 0, qMax(t, u) + 60, 1800, W_, QStringLiteral("Diagnosis"), v("diagnosis"));

        // The line captions on the grey band.
        Section& caps = r_.pageHeader().addSection();
        ReportObject& band = caps.addBox(0, 100, W_, 380);
        band.setFillColour(QColor(200, 200, 200));
        band.setLineStyle(report::LineStyle::None);
        // Captions sit at the same left edges and widths as the fields in lines(), and the numeric
        // ones are right-aligned like the figures below them. A column that is moved must be moved
        // in both methods.
        const auto cap = [&](double left, double width, const char* c, bool right) {
            ReportObject& o = text(caps, left, 140, width, QString::fromLatin1(c), true);
            if (right) o.setAlignment(Alignment::Right);
        };
        cap(60, 1200, "Code", false);
        cap(1300, 4400, "Description", false);
        cap(kQty, 600, "Qty", true);
        cap(kRate, 1400, "Rate", true);
        cap(kVat, 1200, "VAT", true);
        cap(kTotal, W_ - kTotal - 60, "Total", true);
        caps.setHeight(420);
    }

    // Left edges of the numeric columns, shared by the captions, the lines and the totals. Each
    // column ends 100 before the next one starts: Qty runs from 5800 to 6400 and Rate begins at
    // 6500.
    static constexpr double kQty = 5800, kRate = 6500, kVat = 8000, kTotal = 9300;

    void lines() {
        Section& d = r_.details().section(1);
        // Places a field bound to a column of the row set. The part after "ado." has to match a
        // name in TaxInvoiceColumns().
        const auto field = [&](const char* ref, double left, double width) -> ReportObject& {
            ReportObject& o = d.addField(QString::fromLatin1(ref), left, 40);
            o.setWidth(width);
            o.setFontSize(9);
            o.setCanGrow(true);
            return o;
        };
        field("{ado.code}", 60, 1200);
        field("{ado.test}", 1300, 4400);
        // The numbers in the money format, set per line.
        const auto number = [&](const char* name, double left, double width) {
            // The text starts empty and is filled for each line by the format handler, which finds
            // the object by this name. The name is also the column name, so one string serves for
            // both lookups.
            ReportObject& o = d.addText(QString(), left, 40);
            o.setName(QString::fromLatin1(name));
            o.setWidth(width);
            o.setFontSize(9);
            o.setAlignment(Alignment::Right);
        };
        number("qty", kQty, 600);
        number("RATE", kRate, 1400);
        number("vat", kVat, 1200);
        number("total", kTotal, W_ - kTotal - 60);
        d.setHeight(280);
        // The handler captures nothing, because it is called after the InvoiceLayout, a temporary
        // in BuildTaxInvoice, has gone. It must get its values from the section instance and not
        // from r_ or rows_.
        d.setFormatHandler([](report::SectionInstance& i) {
            i.object(QStringLiteral("qty"))
                ->setText(base::Value(i.value(QStringLiteral("qty"))).toText());
            for (const char* c : {"RATE", "vat", "total"})
                i.object(QString::fromLatin1(c))->setText(money(i.value(QString::fromLatin1(c))));
        });
    }

    void totals() {
        Section& s = r_.reportFooter().section(1);
        // FINALTOTAL and medaid are running sums, so only the last row holds the whole amount.
        // Lines of 115 and 50 carry 115 and 165, and 165 is what has to be printed.
        const int last = rows_.rowCount() - 1;
        s.addLine(kRate, 60, W_, 60);
        int t = 140;
        const std::pair<const char*, const char*> amounts[] = {
            {"Invoice Total", "FINALTOTAL"}, {"Medical Aid", "medaid"}, {"Patient Due", "patdue"}};
        for (const auto& [caption, column] : amounts) {
            text(s, kRate - 1400, t, 2600, QString::fromLatin1(caption), true, 10);
            // The box starts 1300 left of the Total column to give the larger type room, and its
            // width of W_ - kTotal + 1240 still ends at W_ - 60, flush with the line totals above.
            ReportObject& a =
                text(s, kTotal - 1300, t, W_ - kTotal + 1240, money(raw(column, last)), true, 10);
            a.setAlignment(Alignment::Right);
            t += 280;
        }
        // The bank the laboratory is paid into.
        Section& bank = r_.reportFooter().addSection();
        text(bank, 0, 200, W_, QStringLiteral("Banking Details"), true, 10);
        int b = 480;
        const std::pair<const char*, const char*> details[] = {
            {"Bank", "bankname"},   {"Account Name", "accountname"}, {"Account No", "accountno"},
            {"Branch", "brchname"}, {"Branch Code", "bnchcode"},     {"Reference", "refno"}};
        for (const auto& [caption, column] : details)
            b = pair(bank, 0, b, 1800, W_, QString::fromLatin1(caption), v(column));
    }

    report::Report& r_;
    const report::RowSet& rows_;
    double W_ = 0;
};

}  // namespace

// The order is a contract with the row built in TaxInvoiceRows, which fills its values by
// position. Adding, removing or moving a name means the same change there, or the later values
// land under wrong names.
const QStringList& TaxInvoiceColumns() {
    static const QStringList columns{
        "hdrtaxinvoice", "invoiceno", "dos",        "prno",       "ACCNO",         "adr1",
        "adr2",          "telno",     "adminno",    "fax",        "vatregno",      "email",
        "pnlname",       "padr1",     "padr2",      "padr3",      "tinno",         "scheme",
        "plan",          "optionn",   "mainmember", "memberno",   "authorisation", "patname",
        "depno",         "dob",       "gender",     "id",         "treatdocname",  "pos",
        "mpno",          "treatprno", "diagnosis",  "refdocname", "refmpno",       "refprno",
        "code",          "test",      "qty",        "RATE",       "vat",           "total",
        "refno",         "accountno", "bnchcode",   "bankname",   "accountname",   "brchname",
        "FINALTOTAL",    "medaid",    "patdue"};
    return columns;
}

report::RowSet TaxInvoiceRows(const QString& labNo) {
    db::Connection& c = core::SharedConnection();
    report::RowSet rows(TaxInvoiceColumns());
    base::Value booked;
    QString scheme[6], diagnosis, treat, ref, patientCode, depNo;
    double due = 0, concession = 0, homeCollection = 0;
    // Results are read by position, so the indexes below follow the order of this select list.
    // Without a labm row the booking's texts stay blank and its amounts stay 0.
    db::Recordset b = c.query(
        QStringLiteral("select labno, tdate, mscheme, mplan, moptionn, mmainmember, mmemberno, "
                       "mauthorisation, diagnosis, treatdoc, refcon, pcode, depno, amt, conca, "
                       "hcollamt from labm where labno = ?"),
        {base::Value(labNo)});
    QString invoiceNo;
    if (!b.eof()) {
        invoiceNo = core::ToStr(b.value(0));
        booked = b.value(1);
        // Positions 2 to 7 are the scheme, plan, option, main member, member number and
        // authorisation, in the order in which the row takes them.
        for (int i = 0; i < 6; ++i) scheme[i] = core::ToStr(b.value(2 + i));
        diagnosis = core::ToStr(b.value(8));
        treat = core::ToStr(b.value(9));
        ref = core::ToStr(b.value(10));
        patientCode = core::ToStr(b.value(11));
        depNo = core::ToStr(b.value(12));
        // What is still open: an amount of 500 with 200 paid leaves 300. Nothing holds it at 0, so
        // a larger payment gives a negative figure.
        due = core::ToDbl(b.value(13)) - accounts::AmountPaidForLab(labNo, 0);
        concession = core::ToDbl(b.value(14));
        homeCollection = core::ToDbl(b.value(15));
    }
    QString patient[7];
    base::Value dob;
    db::Recordset p = c.query(
        QStringLiteral("select name, dob, sex, code, addr1, addr2, addr3 from patient where "
                       "code = ?"),
        {base::Value(patientCode)});
    if (!p.eof()) {
        // Slot 1 receives the date of birth as text, but the rows use the typed dob below, which
        // day() can format.
        for (int i = 0; i < 7; ++i) patient[i] = core::ToStr(p.value(i));
        // A missing date of birth stays blank.
        if (core::ToDate(p.value(1)).serial() > 3) dob = p.value(1);
    }
    const Doctor referring = doctor(ref), treating = doctor(treat);
    QString company[13];
    db::Recordset co = c.query(
        QStringLiteral("select refno, accountno, accountname, branchcode, bankname, branchname, "
                       "add1, add2, telno, adminno, fax, vatregno, email from companysetting"));
    // Takes the first row of companysetting. Without one, the laboratory and bank fields stay
    // blank.
    if (!co.eof())
        for (int i = 0; i < 13; ++i) company[i] = core::ToStr(co.value(i));

    double running = 0, discounts = 0;
    // Appends one invoice line and repeats all heading data on it. The values must stand in the
    // order of TaxInvoiceColumns().
    const auto add = [&](const QString& code, const QString& test, double rate, double vat) {
        // Added before the row is built, so each row's running total includes its own line. The
        // calls to add() must therefore come in printing order, with no row added by another
        // route.
        running += rate + vat;
        rows.addRow({QStringLiteral("Tax Invoice"),
                     invoiceNo,
                     booked,
                     treating.prNo,
                     company[0],
                     company[6],
                     company[7],
                     company[8],
                     company[9],
                     company[10],
                     company[11],
                     company[12],
                     patient[0],
                     patient[4],
                     patient[5],
                     patient[6],
                     QString(),
                     scheme[0],
                     scheme[1],
                     scheme[2],
                     scheme[3],
                     scheme[4],
                     scheme[5],
                     patient[0],
                     depNo,
                     dob,
                     patient[2],
                     patient[3],
                     treating.name,
                     QString(),
                     treating.mpNo,
                     treating.prNo,
                     diagnosis,
                     referring.name,
                     referring.mpNo,
                     referring.prNo,
                     code,
                     test,
                     1.0,
                     rate,
                     vat,
                     rate + vat,
                     company[0],
                     company[1],
                     company[3],
                     company[4],
                     company[2],
                     company[5],
                     running,
                     running,
                     due});
    };
    // The left join keeps a booked code that testlib lacks. The order by booksno decides the order
    // of the lines and which row of a run comes first.
    db::Recordset t = c.query(
        QStringLiteral("select t.bcode, t.rate, t.taxamt, t.consa, l.name from labtest t left "
                       "join testlib l on l.code = t.bcode where t.labno = ? order by t.booksno"),
        {base::Value(labNo)});
    QString previous;
    bool first = true;
    for (; !t.eof(); t.moveNext()) {
        // One line for a run of rows of one booked code, from its first row.
        const QString code = core::ToStr(t.value(0)).trimmed();
        // Compares with the row just before only, so codes A, A, B, A give the lines A, B and A.
        // The first flag lets the opening row through even if its code is blank and so equal to
        // the unset previous.
        if (!first && code == previous) continue;
        first = false;
        previous = code;
        const double discount = core::ToDbl(t.value(3));
        // Counts the discounts of printed lines only. If conca also covers the discount of a
        // skipped row, that part goes into the Concession line below.
        discounts += discount;
        const QString name = core::ToStr(t.value(4)).trimmed();
        // The discount comes off the rate and leaves the tax as stored: a rate of 200, a discount
        // of 30 and a tax of 15 give 170, 15 and a total of 185.
        add(code, name.isEmpty() ? code : name, core::ToDbl(t.value(1)) - discount,
            core::ToDbl(t.value(2)));
    }
    // Must come before the two extra lines, or a booking without tests would get an invoice made
    // of a concession or a collection charge alone.
    if (rows.rowCount() == 0) return rows;
    // What the booking took off beyond the lines' own discounts, and its home
    // collection, so that the total is what was charged.
    if (qAbs(concession - discounts) > 0.004)
        add(QString(), QStringLiteral("Concession"), -(concession - discounts), 0);
    if (homeCollection != 0) add(QString(), QStringLiteral("Home Collection"), homeCollection, 0);
    return rows;
}

// An absent report is the sign that there is nothing to invoice, so callers must test the pointer
// before using it. The laboratory number is set in either case.
TaxInvoice BuildTaxInvoice(const QString& labNo) {
    TaxInvoice inv;
    inv.labNo = labNo;
    report::RowSet rows = TaxInvoiceRows(labNo);
    if (rows.rowCount() == 0) return inv;
    inv.report = std::make_unique<report::Report>();
    // The layout reads headings and totals straight from rows, so it has to run before the next
    // statement moves them into the report.
    InvoiceLayout(*inv.report, rows).build();
    inv.report->setData(std::move(rows));
    return inv;
}

}  // namespace receipts
