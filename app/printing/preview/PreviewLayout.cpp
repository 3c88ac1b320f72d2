/*
 * Builds the fixed parts of a report preview page in twips: page number, heading lines, column
 * captions, bands, rules and frame lines. Each label exists twice: as a numbered PreviewLabel with
 * its geometry and caption, and as a placed item in the page layout, which relay brings into line
 * with the label. setUp must run first, since it appends the page that the other methods write to
 * and resets the label counter and line position. header then fills the page from the top down,
 * leaving curline_ at the last caption line for the rows that follow. Vertical positions are
 * mostly counted in lines of 250 twips below reptop.
 */
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

#include "PreviewPage.h"
#include "PreviewPageBuilder.h"
#include "PreviewText.h"
#include "ReportStyle.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/ProgramValues.h"
#include "app/core/Settings.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "app/core/ValueTests.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/ReportTemplate.h"
#include "platform/ui/ProgramPrinter.h"
#include "platform/ui/Prompter.h"

namespace printing {

namespace {

using namespace previewtext;

const QColor kRuleColour(200, 200, 200);
const QColor kBandColour(224, 224, 224);

}  // namespace

// Adds the column widths, length times wdthmul, with a gap of 200 twips between neighbours.
// Lengths 10 and 20 at wdthmul 100 give 1000 + 200 + 2000 = 3200; no columns give 0. The sum is
// 64-bit so that long columns do not overflow an int.
qint64 PreviewReportWidth(const ReportColumns& columns, int wdthmul) {
    qint64 w = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        w += qint64(wdthmul) * columns[i].length;
        if (i > 0) w += 200;
    }
    return w;
}

QSize PrinterPageTwips(int orientation, int paperSize) {
    const QString name = ui::ProgramPrinter::effectiveName();
    // With no usable printer the page is taken as 8 by 11 inches, at 1440 twips to the inch.
    if (ui::ProgramPrinter::installed().isEmpty() || name.isEmpty()) return {11520, 15840};
    QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    // Only this measuring copy is changed: the queue keeps its own settings.
    if (paperSize != -1) {
        // A paperSize of -1 keeps the printer's own size, while a number without a case below ends
        // as A4.
        QPageSize::PageSizeId id = QPageSize::A4;
        switch (paperSize) {
            case 1:
                id = QPageSize::Letter;
                break;
            case 5:
                id = QPageSize::Legal;
                break;
            case 8:
                id = QPageSize::A3;
                break;
            case 9:
                id = QPageSize::A4;
                break;
            case 11:
                id = QPageSize::A5;
                break;
            default:
                id = QPageSize::A4;
                break;
        }
        printer.setPageSize(QPageSize(id));
    }
    // An orientation other than 1 or 2 leaves the printer's own setting in force.
    if (orientation == 1) printer.setPageOrientation(QPageLayout::Portrait);
    if (orientation == 2) printer.setPageOrientation(QPageLayout::Landscape);
    // The full rectangle includes the margins and already reflects the orientation. A point is 20
    // twips, so A4 in portrait, 595 by 842 points, comes to 11900 by 16840.
    const QRectF page = printer.pageLayout().fullRectPoints();
    return {int(even(page.width() * 20)), int(even(page.height() * 20))};
}

PreviewPageBuilder::PreviewPageBuilder(PreviewJob& job) : job_(job), r_(job.r) {}

// Looks among the labels of the last page alone, so a number loaded on an earlier page is not
// found. A missing number raises error 340 instead of creating an empty label.
PreviewLabel& PreviewPageBuilder::label(int index) {
    auto it = page().labels.find(index);
    if (it == page().labels.end())
        throw base::Error(340,
                          QStringLiteral("Control array element '%1' doesn't exist").arg(index));
    return it->second;
}

// A label refers to its item by position because the item vector may move its contents when it
// grows. Use the returned reference before the next item is added, and only for a label of the
// current page.
report::PlacedItem& PreviewPageBuilder::itemOf(const PreviewLabel& l) {
    return items()[size_t(l.item)];
}

// page and items both take the last element of two lists that setUp extends together. Neither may
// be called before setUp has added the first page.
PreviewPage& PreviewPageBuilder::page() {
    return job_.pages.back();
}

std::vector<report::PlacedItem>& PreviewPageBuilder::items() {
    return job_.layout.pages.back().items;
}

// Adds a fresh item with default geometry and binds the label number to it. The label's own
// position and caption are filled in by setLabel, which callers run afterwards.
PreviewLabel& PreviewPageBuilder::loadLabel(int index) {
    PreviewLabel l;
    l.index = index;
    report::FontSpec font{job_.fntname, double(job_.fntsize)};
    report::PlacedItem item =
        report::labelItem({}, font, QRect(480, 0, 1095, 255), report::Alignment::Left);
    item.name = QStringLiteral("Label0(%1)").arg(index);
    item.section = QStringLiteral("Label0");
    // The position is read before the push, so with three items present the new one gets 3.
    l.item = int(items().size());
    items().push_back(std::move(item));
    auto& slot = page().labels[index];
    // The replaced item is hidden rather than erased, because erasing it would shift the positions
    // that other labels hold.
    if (slot.item >= 0) items()[size_t(slot.item)].hidden = true;  // a reload replaces it
    slot = l;
    return slot;
}

// Carries a label's geometry, caption and alignment over to its placed item. Changing a label's
// fields has no effect on the layout until this is called.
void PreviewPageBuilder::relay(PreviewLabel& l) {
    report::PlacedItem& it = itemOf(l);
    it.rect = QRect(int(even(l.left)), int(even(l.top)), int(even(l.width)), int(even(l.height)));
    // A label shows "&" where its caption holds "&&".
    it.plainText = QString(l.caption).replace(QStringLiteral("&&"), QStringLiteral("&"));
    report::relayLabel(it, PreviewAlignment(l.alignment));
}

// The weight goes straight to the item's font, and relay comes last so that the text is laid out
// with all the new values.
void PreviewPageBuilder::setLabel(PreviewLabel& l, double left, double top, double width,
                                  double height, const QString& caption, int alignment, bool bold) {
    l.left = left;
    l.top = top;
    l.width = width;
    l.height = height;
    l.caption = caption;
    l.alignment = alignment;
    itemOf(l).font.bold = bold;
    relay(l);
}

// Width and height come before left and top here, the reverse of setLabel's order.
void PreviewPageBuilder::loadlabelt(int icount, double width, double height, double left,
                                    double top, const QString& pcaption, int alignment,
                                    bool fontbold) {
    PreviewLabel& l = loadLabel(icount);
    QString caption = pcaption;
    int align = alignment;
    if (caption.contains(QLatin1String("<DOSFONT>"), Qt::CaseInsensitive)) {
        caption.remove(QStringLiteral("<DOSFONT>"));
        itemOf(l).font.name = QStringLiteral("Courier New");
        align = 0;
    }
    setLabel(l, left, top, width, height, caption, align, fontbold);
}

QString PreviewPageBuilder::calldynfunc(const QString& text) {
    DYNFUNC fn;
    return EvalReportExpression(text, nullptr, fn);
}

void PreviewPageBuilder::loadnewlabel(const QString& lcap, int coun, double ht, double tp,
                                      double lft, bool fbold) {
    PreviewLabel& l = loadLabel(coun);
    // Dynamic segments are always set at size 10, whatever the job's font size. Size and weight
    // must be in place before the width is measured below.
    itemOf(l).font.size = 10;
    itemOf(l).font.bold = fbold;
    // The segment is as wide as it prints, so bold and normal segments of one line
    // stand side by side in a proportional font too.
    const double w = report::textWidth(
        QString(lcap).replace(QStringLiteral("&&"), QStringLiteral("&")), itemOf(l).font);
    // Rounding the width up keeps the text from being wider than its label. A left position of 0
    // or less is replaced by 480.
    setLabel(l, lft > 0 ? lft : 480, tp, std::ceil(w), ht, lcap, 0, fbold);
}

// Places one heading line, either as a single bold label or, with dynamicPrinting, as a row of
// segments cut at printer control codes. Both ways leave labcount_ one past the last label used.
void PreviewPageBuilder::loadHEADlabelt(int icNt, double width, double height, double left,
                                        double top, QString& caption) {
    QString display = caption;
    display.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The mark "@#" stands for a blank heading line. Clearing caption changes the caller's own
    // string, so a caller that needs the text again has to pass a copy.
    if (caption.trimmed() == QLatin1String("@#")) {
        display.clear();
        caption.clear();
    }
    if (!r_.job.dynamicPrinting) {
        loadlabelt(icNt, width, height, left, top, caption, 2, true);
        labcount_ = icNt + 1;
        return;
    }
    const QString text = calldynfunc(core::RemoveLineBreaks(display));
    const QString esc = QString(QChar(27));
    labcount_ = icNt + 1;
    QString segment;
    double prevLeft = -1, prevWidth = 0;
    bool bold = false;
    // Each segment starts where the one before it ended; a negative prevLeft means none is drawn
    // yet. Position and width are read back from the label because loadnewlabel may replace the
    // left position and measures the width itself.
    auto draw = [&](bool segBold) {
        const double x = prevLeft < 0 ? left : prevLeft + prevWidth;
        loadnewlabel(segment, labcount_, height, top, x, segBold);
        const PreviewLabel& l = label(labcount_);
        prevLeft = l.left;
        prevWidth = l.width;
        ++labcount_;
    };
    // A code tells the weight of the text before it: ESC G or character 14 closes normal text, ESC
    // H or character 20 closes bold text. With icNt 5, "AB", ESC G, "CD", ESC H, "EF" gives "AB"
    // normal in label 6 and "CD" bold in label 7. "EF" follows as normal in label 9, since the
    // counter skips one before the last segment, and labcount_ ends at 10.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QString two = text.mid(i, 2);
        int code = 0;  // 1 ends a normal segment, 2 a bold one
        if (two == esc + QLatin1Char('G')) {
            code = 1;
            // A two-character code needs this extra step, or its letter would be printed as text.
            ++i;
        } else if (text.at(i) == QChar(14)) {
            code = 1;
        } else if (text.at(i) == QChar(20)) {
            code = 2;
        } else if (two == esc + QLatin1Char('H')) {
            code = 2;
            ++i;
        }
        if (code == 0) {
            segment += text.at(i);
            bold = false;
            continue;
        }
        bold = code == 2;
        // Codes in a row, or one at the very start, leave no empty label behind.
        if (!segment.isEmpty()) draw(bold);
        segment.clear();
    }
    ++labcount_;
    draw(false);
}

// Loads label icNt + 1 one line height below label icNt, with an empty caption. A labalign of -1
// and a labelWidth of 0 or less inherit from the label above, as does its hidden state. The caller
// has to take over the returned number as its current label, then set the caption and call relay.
int PreviewPageBuilder::createnewlabel(int icNt, bool labfontbold, int labalign,
                                       bool highlightlabel, double labelWidth) {
    // The label is copied and its hidden state read before loadLabel adds an entry and an item.
    const PreviewLabel above = label(icNt);
    const bool hidden = itemOf(above).hidden;
    const int n = icNt + 1;
    PreviewLabel& l = loadLabel(n);
    itemOf(l).hidden = hidden;
    if (highlightlabel) itemOf(l).backColour = kBandColour;
    setLabel(l, above.left, above.top + job_.htmultfactor,
             labelWidth > 0 ? labelWidth : above.width, job_.htmultfactor, {},
             labalign != -1 ? labalign : above.alignment, labfontbold);
    return n;
}

void PreviewPageBuilder::createnewline(qint64 leftpos, qint64 toppos, qint64 ht) {
    // Equal left and right positions make the line vertical; crealineControl takes both horizontal
    // positions before the vertical ones.
    crealineControl(leftpos, leftpos, toppos, toppos + ht);
}

void PreviewPageBuilder::crealineControl(qint64 lft, qint64 rt, qint64 tp, qint64 bott) {
    // The first line on a page gets number 2, because the count is raised to at least 1 before it
    // is increased. Shapes are numbered the same way.
    page().lineCount = qMax(1, page().lineCount) + 1;
    report::PlacedItem it =
        report::ruleItem(QLine(int(lft), int(tp), int(rt), int(bott)), kRuleColour);
    it.name = QStringLiteral("Line0(%1)").arg(page().lineCount);
    it.section = QStringLiteral("Line0");
    items().push_back(std::move(it));
}

void PreviewPageBuilder::createShapeControl(qint64 lft, qint64 tp, qint64 wd, qint64 ht) {
    // A band of no size is no band (a summary row has no box to shade).
    if (wd <= 0 || ht <= 0) return;
    page().shapeCount = qMax(1, page().shapeCount) + 1;
    report::PlacedItem it =
        report::bandItem(QRect(int(lft), int(tp), int(wd), int(ht)), kBandColour);
    it.name = QStringLiteral("Shape1(%1)").arg(page().shapeCount);
    it.section = QStringLiteral("Shape1");
    items().push_back(std::move(it));
}

// Widens the box l, r, t, b until it encloses label icount. The caller must start with large
// values for l and t and small ones for r and b, as header does with 100000 and 0, so that the
// first label sets all four.
void PreviewPageBuilder::sethighlightvals(double& l, double& r, double& t, double& b, int icount) {
    const PreviewLabel& lab = label(icount);
    if (l > lab.left) l = lab.left;
    if (r < lab.left + lab.width) r = lab.left + lab.width;
    if (t > lab.top) t = lab.top;
    if (b < lab.top + lab.height) b = lab.top + lab.height;
}

// Writes an underlined bold group heading that reaches from its left position to the right edge of
// the window. Y returns its bottom edge, while icount and tppos move on to the next label and
// line.
void PreviewPageBuilder::printGroupHeaderLabel(int& icount, double& tppos, const QString& cap,
                                               qint64 currcontcount, double& Y) {
    PreviewLabel& l = loadLabel(icount);
    itemOf(l).font.underline = true;
    const double left = double(job_.repleft + currcontcount);
    setLabel(l, left, tppos * 250 + job_.reptop, windowWidth_ - left, job_.htmultfactor, cap, 0,
             true);
    Y = l.top + l.height;
    ++icount;
    tppos += 1;
}

bool PreviewPageBuilder::roomFor(double line) const {
    return !(float((line + 6) * 250 + job_.reptop + 700) > float(windowHeight_));
}

// A blank footer takes no line and reports room. Otherwise the footer is placed first, and the
// result tells whether there is room after it.
bool PreviewPageBuilder::printReportFooter(const QString& ftrline, double& tppos) {
    if (ftrline.trimmed().isEmpty()) return true;
    tppos += 1;
    ++labcount_;
    // A copy is passed because loadHEADlabelt may empty its caption.
    QString text = ftrline;
    loadHEADlabelt(labcount_, double(reportWidth_), 250, double(job_.repleft),
                   double(even(tppos * 250 + job_.reptop)), text);
    return roomFor(tppos);
}

// ---- set-up (the first steps of a page's load) -------------------------------------

void PreviewPageBuilder::setUp() {
    const ReportJob& j = r_.job;
    // Footers, paper size, font, margins and style are settled with the first page and shared by
    // the later ones.
    if (job_.pages.empty()) {
        for (const QString& f : j.footers) job_.collRepFooterCollection << f;
        if (j.Additionalfooter)
            for (const QString& f : *j.Additionalfooter) job_.collRepFooterCollection << f;
        const QSize p = PrinterPageTwips(j.chagePrinterOrientation, j.chagePrinterPaperSize);
        job_.pageWidth = p.width();
        job_.pageHeight = p.height();
        // The stored font settings apply only where the job names no font, and they then replace
        // its size as well. A stored size of 0 becomes 9.
        if (job_.fntname.trimmed().isEmpty()) {
            job_.fntname = core::GetSetting(QStringLiteral("sydefftrep"), QStringLiteral("arial"));
            job_.fntsize = int(even(
                core::ToDbl(core::GetSetting(QStringLiteral("sydefftszrp"), QStringLiteral("9")))));
            if (job_.fntsize == 0) job_.fntsize = 9;
        }
        if (job_.rtalignchar == -1)
            job_.rtalignchar = int(even(
                core::ToDbl(core::GetSetting(QStringLiteral("syreprtchr"), QStringLiteral("0")))));
        // The value is used as a number of blanks, so it may not be negative.
        if (job_.rtalignchar < 0) job_.rtalignchar = 0;
        const auto& pv = core::programValues();
        job_.repleft = qint32(110) * pv.ReportLeftMargin;
        job_.reptop = double(pv.ReportTopMargin) * 250;
        job_.PSNO = 0;
        // The stored style, read once for the job's pages.
        EnsureReportStyleTable();
        job_.style = LoadReportStyle().switches;
    }
    job_.pages.emplace_back();
    job_.layout.pages.emplace_back();
    PreviewPage& pg = page();
    // The new page is already in the list, so the previous one is the second from the end.
    pg.pageno = job_.pages.size() == 1 ? 1 : job_.pages[job_.pages.size() - 2].pageno + 1;
    pg.Lab = QString::number(pg.pageno);
    windowWidth_ = job_.pageWidth;
    windowHeight_ = job_.pageHeight;
    // header stores a widened page in reppgwd and reppght, and later pages pick it up here.
    if (job_.reppgwd >= 1) {
        windowWidth_ = job_.reppgwd;
        windowHeight_ = job_.reppght;
    }
    labcount_ = 1;
    curline_ = 0;
    reportWidth_ = PreviewReportWidth(r_.Coll, pg.wdthmul);
}

// ---- page header and captions ---------------------------------------------------------

void PreviewPageBuilder::header() {
    const ReportJob& j = r_.job;
    db::Recordset& rs = *j.rs;
    const int wd = page().wdthmul;
    const double ht = job_.htmultfactor;
    // The page number.
    {
        report::FontSpec f{job_.fntname, double(job_.fntsize), true};
        // In a report 9000 twips wide the number spans 8200 to 8800 and "Page:" the 500 twips
        // before it. Both are added as plain items, so label() cannot reach them.
        const int labLeft = int(reportWidth_ - 800);
        report::PlacedItem lab = report::labelItem(page().Lab, f, QRect(labLeft, 100, 600, 400),
                                                   report::Alignment::Centre);
        lab.name = QStringLiteral("Lab");
        items().push_back(lab);
        report::PlacedItem lab1 =
            report::labelItem(QStringLiteral("Page:"), f, QRect(labLeft - 500, 100, 500, 400),
                              report::Alignment::Left);
        lab1.name = QStringLiteral("Lab1");
        items().push_back(lab1);
    }
    if (!j.dynamicPrinting && !j.isHideStandardHeader) {
        const auto& heads = core::programValues().ReportHeaderLines;
        for (int i = 0; i < 3; ++i) {
            PreviewLabel& l = loadLabel(labcount_);
            // The rows are derived from labcount_, which is still 1 here; a label loaded earlier
            // would push these lines down.
            const double top =
                i == 0 ? labcount_ * 300 + job_.reptop - 35 : labcount_ * 250 + job_.reptop;
            setLabel(l, job_.repleft, top, double(reportWidth_), i == 0 ? 300 : 250,
                     heads[size_t(i)], 2, true);
            ++labcount_;
        }
    }
    curline_ = 4;
    if (j.AdditionalTopMargin > 0 && j.AdditionalTopMargin <= 4)
        curline_ += double(even(j.AdditionalTopMargin * 6));
    auto headLine = [&](QString& text) {
        loadHEADlabelt(labcount_, double(reportWidth_), 250, job_.repleft,
                       double(even(curline_ * 250 + job_.reptop)), text);
        ++labcount_;
        curline_ += 1;
    };
    QString addhead;
    // The first column that names an addhead field supplies it from the current record, and the
    // loop stops there.
    for (const prnclass& c : r_.Coll)
        if (!c.addhead.trimmed().isEmpty()) {
            addhead = core::ToStr(rs.value(c.addhead.trimmed()));
            break;
        }
    ++labcount_;
    // The first title is placed even when empty, unlike the other heading lines, which are skipped
    // when blank.
    QString first = j.titles[0] + addhead;
    headLine(first);
    // "@#" in the second title empties it for the pages that follow too.
    if (!r_.job.titles[1].trimmed().isEmpty()) headLine(r_.job.titles[1]);
    for (size_t i = 2; i < j.titles.size(); ++i)
        if (!j.titles[i].trimmed().isEmpty()) {
            QString t = j.titles[i];
            headLine(t);
        }
    if (j.AdditionalHeader)
        for (const QString& h : *j.AdditionalHeader)
            if (!h.trimmed().isEmpty()) {
                QString t = h;
                headLine(t);
            }
    curline_ += 0.25;

    // Column captions.
    lh_ = th_ = 100000;
    rh_ = bh_ = 0;
    qint64 offset = 0;
    int captionLines = 0;
    for (size_t i = 0; i < r_.Coll.size(); ++i) {
        const prnclass& c = r_.Coll[i];
        summary_ = c.sumonly;
        PreviewLabel& l = loadLabel(labcount_);
        // A summary-only column shows its caption only with gtotal "Y", but even hidden it keeps
        // its width in the row.
        const bool visible = !c.sumonly || c.gtotal.trimmed().toUpper() == QLatin1String("Y");
        itemOf(l).hidden = !visible;
        const QString cap = c.caption.trimmed();
        // A column of length 0 counts as one piece, so pieces is not asked to divide by it.
        const int n = cap.isEmpty() ? 0 : (c.length == 0 ? 1 : pieces(cap.size(), c.length));
        QString text = n == 1 ? cap : piece(cap, 1, c.length);
        const double width = double(qint64(wd) * c.length);
        const ColumnPlan& p = job_.plans[i];
        const bool right = p.serial || p.kind == ColumnKind::Number || p.kind == ColumnKind::Float;
        // These blanks follow right-aligned captions and hold them off the column's right edge.
        const QString blanks = core::Spaces(job_.rtalignchar);
        const double left = double(job_.repleft + offset);
        setLabel(l, left, curline_ * 250 + job_.reptop, width, ht,
                 right ? rightJustify(text, c.length) + blanks : leftJustify(text, c.length),
                 right ? 1 : 0, true);
        // The gap is added after the last column too, so the row ends up 200 twips wider than
        // PreviewReportWidth gives.
        offset = even(width + double(offset) + 200);
        // Further pieces of a long caption go into labels stacked below the first, and labcount_
        // then stands on the lowest one.
        for (int k = 2; k <= n; ++k) {
            labcount_ = createnewlabel(labcount_, true, -1, false, 0);
            PreviewLabel& next = label(labcount_);
            next.caption = piece(cap, k, c.length);
            relay(next);
        }
        captionLines = qMax(captionLines, n);
        lastBottom_ = label(labcount_).top + label(labcount_).height;
        sethighlightvals(lh_, rh_, th_, bh_, labcount_);
        ++labcount_;
    }
    const qint64 rowWidth = offset;
    // The warning comes at most once per job, on its first page. The page is then widened to the
    // row and the width kept for the pages after it.
    if (job_.pages.size() == 1 && !job_.widthWarned && windowWidth_ < rowWidth) {
        job_.widthWarned = true;
        ui::msgBox(
            QStringLiteral("Some fields in this report will not be Printed in this paper size. ") +
                QStringLiteral(
                    " Please increase the paper width by using Printer option in this report ") +
                QStringLiteral(" and then Page Setting. ") +
                QStringLiteral(
                    " Please either change Page Orientation to  Landscape to increase width ") +
                QStringLiteral(" or set the new page with the following width ") +
                core::FormatAmount(double(rowWidth) / 1440, core::DecimalForm) +
                QStringLiteral(" inches."),
            ui::OkOnly);
        windowWidth_ = rowWidth;
        job_.reppgwd = qint32(rowWidth);
        job_.reppght = qint32(windowHeight_);
    }
    // Written after the possible widening, so the layout gets the final width.
    job_.layout.pageWidth = report::Twips(windowWidth_);
    job_.layout.pageHeight = report::Twips(windowHeight_);
    // Header band and frame lines of the style.
    {
        const PreviewStyle& s = job_.style;
        const double XL = lh_ - 80 < 0 ? lh_ : lh_ - 80;
        const double XR = rh_ - lh_ + 800;
        const double YT = job_.reptop + 270, YB = double(windowHeight_) - 1000;
        if (s.repsethighlight)
            createShapeControl(even(lh_), even(th_), even(rh_ - lh_), even(bh_ - th_));
        auto frame = [&](const char* name, double x1, double y1, double x2, double y2) {
            report::PlacedItem it = report::ruleItem(
                QLine(int(even(x1)), int(even(y1)), int(even(x2)), int(even(y2))), Qt::black);
            it.name = QString::fromLatin1(name);
            items().push_back(std::move(it));
        };
        if (s.repsettopline) frame("Linetop", XL, YT, XR, YT);
        if (s.repsetleftline) frame("Lineleft", XL, YT, XL, YB);
        if (s.repsetrightline) frame("Lineright", XR, YT, XR, YB);
        if (s.repsetbottomline) frame("Linebottom", XL, YB, XR, YB);
    }
    ruleLeft_ = job_.repleft;
    ruleRight_ = job_.repleft + rowWidth;
    rowRight_ = ruleRight_;
    crealineControl(ruleLeft_, ruleRight_, even(curline_ * 250 + job_.reptop - 30),
                    even(curline_ * 250 + job_.reptop - 30));
    // Moves to the last caption line plus a quarter line. From 8.25 with two caption lines it
    // becomes 9.5, which puts the lower rule at 10.5 lines, less 30 twips.
    curline_ = curline_ + captionLines - 1 + 0.25;
    crealineControl(ruleLeft_, ruleRight_, even((curline_ + 1) * 250 + job_.reptop - 30),
                    even((curline_ + 1) * 250 + job_.reptop - 30));
    // The group values of the first record.
    const prnclass& g = r_.Coll.back();
    // The last column carries the group field. Group values are read from the record on the first
    // page only; later pages keep them, so a group can run on across a page break.
    if (g.grpfl.isEmpty()) {
        job_.dbfld.clear();
    } else if (job_.pages.size() == 1) {
        job_.dbfld = mainGroupValue();
        if (!r_.job.group.trimmed().isEmpty()) job_.TMPGRP = subGroupValue();
    }
    extralines_ = 0;
    maxextralines_ = 0;
    firstRow_ = true;
    mainHeader_ = true;
    recordCount_ = 0;
    // By now summary_ holds the sumonly value of the last column.
    if (summary_) curline_ += 1;
}

// Trimming and upper case make "North " and "NORTH" the same group. Without a group field the
// value is empty and the record is not read.
QString PreviewPageBuilder::mainGroupValue() const {
    const QString f = r_.Coll.back().grpfl.trimmed();
    if (f.isEmpty()) return {};
    return core::ToStr(r_.job.rs->value(f)).trimmed().toUpper();
}

QString PreviewPageBuilder::subGroupValue() const {
    const QString f = r_.job.group.trimmed();
    if (f.isEmpty()) return {};
    return core::ToStr(r_.job.rs->value(f)).trimmed().toUpper();
}

}  // namespace printing
