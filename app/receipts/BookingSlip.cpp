// The booking slips on the report engine: the booked items of a lab number by
// department, each group framed with the patient block and the captions on a
// grey band, the total at the end; normal (A4) or for a four-inch roll.
#include "BookingSlip.h"

#include <memory>

#include "ReceiptFrame.h"
#include "WindowsReceipt.h"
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

// Reads a setting as a yes/no switch; the fallback text is handed on to core::GetSetting together
// with the code.
bool setting(const char* code, const char* fallback = "") {
    return core::ToBool(
        core::GetSetting(base::Value(QString::fromLatin1(code)), QString::fromLatin1(fallback)));
}
QString settingText(const char* code) {
    return core::ToStr(base::Value(core::GetSetting(base::Value(QString::fromLatin1(code)))));
}
double settingNumber(const char* code) {
    return core::ToDbl(base::Value(core::GetSetting(base::Value(QString::fromLatin1(code)))));
}
// For the roll's margins and footer, whose settings are in inches: 0.25 gives 360.
int inchesToTwips(double inches) {
    return base::roundHalfEven(inches * 1440);
}

// fillRows lists its values in exactly this order, twelve to a row, so a column added or moved
// here must be added or moved there. The report fields refer to the columns by name, in varying
// case.
const QStringList kColumns{"DCODE",     "Repdate", "Name",    "dname",          "Amt",   "Rate",
                           "narration", "rctwnhd", "rctwnft", "printcomments1", "dptno", "snoint"};

// The four-inch slip's printable width, whatever its margins.
constexpr double kFourInchWidth = 5328;

// Builds one slip and is then spent: build() moves the result out. The steps pass their findings
// on through the members, so each relies on the ones before it.
class SlipBuilder {
public:
    SlipBuilder(const QString& labNo, bool fourInch) : four_(fourInch) { s_.labNo = labNo; }

    BookingSlip build() {
        // The slip owns the report and rep_ is a plain pointer to it, which stays right when the
        // slip is moved out because the report itself does not move.
        s_.report = std::make_unique<report::Report>();
        rep_ = s_.report.get();
        heading_ = settingText("sybkshead");
        // One reading of the department switch for the layout and the page breaks.
        separate_ = setting("sybkssepbs", "Y");
        rates_ = setting("sybksreqamt", "Y");
        // The order matters: pageSetup sets the widths and the font size the other steps use,
        // fillRows sums the total that footer prints, central creates the group that footer
        // frames, and fitRoll measures the finished slip.
        pageSetup();
        fillRows();
        header();
        central();
        footer();
        if (four_) fitRoll();
        // A member is not moved implicitly on return, and the slip holds a unique_ptr, so it could
        // not be copied.
        return std::move(s_);
    }

private:
    void pageSetup() {
        rep_->setOrientation(QPageLayout::Portrait);
        if (four_) {
            rep_->setCustomPaper(labreport::kReceiptFourInch.width,
                                 labreport::kReceiptFourInch.height);
            rep_->setLeftMargin(inchesToTwips(settingNumber("BSliplft")));
            rep_->setRightMargin(inchesToTwips(settingNumber("BSliprgt")));
            rep_->setTopMargin(inchesToTwips(settingNumber("BSliptop")));
            // Fixed at 3.7 inches, so the margin settings above shift the slip but do not change
            // its columns.
            width_ = kFourInchWidth;
            footerHeight_ = inchesToTwips(settingNumber("BSlipfthgt"));
            fontSize_ = base::roundHalfEven(settingNumber("BSlipsfnts"));
        } else {
            rep_->setPaper(QPageSize::A4);
            rep_->setLeftMargin(ReceiptSettingTwips("lblftmrgn", 1));
            rep_->setTopMargin(ReceiptSettingTwips("lbtopmrgn", 1));
            // What the margins leave of the page width, in twips. It reads the margins back from
            // the report, so they have to be set first.
            width_ = ReceiptSettingTwips("lbpgwd", 8) - rep_->leftMargin() - rep_->rightMargin();
            footerHeight_ = ReceiptSettingTwips("lbFtHt", 1);
        }
        rep_->reportHeader().section(1).setHeight(0);
        // Keeps the foot of each page free. fitRoll adds the same height to the length of the
        // roll.
        rep_->pageFooter().section(1).setHeight(footerHeight_);
        rep_->reportFooter().section(1).setHeight(0);
    }

    // ---- the rows: one per booked item, department by department -------------
    void fillRows() {
        QString head, foot;
        // The slip's header and footer texts, from the first row of the table. They are repeated
        // in each data row because the report reads them as fields; without a format row they stay
        // empty.
        db::Recordset f = core::SharedConnection().query(
            QStringLiteral("select header, footer from bookslipformat"));
        if (!f.eof()) {
            head = core::ToStr(f.value(0));
            foot = core::ToStr(f.value(1));
        }
        report::RowSet rows(kColumns);
        // The sort keeps the tests of a department together, which the loop below and the report's
        // group both rely on. The left joins keep a booked test that has no entry in the test
        // library.
        db::Recordset t = core::SharedConnection().query(
            QStringLiteral(
                "select m.panel, l.code as testcode, t.dcode, t.tdate, l.rday, l.rptime, "
                "l.rphrs, l.name as tname, l.narration, l.prcomnt, m.amt, t.rate, "
                "t.bcode as bcode1 from labtest t inner join labm m on m.labno = t.labno "
                "left join testlib l on t.bcode = l.code left join testlibhead h on l.lcode = "
                "h.code left join dept d on h.dcode = d.code where m.labno = ? order by "
                "m.labno, d.sno, l.dcode, h.sno, l.lcode, l.sno, l.code, t.booksno"),
            {base::Value(s_.labNo)});
        // Reads the current row of t, which it holds by reference. Trimmed and in capitals, so
        // that codes differing in case or padding count as the same.
        const auto upper = [&t](const char* column) {
            return core::ToStr(t.value(QString::fromLatin1(column))).trimmed().toUpper();
        };
        // Three nested loops share one cursor: departments, booked items within a department, and
        // the remaining tests of a booked item, which are skipped. The innermost compares with the
        // row it stands on, so it moves on by at least one row and the loops come to an end.
        while (!t.eof()) {
            const QString dept = core::ToStr(t.value(QStringLiteral("dcode")));
            const QString key = dept.trimmed().toUpper();
            const QString deptName = core::LookupByCode(dept, QStringLiteral("dept"));
            // The serial numbers start again at 1 in each department.
            int serial = 0;
            while (!t.eof() && upper("dcode") == key) {
                ++serial;
                const base::DateTime due =
                    ItemDueDate(core::ToDate(t.value(QStringLiteral("tdate"))),
                                core::ToStr(t.value(QStringLiteral("rday"))),
                                core::ToDbl(t.value(QStringLiteral("rptime"))),
                                core::ToDbl(t.value(QStringLiteral("rphrs"))));
                const QString panel = core::ToStr(t.value(QStringLiteral("panel")));
                QString panelCode;
                // For a patient of a panel, the panel's own code for the test follows the name in
                // brackets: a test X with the panel code 45 prints as "X(45)". Without a match the
                // name stands alone.
                if (!panel.trimmed().isEmpty())
                    panelCode = core::LookupWhere(
                        QStringLiteral("tcode"), core::ToStr(t.value(QStringLiteral("testcode"))),
                        QStringLiteral("panelrate"), QStringLiteral("ptestcode"),
                        QStringLiteral("panel"), panel);
                QString name = core::ToStr(t.value(QStringLiteral("tname"))).trimmed();
                if (!panelCode.trimmed().isEmpty())
                    name += QLatin1Char('(') + panelCode + QLatin1Char(')');
                const double rate = core::ToDbl(t.value(QStringLiteral("rate")));
                // The total is the sum of the positive rates on the lines, not the booking's
                // amount: rates of 200, 0 and 150 give 350, and the line with 0 leaves its rate
                // blank.
                if (rate > 0) s_.total += rate;
                // The values follow the order of kColumns. A due date with a serial of 3 or less
                // counts as none and prints as an empty text.
                rows.addRow(
                    {dept, due.serial() > 3 ? due.format(QStringLiteral("dd/MMM/yyyy")) : QString(),
                     name, deptName, core::ToDbl(t.value(QStringLiteral("amt"))),
                     rate > 0 ? base::Value(rate) : base::Value(),
                     core::ToStr(t.value(QStringLiteral("narration"))), head, foot,
                     core::ToStr(t.value(QStringLiteral("prcomnt"))), QString(), serial});
                // One line for a booked item, whatever departments its tests lie in.
                const QString booked = upper("bcode1");
                while (!t.eof() && upper("bcode1") == booked) t.moveNext();
            }
        }
        // The rows are handed over whole; the report keeps them for later layouts, after this
        // builder is gone.
        rep_->setData(std::move(rows));
    }

    // ---- the page header: the slip header and the heading --------------------
    void header() {
        report::Area& ph = rep_->pageHeader();
        // Formatted text of unknown length, so the field may grow and push down what follows it.
        ReportObject& hd = ph.section(1).addField(QStringLiteral("{ado.rctwnhd}"), 0, 0);
        hd.setTextFormat(report::TextFormat::Rtf);
        hd.setCanGrow(true);
        hd.setWidth(width_);
        // The section is there even without a heading; it then simply stays empty.
        Section& title = ph.addSection();
        if (!heading_.trimmed().isEmpty()) {
            ReportObject& h = title.addText(heading_, 0, 0);
            h.setWidth(width_);
            h.setBold(true);
            h.setFontSize(16);
            h.setUnderline(true);
            h.setAlignment(Alignment::Centre);
            h.setCanGrow(true);
        }
        ph.addSection();
    }

    // ---- a department group: its patient block, captions and lines -----------
    ReportObject& text(Section& s, double left, double top, double width, const QString& t,
                       bool bold, bool blockFont = true) {
        // Adds one caption or value of the patient block. Bold marks a caption, and with it the
        // rule for growing below.
        ReportObject& o = s.addText(t, left, top);
        o.setWidth(width);
        o.setBold(bold);
        // On the roll a caption must not grow, or it would wrap onto a second line and run into
        // the row beneath. Values, and everything on A4, may wrap.
        o.setCanGrow(!(four_ && bold));
        // The roll has a font size of its own from the settings. With blockFont off, a text keeps
        // the report's usual size.
        if (four_ && blockFont) o.setFontSize(fontSize_);
        return o;
    }

    void central() {
        db::Recordset b = core::SharedConnection().query(
            QStringLiteral("select labno, tdate, patno, pcode, consname, consname1, consname2 "
                           "from labm where labno = ?"),
            {base::Value(s_.labNo)});
        report::Group& g = rep_->addGroup(QStringLiteral("{ado.DCODE}"));
        // Kept for footer(), which puts the frame round this group.
        group_ = &g;
        // Header section 1 is left for the top of the frame; the patient block, the department
        // line and the captions follow it as sections of their own, in that order.
        Section& block = g.header().addSection();
        block.setHeight(0);
        int top = 0;
        // The top of the block's last row, 600 when patient and referring doctor are both there;
        // the department name goes below it when departments are separated.
        if (!b.eof()) top = patientBlock(block, b);
        Section& deptLine = g.header().addSection();
        deptLine.setHeight(200);
        Section& caps = g.header().addSection();
        caps.setHeight(200);
        // Without a booking for this lab number there are no captions and no lines.
        if (!b.eof()) {
            // With departments running on, the name stands on its own line above the captions.
            // With a page for each, it is centred in the patient block instead, further down.
            if (!separate_) {
                ReportObject& d =
                    deptLine.addField(QStringLiteral("{ado.dname}"), four_ ? 400 : 800, 0);
                d.setWidth(four_ ? 3000 : 5000);
                d.setHeight(225);
                d.setBold(true);
                d.setUnderline(true);
            }
            captions(caps);
            g.footer().section(1).setHeight(0);
            lines();
        }
        // Each department after the first on its own page, with the switch on.
        if (separate_) {
            // Shared, because the handler outlives this method and runs during layout. The first
            // code seen is remembered and gets no page break. fitRoll lays the slip out twice; the
            // remembered code makes the second pass break at the same places as the first.
            auto first = std::make_shared<QString>();
            g.header().section(1).setFormatHandler([first](report::SectionInstance& i) {
                const QString code = i.text(QStringLiteral("DCODE")).trimmed().toUpper();
                if (first->isEmpty())
                    *first = code;
                else if (code != *first)
                    i.setNewPageBefore(true);
            });
            // One row of 300 twips below the last row of the block: with that row at 600, the name
            // stands at 900.
            ReportObject& d = block.addField(QStringLiteral("{ado.dname}"), 0, top + 300);
            d.setWidth(width_);
            d.setBold(true);
            d.setFontSize(10);
            d.setAlignment(Alignment::Centre);
            d.setCanGrow(true);
        }
    }

    // The patient block; returns the top of its last row.
    int patientBlock(Section& s, const db::Recordset& b) {
        // The narrow slip's captions reach to their values, on one line, with a gap
        // before them: "Lab No." and "Age/ Sex" in 9 points bold are wider than 648
        // and 720, so its second column of captions starts 3480, not 3562.
        const double L1 = 100, V1 = four_ ? 798 : 1600, L2 = four_ ? 3480 : 5600,
                     V2 = four_ ? 4332 : 7100, CW = four_ ? V1 - L1 : 1440,
                     C2 = four_ ? V2 - L2 : 1440, W1 = four_ ? 2664 : 2880,
                     WN = four_ ? 2664 : 4000, W2 = four_ ? width_ - 4332 : 2880;
        // The roll prints a short date without a time; on A4 a setting adds hours and minutes.
        const base::DateTime booked = core::ToDate(b.value(1));
        QString date;
        if (four_)
            date = booked.format(QStringLiteral("dd/MMM/yy"));
        else
            date = booked.format(setting("lbreqbktime") ? QStringLiteral("dd/MMM/yyyy HH:mm")
                                                        : QStringLiteral("dd/MMM/yyyy"));
        text(s, L1, 0, CW, QStringLiteral("Lab No."), true);
        text(s, V1, 0, W1, core::ToStr(b.value(0)), false);
        text(s, L2, 0, C2, QStringLiteral("Date"), true);
        text(s, V2, 0, W2, date, false);
        // The top of the current row. The rows are 300 twips apart, and one that is not needed
        // takes no space.
        int t = 0;
        // The two columns named here come after the four that the query brings by itself, and are
        // read below as values 4 and 5.
        db::Recordset p = ReceiptPatient(b, QStringLiteral("mons, days"));
        if (!p.eof()) {
            t = 300;
            const QString name = core::ToStr(p.value(1)).trimmed();
            if (!name.isEmpty()) {
                text(s, L1, t, CW, QStringLiteral("Name"), true);
                text(s, V1, t, WN, core::ToStr(p.value(0)).trimmed() + QLatin1Char(' ') + name,
                     !four_);
            }
            const double age = core::ToDbl(p.value(2)), months = core::ToDbl(p.value(4)),
                         days = core::ToDbl(p.value(5));
            const QString sex = core::ToStr(p.value(3));
            AgeSex a = AgeSexTexts(age, months, days, sex);
            // On the roll the wording from AgeSexTexts gives way to a compact one, provided an age
            // is known: 5 years and sex "M" give "5Y / M". With no age at all the text stays as
            // AgeSexTexts made it.
            if (four_ && !a.caption.isEmpty() && (age > 0 || months > 0 || days > 0))
                a.value = CompactAge(age, months, days) +
                          (sex.trimmed().isEmpty() ? QString() : QStringLiteral("/ ") + sex);
            if (!a.caption.isEmpty()) {
                text(s, L2, t, C2, a.caption, true);
                text(s, V2, t, W2, a.value, false);
            }
        }
        // On the roll the referring doctors need a patient record as well; on A4 the name in the
        // booking is enough.
        if (!core::ToStr(b.value(4)).trimmed().isEmpty() && (!four_ || !p.eof())) {
            const bool dr = setting("lbprefixdr");
            const auto name = [&](int i) {
                return (dr ? QStringLiteral("DR. ") : QString()) + core::ToStr(b.value(i));
            };
            QString list = name(4);
            // The second and third names are optional, and the prefix goes before each one: "DR. A
            // ,  DR. B".
            for (int i : {5, 6})
                if (!core::ToStr(b.value(i)).trimmed().isEmpty())
                    list += QStringLiteral("  ,  ") + name(i);
            // Row 600 below a patient, or row 300 on an A4 slip without one.
            t += 300;
            text(s, L1, t, CW, four_ ? QStringLiteral("Ref By") : QStringLiteral("Reffered By"),
                 true);
            // The list gets all the width right of the captions, 4530 twips on the roll, and wraps
            // if it needs more.
            text(s, V1, t, width_ - V1, list, false, false);
        }
        return t;
    }

    void captions(Section& s) {
        // The grey band first, so the captions stand on it.
        ReportObject& band = s.addBox(10, 10, four_ ? width_ : 10035, 260);
        band.setFillColour(QColor(200, 200, 200));
        band.setLineStyle(report::LineStyle::None);
        // Returns the object, so that a single caption can still be adjusted by its caller.
        const auto cap = [&](double left, double width, const char* t, bool right) {
            ReportObject& o = s.addText(QString::fromLatin1(t), left, 25);
            o.setWidth(width);
            o.setBold(true);
            if (right) o.setAlignment(Alignment::Right);
            if (four_) o.setFontSize(fontSize_);
            return &o;
        };
        if (four_) {
            // Left-aligned: the bold caption is wider than the serials' column.
            cap(40, 410, "SNo.", false);
            // The left edges on the roll go with those in lines(): the name at 450 and the due
            // date at 3350, which ends at 4500, just before the rate. Change both places together.
            cap(450, 2880, "Test Name", false);
            cap(3350, 1150, "Rep. Date", true);
            if (rates_) cap(4550, 750, "Rate", true);
        } else {
            // The A4 columns, which lines() repeats: serial up to 550, name from 800, due date
            // from 4500 to 5750, rate from 8750 to 9500.
            cap(0, 550, "SNo.", true);
            cap(800, 2500, "Test Name", false);
            if (rates_) cap(8750, 750, "Rate", true)->setHeight(200);
            cap(4500, 1250, "Rep. Date", true);
        }
        // Leaves 30 twips between the band, which ends at 270, and the first line.
        s.setHeight(300);
    }

    void lines() {
        Section& d = rep_->details().section(1);
        // Adds one column to the detail line. A height of 0 means that the field keeps the height
        // it was created with.
        const auto field = [&](const char* ref, double left, double width, double height,
                               bool right) -> ReportObject& {
            ReportObject& o = d.addField(QString::fromLatin1(ref), left, 0);
            o.setWidth(width);
            if (height > 0) o.setHeight(height);
            if (right) o.setAlignment(Alignment::Right);
            return o;
        };
        field("{ADO.SNOINT}", 0, four_ ? 300 : 550, 0, true);
        // A long name wraps within its column, clear of the due date.
        ReportObject& name =
            field("{ado.name}", four_ ? 450 : 800, four_ ? 2880 : 3650, 225, false);
        name.setCanGrow(true);
        // It lies across the serial and the name, but being suppressed it prints nothing.
        field("{ado.dcode}", 0, 5000, 225, false).setSuppress(true);
        // Follows the same switch as the "Rate" caption, so heading and column appear or vanish
        // together.
        if (rates_) field("{ado.rate}", four_ ? 4500 : 8750, 750, 200, true);
        ReportObject& due =
            field("{ado.repdate}", four_ ? 3350 : 4500, four_ ? 1150 : 1250, 225, true);
        // The row marker: placed, never printed.
        ReportObject& marker = d.addText(QStringLiteral("."), 10000, 0);
        marker.setName(QStringLiteral("QORDATE"));
        marker.setWidth(1000);
        marker.setAlignment(Alignment::Right);
        marker.setSuppress(true);
        d.setHeight(235);
        HideDueDatesOnDayOff(d, due);
        // The narration has a section of its own below the line. It starts at height 0, grows with
        // its text and is dropped when blank, so items without a narration leave no gap.
        if (setting("lbrctnarr")) {
            Section& n = rep_->details().addSection();
            n.setHeight(0);
            ReportObject& f = n.addField(QStringLiteral("{ado.Narration}"), 2500, 100);
            f.setCanGrow(true);
            f.setBold(true);
            f.setWidth(width_ - 2500);
            n.setSuppressIfBlank(true);
        }
    }

    // ---- the frame, the slip footer and the total ----------------------------
    void footer() {
        // Set by central(), which therefore has to run first.
        report::Group& g = *group_;
        Section& gh1 = g.header().section(1);
        gh1.addText(QString(), 0, 0);
        // The frame must end in a section that comes after the lines; the second footer section is
        // used, or made if there is none yet.
        Section& gf2 = g.footer().count() >= 2 ? g.footer().section(2) : g.footer().addSection();
        // The box opens in the first header section and closes in gf2, so it surrounds the patient
        // block, the captions and all the lines of the department, however many there are.
        ReportObject& frame = gh1.addBox(0, 0, four_ ? width_ : 10050, 10, &gf2);
        (void)frame;
        // Placed after the section that closes the frame, so the slip's footer text stands below
        // the box, once for each department.
        Section& gf3 = g.footer().addSection();
        ReportObject& ft = gf3.addField(QStringLiteral("{ado.rctwnft}"), 0, 0);
        ft.setTextFormat(report::TextFormat::Rtf);
        ft.setCanGrow(true);
        ft.setWidth(width_);
        Section& rf = rep_->reportFooter().section(1);
        const double size = four_ ? 12 : 16;
        // Caption and amount share the last 4000 twips of the width: on the roll from 1328 to 3328
        // and from there to 5328.
        ReportObject& caption = rf.addText(QStringLiteral("Total :-"), width_ - 4000, 0);
        caption.setWidth(2000);
        caption.setBold(true);
        caption.setFontSize(size);
        caption.setAlignment(Alignment::Centre);
        // Printed as plain text, not as a report field, so the sum must be complete when this line
        // runs.
        ReportObject& total =
            rf.addText(core::FormatAmount(base::Value(s_.total), core::DecimalForm, false, true, 0),
                       width_ - 2000, 0);
        total.setWidth(2000);
        total.setBold(true);
        total.setFontSize(size);
        total.setAlignment(four_ ? Alignment::Right : Alignment::Centre);
    }

    // A roll has no sheet: the page is four inches wide and as long as the slip,
    // its blank footer included.
    void fitRoll() {
        // A first layout on the provisional paper, needed because growing texts get their real
        // height there.
        rep_->relayout();
        const report::Layout& l = rep_->layout();
        int bottom = 0;
        // Finds the lowest edge of anything printed on any page, leaving out the page footer,
        // which sits at the foot of the provisional sheet and would hide the true length.
        for (int p = 0; p < l.pageCount(); ++p) {
            int pageBottom = 0;
            for (const auto& it : l.pages[p].items)
                if (it.section.startsWith(QLatin1String("PF")) == false)
                    pageBottom = qMax(pageBottom, it.rect.bottom() + 1);
            // All pages share one paper size, so the longest decides: with pages ending at 5200
            // and 3900 it is 5200.
            bottom = qMax(bottom, pageBottom);
        }
        // Below the last item come the blank footer, the bottom margin and another tenth of an
        // inch (144 twips).
        rep_->setCustomPaper(labreport::kReceiptFourInch.width,
                             bottom + footerHeight_ + rep_->bottomMargin() + 144);
        // The pages still have the old length until the report is laid out again.
        rep_->relayout();
    }

    BookingSlip s_;
    report::Report* rep_ = nullptr;
    report::Group* group_ = nullptr;
    const bool four_;
    // Both are read once in build(), so that every step sees the same answer.
    bool separate_ = true, rates_ = true;
    // The printable width in twips, set by pageSetup for either paper.
    double width_ = 0;
    // fontSize_ stays 0 on A4, where nothing uses it.
    int footerHeight_ = 0, fontSize_ = 0;
    QString heading_;
};

}  // namespace

// Each call takes a fresh builder and reads the settings and the booking anew. The returned slip
// owns its report and needs nothing from the builder.
BookingSlip BuildBookingSlip(const QString& labNo, bool fourInch) {
    return SlipBuilder(labNo, fourInch).build();
}

// Gives an age in at most two units, the finer one only where it matters: 34 years give "34Y ", 1
// year and 4 months "1Y 4Mn", 2 months and 10 days "2Mn 10D". Most forms end in a space, which
// sets off the "/ " that the patient block puts before the sex.
QString CompactAge(double years, double months, double days) {
    const auto n = [](double v) { return base::Value(v).toText(); };
    // From two years on, months and days are left out.
    if (years >= 2) return n(years) + QStringLiteral("Y ");
    if (years >= 1)
        return months > 0 ? n(years) + QStringLiteral("Y ") + n(months) + QStringLiteral("Mn")
                          : n(years) + QStringLiteral("Y ");
    // Above three months the days are left out; exactly three still show them, so 3 months and 12
    // days give "3Mn 12D".
    if (months > 3) return n(months) + QStringLiteral("Mn ");
    if (months >= 1)
        return days > 0 ? n(months) + QStringLiteral("Mn ") + n(days) + QStringLiteral("D")
                        : n(months) + QStringLiteral("Mn ");
    // Under a month only days are left, and an age of nothing at all gives "0D "; the patient
    // block checks for that before it calls.
    return n(days) + QStringLiteral("D ");
}

}  // namespace receipts
