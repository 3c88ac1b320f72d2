// The Windows receipts built on the report engine: the heading, one or two tests
// a line, and the amounts, sentence and footing below them; on A5 or A4 (style W)
// or on a page four inches wide (style R).
#include "WindowsReceipt.h"

#include <QDir>
#include <QFileInfo>

#include "ReceiptFrame.h"
#include "app/core/AmountInWords.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/Lookups.h"
#include "app/core/LostCommit.h"
#include "app/core/ReportValues.h"
#include "app/core/SaveAgain.h"
#include "app/core/Settings.h"
#include "app/core/TextUtilities.h"
#include "app/labreport/ReceiptPage.h"
#include "app/labreport/ReportPictures.h"
#include "app/printing/frmprntset.h"
#include "app/receipts/ReceiptText.h"
#include "platform/base/NumberText.h"
#include "platform/base/ProgramFolder.h"
#include "platform/rtf/Rtf.h"
#include "platform/ui/Prompter.h"

namespace receipts {

namespace {

using report::Alignment;
using report::ReportObject;
using report::Section;

// The stored value, or the fallback text when GetSetting falls back to it, goes through
// core::ToBool, so a caller picks the default for an unset switch by passing "Y", "N" or nothing.
bool setting(const char* code, const char* fallback = "") {
    return core::ToBool(
        core::GetSetting(base::Value(QString::fromLatin1(code)), QString::fromLatin1(fallback)));
}
QString settingText(const char* code, const char* fallback = "") {
    return core::ToStr(base::Value(
        core::GetSetting(base::Value(QString::fromLatin1(code)), QString::fromLatin1(fallback))));
}
// Reads from the report values, a different store from the one setting() and settingText() read,
// so a code must be looked up through the helper that matches its store.
QString reportValue(const char* code) {
    return core::GetReportValue(QString::fromLatin1(code));
}
// A length of the receipt settings in inches, as twips.
int inches(const char* code, double fallback) {
    // The fallback is in inches, as the setting is, and the result is in twips at 1440 to the
    // inch: a fallback of 0.2 stands for 288 twips.
    return labreport::ReceiptLengthTwips(reportValue(code), fallback);
}
// A serial of 3 or less counts as no date and gives an empty text. That is how the zero date from
// ReportDueDate, for a test with no report day marked, ends up as a blank on the receipt.
QString dueText(const base::DateTime& d) {
    return d.serial() > 3 ? d.format(QStringLiteral("dd/MMM/yyyy")) : QString();
}

// The four-inch layout: its width, the price column's left and right end.
constexpr double kFourInchWidth = labreport::kReceiptFourInch.width, kFourInchPriceLeft = 4840,
                 kFourInchRight = 5560;

// The order is a contract with fillRows(): its addRow calls pass values by position, so a column
// added, dropped or moved here needs the same change in both of those calls.
const QStringList kColumns{
    "DCODE",      "TCODE",    "Repdate", "Name",           "dname",         "Amt",
    "Rate",       "Repdate2", "Name2",   "Amt2",           "Rate2",         "narration",
    "narration2", "rctwnhd",  "rctwnft", "printcomments1", "printcomments2"};

// A text of the receipt in Arial.
ReportObject& text(Section& s, double left, double top, double width, const QString& t,
                   bool canGrow, bool bold, double size, bool underline, int align) {
    // Left and width are rounded to whole twips here, so callers may pass computed positions as
    // doubles; top goes through as given. The returned reference lets a caller adjust the object
    // further.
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
ReportObject& field(Section& s, double left, double top, double width, const QString& ref,
                    double height, bool bold, double size, bool underline, int align,
                    bool canGrow) {
    // Unlike text(), this sets an explicit height, which is the starting height of a field that
    // may grow and the full height of one that may not. The ref is a field reference such as
    // {ado.name}, resolved against the rows fillRows() supplies.
    ReportObject& o = s.addField(ref, base::roundHalfEven(left), top);
    o.setWidth(base::roundHalfEven(width));
    o.setUnderline(underline);
    o.setHorizontalAlignment(align);
    o.setHeight(base::roundHalfEven(height));
    o.setFontName(QStringLiteral("Arial"));
    o.setBold(bold);
    o.setCanGrow(canGrow);
    o.setFontSize(size);
    return o;
}

// Assembles one receipt and is spent afterwards, since build() moves the result out. The rows come
// first, then the page header, the detail lines and the report footer, with the members carrying
// what an early step learns to the later ones.
class Builder {
public:
    Builder(const QString& receiptNo, bool fourInch) : four_(fourInch) { r_.receiptNo = receiptNo; }

    WindowsReceipt build() {
        // r_ keeps the report; rep_ is a plain pointer to the same object for the building methods
        // and gives no ownership.
        r_.report = std::make_unique<report::Report>();
        rep_ = r_.report.get();
        a5_ = !four_ && ReceiptPageIsA5();
        rep_->setPaper(a5_ ? QPageSize::A5 : QPageSize::A4);
        rep_->setOrientation(QPageLayout::Portrait);
        // The margins must be set before the widths below are worked out, because those read them
        // back from the report.
        rep_->setLeftMargin(inches("lblrecleft", 1));
        rep_->setRightMargin(inches("lblrecrht", 0.2));
        rep_->setBottomMargin(inches("lblrecbot", 0));
        rep_->setTopMargin(inches("lblrectop", 1));
        // The receipt lays out on 8 inches of A4 (5.3 of A5), whatever the sheet.
        const double page = four_ ? kFourInchWidth
                            : a5_ ? labreport::kReceiptA5.width
                                  : labreport::kReceiptA4.width;
        // The usable width between the margins. The heading, title, patient block and print
        // comments are sized from it.
        width_ = page - rep_->leftMargin() - rep_->rightMargin();
        if (four_) {
            // The four-inch layout runs to 5560: the margins give way where they
            // would push it off the roll.
            const int right = qMin(rep_->rightMargin(), int(kFourInchWidth - kFourInchRight));
            rep_->setRightMargin(right);
            rep_->setLeftMargin(
                qMin(rep_->leftMargin(), int(kFourInchWidth - kFourInchRight) - right));
            fourRight_ = kFourInchWidth - rep_->leftMargin() - rep_->rightMargin();
            width_ = fourRight_;
        }
        rep_->pageHeader().section(1).setHeight(inches("lblrechedh", 1));
        rep_->pageFooter().section(1).setHeight(four_ ? 0 : (inches("lblrecfoth", 1)));
        double_ = core::ToBool(reportValue("lbrcpdoubl"));
        // The four-inch receipt puts its footing once at the end.
        footAtPage_ = !four_ && (reportValue("lbchkrcft").trimmed().isEmpty() ||
                                 core::ToBool(reportValue("lbchkrcft")));
        rates_ = setting("reqindi");
        testCode_ = setting("reqtestcode");
        deptCode_ = setting("reqdptno");
        box_ = setting("reqbox", "Y");
        repDate_ = setting("Reqrepdate");
        caption_ = reportValue("lbcrcpcap");
        // The default title. header() may still replace it for credit and free bookings and add
        // the duplicate mark to it.
        if (caption_.trimmed().isEmpty()) caption_ = QStringLiteral("CASH RECEIPT");
        regCaption_ = setting("shwregnoas") ? settingText("txtregno") : QStringLiteral("Regn No.");
        // Must run before header() and footer(): it sets r_.labNo, and both look up the booking by
        // lab number and receipt number together.
        fillRows();
        header();
        if (four_) {
            fourInchCaptions();
            fourInchCentral();
        } else {
            captions();
            central();
        }
        // Must follow header(), which sets titleSection_ for the frame and the billHeading and
        // freeBooking flags that decide which amounts are printed.
        footer();
        // Comes last because it lays the report out and measures it, so objects added afterwards
        // would not be counted in the page length.
        if (four_) fitRoll();
        // The explicit move is needed because r_ is a member, not a local, and it holds the report
        // through a pointer that is handed over rather than copied.
        return std::move(r_);
    }

    // A roll has no sheet: the page is four inches wide and as long as the
    // receipt (a receipt longer than an A4 sheet goes on in A4 lengths).
    void fitRoll() {
        // The first layout uses the full four-inch page height so that the content can be
        // measured. If it needs more than one page, the method leaves that paper in place and
        // returns.
        rep_->setCustomPaper(kFourInchWidth, labreport::kReceiptFourInch.height);
        rep_->relayout();
        const report::Layout& l = rep_->layout();
        if (l.pageCount() != 1) return;
        int bottom = 0;
        // Finds the lowest edge of anything on the page. bottom() names the last unit inside the
        // rectangle, as in QRect, so one is added to reach the edge.
        for (const auto& it : l.pages[0].items) bottom = qMax(bottom, it.rect.bottom() + 1);
        // Adds the bottom margin and a tenth of an inch below the lowest item: content ending at
        // 6000 with no bottom margin gives a page 6144 twips long. The second relayout is needed
        // because the paper has changed.
        rep_->setCustomPaper(kFourInchWidth, bottom + rep_->bottomMargin() + 144);
        rep_->relayout();
    }

private:
    // ---- the rows -------------------------------------------------------------
    void richTexts() {
        // Fills heading_ and footing_ from the booking's collection centre first, then from
        // rformat for whichever is still empty. The two are decided separately: a centre with its
        // own header but a blank footer keeps that header and takes the general footer.
        const QString centre =
            core::LookupWhere(QStringLiteral("rctno"), r_.receiptNo, QStringLiteral("labm"),
                              QStringLiteral("collcent"));
        if (!centre.trimmed().isEmpty()) {
            db::Recordset c = core::SharedConnection().query(
                QStringLiteral("select header, footer from collcentre where code = ?"),
                {base::Value(centre)});
            if (!c.eof()) {
                const QString h = core::ToStr(c.value(0)), f = core::ToStr(c.value(1));
                // The test is made on the plain text because an RTF document without visible text
                // still contains control words, and its raw string would pass as filled.
                if (!rtf::toPlainText(h).trimmed().isEmpty()) heading_ = h;
                if (!rtf::toPlainText(f).trimmed().isEmpty()) footing_ = f;
            }
        }
        if (heading_.trimmed().isEmpty() || footing_.trimmed().isEmpty()) {
            db::Recordset f = core::SharedConnection().query(
                QStringLiteral("select rctwnhd, rctwnft from rformat"));
            if (!f.eof()) {
                if (heading_.trimmed().isEmpty()) heading_ = core::ToStr(f.value(0));
                if (footing_.trimmed().isEmpty()) footing_ = core::ToStr(f.value(1));
            }
        }
    }

    // One test as it stands in one column of a line. rate stays 0 when rates_ is off, and a
    // default Item serves as the empty right-hand column.
    struct Item {
        QString name, code, due, narration, comment;
        double rate = 0;
    };

    // Reads the current record without moving the cursor, so the caller must call skipItem()
    // afterwards. The second flag marks the right-hand column.
    Item item(const db::Recordset& t, const QString& panel, bool second) {
        Item it;
        const QString code = core::ToStr(t.value(QStringLiteral("testcode"))).trimmed();
        QString panelCode;
        if (!panel.trimmed().isEmpty())
            panelCode =
                core::LookupWhere(QStringLiteral("tcode"), code, QStringLiteral("panelrate"),
                                  QStringLiteral("ptestcode"), QStringLiteral("panel"), panel)
                    .trimmed();
        // The panel's own code for the test is appended to both name and code: code 12 with panel
        // code P7 gives 12(P7). Without a panel, or without a code for the test in it, nothing is
        // added.
        const QString suffix =
            panelCode.isEmpty() ? QString() : QLatin1Char('(') + panelCode + QLatin1Char(')');
        it.name = core::ToStr(t.value(QStringLiteral("tname"))).trimmed() + suffix;
        it.code = code + suffix;
        // The narration is kept for the left-hand test; the right-hand one has an empty text here.
        it.narration = second ? QString() : core::ToStr(t.value(QStringLiteral("narration")));
        it.comment = core::ToStr(t.value(QStringLiteral("prcomnt")));
        if (rates_) it.rate = core::ToDbl(t.value(QStringLiteral("rate")));
        // One rule for both columns: report days when marked, else the days to
        // report, a day more after the cut-off hour of the booking.
        it.due = dueText(ItemDueDate(core::ToDate(t.value(QStringLiteral("tdate"))),
                                     core::ToStr(t.value(QStringLiteral("rday"))),
                                     core::ToDbl(t.value(QStringLiteral("rptime"))),
                                     core::ToDbl(t.value(QStringLiteral("rphrs")))));
        return it;
    }

    // Trims and uppercases a column for comparison, so that codes differing in case or padding do
    // not break a department or a booked test into two.
    static QString upper(const db::Recordset& t, const char* column) {
        return core::ToStr(t.value(QString::fromLatin1(column))).trimmed().toUpper();
    }

    // Makes one pass over the sorted tests: the outer loop takes a department at a time and the
    // inner one writes its lines. In the two-column page layout a department with three tests
    // gives a department row, a row with tests 1 and 2, and a row with test 3 and an empty right
    // side.
    void fillRows() {
        richTexts();
        report::RowSet rows(kColumns);
        db::Recordset t = core::SharedConnection().query(
            QStringLiteral(
                "select m.labno, t.dcode, m.amt, t.tdate, l.rday, l.rptime, l.rphrs, m.panel, "
                "l.code as testcode, l.name as tname, l.narration, l.prcomnt, t.rate, "
                "t.bcode as bcode1 from labtest t inner join labm m on m.labno = t.labno "
                "left join testlib l on l.code = t.bcode left join testlibhead h on h.code = "
                "l.lcode left join dept d on d.code = h.dcode where m.rctno = ? order by "
                "m.labno, d.sno, l.dcode, h.sno, l.lcode, l.sno, l.code, t.booksno"),
            {base::Value(r_.receiptNo)});
        // Columns 0, 1 and 2 are read by position (lab number, department, amount), so the start
        // of the select list must keep its order. The department's rows share the values read
        // here.
        while (!t.eof()) {
            r_.labNo = core::ToStr(t.value(0));
            const QString dept = core::ToStr(t.value(1));
            const double amount = core::ToDbl(t.value(2));
            const QString deptName = core::LookupByCode(dept, QStringLiteral("dept"));
            // In the two-column page layout the department gets a row of its own that holds its
            // name but no test. The test rows below leave dname empty, so the name appears once
            // above them.
            if (double_ && !four_)
                rows.addRow({dept,
                             {},
                             {},
                             {},
                             deptName,
                             amount,
                             {},
                             {},
                             {},
                             {},
                             {},
                             {},
                             {},
                             heading_,
                             footing_,
                             {},
                             {}});
            // The department comes from the current record and is normalised the same way as in
            // the test, so this loop runs at least once per outer pass. With skipItem() moving at
            // least one record each time, both loops are sure to end.
            while (!t.eof() && upper(t, "dcode") == dept.trimmed().toUpper()) {
                const QString panel = core::ToStr(t.value(QStringLiteral("panel")));
                // item() has to read the record before skipItem() moves past it; the same order
                // holds for the second test below.
                const Item first = item(t, panel, false);
                skipItem(t);
                Item second;
                bool hasSecond = false;
                // The right-hand column is filled with the next booked test if it belongs to the
                // same department. At a department's end it stays empty, so a line does not mix
                // two departments.
                if (double_ && !four_ && !t.eof() &&
                    upper(t, "dcode") == dept.trimmed().toUpper()) {
                    second = item(t, panel, true);
                    hasSecond = true;
                    skipItem(t);
                }
                // The values follow kColumns position by position. An empty base::Value leaves the
                // cell blank, as for the rates when rates_ is off. heading_ and footing_ are
                // repeated in the rows because the heading and footing are printed through fields
                // that read them from there.
                rows.addRow({dept, first.code, first.due, first.name,
                             double_ && !four_ ? base::Value() : base::Value(deptName), amount,
                             rates_ ? base::Value(first.rate) : base::Value(), second.due,
                             second.name, hasSecond ? amount : 0.0,
                             rates_ && second.rate > 0 ? base::Value(second.rate) : base::Value(),
                             first.narration, QString(), heading_, footing_, first.comment,
                             second.comment});
            }
        }
        rep_->setData(std::move(rows));
    }

    // Moves past consecutive records with the same bcode, so a booked item stored as several
    // labtest rows prints as one. This relies on the query sorting by l.code, which the join
    // matches to t.bcode and which brings those rows together. At least one record is passed.
    static void skipItem(db::Recordset& t) {
        const QString booked = upper(t, "bcode1");
        while (!t.eof() && upper(t, "bcode1") == booked) t.moveNext();
    }

    // ---- the heading ----------------------------------------------------------
    Section& addPh() { return rep_->pageHeader().addSection(); }

    // Builds the page header from the top: logo and RTF heading in the first section, then the
    // title, then the patient block. On the way it records in r_ what kind of booking this is.
    void header() {
        report::Area& ph = rep_->pageHeader();
        // The section starts with no height and takes its size from the logo, if there is one, and
        // from the heading field, which may grow.
        ph.section(1).setHeight(0);
        if (setting("reqlogorcpt")) placeLogo(ph.section(1));
        ReportObject& hd = ph.section(1).addField(QStringLiteral("{ado.rctwnhd}"), 0, 0);
        hd.setTextFormat(report::TextFormat::Rtf);
        hd.setCanGrow(true);
        hd.setWidth(width_);

        db::Recordset b = core::SharedConnection().query(
            QStringLiteral("select rctno, labno, cashval, isprint, tdate, patno, pcode, consname, "
                           "consname1, consname2, samcon, panel, dcode, conca, ramt, amt, paid, "
                           "hcollamt from labm where labno = ? and rctno = ?"),
            {base::Value(r_.labNo), base::Value(r_.receiptNo)});
        if (!b.eof()) {
            // Credit and free are recognised as the booking screen writes them, in
            // any case and with blanks.
            const QString mode = core::ToStr(b.value(2)).trimmed().toUpper();
            // Both kinds are headed as a bill instead of a receipt. billHeading later makes
            // footer() leave out the balance row, and freeBooking makes it print the type as Free.
            if (mode == QLatin1String("CREDIT") || mode == QLatin1String("FREE")) {
                const QString bill = settingText("reqbill");
                caption_ = bill.isEmpty() ? QStringLiteral("Bill") : bill;
                r_.billHeading = true;
                r_.freeBooking = mode == QLatin1String("FREE");
            }
            // MarkReceiptPrinted() sets isprint to 1, so a receipt built again after printing
            // carries the mark if the setting asks for it. This comes after the choice of caption,
            // so a credit booking reads "Bill (Duplicate)".
            if (core::ToDbl(b.value(3)) == 1 && settingText("reqdp") == QLatin1String("Y"))
                caption_ += QStringLiteral(" (Duplicate)");
        }
        Section& title = addPh();
        // Kept for footer(), which starts the frame in this section once the section where it ends
        // exists.
        titleSection_ = &title;
        if (!caption_.trimmed().isEmpty())
            text(title, 0, 0, width_, caption_, true, true, 16, true, 2);
        if (!b.eof()) patientBlock(b);
    }

    // The receipt logo of LogoSettingsRcpt in the heading's section; a logo that
    // cannot be placed is said once and the heading goes on without it.
    void placeLogo(Section& s) {
        // A report picture that is not configured returns quietly. A missing file and an
        // unreadable one have their own messages, and an exception from the lookup or the loading
        // ends in the same message as an unreadable image.
        try {
            labreport::ReportPictures pictures;
            const std::optional<labreport::PicturePlace> row =
                pictures.layoutRow(QStringLiteral("LogoSettingsRcpt"), core::SharedConnection());
            if (!row) return;
            if (!QFileInfo::exists(row->file)) {
                ui::msgBox(QStringLiteral(
                    "Logo For Reciept Defined But Logo File Not Present At Defined Path"));
                return;
            }
            QString error;
            const QImage image = pictures.file(row->file, &error);
            // A null image is turned into an exception so that it reaches the handler below; the
            // error text itself is not shown there.
            if (image.isNull()) throw std::runtime_error(error.toStdString());
            ReportObject& p = s.addPicture(image, base::roundHalfEven(row->lft * 1440),
                                           base::roundHalfEven(row->tp * 1440));
            // The stored sizes are in inches and are multiplied by 1440 to get twips, so a height
            // of 0.5 becomes 720. The section gets the same height as the picture.
            p.setHeight(base::roundHalfEven(row->ht * 1440));
            p.setWidth(base::roundHalfEven(row->wid * 1440));
            s.setHeight(base::roundHalfEven(row->ht * 1440));
        } catch (const std::exception&) {
            ui::msgBox(QStringLiteral("Logo For Reciept Defined But Logo Path Is Not Valid"));
        }
    }

    // Lays out captions and values in two columns, with T as the top of the current line and 300
    // twips from one line to the next. Most entries are conditional, so positions follow from what
    // has been printed so far.
    void patientBlock(const db::Recordset& b) {
        // L1 and L2 are the lefts of the captions, V1 and V2 those of the values beside them, and
        // the W values are widths. These are the page figures; the four-inch layout replaces them
        // below.
        double L1 = 100, V1 = a5_ ? 1500 : 1600, L2 = a5_ ? 4500 : 5600, V2 = a5_ ? 5900 : 7100,
               CW = a5_ ? 1340 : 1440, W1 = a5_ ? 2800 : 2880, W2 = a5_ ? 1500 : 2880,
               WL = a5_ ? 3000 : 4000, WR = width_ - V1 - 300, WP = width_ - V2 - 300;
        const double size = four_ ? 8 : 10;
        if (four_) {
            // The order matters, as each left builds on the one before: V1 is 100 + 1008 + 72 =
            // 1180, L2 is 1180 + 1728 + 144 = 3052 and V2 is 3052 + 1008 + 72 = 4132. That leaves
            // 5560 - 4132 = 1428 for the second column's values.
            CW = 1008;
            V1 = L1 + CW + 72;
            W1 = 1728;
            L2 = V1 + W1 + 144;
            V2 = L2 + CW + 72;
            WL = 4000;
            WR = width_ - V1 - 300;
            // Column 2 and the patient ID end with the price column, inside the
            // four inches.
            W2 = qMin(1728.0, kFourInchRight - V2);
            WP = kFourInchRight - V2;
        }
        Section& s = addPh();
        s.setHeight(0);
        // Takes the number as the booking row stores it, and the printed receipt carries that
        // form.
        r_.receiptNo = core::ToStr(b.value(0));
        auto cap = [&](double left, int top, const QString& t) {
            text(s, left, top, CW, t, true, true, size, false, 0);
        };
        auto val = [&](double left, int top, double w, const QString& t, bool bold = false) {
            text(s, left, top, w, t, true, bold, size, false, 0);
        };
        int T = 0;
        // first says the receipt number holds the left column, so the lab number goes to the
        // right. any says that the top line is in use.
        bool first = false, any = false;
        if (setting("lbreqrctno", "Y") && !r_.receiptNo.trimmed().isEmpty()) {
            cap(L1, 0, QStringLiteral("Receipt No."));
            val(V1, 0, W1, r_.receiptNo);
            first = any = true;
        }
        const QString labNo = core::ToStr(b.value(1));
        if (setting("lbreqlabno", "Y") && !labNo.trimmed().isEmpty()) {
            // Without a receipt number on the line, the lab number moves to the left column and
            // takes that column's value width.
            cap(first ? L2 : L1, 0, regCaption_);
            val(first ? V2 : V1, 0, first ? W2 : W1, labNo);
            any = true;
        }
        // The date goes below the numbers, or takes the top line itself when neither of them is
        // printed.
        if (any) T = 300;
        const base::DateTime booked = core::ToDate(b.value(4));
        cap(L1, T, QStringLiteral("Date"));
        val(V1, T, W1,
            setting("lbreqbktime") && !four_ ? core::ToStr(b.value(4))
                                             : booked.format(QStringLiteral("dd/MMM/yyyy")));
        // The department numbers take a line of their own. T is advanced before the call, so the
        // line is used up even if there are no numbers to show.
        if (setting("lbdno")) {
            T += 300;
            departmentNumbers(s, T, L1, V1, size);
        }
        // The extra columns follow four that ReceiptPatient supplies itself. As read below, 0 is
        // the prefix, 1 the name, 2 the age and 3 the sex, then come 4 code, 5 months, 6 days and
        // 7 mobile; reordering the list here changes those positions.
        db::Recordset pat = ReceiptPatient(b, QStringLiteral("code, mons, days, mobile"));
        // Moves down first and then prints, so T is left at the line just written. The steps after
        // it count on that.
        const auto add = [&](const char* caption, const QString& value) {
            T += 300;
            cap(L1, T, QString::fromLatin1(caption));
            val(V1, T, WR, value);
        };
        if (!pat.eof()) {
            T += 300;
            const QString name = core::ToStr(pat.value(1)).trimmed();
            if (!name.isEmpty()) {
                cap(L1, T, QStringLiteral("Name"));
                const QString pre = core::ToStr(pat.value(0)).trimmed();
                val(V1, T, WL, (pre.isEmpty() ? QString() : pre + QLatin1Char(' ')) + name, true);
            }
            const double age = core::ToDbl(pat.value(2)), months = core::ToDbl(pat.value(5)),
                         days = core::ToDbl(pat.value(6));
            const QString sex = core::ToStr(pat.value(3));
            if (!sex.trimmed().isEmpty() || age > 0) {
                const AgeSex a = AgeSexTexts(age, months, days, sex);
                // T already stands at the name's line, so T - 300 is the line before it: with the
                // date at 300 and the name at 600, age and sex go at 300 in the right column.
                cap(L2, T - 300, a.caption);
                val(V2, T - 300, W2, a.value);
                const QString mobile = core::ToStr(pat.value(7));
                if (!mobile.trimmed().isEmpty() && core::ToBool(reportValue("ispriMobil"))) {
                    T += 300;
                    QString mc = reportValue("mobileas");
                    if (mc.trimmed().isEmpty()) mc = QStringLiteral("Mobile No");
                    cap(L1, T, mc);
                    val(V1, T, WL, mobile, true);
                }
            }
        }
        // The booking's own data show even when its patient row is missing.
        const bool dr = setting("lbprefixdr", "N");
        const auto P = [&](int i) {
            return (dr ? QStringLiteral("DR. ") : QString()) + core::ToStr(b.value(i));
        };
        // The line depends on the first name. The second and third are appended if present, each
        // with the prefix when it is switched on, as in "DR. A  ,  DR. B".
        if (!core::ToStr(b.value(7)).trimmed().isEmpty()) {
            QString refs = P(7);
            for (int i : {8, 9})
                if (!core::ToStr(b.value(i)).trimmed().isEmpty())
                    refs += QStringLiteral("  ,  ") + P(i);
            add("Referred By", refs);
        }
        const QString sample = core::ToStr(b.value(10)), panel = core::ToStr(b.value(11));
        if (setting("lbreqsamrc", "N") && !sample.trimmed().isEmpty())
            add("Sample By", core::LookupByCode(sample, QStringLiteral("sampleby")));
        if (setting("lbreqrcpanl", "N") && !panel.trimmed().isEmpty())
            add("Panel", core::LookupByCode(panel, QStringLiteral("panel")));
        if (!pat.eof() && settingText("reqpidr").trimmed().toUpper() == QLatin1String("Y") &&
            !core::ToStr(pat.value(4)).trimmed().isEmpty()) {
            T += 300;
            // T - 300 is the last line written, so the ID shares that line in the right column. T
            // itself has already moved on, and what follows goes lower.
            cap(L2, T - 300, QStringLiteral("Patient ID"));
            val(V2, T - 300, WP, core::ToStr(pat.value(4)));
        }
        const QString dept = core::ToStr(b.value(12));
        if (setting("lbdlabno") && !dept.trimmed().isEmpty()) {
            T += 300;
            cap(L1, T, QStringLiteral("Dept."));
            val(V1, T, W1, core::LookupByCode(dept, QStringLiteral("dept")).trimmed());
        }
    }

    // Prints the departments of the booking with their numbers on one line, in the order of the
    // departments' sno. Grouping by code and number makes many tests with the same number appear
    // as one entry, for example "BIOCHEMISTRY  12,  HAEMATOLOGY  7".
    void departmentNumbers(Section& s, int top, double captionLeft, double valueLeft, double size) {
        db::Recordset rs = core::SharedConnection().query(
            QStringLiteral("select t.dcode, t.dno, min(d.sno) from labtest t inner join dept d on "
                           "t.dcode = d.code where t.labno = ? group by t.dcode, t.dno order by "
                           "min(d.sno), t.dcode, t.dno"),
            {base::Value(r_.labNo)});
        QString line;
        for (; !rs.eof(); rs.moveNext()) {
            const QString entry =
                core::LookupByCode(core::ToStr(rs.value(0)), QStringLiteral("dept"))
                    .toUpper()
                    .trimmed() +
                QStringLiteral("  ") + core::ToStr(rs.value(1)).trimmed();
            line = line.trimmed().isEmpty() ? entry : line + QStringLiteral(",  ") + entry;
        }
        if (line.trimmed().isEmpty()) return;
        // In the block's own font, as its neighbours.
        text(s, captionLeft, top, 1440, QStringLiteral("Dept. Nos."), true, true, size, false, 0);
        text(s, valueLeft, top, width_ - valueLeft, line, true, false, size, false, 0);
    }

    void captions() {
        // An empty section that serves as a gap between the patient block and the captions.
        addPh().setHeight(200);
        Section& s = addPh();
        s.setHeight(200);
        // The grey band first, so the captions stand on it.
        ReportObject& band = s.addBox(10, 10, a5_ ? 7400 : 10050, 250);
        band.setFillColour(QColor(200, 200, 200));
        band.setLineStyle(report::LineStyle::None);
        const auto cap = [&](double left, double width, const char* t, int align) {
            text(s, left, 25, width, QString::fromLatin1(t), false, true, 10, false, align);
        };
        // With double_ off there is one test to a line, with number, optional code and, on A4, a
        // price. With it on, two test names stand side by side. The lefts are fixed figures that
        // go with those in central(), so a column is moved in both places.
        if (!double_) {
            cap(0, a5_ ? 400 : 500, "SNo.", 3);
            if (testCode_) cap(a5_ ? 500 : 800, a5_ ? 1100 : 1050, "Test Code", 0);
            if (!a5_) cap(8850, 950, "Price", 3);
            // The name starts further left when no test code stands before it: 1000 instead of
            // 3000 on A4, and 700 instead of 1550 on A5.
            cap(testCode_ ? (a5_ ? 1550 : 3000) : (a5_ ? 700 : 1000), a5_ ? 1700 : 2000,
                "Test Name", 0);
            if (repDate_) cap(a5_ ? 4000 : 6000, a5_ ? 950 : 1200, "Rep. Date", 3);
        } else {
            cap(a5_ ? 450 : 2000, a5_ ? 1700 : 2000, "Test Name", 0);
            if (repDate_) cap(a5_ ? 3000 : 5250, a5_ ? 950 : 1200, "Rep. Date", 3);
            cap(a5_ ? 4000 : 6750, a5_ ? 1700 : 2000, "Test Name", 0);
            if (repDate_) cap(a5_ ? 6450 : 10350, a5_ ? 900 : 1100, "Req. Date", 3);
        }
        s.setHeight(300);
    }

    // ---- the test lines -------------------------------------------------------
    void central() {
        Section& d = rep_->details().section(1);
        // Stays null when report dates are switched off, and the day-off step at the end tests it
        // for that reason.
        ReportObject* due = nullptr;
        if (!double_) {
            if (deptCode_) {
                // Grouping on the department code needs a department's rows to be adjacent, which
                // the sort order in fillRows() provides. The zero-height group footer keeps the
                // groups from being spaced apart.
                report::Group& g = rep_->addGroup(QStringLiteral("{ado.DCODE}"));
                g.footer().section(1).setHeight(0);
                field(g.header().section(1), a5_ ? 850 : 2200, 0, a5_ ? 3000 : 5000,
                      QStringLiteral("{ado.dname}"), 225, true, 10, true, 0, false);
            }
            // The number counts rows, which equals the number of the test here because this layout
            // has one test to a row. The two-column layout has department rows and pairs, and so
            // prints no number.
            ReportObject& n = d.addSpecial(report::SpecialKind::RecordNumber, 0, 0);
            n.setWidth(550);
            n.setAlignment(Alignment::Right);
            field(d, testCode_ ? (a5_ ? 1350 : 2700) : (a5_ ? 700 : 1000), 0, a5_ ? 3000 : 5000,
                  QStringLiteral("{ado.name}"), 225, false, 10, false, 0, true);
            if (testCode_)
                field(d, a5_ ? 500 : 1000, 0, a5_ ? 1600 : 1550, QStringLiteral("{ado.tcode}"), 225,
                      false, 10, false, 0, true);
            if (!a5_)
                field(d, 8700, 0, 1250, QStringLiteral("{ado.RATE}"), 225, false, 10, false, 0,
                      true);
            if (repDate_)
                due = &field(d, a5_ ? 4000 : 5900, 0, a5_ ? 950 : 1250,
                             QStringLiteral("{ado.repdate}"), 225, false, 10, false, 3, false);
        } else {
            // No group is needed here: the name comes from the department row that fillRows() puts
            // before the tests, and the field is blank on the test rows. It can therefore share
            // its place with the test name below.
            if (deptCode_)
                field(d, a5_ ? 450 : 1900, 0, a5_ ? 3000 : 5000, QStringLiteral("{ado.dname}"), 225,
                      true, 10, true, 0, false);
            field(d, a5_ ? 450 : 1900, 0, a5_ ? 1700 : 2500, QStringLiteral("{ado.name}"), 225,
                  false, 10, false, 0, true);
            if (repDate_)
                due = &field(d, a5_ ? 3000 : 5150, 0, a5_ ? 950 : 1250,
                             QStringLiteral("{ado.repdate}"), 225, false, 10, false, 3, false);
            field(d, a5_ ? 4000 : 6650, 0, a5_ ? 1700 : 2500, QStringLiteral("{ado.name2}"), 225,
                  false, 10, false, 0, true);
            if (repDate_)
                field(d, a5_ ? 6450 : 10250, 0, a5_ ? 900 : 1100, QStringLiteral("{ado.repdate2}"),
                      225, false, 10, false, 3, false);
        }
        d.setHeight(235);
        // The day off: a report due on it shows no date (with individual rates).
        if (rates_ && due) HideDueDatesOnDayOff(d, *due);
        if (setting("lbrctnarr")) {
            // The narration has its own detail section with no height of its own, suppressed when
            // blank, so tests without a narration take no extra space.
            Section& n = rep_->details().addSection();
            n.setHeight(0);
            ReportObject& f = n.addField(QStringLiteral("{ado.Narration}"), 2500, 100);
            f.setCanGrow(true);
            f.setBold(true);
            n.setSuppressIfBlank(true);
        }
    }

    // ---- the four-inch captions and test lines: running lefts ------------------
    void fourInchCaptions() {
        addPh().setHeight(200);
        Section& s = addPh();
        s.setHeight(200);
        ReportObject& band = s.addBox(10, 10, fourRight_, 250);
        band.setFillColour(QColor(200, 200, 200));
        band.setLineStyle(report::LineStyle::None);
        const auto cap = [&](double left, double width, const char* t, int align) {
            text(s, left, 25, width, QString::fromLatin1(t), false, true, 8, false, align);
        };
        double X = 0;
        if (!double_) {
            cap(X, 432, "SNo.", 3);
            X += 504;
            if (testCode_) {
                cap(X, 720, "Test Code", 0);
                X += 792;
            }
        }
        // The caption as wide as the name field under it.
        const double name =
            double_ || !testCode_ ? (repDate_ ? 2016 : 3240) : (repDate_ ? 2304 : 3456);
        cap(X, name, "Test Name", 0);
        X += name + 72;
        // The date caption is cut off at the price column: at X = 3672 there is 4840 - 3672 = 1168
        // left, which is less than 1224.
        if (repDate_) cap(X, qMin(1224.0, kFourInchPriceLeft - X), "Rep. Date", 3);
        if (!double_) cap(kFourInchPriceLeft, 720, "Price", 3);
        s.setHeight(300);
    }

    void fourInchCentral() {
        Section& d = rep_->details().section(1);
        // fillRows() keeps one test to a row on the four-inch page even when double_ is on. There
        // double_ only drops the number, the test code and the price from the line.
        if (!double_) {
            // The serial number in the line's own 8 points.
            ReportObject& n = d.addSpecial(report::SpecialKind::RecordNumber, 0, 0);
            n.setWidth(430);
            n.setAlignment(Alignment::Right);
            n.setFontName(QStringLiteral("Arial"));
            n.setFontSize(8);
        }
        double X = 504;
        if (!double_ && testCode_) {
            field(d, X, 0, 720, QStringLiteral("{ado.tcode}"), 225, false, 8, false, 0, true);
            X += 792;
        }
        const double name = repDate_ ? 2304 : 3456;
        field(d, X, 0, name, QStringLiteral("{ado.name}"), 225, false, 8, false, 0, true);
        X += name + 72;
        // With codes on, the date field starts at 3672 and ends at 3672 + 1152 = 4824, just short
        // of the price column at 4840.
        if (repDate_)
            field(d, X, 0, 1152, QStringLiteral("{ado.repdate}"), 225, false, 8, false, 3, false);
        if (!double_)
            field(d, kFourInchPriceLeft, 0, 720, QStringLiteral("{ado.RATE}"), 225, false, 8, false,
                  0, true);
        d.setHeight(235);
        if (setting("lbrctnarr")) {
            Section& n = rep_->details().addSection();
            n.setHeight(0);
            ReportObject& f = n.addField(QStringLiteral("{ado.Narration}"), 2500, 100);
            f.setCanGrow(true);
            f.setBold(true);
            n.setSuppressIfBlank(true);
        }
    }

    // ---- the footer -----------------------------------------------------------
    // The four-inch footer is in Arial 10, bold.
    void footerFont(ReportObject& o) {
        o.setBold(true);
        if (!four_) return;
        o.setFontName(QStringLiteral("Arial"));
        o.setFontSize(10);
    }

    // Adds a section of its own for the row, so an amount that is left out leaves no gap and the
    // rows stand in the order of the calls.
    void amountRow(const char* caption, const QString& amount, bool amountIsField = false) {
        Section& s = rep_->reportFooter().addSection();
        ReportObject& c = s.addText(QString::fromLatin1(caption),
                                    four_ ? 3200
                                    : a5_ ? 4000
                                          : 7000,
                                    0);
        // Wide enough for "Amount Balance" and "Home Collection" in bold: on the
        // pages the caption reaches the amount's box; on the four-inch roll it
        // runs a little into that box, whose amount stands at its right edge.
        c.setWidth(four_ ? 1600 : 1750);
        footerFont(c);
        const int left = four_ ? 4660 : a5_ ? 5750 : 8750;
        ReportObject& a = amountIsField ? s.addField(amount, left, 0) : s.addText(amount, left, 0);
        // Left and width together fix the edge at which the amounts line up: 4660 + 900 = 5560 on
        // the four-inch page, the same right end as the price column.
        a.setWidth(four_ ? 900 : a5_ ? 1000 : 1200);
        a.setAlignment(Alignment::Right);
        footerFont(a);
        s.setHeight(235);
    }

    // Builds the closing part in order: rule, amounts, sentence of thanks, end of the frame,
    // footing and print comments. The order of the addSection calls is the order on paper.
    void footer() {
        report::Area& rf = rep_->reportFooter();
        const double RW = four_ ? fourRight_ : a5_ ? 7400 : 10050;
        rf.section(1).setHeight(0);
        Section& top = rf.addSection();
        top.setHeight(100);
        if (box_) top.addLine(0, 100, RW, 100);
        db::Recordset b = core::SharedConnection().query(
            QStringLiteral("select conca, ramt, amt, paid, rctno, hcollamt from labm where labno "
                           "= ? and rctno = ?"),
            {base::Value(r_.labNo), base::Value(r_.receiptNo)});
        double paid = 0, balance = 0;
        if (!b.eof()) {
            const double concession = core::ToDbl(b.value(0)), total = core::ToDbl(b.value(1)),
                         net = core::ToDbl(b.value(2)), home = core::ToDbl(b.value(5));
            paid = core::ToDbl(b.value(3));
            // A booking with total 1000, concession 100, net 900 and 500 paid prints total,
            // concession, net, paid and a balance of 400. Without a booking row, paid and balance
            // stay 0 and their rows are left out.
            balance = net - paid;
            r_.receiptNo = core::ToStr(b.value(4));
            amountRow("Total Amount", ReceiptMoney(total));
            if (concession != 0) amountRow("Concession", ReceiptMoney(concession));
            if (home != 0) amountRow("Home Collection", ReceiptMoney(home));
            // The net amount of the booking row, which a receipt without lines has too.
            if (total != net) amountRow("Net Amount", ReceiptMoney(net));
        }
        if (r_.freeBooking) amountRow("Type", QStringLiteral("Free"));
        if (paid != 0) amountRow("Amount Paid", ReceiptMoney(paid));
        // A credit or free booking is printed as a bill, and no balance row is added to it.
        if (balance != 0 && !r_.billHeading) amountRow("Amount Balance", ReceiptMoney(balance));
        // The sentence of thanks acknowledges money received, so it is left out when nothing has
        // been paid.
        if (paid != 0) {
            db::Recordset pay = ReceiptPayment(r_.receiptNo, r_.labNo);
            QString details;
            if (!pay.eof()) {
                const QString mode = core::ToStr(pay.value(0)).trimmed().toUpper();
                if (mode == QLatin1String("C")) details = QStringLiteral("Cash");
                if (mode == QLatin1String("B")) details = QStringLiteral("Cheque");
                if (mode == QLatin1String("D")) details = QStringLiteral("Draft");
                if (mode == QLatin1String("R")) details = QStringLiteral("Credit Card");
                // Cash needs no further details. Other modes add the date, then the number and the
                // bank where they are filled in, as in "Cheque, Dated dd/MMM/yyyy Cheque No 123456
                // Bank" and the bank's name.
                if (mode != QLatin1String("C")) {
                    details += QStringLiteral(", Dated ") +
                               core::ToDate(pay.value(1)).format(QStringLiteral("dd/MMM/yyyy"));
                    const QString number = core::ToStr(pay.value(2));
                    if (!number.trimmed().isEmpty())
                        details += (mode == QLatin1String("R") ? QStringLiteral(" Authorized No ")
                                                               : QStringLiteral(" Cheque No ")) +
                                   number;
                    const QString bank = core::ToStr(pay.value(3));
                    if (!bank.trimmed().isEmpty()) details += QStringLiteral(" Bank ") + bank;
                }
            }
            QString cent;
            bool lakh = false;
            const QString sentence =
                QStringLiteral("Received with thanks ") + core::CurrencySymbol() +
                QLatin1Char(' ') + core::AmountInWords(paid, cent, lakh, false).trimmed() +
                (settingText("shwvider").trimmed().toUpper() == QLatin1String("Y")
                     ? QStringLiteral(" only vide ")
                     : QStringLiteral(" only via ")) +
                details;
            // The sentence may grow beyond its 250 twips, as amounts in words and bank details can
            // run over one line.
            Section& s = rf.addSection();
            ReportObject& o = s.addText(sentence, four_ ? 200 : a5_ ? 300 : 500, 0);
            o.setWidth(four_ ? 4700 : 9000);
            o.setHeight(250);
            o.setCanGrow(true);
            footerFont(o);
        }
        // The four-inch frame ends in the last section before its two closing ones.
        Section& last = rf.section(rf.count());
        Section& closing = rf.addSection();
        closing.setHeight(0);
        if (four_) rf.addSection().setHeight(0);
        if (box_) {
            // One box spans the receipt: it starts in the title section of the page header and
            // ends in a section of the report footer. It can be made only now, when both ends
            // exist.
            ReportObject& frame = titleSection_->addBox(0, 0, RW, 10, four_ ? &last : &closing);
            frame.setExtendToBottom(true);
        }
        // Footing and the tests' print comments, each comment once.
        report::Area& foot = footAtPage_ ? rep_->pageFooter() : rf;
        Section& f = foot.addSection();
        ReportObject& ft = f.addField(QStringLiteral("{ado.rctwnft}"), 0, 0);
        ft.setTextFormat(report::TextFormat::Rtf);
        ft.setCanGrow(true);
        ft.setWidth(footAtPage_ || four_ ? width_ : RW);
        // The comments come from the tests that were carried out (tcode), while the lines list
        // what was booked (bcode), so a booked item made up of several tests can bring several
        // comments. "distinct" drops repeated texts.
        db::Recordset c = core::SharedConnection().query(
            QStringLiteral("select distinct l.prcomnt from labtest t inner join testlib l on "
                           "l.code = t.tcode where t.labno = ?"),
            {base::Value(r_.labNo)});
        if (!c.eof()) {
            Section& cs = foot.addSection();
            int topAt = 0;
            for (; !c.eof(); c.moveNext()) {
                const QString comment = core::ToStr(c.value(0));
                // Blank comments are skipped before topAt moves, so they leave no hole: two filled
                // comments stand at 0 and 250 whatever lies between them.
                if (comment.trimmed().isEmpty()) continue;
                ReportObject& o = cs.addText(comment, 0, topAt);
                o.setBold(true);
                if (four_) o.setFontName(QStringLiteral("Arial"));
                o.setCanGrow(true);
                o.setWidth(width_);
                topAt += 250;
            }
        }
    }

    WindowsReceipt r_;
    // Set at the start of build() and used by the other methods, so none of them can run before
    // it.
    report::Report* rep_ = nullptr;
    // Held from header() to footer() while more sections are added, so it depends on sections
    // keeping their address when an area grows.
    Section* titleSection_ = nullptr;
    const bool four_;
    // These are placeholders until build() reads the settings. They must be final before
    // fillRows(), because the shape of the rows depends on double_ and rates_.
    bool a5_ = false, double_ = false, footAtPage_ = true, rates_ = false, testCode_ = false,
         deptCode_ = false, box_ = true, repDate_ = false;
    double width_ = 0, fourRight_ = kFourInchWidth;
    // heading_ and footing_ hold RTF source as it is stored, not plain text, and the fields that
    // print them are set to the RTF format.
    QString caption_, regCaption_, heading_, footing_;
};

}  // namespace

// reportDays is read as a string of marks, one per weekday number, with "1" for a day on which
// reports are given out. The search starts on the day after the test: from weekday 6 with
// "0100000" the steps try 7, 1 and 2, and the result is three days later.
base::DateTime ReportDueDate(const base::DateTime& testDate, const QString& reportDays) {
    const int w = testDate.date().dayOfWeek();
    for (int step = 1; step <= 7; ++step) {
        const int day = (w + step - 1) % 7 + 1;
        // A test made on a marked weekday comes round to that weekday at step 7, a full week
        // later. A string shorter than seven characters does no harm, as mid() past the end gives
        // an empty text.
        if (reportDays.mid(day - 1, 1) == QLatin1String("1")) return testDate.addDays(step);
    }
    // No day is marked within the week; dueText() turns this into a blank.
    return base::DateTime::zero();
}

base::DateTime ItemDueDate(const base::DateTime& booked, const QString& reportDays,
                           double reportTime, double cutOffHour) {
    // Marked report days take over completely: neither the days to report nor the cut-off hour is
    // looked at. The time of day is dropped on both paths, so the result is a plain date.
    if (!reportDays.trimmed().isEmpty()) return ReportDueDate(booked.datePart(), reportDays);
    base::DateTime due = booked.datePart().addDays(base::roundHalfEven(reportTime));
    // The cut-off hour is the booking's: a reprint the next morning keeps the date.
    if (cutOffHour != 0 && booked.hour() > cutOffHour) due = due.addDays(1);
    return due;
}

// Hides a date but does not move it: the row keeps its value and the field is suppressed on the
// lines where it falls on the weekly day off.
void HideDueDatesOnDayOff(report::Section& details, report::ReportObject& dueField) {
    const QString dayOff = reportValue("lbwkdyoff").trimmed().toUpper();
    if (dayOff.isEmpty()) return;
    // The handler finds the field by this name in the section instance it is given, so the two
    // must stay the same.
    dueField.setName(QStringLiteral("repdate"));
    // dayOff is captured by value because the handler runs when the details are laid out, after
    // this function has returned.
    details.setFormatHandler([dayOff](report::SectionInstance& i) {
        const QString v = i.row().text(QStringLiteral("repdate")).trimmed();
        if (v.isEmpty()) return;
        const base::DateTime day = core::ToDate(base::Value(v));
        // The day is compared by name in upper case, so the setting has to hold the weekday
        // spelled as base::weekdayName gives it.
        if (base::weekdayName(day.date().dayOfWeek()).toUpper() == dayOff)
            if (ReportObject* o = i.object(QStringLiteral("repdate"))) o->setSuppress(true);
    });
}

// Anything other than A5, a blank setting included, means A4.
bool ReceiptPageIsA5() {
    return reportValue("reppagesty").trimmed().toUpper() == QLatin1String("A5");
}

WindowsReceipt BuildWindowsReceipt(const QString& receiptNo) {
    return Builder(receiptNo, false).build();
}

WindowsReceipt BuildFourInchReceipt(const QString& receiptNo) {
    return Builder(receiptNo, true).build();
}

// A blank folder setting falls back to the program's folder. The name depends on the lab number
// alone, so exporting the same booking again leads to the same path.
QString ReceiptPdfPath(const QString& labNo) {
    QString folder = reportValue("pdflocapat");
    if (folder.trimmed().isEmpty()) folder = base::ProgramFolder::path();
    return QDir(folder.trimmed())
        .filePath(QStringLiteral("LabReceipt") + core::CompactUpperText(labNo) +
                  QStringLiteral(".pdf"));
}

report::OutputResult PrintReceiptAtOnce(const WindowsReceipt& receipt, const QString& printer) {
    report::PrintOptions o;
    o.printer = printer;
    const report::OutputResult r = report::printReport(*receipt.report, o);
    // The receipt is marked as printed after the print has succeeded, so a failed one is not
    // called a duplicate next time. A result that is neither done nor failed is returned without a
    // message or a mark.
    if (r.done())
        MarkReceiptPrinted(receipt.receiptNo);
    else if (r.failed())
        ui::msgBox(r.error);
    return r;
}

// Reports the outcome either way and leaves the printed mark alone, so an export does not turn the
// next print into a duplicate.
void ExportReceiptPdf(const WindowsReceipt& receipt) {
    const QString file = ReceiptPdfPath(receipt.labNo);
    const report::OutputResult r = report::exportPdf(*receipt.report, file);
    if (r.done())
        ui::msgBox(QStringLiteral("Report Exported to file ") + file);
    else
        ui::msgBox(QStringLiteral("Unable to create File ") + file + QStringLiteral("\r\n") +
                   QStringLiteral("Error has occured ") + r.error);
}

// Sets the flag that header() reads for the duplicate mark. The update writes a constant, so
// repeating it after a conflict gives the same result.
void MarkReceiptPrinted(const QString& receiptNo) {
    db::Connection& conn = core::SharedConnection();
    // A save of its own: a commit whose answer is lost is found out as every save's is.
    core::SaveAgainOnConflict(conn, QStringLiteral("MarkReceiptPrinted"), [&] {
        core::InTransactionFindingOut(
            conn,
            {QStringLiteral("the receipt's printed mark"),
             [&] { return QStringLiteral("receipt no. ") + receiptNo.trimmed(); }},
            [&] {
                // Selects by receipt number alone, so all labm rows with that number are marked.
                conn.execute(QStringLiteral("update labm set isprint = 1 where rctno = ?"),
                             {base::Value(receiptNo)});
            });
    });
}

QString ReceiptPrinter() {
    return printing::ConfiguredPrinter(printing::PrinterRole::Receipt);
}

}  // namespace receipts
