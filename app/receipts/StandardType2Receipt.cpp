// The receipt of style S built on the report engine: the heading with the
// sentence of the sum received, the tests of one department line by line or of
// several in bands of three department columns, then the amounts and the footing.
#include "StandardType2Receipt.h"

#include <map>

#include "ReceiptFrame.h"
#include "app/core/AmountInWords.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/Lookups.h"
#include "app/core/ReportValues.h"
#include "app/core/Settings.h"
#include "app/labreport/ReceiptPage.h"
#include "app/receipts/ReceiptText.h"
#include "platform/base/NumberText.h"

namespace receipts {

namespace {

using report::Alignment;
using report::ReportObject;
using report::Section;

// Builds one receipt as a report object and returns it with the facts gathered on the way.
// Builder::build sets the page, then fillRows reads the booked tests once into two forms: finished
// rows for the line layout and a flat list for the column layout. That pass also finds the lab
// number, the department count, the tax and whether rates show, so it must run before the heading,
// body and footer that use them. The department count then picks central or threeColumns, and
// ThreeColumnLines does the pure arranging for the latter.
QString reportValue(const char* code) {
    return core::GetReportValue(QString::fromLatin1(code));
}
// The result is in twips, whatever the name suggests, and can be subtracted directly from the page
// width; the fallback is given as a setting would be, such as 1 or 0.2.
int inches(const char* code, double fallback) {
    return labreport::ReceiptLengthTwips(reportValue(code), fallback);
}
// Trimmed and upper-cased for comparing codes, so that "bio " and "BIO" count as the same. Values
// meant for printing are read without it.
QString upper(const db::Recordset& t, const char* column) {
    return core::ToStr(t.value(QString::fromLatin1(column))).trimmed().toUpper();
}

// The flags stand in another order than in field(): here canGrow comes before bold, there it comes
// last. Both are bool, so a mix-up compiles without complaint.
ReportObject& text(Section& s, double left, double top, double width, const QString& t,
                   bool canGrow, bool bold, double size, bool underline, int align) {
    ReportObject& o = s.addText(t, base::roundHalfEven(left), top);
    o.setWidth(base::roundHalfEven(width));
    o.setUnderline(underline);
    o.setHorizontalAlignment(align);
    o.setFontName(QStringLiteral("Arial"));
    o.setBold(bold);
    o.setCanGrow(canGrow);
    o.setFontSize(size);
    return o;
}
// A height of 0 means none is set, and the object keeps the one it was created with.
ReportObject& field(Section& s, double left, double top, double width, const QString& ref,
                    double height, bool bold, double size, bool underline, int align,
                    bool canGrow) {
    ReportObject& o = s.addField(ref, base::roundHalfEven(left), top);
    o.setWidth(base::roundHalfEven(width));
    o.setUnderline(underline);
    o.setHorizontalAlignment(align);
    if (height > 0) o.setHeight(base::roundHalfEven(height));
    o.setFontName(QStringLiteral("Arial"));
    o.setBold(bold);
    o.setCanGrow(canGrow);
    o.setFontSize(size);
    return o;
}

// The order is a contract with fillRows, which adds its 13 values by position; a column added or
// moved here must be added or moved in both addRow calls there.
const QStringList kLineColumns{"DCODE",   "Name",           "dname",         "Amt",       "Rate",
                               "Name2",   "Amt2",           "Rate2",         "narration", "rctwnhd",
                               "rctwnft", "printcomments1", "printcomments2"};
// One band number, four columns for each of the three departments and three common ones make 16,
// in the order in which threeColumns pushes its values. The heading and footing texts are in both
// column lists because the page header and report footer read them as data fields in either
// layout.
const QStringList kBandColumns{"band",   "Dcode1",  "Dname1",  "Name1",  "Rate1",  "Dcode2",
                               "Dname2", "Name2",   "Rate2",   "Dcode3", "Dname3", "Name3",
                               "Rate3",  "rctwnhd", "rctwnft", "AMT"};

// Good for one receipt only: the rows and the result are moved out while building, so build() must
// not be called a second time.
class Builder {
public:
    explicit Builder(const QString& receiptNo) { r_.receiptNo = receiptNo; }

    StandardType2Receipt build() {
        r_.report = std::make_unique<report::Report>();
        // A plain pointer for short calls; the report itself belongs to r_ and leaves with it.
        rep_ = r_.report.get();
        a5_ = ReceiptPageIsA5();
        rep_->setPaper(a5_ ? QPageSize::A5 : QPageSize::A4);
        rep_->setOrientation(QPageLayout::Portrait);
        rep_->setLeftMargin(inches("lblrecleft", 1));
        rep_->setRightMargin(inches("lblrecrht", 0.2));
        rep_->setBottomMargin(inches("lblrecbot", 0));
        rep_->setTopMargin(inches("lblrectop", 1));
        const double page = a5_ ? labreport::kReceiptA5.width : labreport::kReceiptA4.width;
        // Margins must be set before this line, since the width left between them places the
        // heading block, the three columns and the full-width texts.
        width_ = page - rep_->leftMargin() - rep_->rightMargin();
        rep_->reportHeader().section(1).setHeight(0);
        rep_->pageFooter().section(1).setHeight(inches("lblrecfoth", 1));
        // Chooses two tests side by side in the one-department layout; the three-column layout
        // does not look at it.
        double_ = core::ToBool(reportValue("lbrcpdoubl"));
        caption_ = reportValue("lbcrcpcap");
        db::Recordset f =
            core::SharedConnection().query(QStringLiteral("select rctwnhd, rctwnft from rformat"));
        // Only the first format row is used, and with none the heading and footing stay empty.
        if (!f.eof()) {
            heading_ = core::ToStr(f.value(0));
            footing_ = core::ToStr(f.value(1));
        }
        fillRows();
        header();
        // A count of 0, when no test has a department code, also goes to the line layout.
        if (r_.departmentGroups > 1)
            threeColumns();
        else
            central();
        footer();
        // A member is not moved by a plain return, hence the explicit move; the Builder is spent
        // after it.
        return std::move(r_);
    }

private:
    // Adds the panel's own code for the test in brackets: name GLUCOSE with panel code G12 gives
    // "GLUCOSE(G12)". With no panel, or no code found for it, the name stands alone.
    QString itemName(const db::Recordset& t, const QString& panel) {
        const QString code = core::ToStr(t.value(QStringLiteral("testcode"))).trimmed();
        QString panelCode;
        if (!panel.trimmed().isEmpty())
            panelCode =
                core::LookupWhere(QStringLiteral("tcode"), code, QStringLiteral("panelrate"),
                                  QStringLiteral("ptestcode"), QStringLiteral("panel"), panel)
                    .trimmed();
        return core::ToStr(t.value(QStringLiteral("tname"))).trimmed() +
               (panelCode.isEmpty() ? QString() : QLatin1Char('(') + panelCode + QLatin1Char(')'));
    }
    // Moves past all neighbouring rows with the same test code, so repeated rows make one item.
    // Only neighbours are compared, which relies on the query's order. Unless already at the end
    // it moves at least one row, and the loops in fillRows depend on that to finish.
    static void skipItem(db::Recordset& t) {
        const QString booked = upper(t, "bcode1");
        while (!t.eof() && upper(t, "bcode1") == booked) t.moveNext();
    }

    // The receipt's lines, as the Windows receipt makes them, with the rates always
    // read and hidden for a credit booking; the departments are counted, and every
    // booked row is kept for the three-column layout.
    void fillRows() {
        // The left joins keep a booked test whose library entry, head or department is gone; it
        // still gets a line, though its name may be empty.
        db::Recordset t = core::SharedConnection().query(
            QStringLiteral(
                "select m.labno, t.dcode, m.amt, m.cashval, m.panel, l.code as testcode, l.name "
                "as tname, l.narration, l.prcomnt, t.rate, t.bcode as bcode1, t.taxamt from "
                "labtest t "
                "inner join labm m on m.labno = t.labno left join testlib l on l.code = t.bcode "
                "left join testlibhead h on h.code = l.lcode left join dept d on d.code = "
                "h.dcode where m.rctno = ? order by m.labno, d.sno, l.dcode, h.sno, l.lcode, "
                "l.sno, l.code, t.booksno"),
            {base::Value(r_.receiptNo)});
        std::map<QString, QString> deptNames;
        // Remembers each department's name by its code, so that a code that comes up again costs
        // no second lookup.
        const auto deptName = [&](const QString& code) {
            auto it = deptNames.find(code);
            if (it == deptNames.end())
                it =
                    deptNames.emplace(code, core::LookupByCode(code, QStringLiteral("dept"))).first;
            return it->second;
        };
        while (!t.eof()) {
            // The flag is only ever cleared here, so one CREDIT row hides the rates of the whole
            // receipt.
            if (upper(t, "cashval") == QLatin1String("CREDIT")) r_.showRates = false;
            r_.labNo = core::ToStr(t.value(0));
            const QString dept = core::ToStr(t.value(1));
            const double amount = core::ToDbl(t.value(2));
            amount_ = amount;
            // Counts runs of rows with the same department, and a blank code is not counted. One
            // department plus tests without any therefore gives 1 and keeps the line layout.
            if (!dept.trimmed().isEmpty()) ++r_.departmentGroups;
            const QString name = deptName(dept);
            // The two-test layout has no group header, so each department opens with a row that
            // carries its name and no test.
            if (double_)
                lines_.addRow(
                    {dept, {}, name, amount, {}, {}, {}, {}, {}, heading_, footing_, {}, {}});
            // The row that started the group always passes this test, so each turn of the outer
            // loop consumes at least one row.
            while (!t.eof() && upper(t, "dcode") == dept.trimmed().toUpper()) {
                const QString panel = core::ToStr(t.value(QStringLiteral("panel")));
                const QString first = itemName(t, panel);
                const double rate = core::ToDbl(t.value(QStringLiteral("rate")));
                const QString narration = core::ToStr(t.value(QStringLiteral("narration")));
                const QString comment = core::ToStr(t.value(QStringLiteral("prcomnt")));
                // Takes the plain test name, without the panel code that itemName adds. Both lists
                // are filled in every case, because the layout is known only when all departments
                // have been counted.
                columnTests_.push_back(
                    {dept, name, core::ToStr(t.value(QStringLiteral("tname"))), rate});
                tax_ += core::ToDbl(t.value(QStringLiteral("taxamt")));
                // Everything needed from the item, its tax included, must be read before this
                // call, as the recordset then stands on the next one. The first row of a repeated
                // item thus supplies its rate and tax.
                skipItem(t);
                QString second, secondComment;
                double secondRate = 0;
                bool hasSecond = false;
                // The partner must be of the same department. Five tests make three rows after the
                // department's own, the last with its right half empty.
                if (double_ && !t.eof() && upper(t, "dcode") == dept.trimmed().toUpper()) {
                    second = itemName(t, panel);
                    secondRate = core::ToDbl(t.value(QStringLiteral("rate")));
                    secondComment = core::ToStr(t.value(QStringLiteral("prcomnt")));
                    columnTests_.push_back(
                        {dept, name, core::ToStr(t.value(QStringLiteral("tname"))), secondRate});
                    tax_ += core::ToDbl(t.value(QStringLiteral("taxamt")));
                    hasSecond = true;
                    skipItem(t);
                }
                // In the two-test layout the department name stays empty, as the opening row has
                // shown it. A rate of 0 is stored as an empty value, so that the line shows no
                // figure instead of a zero.
                lines_.addRow({dept, first, double_ ? base::Value() : base::Value(name), amount,
                               rate > 0 ? base::Value(rate) : base::Value(), second,
                               hasSecond ? amount : 0.0,
                               secondRate > 0 ? base::Value(secondRate) : base::Value(), narration,
                               heading_, footing_, comment, secondComment});
            }
        }
    }

    // ---- the heading ----------------------------------------------------------
    void header() {
        // Works through the page header from top to bottom: heading text, caption, receipt block,
        // then the sentence of receipt. The early returns leave out only what follows them.
        report::Area& ph = rep_->pageHeader();
        ph.section(1).setHeight(0);
        ReportObject& h = ph.section(1).addField(QStringLiteral("{ado.rctwnhd}"), 0, 0);
        h.setTextFormat(report::TextFormat::Rtf);
        h.setCanGrow(true);
        h.setWidth(base::roundHalfEven(width_));
        Section& cap = ph.addSection();
        // The section is added either way and merely given no height when there is no caption.
        if (!caption_.trimmed().isEmpty())
            text(cap, 0, 0, width_, caption_, true, true, 16, true, 2);
        else
            cap.setHeight(0);
        // Uses the lab number found by fillRows. If nothing matches, the page header ends with the
        // caption.
        db::Recordset b = core::SharedConnection().query(
            QStringLiteral("select rctno, tdate, pcode, paid, patno from labm where labno = ? and "
                           "rctno = ?"),
            {base::Value(r_.labNo), base::Value(r_.receiptNo)});
        if (b.eof()) return;
        // Places captions and values against the right margin, working back from it: on A4 the
        // block is 1440 + 2880 = 4320 twips wide, the last three inches of the usable width.
        const double wc = a5_ ? 1340 : 1440, wv = a5_ ? 2800 : 2880, lv = width_ - wv, lc = lv - wc;
        Section& block = ph.addSection();
        block.setHeight(0);
        // From here on the receipt number is the one stored in the database, and the footer's
        // query uses it too.
        r_.receiptNo = core::ToStr(b.value(0));
        const base::DateTime date = core::ToDate(b.value(1));
        text(block, lc, 0, wc, QStringLiteral("Receipt No."), true, true, 10, false, 0);
        text(block, lv, 0, wv, r_.receiptNo, true, false, 10, false, 0);
        text(block, lc, 300, wc, QStringLiteral("Date"), true, true, 10, false, 0);
        text(block, lv, 300, wv,
             date.serial() > 3 ? date.format(QStringLiteral("dd/MMM/yyyy")) : QString(), true,
             false, 10, false, 0);
        // The number the laboratory files the booking under, asked for at the counter.
        text(block, lc, 600, wc, QStringLiteral("Lab No."), true, true, 10, false, 0);
        text(block, lv, 600, wv, r_.labNo, true, false, 10, false, 0);
        const double paid = core::ToDbl(b.value(3));
        db::Recordset p = ReceiptPatient(b);
        // Nothing received, nothing to acknowledge.
        if (p.eof() || paid == 0) return;
        QString payer = core::ToStr(p.value(0)).trimmed();
        const QString name = core::ToStr(p.value(1)).trimmed();
        // The space is added only together with a prefix, so a bare name follows "from" with a
        // single blank.
        payer = payer.isEmpty() ? name : payer + QLatin1Char(' ') + name;
        // The main currency's name comes from the settings through CurrencyName, but the word for
        // its fraction is fixed here.
        QString cent = QStringLiteral("Paise");
        bool lakh = false;
        const QString sentence =
            QStringLiteral("Received with thanks from ") + payer + QStringLiteral(" the Sum Of  ") +
            core::CurrencyName().trimmed() + QLatin1Char(' ') +
            core::AmountInWords(paid, cent, lakh, false).trimmed() + QStringLiteral(" Only.") +
            QStringLiteral("\r\nFor Professional Service Rendered ");
        Section& said = ph.addSection();
        said.setHeight(0);
        ReportObject& o = said.addText(sentence, 0, 20);
        o.setWidth(base::roundHalfEven(width_));
        o.setCanGrow(true);
        o.setFontSize(10);
        o.setBold(true);
    }

    // ---- one department: the lines ---------------------------------------------
    void central() {
        // Empties lines_ into the report; no row can be added after this.
        rep_->setData(std::move(lines_));
        // Positions and widths in twips for both layouts. On A4 a single test has its name from
        // 800 to 5800 and its rate from 8750 to 10000. Two tests use 0 to 2500 and 3000 to 3750
        // for the first, then 5250 to 7750 and 7750 to 8500 for the second.
        const double X1 = a5_ ? 3000 : 5000, X2 = a5_ ? 1700 : 2500, X3 = a5_ ? 800 : 750,
                     X4 = a5_ ? 950 : 1250, X5 = a5_ ? 850 : 800, X6 = a5_ ? 2200 : 3000,
                     X7 = a5_ ? 6050 : 8750, X8 = a5_ ? 4000 : 5250, X9 = a5_ ? 5650 : 7750;
        Section& d = rep_->details().section(1);
        // With one test per row the department can be a group whose header prints the name once,
        // and a record number is a test number. With two per row neither holds, as the department
        // names are rows themselves.
        if (!double_) {
            report::Group& g = rep_->addGroup(QStringLiteral("{ado.DCODE}"));
            Section& gh = g.header().section(1);
            gh.setHeight(0);
            field(gh, 0, 0, X1, QStringLiteral("{ado.dname}"), 225, true, 10, true, 0, false);
            gh.setHeight(250);
            g.footer().section(1).setHeight(0);
            ReportObject& n = d.addSpecial(report::SpecialKind::RecordNumber, 0, 0);
            n.setWidth(550);
            n.setAlignment(Alignment::Left);
        }
        d.setHeight(0);
        // Shares its place with the first test's name; that causes no clash because fillRows fills
        // only one of the two in a row.
        if (double_)
            field(d, 0, 0, X1, QStringLiteral("{ado.dname}"), 225, true, 10, true, 0, true);
        field(d, double_ ? 0 : X5, 0, double_ ? X2 : X1, QStringLiteral("{ado.name}"), 225, false,
              10, false, 0, true);
        // For a credit booking the rate fields are not created at all, although the rows still
        // contain the rates.
        if (r_.showRates)
            field(d, double_ ? X6 : X7, 0, double_ ? X3 : X4, QStringLiteral("{ado.rate}"),
                  double_ ? 225 : 200, false, 10, false, 2, false);
        if (double_) {
            field(d, X8, 0, X2, QStringLiteral("{ado.name2}"), 225, false, 10, false, 0, true);
            if (r_.showRates)
                field(d, X9, 0, X3, QStringLiteral("{ado.rate2}"), 225, false, 10, false, 2, true);
        }
        d.setHeight(235);
        if (core::ToBool(
                core::GetSetting(base::Value(QStringLiteral("lbrctnarr")), QStringLiteral("N")))) {
            // A second details section, so that the narration goes below its line; it is
            // suppressed for rows without one and then takes no space.
            Section& n = rep_->details().addSection();
            n.setHeight(0);
            ReportObject& f = n.addField(QStringLiteral("{ado.Narration}"), 2500, 100);
            f.setCanGrow(true);
            f.setBold(true);
            n.setSuppressIfBlank(true);
        }
    }

    // ---- several departments: bands of three columns ---------------------------
    void threeColumns() {
        report::RowSet rows(kBandColumns);
        // Turns each arranged line into one data row. The values must be pushed in the order of
        // kBandColumns: band, then four for each column, then the three common ones.
        for (const ThreeColumnLine& l : ThreeColumnLines(columnTests_)) {
            std::vector<base::Value> v{l.band};
            for (int k = 0; k < 3; ++k) {
                // Dcode and Dname both receive the department's name; the layout below prints
                // Dname only.
                v.push_back(l.department[k]);
                v.push_back(l.department[k]);
                base::Value name, rate;
                // Keeps a column that has run out of tests apart from a test that costs nothing:
                // the first leaves name and rate empty, the second has a rate of 0, which is
                // stored as a number here, unlike in fillRows.
                if (l.hasTest[k]) {
                    name = base::Value(l.name[k]);
                    if (r_.showRates) rate = base::Value(l.rate[k]);
                }
                v.push_back(std::move(name));
                v.push_back(std::move(rate));
            }
            v.push_back(heading_);
            v.push_back(footing_);
            v.push_back(amount_);
            rows.addRow(v);
        }
        if (rows.rowCount() == 0)
            rows.addRow(
                {0, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, heading_, footing_, amount_});
        rep_->setData(std::move(rows));
        // Grouping by band prints the three department names once above their tests, and again
        // with new names when the next band starts.
        report::Group& g = rep_->addGroup(QStringLiteral("{ado.band}"));
        g.footer().section(1).setHeight(0);
        Section& gh = g.header().section(1);
        gh.setHeight(0);
        Section& d = rep_->details().section(1);
        d.setHeight(0);
        // Three equal columns, each half name and half rate, with 150 twips left over at the
        // right. A width of 9150 gives columns of 3000 at 0, 3000 and 6000, with the rate 1500
        // into each.
        const double C = (width_ - 150) / 3, R = C / 2, N = C - R;
        for (int i = 0; i < 3; ++i) {
            // The references are put together from this number, so the names in kBandColumns must
            // keep their endings 1 to 3.
            const QString n = QString::number(i + 1);
            const double x = i * C;
            field(gh, x, 50, N, QStringLiteral("{ado.Dname") + n + QLatin1Char('}'), 0, true, 10,
                  true, 0, true);
            field(d, x, 0, N, QStringLiteral("{ado.name") + n + QLatin1Char('}'), 0, false, 10,
                  false, 0, true);
            field(d, x + N, 0, R, QStringLiteral("{ado.rate") + n + QLatin1Char('}'), 0, false, 10,
                  false, 0, true);
        }
    }

    // ---- the amounts and the footing -------------------------------------------
    void footer() {
        report::Area& rf = rep_->reportFooter();
        rf.section(1).setHeight(0);
        rf.addSection().setHeight(100);
        db::Recordset b = core::SharedConnection().query(
            QStringLiteral("select amt, paid, rctno, ramt, conca, hcollamt from labm where labno = "
                           "? and rctno = ?"),
            {base::Value(r_.labNo), base::Value(r_.receiptNo)});
        // If the booking is not found these zeros remain, and the net and paid lines still print
        // with them.
        double net = 0, paid = 0, balance = 0, total = 0, concession = 0, home = 0;
        if (!b.eof()) {
            net = core::ToDbl(b.value(0));
            paid = core::ToDbl(b.value(1));
            balance = net - paid;
            r_.receiptNo = core::ToStr(b.value(2));
            total = core::ToDbl(b.value(3));
            concession = core::ToDbl(b.value(4));
            home = core::ToDbl(b.value(5));
        }
        // Wide enough for "Amount Paid :" and the symbol in bold, the amount after it.
        const double Wa = a5_ ? 1700 : 2000, La = a5_ ? 1800 : 2100, Wm = a5_ ? 1000 : 1200,
                     Lb = a5_ ? 4000 : 7000, Lm = a5_ ? 5750 : 8750;
        // Ends the balance caption 50 twips before its amount; on A4 that is 8750 - 7000 - 50 =
        // 1700.
        const double Wb = Lm - Lb - 50;
        const QString symbol = core::CurrencySymbol();
        // Hands back the object it was given, so the width can be set in the same statement.
        const auto bold = [](ReportObject& o) -> ReportObject& {
            o.setBold(true);
            o.setHeight(250);
            return o;
        };
        // What leads from the test lines to the net amount, so that the receipt adds
        // up: the tests' total, less the concession, with the home collection and
        // the tax.
        const auto amountRow = [&](const char* caption, double amount) {
            // Each amount has a section of its own, so a row that is left out leaves no gap.
            Section& s = rf.addSection();
            bold(s.addText(QLatin1String(caption) + symbol, 0, 0)).setWidth(Wa);
            ReportObject& m = bold(s.addText(ReceiptMoney(amount), La, 0));
            m.setWidth(Wm);
            m.setAlignment(Alignment::Left);
            s.setHeight(235);
        };
        // Half a hundredth is the tolerance for floating-point noise, so amounts equal to the
        // printed cent count as equal. With a total of 1000, concession 100, home collection 50
        // and tax 18 the rows lead to a net of 968; when total and net agree none of them is
        // printed.
        if (!b.eof() && total > 0 && qAbs(total - net) >= 0.005) {
            amountRow("Total Amount :", total);
            if (concession != 0) amountRow("Concession :", concession);
            if (home != 0) amountRow("Home Collection :", home);
            if (qAbs(tax_) >= 0.005) amountRow("Tax :", tax_);
        }
        Section& s3 = rf.addSection();
        bold(s3.addText(QStringLiteral("Net Amount :") + symbol, 0, 0)).setWidth(Wa);
        ReportObject& a = bold(s3.addText(ReceiptMoney(net), La, 0));
        a.setWidth(Wm);
        a.setAlignment(Alignment::Left);
        // Stands on the same line as the net amount, and only while something is owed: net 968
        // with 500 paid shows 468, an overpayment shows nothing.
        if (balance > 0) {
            bold(s3.addText(QStringLiteral("Amount Balance :") + symbol, Lb, 0)).setWidth(Wb);
            ReportObject& m = bold(s3.addText(ReceiptMoney(balance), Lm, 0));
            m.setWidth(Wm);
            m.setAlignment(Alignment::Left);
        }
        s3.setHeight(235);
        Section& s4 = rf.addSection();
        bold(s4.addText(QStringLiteral("Amount Paid :") + symbol, 0, 0)).setWidth(Wa);
        ReportObject& p = bold(s4.addText(ReceiptMoney(paid), La, 0));
        p.setWidth(Wm);
        p.setAlignment(Alignment::Left);
        s4.setHeight(235);
        Section& s5 = rf.addSection();
        bold(s5.addText(QStringLiteral("Please bring this Receipt for Collection"), 0, 0))
            .setWidth(base::roundHalfEven(width_));
        s5.setHeight(235);
        Section& s6 = rf.addSection();
        // Like the heading, the footing is RTF taken from the data rows, which is why both row
        // sets carry it.
        ReportObject& foot = s6.addField(QStringLiteral("{ado.rctwnft}"), 0, 0);
        foot.setTextFormat(report::TextFormat::Rtf);
        foot.setCanGrow(true);
        foot.setWidth(base::roundHalfEven(width_));
    }

    StandardType2Receipt r_;
    report::Report* rep_ = nullptr;
    // Filled by fillRows and handed over by central; the three-column layout leaves it unused and
    // works from columnTests_.
    report::RowSet lines_{kLineColumns};
    std::vector<ColumnTest> columnTests_;
    // amount_ is the booking's net amount as fillRows last read it, repeated in the AMT column of
    // every band row.
    double width_ = 0, amount_ = 0;
    double tax_ = 0;  // the booked items' tax, each item's once
    bool a5_ = false, double_ = false;
    QString caption_, heading_, footing_;
};

}  // namespace

// Sets the departments side by side, three to a band, and makes a band as deep as its longest
// column. Departments with 2, 5, 1 and 3 tests give five lines for band 1 and three for band 2. No
// tests give no lines.
std::vector<ThreeColumnLine> ThreeColumnLines(const std::vector<ColumnTest>& tests) {
    // The columns in the order their departments first come; each a stack of tests.
    std::vector<QString> keys;
    // Holds pointers into the caller's list, valid because that list is not changed and nothing of
    // them is kept after the call.
    std::vector<std::vector<const ColumnTest*>> stacks;
    for (const ColumnTest& t : tests) {
        // Codes that differ only in case or outer blanks share a column. A department that comes
        // back later joins its first column, whereas fillRows would count it as a new group.
        const QString key = t.code.trimmed().toUpper();
        size_t at = 0;
        while (at < keys.size() && keys[at] != key) ++at;
        if (at == keys.size()) {
            keys.push_back(key);
            stacks.emplace_back();
        }
        stacks[at].push_back(&t);
    }
    std::vector<ThreeColumnLine> out;
    for (size_t first = 0; first < stacks.size(); first += 3) {
        size_t depth = 0;
        // The second condition matters for the last band, which may have only one or two
        // departments.
        for (size_t c = first; c < first + 3 && c < stacks.size(); ++c)
            depth = qMax(depth, stacks[c].size());
        for (size_t row = 0; row < depth; ++row) {
            ThreeColumnLine l;
            // Bands count from 1: the fourth department starts at index 3, and 3 / 3 + 1 gives
            // band 2.
            l.band = int(first / 3) + 1;
            for (size_t k = 0; k < 3 && first + k < stacks.size(); ++k) {
                const auto& stack = stacks[first + k];
                // Set on every line of the band, even below the column's last test, so the name
                // does not depend on which row the group header reads.
                l.department[k] = stack.front()->department;
                if (row < stack.size()) {
                    l.name[k] = stack[row]->name;
                    l.rate[k] = stack[row]->rate;
                    l.hasTest[k] = true;
                }
            }
            out.push_back(l);
        }
    }
    return out;
}

// The entry point for callers; a fresh Builder for each receipt keeps tests and tax of one from
// reaching the next. A number that matches no booking still yields a report, without receipt block
// or tests and with zero amounts.
StandardType2Receipt BuildStandardType2Receipt(const QString& receiptNo) {
    return Builder(receiptNo).build();
}

}  // namespace receipts
