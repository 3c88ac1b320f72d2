/*
 * Turns one report job into a paged PDF: generateReport plans the columns, picks the page size
 * from their widths, hands the headings to the page layer pdf_ and walks the recordset once. A
 * change of group or sub-group ends the inner row loop, which brings the totals and then the next
 * header. The recordset's current row is shared state: headers and cells read the row they
 * describe, while group footers run after the cursor has moved on. Sums gather in r_.labelcoll,
 * and the two group levels are cleared as their rows print. The finished file is mailed or opened.
 */
#include "clsReportWriter.h"

#include "TabularReportServices.h"
#include "TotalRules.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/ProgramValues.h"
#include "app/core/Settings.h"
#include "app/core/Statements.h"
#include "app/core/ValueTests.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/ReportTemplate.h"
#include "app/printing/WordDocuments.h"

namespace printing {

namespace {

constexpr double charWidth = 0.18;
// A group caption's template over the current row, with functions of its own.
QString evalCaption(const QString& text, const db::Recordset& rs) {
    DYNFUNC fn;
    return EvalReportExpression(text, &rs, fn);
}

}  // namespace

QString clsReportWriter::replacesplchar(QString text) {
    text.remove(QStringLiteral("@#"));
    for (int entry : {14, 15, 16, 17, 18, 26}) text.remove(PrinterCode(entry));
    return text;
}

clsPDFcaptionDefinition clsReportWriter::createPdfCaption(double left, const QString& text,
                                                          double width, int characters, int align,
                                                          bool bold, bool wrap) const {
    clsPDFcaptionDefinition c;
    c.m_left = left;
    c.m_text = text;
    c.m_width = width;
    // Narrowed to 16 bits, so a length has to stay within 32767.
    c.m_lengthinchar = qint16(characters);
    c.m_align = align;
    c.m_isbold = bold;
    c.m_wrap = wrap;
    return c;
}

QString clsReportWriter::numberText(const prnclass& c, const ColumnPlan& p, const base::Value& v,
                                    bool drcr) const {
    // A nonzero amttype decides the number form; showdecimal counts only when amttype is zero.
    // showdrcr takes effect only in a Float column and only when the caller passes drcr.
    const int form =
        c.amttype != 0 ? core::MapAlignment(c.amttype) : core::AlignCode(c.showdecimal);
    return core::FormatAmount(v, form, drcr && p.kind == ColumnKind::Float && c.showdrcr,
                              c.showzero, c.length, c.showunit, std::nullopt, c.DECIMALPLACES);
}

// Builds the current record's cells in column order, reading plans_, cellTexts_ and looksUp_ at
// the column's index, so generateReport must have filled all three first. A null value leaves the
// text empty but still gets its cell.
PdfRow clsReportWriter::dataRow() {
    db::Recordset& rs = *r_.job.rs;
    PdfRow row;
    row.reserve(r_.Coll.size());
    for (size_t i = 0; i < r_.Coll.size(); ++i) {
        const prnclass& c = r_.Coll[i];
        const ColumnPlan& p = plans_[i];
        QString text;
        int align = 0;
        bool bold = false;
        bool wrap = false;
        if (p.serial) {
            text = core::FormatAmount(PSNO, core::WholeNumberForm, false, true, c.length, false,
                                      std::nullopt, c.DECIMALPLACES);
            align = 1;
        } else {
            const base::Value& v = CellValue(rs, p, c);
            // Each column has its own cache because the same number can print differently under
            // another column's form, length or decimals. Whatever numberText reads besides the
            // value must stay fixed during the run.
            if (p.kind == ColumnKind::Float || p.kind == ColumnKind::Number) {
                // The text depends on the value only through its number.
                if (!v.isNull())
                    text = cellTexts_[i].text(core::ToDbl(v),
                                              [&] { return numberText(c, p, v, true); });
                align = 1;
            } else if (p.kind == ColumnKind::Date) {
                const base::DateTime d = core::ToDate(v);
                // Null dates and serials below 3 print blank. showtime wins over the length;
                // without it a column of 11 characters gets 05/Mar/2024, which fills it exactly,
                // and one of 10 gets 05/03/24.
                if (!v.isNull() && d.serial() >= 3.0)
                    text = cellTexts_[i].text(d.serial(), [&] {
                        return d.format(c.showtime      ? QStringLiteral("dd/MMM/yyyy h:mm")
                                        : c.length > 10 ? QStringLiteral("dd/MMM/yyyy")
                                                        : QStringLiteral("dd/MM/yy"));
                    });
            } else if (!v.isNull()) {
                text = looksUp_[i] ? lookups_.lookup(c, v) : CellString(v);
                // The codes are looked for only in a text holding one's first character.
                if (!allCodes_ || HoldsAnyOf(text, codeStarts_)) {
                    // Entries 14 and 17 make the whole cell bold, the other three are only
                    // stripped. The test must come before the loop that removes the codes.
                    bold = text.contains(PrinterCode(14)) || text.contains(PrinterCode(17));
                    for (int entry : {14, 15, 17, 18, 16}) text.remove(PrinterCode(entry));
                }
                wrap = r_.job.WRAPREPORT;
            }
        }
        row.push_back(
            createPdfCaption(c.leftofCaption, text, c.widthofCaption, c.length, align, bold, wrap));
    }
    return row;
}

// Tells whether the current record still belongs to the group being printed. The values compared
// with were taken from the group's first record, so that record has to pass, or the outer loop in
// generateReport would never move on. With no group every record passes.
bool clsReportWriter::chkGrpCondition() {
    if (!hasGroup_) return true;
    db::Recordset& rs = *r_.job.rs;
    if (groupText_->normalisedOf(rs) != dbNormal_) return false;
    if (r_.job.group.trimmed().isEmpty()) return true;
    return normalised(core::ToStr(rs.value(r_.job.group))) == normalised(subValue_);
}

void clsReportWriter::printGrp() {
    db::Recordset& rs = *r_.job.rs;
    // A blank GRPCAP falls back to the group field's own value. Either way the text comes from the
    // current record, so the cursor must stand on the group's first one.
    const QString text = r_.job.GRPCAP.trimmed().isEmpty() ? core::ToStr(rs.value(groupField_))
                                                           : evalCaption(r_.job.GRPCAP, rs);
    pdf_.collGrpHeader = PdfRow{createPdfCaption(0, text, reportWidth_, 75, 3, true, true)};
    pdf_.PrintGroupHeader();
}

void clsReportWriter::printSubGrp() {
    db::Recordset& rs = *r_.job.rs;
    const QString text = r_.job.SUBGRPCAP.trimmed().isEmpty() ? core::ToStr(rs.value(r_.job.group))
                                                              : evalCaption(r_.job.SUBGRPCAP, rs);
    pdf_.collSubGrpHeader = PdfRow{createPdfCaption(0, text, reportWidth_, 75, 3, true, true)};
    pdf_.PrintSubGroupHeader();
}

// Runs before generateReport stores the new group value, so dbfld_ still holds the previous
// group's. Groups A, A, B with sub-groups 1, 2, 1 give the headers A and 1, then 2 alone, then B
// and 1.
void clsReportWriter::PrintGroupHeader() {
    if (!hasGroup_) return;
    if (r_.job.group.trimmed().isEmpty()) {
        printGrp();
        return;
    }
    db::Recordset& rs = *r_.job.rs;
    if (normalised(core::ToStr(rs.value(groupField_))) != normalised(dbfld_)) printGrp();
    printSubGrp();
}

void clsReportWriter::totalRow(int level) {
    // A report that totals nothing gets no total rows.
    bool any = false;
    for (const prnclass& c : r_.Coll) any = any || totalled(c);
    if (!any) return;
    static const QString labels[] = {QStringLiteral("Total ("), QStringLiteral("Total ("),
                                     QStringLiteral("G. Total (")};
    PdfRow row;
    for (size_t i = 0; i < r_.Coll.size(); ++i) {
        const prnclass& c = r_.Coll[i];
        if (!totalled(c)) continue;
        labelTot* t = r_.labelcoll.find(c.varname);
        if (!t) continue;
        const double count = level == SubGroupTotal ? t->cntsubtot1
                             : level == GroupTotal  ? t->cntSUBTOT
                                                    : t->cntGtot;
        const double sum = level == SubGroupTotal ? t->SUBTOT1
                           : level == GroupTotal  ? t->subtot
                                                  : t->gtot;
        // The first totalled column also supplies the label, at the left edge and with its row
        // count: 12 records in a group give "Total (12)".
        if (row.empty()) {
            const QString label =
                labels[level] + QString::number(qint64(std::nearbyint(count))) + QLatin1Char(')');
            row.push_back(createPdfCaption(0, label, 4, int(label.size()), 0, true, false));
        }
        row.push_back(createPdfCaption(c.leftofCaption, numberText(c, plans_[i], sum, true),
                                       c.widthofCaption, c.length, 1, true, false));
        // A group total clears the sub-group sums too, because without sub-groups they grow but
        // are never printed. The grand figures are left standing.
        if (level == SubGroupTotal) {
            t->cntsubtot1 = t->SUBTOT1 = 0;
        } else if (level == GroupTotal) {
            t->cntSUBTOT = t->cntsubtot1 = t->subtot = t->SUBTOT1 = 0;
        }
    }
    pdf_.DrawLine(*pdf_.standLine);
    pdf_.printReportRow(row);
    pdf_.DrawLine(*pdf_.standLine);
}

// By now the cursor is on the next group's first record or at the end, so eof is tested before the
// field is read. The sub-group row comes first because the group total clears its sums.
void clsReportWriter::PrintGroupFooter() {
    if (!hasGroup_) return;
    db::Recordset& rs = *r_.job.rs;
    const bool subGrouped = !r_.job.group.trimmed().isEmpty();
    if (subGrouped) totalRow(SubGroupTotal);
    if (!subGrouped || rs.eof() ||
        normalised(core::ToStr(rs.value(groupField_))) != normalised(dbfld_))
        totalRow(GroupTotal);
}

void clsReportWriter::printReportFooter() {
    totalRow(GrandTotal);
}

void clsReportWriter::generateReport() {
    db::Recordset& rs = *r_.job.rs;
    ReportJob& job = r_.job;
    QStringList footers(job.footers.begin(), job.footers.end());
    if (job.Additionalfooter) footers += *job.Additionalfooter;
    // These vectors and totals run parallel to r_.Coll, so no column may be added or moved from
    // here on.
    plans_ = PlanColumns(rs, r_.Coll);
    cellTexts_.assign(r_.Coll.size(), CellTextCache());
    looksUp_ = LookedUpColumns(r_.Coll);
    const std::vector<labelTot*> totals = ColumnTotals(r_.Coll, r_.labelcoll);
    codeStarts_.clear();
    allCodes_ = true;
    // An empty code has no first character to collect and would be found in every text, so it
    // turns off the quick test in dataRow instead.
    for (int entry : {14, 15, 17, 18, 16}) {
        if (PrinterCode(entry).isEmpty())
            allCodes_ = false;
        else
            codeStarts_ += PrinterCode(entry).front();
    }

    double w = 0;
    // Ten columns of 12 characters make 21.6 plus nine gaps of 0.1, or 22.5, which picks page size
    // 1. From 27.5 up the page is made 3 wider than this sum.
    for (size_t i = 0; i < r_.Coll.size(); ++i)
        w += r_.Coll[i].length * charWidth + (i > 0 ? 0.1 : 0);
    pdf_.topmargin = float(core::ToDbl(core::GetSetting(QStringLiteral("sytop"))));
    pdf_.leftMargin = float(core::ToDbl(core::GetSetting(QStringLiteral("syleft"))) * charWidth);
    if (w <= 20) {
        pdf_.reportPageSize = 0;
    } else if (w < 27.5) {
        pdf_.reportPageSize = 1;
    } else {
        pdf_.reportPageSize = 2;
        pdf_.setPagewidth(w + 3);
        pdf_.setStandardPageHeight();
    }
    // Headings, titles and footers are centred on the page's own width.
    const double pageWidth = pdf_.reportPageSize == 0   ? 20
                             : pdf_.reportPageSize == 1 ? 28
                                                        : pdf_.pageWidth();
    // With dynamicPrinting the titles and footer lines stand at the left and the company lines are
    // left out. The closing line is centred either way.
    titleAlign_ = job.dynamicPrinting ? 0 : 2;

    if (!job.dynamicPrinting)
        for (int i = 0; i < 3; ++i) {
            const QString& line = core::programValues().ReportHeaderLines[size_t(i)];
            if (!line.trimmed().isEmpty())
                pdf_.collcompanyHeader.push_back(
                    {createPdfCaption(0, line, pageWidth, 75, 2, true, false)});
        }
    for (QString& line : job.titles)
        if (!line.trimmed().isEmpty()) {
            // The line is a reference, so the cleaned title also replaces the one in the job.
            line = replacesplchar(line);
            pdf_.collPageHeader.push_back(
                {createPdfCaption(0, line, pageWidth, 75, titleAlign_, true, false)});
        }
    if (job.AdditionalHeader)
        for (const QString& line : *job.AdditionalHeader)
            if (!line.trimmed().isEmpty())
                pdf_.collPageHeader.push_back({createPdfCaption(0, replacesplchar(line), pageWidth,
                                                                75, titleAlign_, true, false)});

    // Each column's place is stored in the column itself, where dataRow and totalRow read it.
    // Lengths 10 and 20 give lefts 0 and 2.3 and widths 1.8 and 3.6, so reportWidth_ ends at 5.9.
    double x = 0;
    PdfRow captions;
    clsPDFcaptionDefinition rule;
    for (size_t i = 0; i < r_.Coll.size(); ++i) {
        prnclass& c = r_.Coll[i];
        c.leftofCaption = x;
        c.widthofCaption = c.length * charWidth;
        if (!c.grpfl.trimmed().isEmpty()) {
            // When several columns name a group field, the last one wins.
            groupField_ = c.grpfl;
            hasGroup_ = true;
        }
        const bool right = plans_[i].serial || plans_[i].kind == ColumnKind::Number ||
                           plans_[i].kind == ColumnKind::Float;
        captions.push_back(
            createPdfCaption(x, c.caption, c.widthofCaption, c.length, right ? 1 : 0, true, true));
        if (i == 0) rule.m_lineleft = float(x);
        if (i + 1 == r_.Coll.size()) rule.m_lineWidth = float(x + c.widthofCaption);
        reportWidth_ = x + c.widthofCaption;
        x += c.widthofCaption + 0.5;
    }
    pdf_.collCaptionheader.push_back(captions);
    pdf_.standLine = rule;
    if (!file.isEmpty()) pdf_.setFile(file);
    if (clock) pdf_.setClock(clock);
    pdf_.startReport();
    PSNO = 0;

    const bool subGrouped = !job.group.trimmed().isEmpty();
    // The group field is read on every row: by its index, its text made per run.
    if (hasGroup_) groupText_.emplace(rs, groupField_);
    while (!rs.eof()) {
        PrintGroupHeader();
        if (hasGroup_) {
            // Set after the header, which compares with the old value, and before chkGrpCondition,
            // which needs the new one.
            dbfld_ = core::ToStr(rs.value(groupField_));
            dbNormal_ = normalised(dbfld_);
            if (subGrouped) subValue_ = core::ToStr(rs.value(job.group));
        }
        while (chkGrpCondition()) {
            // Runs on through all groups and rises before dataRow, so the first row shows 1.
            ++PSNO;
            PdfRow row = dataRow();
            for (size_t i = 0; i < r_.Coll.size(); ++i) {
                labelTot* t = totals[i];
                if (!t) continue;
                const double v =
                    plans_[i].serial ? 0 : core::ToDbl(CellValue(rs, plans_[i], r_.Coll[i]));
                // All three levels grow together, so no total is rolled up from a lower one. A
                // record counts even when its value is zero.
                t->cntGtot += 1;
                t->cntSUBTOT += 1;
                t->cntsubtot1 += 1;
                t->subtot += v;
                t->SUBTOT1 += v;
                t->gtot += v;
            }
            pdf_.printReportRow(row);
            rs.moveNext();
            // Leaves before chkGrpCondition could read a field past the last record; without a
            // group this is the loop's only way out.
            if (rs.eof()) break;
        }
        PrintGroupFooter();
    }

    pdf_.DrawLine(rule);
    printReportFooter();
    for (QString line : footers) {
        line.remove(QStringLiteral("<DOSFONT>"));
        // Tested after the marker is gone, so a line holding nothing else prints no empty row.
        if (line.trimmed().isEmpty()) continue;
        PdfRow row{
            createPdfCaption(0, replacesplchar(line), pageWidth, 75, titleAlign_, true, false)};
        pdf_.printReportRow(row);
    }
    QString closing;
    if (!job.reportID.trimmed().isEmpty())
        closing = QStringLiteral("Report ID ") + job.reportID + QStringLiteral("    ");
    if (core::ToBool(core::GetSetting(QStringLiteral("syreprundat"), QStringLiteral("N"))))
        closing += QStringLiteral("Run Date : ") +
                   core::ServerNow().format(QStringLiteral("dd/MMM/yyyy H:mm"));
    if (!closing.trimmed().isEmpty()) {
        PdfRow row{createPdfCaption(0, closing, pageWidth, 75, 2, true, false)};
        pdf_.printReportRow(row);
    }
    // The file has to be finished before its path goes to the mail dialog or the opener.
    pdf_.endReport();
    if (isformail)
        MailReportFile(pdf_.file());
    else
        documentOpener()(pdf_.file());
}

void RenderPdfReport(RenderJob job, bool forMail) {
    // One writer serves one job: generateReport adds to the headings and does not reset hasGroup_
    // or dbfld_ before it starts.
    clsReportWriter writer(std::move(job));
    writer.isformail = forMail;
    writer.generateReport();
}

}  // namespace printing
