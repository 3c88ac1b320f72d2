/*
 * Walks the recordset down one preview page, drawing rows, group headings, totals and closing
 * footers until the page is full or the data ends. records() drives it: a record of the current
 * group goes through groupHeader() and row(), while a record of a new group first brings out the
 * old group's totals and is then looked at again. row() adds amounts to the shared totals and
 * stores the column positions there, which totalPair() uses to place the sums. Positions count in
 * curline_, lines of 250 twips below reptop. A full page leaves the recordset where it stands, so
 * the next builder resumes there with the totals and group values kept in the job.
 */
#include <cmath>

#include "PreviewPage.h"
#include "PreviewPageBuilder.h"
#include "PreviewText.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/Settings.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "app/core/ValueTests.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/ReportTemplate.h"

namespace printing {

namespace {

using namespace previewtext;
// Falls back to escape and G when code 14 is empty. textCell() needs a non-empty text here: a
// search for an empty string always succeeds and would turn every line bold.
QString boldOnCode() {
    const QString c = PrinterCode(14);
    return c.isEmpty() ? QString(QChar(27)) + QLatin1Char('G') : c;
}

// The closing counterpart, with escape and H as its fallback for the same reason.
QString boldOffCode() {
    const QString c = PrinterCode(15);
    return c.isEmpty() ? QString(QChar(27)) + QLatin1Char('H') : c;
}

QString countText(double n) {
    return QString::number(qint64(std::nearbyint(n)));
}

}  // namespace

// The builder is a temporary, so curline_, labcount_, firstRow_ and the header flags start afresh
// on each page, while PSNO, dbfld, TMPGRP and the totals carry on in the job.
void BuildPreviewPage(PreviewJob& job) {
    PreviewPageBuilder(job).build();
}

// records() comes last because it moves curline_ and labcount_ on from where they stand and may
// end the page at any record.
void PreviewPageBuilder::build() {
    setUp();
    header();
    records();
}

// The page is added to the job and to the layout together, so the two lists stay in step. Neither
// setUp() nor header() runs, so font and line height are whatever the job already holds.
void PreviewPageBuilder::beginBarePage(qint64 windowWidth, qint64 windowHeight,
                                       qint64 reportWidth) {
    job_.pages.emplace_back();
    job_.layout.pages.emplace_back();
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
    reportWidth_ = reportWidth;
}

// Draws a level rule from 100 twips left of the report's margin to the right end that row() leaves
// in rowRight_.
void PreviewPageBuilder::ruleAt(double y) {
    crealineControl(job_.repleft - 100, rowRight_, even(y), even(y));
}

// Needs at least one column, as the last one's grpfl decides whether the report is grouped. A
// return before the end of the data leaves the page not completed, and the unread record is taken
// up by the next page.
void PreviewPageBuilder::records() {
    db::Recordset& rs = *r_.job.rs;
    const prnclass& g = r_.Coll.back();
    const bool grouped = !g.grpfl.trimmed().isEmpty();
    const double ht = job_.htmultfactor;
    for (;;) {
        if (rs.eof()) {
            lastFooters();
            return;
        }
        ++recordCount_;
        lh_ = th_ = 100000;
        rh_ = bh_ = 0;
        if (maxextralines_ != 0) extralines_ = maxextralines_;
        // Steps past the row above and its wrapped lines: with ht 230 and 2 extra lines, 0.92 * 2
        // + 1.04 gives 2.88 lines, or 720 twips. A summary report draws no rows, so there
        // groupTotals() does the moving.
        if (!summary_) curline_ += (ht / 250) * extralines_ + 0.04 + 1;
        if (!roomFor(curline_)) return;  // the page is full: the record opens the next
        // Cleared once used, so that textCell() gathers the new row's maximum and groupTotals(),
        // which adds extralines_ to its own line, does not count the same lines twice.
        extralines_ = 0;
        maxextralines_ = 0;
        bool same = true;
        if (grouped) {
            same = mainGroupValue() == job_.dbfld.trimmed().toUpper();
            if (same && !r_.job.group.trimmed().isEmpty()) same = subGroupValue() == job_.TMPGRP;
        }
        if (!same) groupLevel_ = 1;
        // The shading follows passes of this loop on this page, and a pass that only draws totals
        // counts as one too.
        difference_ = recordCount_ % 2 == 0 && job_.style.repsetdifference;
        if (!same) {
            if (!groupFooters()) return;
            // The recordset must not move here. groupFooters() has taken over this record's group
            // values, so the next pass finds it in the current group and draws it as a row.
            continue;
        }
        ++job_.PSNO;
        if (grouped) {
            if (!groupHeader()) return;
            row(true);
        } else {
            row(false);
        }
        rs.moveNext();
        firstRow_ = false;
        newGroup_ = false;
    }
}

// Prints the headings due before a row and returns false when the group must open a new page. With
// sub-groups, headerFlag_ stops it after the first row until groupFooters() sets it again; without
// them, groupLevel_ keeps the main heading from repeating.
bool PreviewPageBuilder::groupHeader() {
    if (!headerFlag_) return true;
    db::Recordset& rs = *r_.job.rs;
    auto printLines = [&](const QString& text) {
        const QStringList lines = textLines(text);
        for (int i = 0; i < lines.size(); ++i) {
            const QString line = lines[i].trimmed();
            // Blank lines are dropped only after the first, so an empty heading still makes one
            // call.
            if (i > 0 && line.isEmpty()) continue;
            printGroupHeaderLabel(labcount_, curline_, line, 0, lastBottom_);
        }
    };
    if (mainHeader_) {
        for (const prnclass& c : r_.Coll) {
            const QString field = c.grpfl.trimmed();
            if (field.isEmpty()) continue;
            const QString v = core::ToStr(rs.value(field)).trimmed();
            // A page break only where a group begins, never inside one.
            if (newGroup_ && !firstRow_ && c.newpage && v.toUpper() == job_.dbfld) {
                // Takes back the number records() has just given, since the same record is
                // numbered again on the next page. There firstRow_ is true and newGroup_ false, so
                // the break is not repeated.
                --job_.PSNO;
                return false;
            }
            // Only the first grouping column met after a group change prints a heading; records()
            // sets the level back to 1 when a group ends.
            if (groupLevel_ == 1) {
                QString text = v;
                if (!r_.job.GRPCAP.isEmpty()) {
                    DYNFUNC fn;
                    text = EvalReportExpression(r_.job.GRPCAP, &rs, fn);
                }
                printLines(text);
            }
            ++groupLevel_;
        }
    }
    if (!r_.job.group.trimmed().isEmpty()) {
        job_.TMPGRP = subGroupValue();
        headerFlag_ = false;
        QString text = core::ToStr(rs.value(r_.job.group.trimmed())).trimmed();
        if (!r_.job.SUBGRPCAP.trimmed().isEmpty()) {
            DYNFUNC fn;
            text = EvalReportExpression(r_.job.SUBGRPCAP, &rs, fn);
        }
        printLines(text);
    }
    return true;
}

// Draws one record across the columns and adds its amounts to the totals. Columns lie 200 twips
// apart: at 110 twips a character, a column of 10 is 1100 wide and the next starts 1300 further
// right.
void PreviewPageBuilder::row(bool grouped) {
    db::Recordset& rs = *r_.job.rs;
    const int wd = page().wdthmul;
    const double ht = job_.htmultfactor;
    const QString blanks = core::Spaces(job_.rtalignchar);
    double rowBottom = 0;
    lh_ = th_ = 100000;
    rh_ = bh_ = 0;
    qint64 offset = 0;
    for (size_t i = 0; i < r_.Coll.size(); ++i) {
        const prnclass& c = r_.Coll[i];
        const ColumnPlan& p = job_.plans[i];
        const double left = double(job_.repleft + offset);
        const double width = double(qint64(wd) * c.length);
        const bool grpfld = grouped && c.varname.trimmed().compare(QLatin1String("grpfld"),
                                                                   Qt::CaseInsensitive) == 0;
        static const base::Value none;
        const base::Value& v = p.serial ? none : CellValue(rs, p, c);
        // In a summary report the columns still take their width, so the totals find their places
        // although no label is drawn. The grpfld column of a grouped row takes no width at all.
        if (summary_ || grpfld) {
            if (summary_) offset += qint64(width) + 200;
        } else {
            PreviewLabel& l = loadLabel(labcount_);
            setLabel(l, left, curline_ * 250 + job_.reptop, width, ht, {}, 0, false);
            rowBottom = qMax(rowBottom, l.top + l.height);
            if (grouped && job_.style.repsetVerticalline)
                createnewline(even(l.left + l.width + 100), even(l.top), even(l.height));
            if (p.serial) {
                l.caption =
                    core::FormatAmount(double(job_.PSNO), core::WholeNumberForm, false, true,
                                       c.length, false, std::nullopt, c.DECIMALPLACES) +
                    blanks;
                relay(l);
            } else if (p.kind == ColumnKind::Number || p.kind == ColumnKind::Float) {
                l.alignment = 1;
                const bool isFloat = p.kind == ColumnKind::Float;
                // Nulls differ by report: a grouped row leaves the cell empty, while an ungrouped
                // row shows a Float null as a formatted zero and leaves a Number null empty.
                if (grouped) {
                    if (!v.isNull())
                        l.caption = core::FormatAmount(core::ToDbl(v), numberForm(c),
                                                       isFloat && c.showdrcr, c.showzero, c.length,
                                                       c.showunit, std::nullopt, c.DECIMALPLACES) +
                                    blanks;
                } else if (isFloat) {
                    l.caption = core::FormatAmount(v.isNull() ? 0.0 : core::ToDbl(v), numberForm(c),
                                                   c.showdrcr, c.showzero, c.length, c.showunit,
                                                   std::nullopt, c.DECIMALPLACES) +
                                blanks;
                } else if (!v.isNull()) {
                    l.caption =
                        core::FormatAmount(core::ToDbl(v), core::WholeNumberForm, false, c.showzero,
                                           c.length, c.showunit, std::nullopt, c.DECIMALPLACES) +
                        blanks;
                }
                relay(l);
            } else if (p.kind == ColumnKind::Date) {
                l.caption = ReportDateText(v, c);
                relay(l);
            } else if (!v.isNull()) {
                textCell(l, c, v, grouped, rowBottom);
            }
            offset += qint64(width) + 200;
            // textCell() may have moved labcount_ on to its last continuation, so the number
            // passed is that of the cell's last label, and the next column begins after it.
            sethighlightvals(lh_, rh_, th_, bh_, labcount_);
            ++labcount_;
        }
        // Runs for summary rows and hidden columns too, since their totals are still printed. A
        // null adds nothing to the sums but counts as a record.
        if (flagY(c.subtotal) || flagY(c.gtotal)) {
            if (labelTot* lt = r_.labelcoll.find(c.varname)) {
                const double dv = v.isNull() ? 0.0 : core::ToDbl(v);
                lt->cntGtot += 1;
                lt->cntSUBTOT += 1;
                lt->subtot += dv;
                lt->gtot += dv;
                // SUBTOT1 holds the sub-group's sum, subtot the main group's and gtot the whole
                // report's. The first two are zeroed as groupTotals() prints them, the last is
                // never reset here.
                if (grouped) {
                    lt->cntsubtot1 += 1;
                    lt->SUBTOT1 += dv;
                }
                // Keeps the column's place for totalPair(), which may draw the sum on a later
                // page.
                lt->lbleft = qint32(left);
                lt->lbwidth = qint32(width);
            }
        }
    }
    // A summary row has no labels: no band or rule would have a place.
    if (!summary_) {
        if (difference_) createShapeControl(even(lh_), even(th_), even(rh_ - lh_), even(bh_ - th_));
        // Kept apart because records() resets lh_ and rh_ before a group's totals are drawn, and
        // the sub-total band still needs the width of the last row.
        if (grouped) rowWidth_ = even(rh_ - lh_);
        // rowBottom is the lowest bottom among the row's labels, continuations included, so the
        // rule clears the tallest cell.
        if (job_.style.repsethorizontalline)
            crealineControl(ruleLeft_, ruleRight_, even(rowBottom + 5), even(rowBottom + 5));
    }
    rowRight_ = job_.repleft + offset;
}

// Fills the cell's first label and adds a continuation label below for each further line or piece.
// On return labcount_ is the last label used, and maxextralines_ has grown if this cell is the
// tallest so far.
void PreviewPageBuilder::textCell(PreviewLabel& first, const prnclass& c, const base::Value& v,
                                  bool grouped, double& rowBottom) {
    first.caption.clear();
    const QString text =
        c.masttabname.trimmed().isEmpty() ? core::ToStr(v) : job_.lookups->lookup(c, v);
    const QString font = c.repfontname.trimmed();
    QStringList lines = textLines(text);
    if (!r_.job.WRAPREPORT) lines = QStringList{lines.value(0)};
    extralines_ = 0;
    const int wd = page().wdthmul;
    // Continuations of an ungrouped column may run wider than the column itself; 0 asks for no
    // widening.
    const double extW =
        !grouped && c.extendbeyondlimit > c.length ? double(qint64(wd) * c.extendbeyondlimit) : 0;
    const QString on = boldOnCode(), off = boldOffCode();
    auto style = [&](PreviewLabel& l, bool bold) {
        if (!font.isEmpty()) itemOf(l).font.name = font;
        if (bold) itemOf(l).font.bold = true;
    };
    auto continuation = [&](const QString& caption, bool bold) {
        labcount_ = createnewlabel(labcount_, false, -1, false, extW);
        PreviewLabel& l = label(labcount_);
        l.caption = caption;
        style(l, bold);
        relay(l);
        if (job_.style.repsetVerticalline)
            createnewline(even(l.left + l.width + 100), even(l.top), even(l.height));
        rowBottom = qMax(rowBottom, l.top + l.height);
    };
    for (int j = 0; j < lines.size(); ++j) {
        bool bold = false;
        QString line = grouped ? lines[j].trimmed() : rtrim(lines[j]);
        // The wider limit applies from the second text line on, as the first shares its line with
        // the neighbouring columns.
        int w = c.length;
        if (!grouped && j >= 1 && c.extendbeyondlimit > c.length) w = c.extendbeyondlimit;
        // The codes come out before the line is cut to its width: they take no room.
        if (line.contains(on, Qt::CaseInsensitive)) {
            // Bold covers the whole line, wherever in it the code stood.
            bold = true;
            line.remove(on);
        }
        // A line with only the closing code is bold as well, as it ends a run begun on an earlier
        // line.
        if (line.contains(off, Qt::CaseInsensitive)) {
            bold = true;
            line.remove(off);
        }
        // Without wrapping the line is cut or padded to exactly w characters, so it never reaches
        // the branches that split it.
        if (!r_.job.WRAPREPORT) line = leftJustify(line, w);
        if (line.trimmed().isEmpty()) continue;
        PreviewLabel& cur = label(labcount_);
        // The first line that is not blank goes into the cell's own label; later ones find a
        // caption there and become continuations.
        if (cur.caption.isEmpty()) {
            if (line.size() <= w) {
                cur.caption = line;
                style(cur, bold);
                relay(cur);
                extralines_ = 1;
            } else {
                // For example, 45 characters at a width of 20 make 3 pieces, the last padded from
                // 5 to 20. The first fills this label and the other two go below it.
                const int n = pieces(line.size(), w);
                extralines_ = n;
                cur.caption = piece(line, 1, w);
                style(cur, bold);
                relay(cur);
                for (int k = 2; k <= n; ++k) continuation(piece(line, k, w), bold);
            }
            rowBottom = qMax(rowBottom, cur.top + cur.height);
        } else if (line.size() <= w) {
            continuation(line, bold);
            extralines_ += 1;
        } else {
            const int n = pieces(line.size(), w);
            extralines_ += n;
            for (int k = 1; k <= n; ++k) continuation(piece(line, k, w), bold);
        }
    }
    const PreviewLabel& last = label(labcount_);
    lastBottom_ = last.top + last.height + job_.htmultfactor;
    // The first line sits on the row's own line, so 3 printed lines count as 2 extra.
    if (extralines_ > 0) extralines_ -= 1;
    if (r_.job.extralinespace) extralines_ += 1;
    // Keeps the largest count among the row's cells, by which records() then moves down.
    if (maxextralines_ <= extralines_) maxextralines_ = int(std::nearbyint(extralines_));
}

// Draws one column's sum in bold, right-aligned at the place row() stored, with the row's caption
// before it when drawCaption is set. Uses one label number, or two with the caption.
void PreviewPageBuilder::totalPair(const prnclass& c, double y, double captionWidth,
                                   const QString& caption, bool drawCaption, double value,
                                   bool drcr, bool grand) {
    const double ht = job_.htmultfactor;
    const labelTot* lt = r_.labelcoll.find(c.varname);
    QString text = core::FormatAmount(value, numberForm(c), drcr, true, c.length, c.showunit,
                                      std::nullopt, c.DECIMALPLACES) +
                   core::Spaces(job_.rtalignchar);
    if (grand) text = QLatin1Char(' ') + text;
    if (drawCaption) {
        // A caption that would run into the amount below the first column (a
        // totalled first column) keeps its line, and the row's amounts go one line
        // lower, instead of the two being printed over each other.
        const report::FontSpec bold{job_.fntname, double(job_.fntsize), true};
        // With repleft 500 and a caption 1400 wide the caption ends at 1900. An amount 700 wide in
        // a column from 500 to 1600 starts at 900, so the amounts drop by 250 twips. The drop
        // holds for the row's later columns until endTotalsRow().
        const double captionRight =
            double(job_.repleft) + std::min(captionWidth, report::textWidth(caption, bold));
        const double amountLeft =
            lt ? lt->lbleft + lt->lbwidth - report::textWidth(text, bold) : captionRight;
        if (captionRight + 60 > amountLeft) totalsDrop_ = 250;
        PreviewLabel& l = loadLabel(labcount_);
        setLabel(l, job_.repleft, y, captionWidth, ht, caption, 0, true);
        ++labcount_;
    }
    PreviewLabel& l = loadLabel(labcount_);
    setLabel(l, lt ? lt->lbleft : 0, y + totalsDrop_, lt ? lt->lbwidth : 0, ht, text, 1, true);
    lastBottom_ = l.top + l.height;
    ++labcount_;
}

// Only the first totalled column matters, as the caption is drawn with that one. 3000 twips is the
// widest caption the callers allow, so this can reserve a line that totalPair() does not use in
// the end.
bool PreviewPageBuilder::totalsMayDrop() const {
    for (const prnclass& c : r_.Coll) {
        if (!flagY(c.subtotal) && !flagY(c.gtotal)) continue;
        const labelTot* lt = r_.labelcoll.find(c.varname);
        return lt && lt->lbleft < double(job_.repleft) + 3000;
    }
    return false;
}

// Call it after the row's last totalPair(): a drop of 250 moves curline_ on by one line, and left
// uncleared it would shift the next total row too.
void PreviewPageBuilder::endTotalsRow() {
    curline_ += totalsDrop_ / 250;
    totalsDrop_ = 0;
}

void PreviewPageBuilder::groupTotals(bool mainEnded, double captionWidth) {
    const double ht = job_.htmultfactor;
    // Read anew at each call, so it follows curline_ as the rows below move it. Both callers come
    // here with extralines_ at 0.
    auto y = [&] { return (curline_ + extralines_) * 250 + job_.reptop; };
    // records() does not move down in a summary report, so the lines between its totals are added
    // here.
    if (summary_) curline_ += 1;
    if (!r_.job.group.trimmed().isEmpty()) {
        bool first = true;
        for (const prnclass& c : r_.Coll) {
            if (!flagY(c.subtotal)) continue;
            labelTot* lt = r_.labelcoll.find(c.varname);
            if (!lt) continue;
            ruleAt(y() + 10);
            // The caption once, beside the first column's total.
            totalPair(c, y(), captionWidth,
                      QStringLiteral("Sub Total (") + countText(lt->cntsubtot1) + ")", first,
                      lt->SUBTOT1, c.showdrcr, false);
            first = false;
            ruleAt(lastBottom_ + 10);
            // Zeroed only once printed, so a page that ends before its totals hands the sums on
            // intact.
            lt->SUBTOT1 = 0;
            lt->cntsubtot1 = 0;
        }
        endTotalsRow();
        // Comes after endTotalsRow(), so the band lies on the line of the amounts even when they
        // dropped.
        if (job_.style.repsethighlight)
            createShapeControl(job_.repleft, even(y()), rowWidth_, even(ht));
        curline_ += 1;
    }
    if (summary_) curline_ += 1;
    // When only a sub-group ended, subtot and cntSUBTOT go on adding up for the main group.
    if (!mainEnded) return;
    bool first = true;
    for (const prnclass& c : r_.Coll) {
        if (!flagY(c.subtotal)) continue;
        labelTot* lt = r_.labelcoll.find(c.varname);
        if (!lt) continue;
        // Takes the line only when there is a total to draw, so a report without totalled columns
        // gains no gap here.
        if (first) {
            curline_ += 1;
            ruleAt(y() + 10);
        }
        totalPair(c, y(), captionWidth, QStringLiteral("Total (") + countText(lt->cntSUBTOT) + ")",
                  first, lt->subtot, c.showdrcr, false);
        first = false;
        ruleAt(lastBottom_ + 10);
        lt->subtot = 0;
        lt->cntSUBTOT = 0;
    }
    endTotalsRow();
    if (summary_) curline_ += 1;
}

// Closes the group that ended and makes the current record's values the new group. On false
// nothing has changed, so the next page finds the same group change and starts with these totals.
bool PreviewPageBuilder::groupFooters() {
    const bool subGroups = !r_.job.group.trimmed().isEmpty();
    // Every total row is drawn where the page still has room for it; otherwise the
    // page ends and the next page opens with the totals of the group that ended.
    const double need = (subGroups ? 1 : 0) + 2 + (r_.job.extraspaceingrp ? 4 : 0) +
                        (summary_ ? 3 : 0) + (totalsMayDrop() ? 2 : 0);
    // With sub-groups and no other extras 3 lines are needed. The first pass of a page skips the
    // test, as otherwise totals too tall for the room would open new pages without end.
    if (!firstRow_ && !roomFor(curline_ + need)) return false;
    mainHeader_ = true;
    if (subGroups) {
        mainHeader_ = false;
        job_.TMPGRP = subGroupValue();
    }
    // dbfld still holds the group that ended here; it must be replaced only after this comparison.
    const bool mainEnded = !subGroups || mainGroupValue() != job_.dbfld.trimmed().toUpper();
    groupTotals(mainEnded, 2000);
    headerFlag_ = true;
    if (mainEnded) {
        mainHeader_ = true;
        job_.dbfld = mainGroupValue();
        newGroup_ = true;
        if (r_.job.extraspaceingrp) curline_ += 4;
    }
    firstRow_ = false;
    return true;
}

// Draws the closing totals, footer lines, patient count and closing line. It may stop with false
// at several points and is entered again on the next page, where the job's progress fields skip
// what is done.
bool PreviewPageBuilder::lastFooters() {
    const ReportJob& j = r_.job;
    const double ht = job_.htmultfactor;
    const prnclass& g = r_.Coll.back();
    if (!job_.isPAgeBreakfromFooter) {
        const bool subGroups = !j.group.trimmed().isEmpty(), grouped = !g.grpfl.trimmed().isEmpty();
        // The closing totals stay together, where the page has room for them.
        const double need = (subGroups ? 2.04 : 0) + 4.08 + 1.25 + (ht / 250) * maxextralines_ * 3 +
                            (summary_ ? 3 : 0) + (totalsMayDrop() ? 3 : 0);
        if (!firstRow_ && !roomFor(curline_ + need)) return false;
        // The last group's totals stand where every other group's do: past the
        // lines of its last row, as the walk of the records moves on before a
        // group's totals.
        if (maxextralines_ != 0) extralines_ = maxextralines_;
        // With sub-groups, no wrapped lines and no other extras, the room asked for above is 2.04
        // + 4.08 + 1.25 = 7.37 lines, and this step uses the first of them.
        if (!summary_) curline_ += (ht / 250) * extralines_ + 0.04 + 1;
        extralines_ = 0;
        if (subGroups || grouped)
            groupTotals(grouped, 3000);
        else
            ruleAt(curline_ * 250 + job_.reptop - 10);  // the rows' closing rule
        curline_ += 0.04 + 2;
        if (j.showgt) {
            const double gy = curline_ * 250 + job_.reptop;
            bool drawn = false;
            for (const prnclass& c : r_.Coll) {
                // A column with either flag gets a grand total, whereas the group totals look at
                // subtotal alone.
                if (!flagY(c.subtotal) && !flagY(c.gtotal)) continue;
                labelTot* lt = r_.labelcoll.find(c.varname);
                if (!lt) continue;
                totalPair(c, gy, 3000,
                          QStringLiteral("Grand Total (") +
                              core::FormatAmount(lt->cntGtot, core::WholeNumberForm, false, true, 0,
                                                 false, std::nullopt, -1) +
                              "): ->",
                          !drawn, lt->gtot, c.showdrcr, true);
                drawn = true;
            }
            // The band shades the grand total row: none without one.
            if (drawn && job_.style.repsethighlight)
                createShapeControl(job_.repleft, even(gy), even(rh_ - lh_), even(ht));
            endTotalsRow();
        }
        ruleAt(lastBottom_ + 50);
    }
    // Set once the totals are drawn, so a page that only continues the footers does not print them
    // again.
    job_.isPAgeBreakfromFooter = true;
    curline_ += 1.25;
    const int count = int(job_.collRepFooterCollection.size());
    // Resumes after the last line taken: stopped at 3 of 5, the next page starts with 4. After the
    // fifth the loop has nothing left to do.
    for (int i = job_.intLastFooterPrinted > 0 ? job_.intLastFooterPrinted + 1 : 1; i <= count;
         ++i) {
        job_.intLastFooterPrinted = i;
        if (!printReportFooter(job_.collRepFooterCollection[i - 1], curline_)) return false;
    }
    QString closing;
    if (!j.reportID.trimmed().isEmpty())
        closing = QStringLiteral("Report ID ") + j.reportID + QStringLiteral("     ");
    if (core::ToBool(core::GetSetting(QStringLiteral("syreprundat"), QStringLiteral("N"))) &&
        !j.hideRundate)
        closing += QStringLiteral(" Run Date : ") +
                   core::ServerNow().format(core::DateFormatString(1, 11)) +
                   QStringLiteral(" Printed by ") + core::app().currentUserName;
    // countLineDone keeps this line from appearing twice when the closing line after it no longer
    // fits and needs another page.
    if (!job_.countLineDone && !j.countnum.trimmed().isEmpty()) {
        if (!roomFor(curline_ + 1)) return false;
        printReportFooter(QStringLiteral("Total No. Of Patient ") + j.countnum, curline_);
        curline_ += 1.25;
        job_.countLineDone = true;
    }
    if (!closing.trimmed().isEmpty()) {
        if (!roomFor(curline_ + 1)) return false;
        printReportFooter(closing, curline_);
    }
    // Reached only when nothing is left to print; PreviewJob::complete() reads this flag from the
    // last page.
    page().isReportCompleted = true;
    return true;
}

}  // namespace printing
