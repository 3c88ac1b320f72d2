/*
 * Turns a report job's recordset into one HTML table between a heading and a footer paragraph, in
 * a single forward pass. showreport asks the writer for the export kind, hands PDF and mail to
 * RunPdfReport, and otherwise calls write and opens the viewer. write sets up the column plans,
 * caches and widths before the first row, as recordRow and totalRow rely on them. The running sums
 * and row counts live in r_.labelcoll: write adds to them and clears them at group breaks, and
 * totalRow reads them in between.
 */
#include "printhtml.h"

#include "ReportDispatch.h"
#include "TotalRules.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/ProgramValues.h"
#include "app/core/Settings.h"
#include "app/core/Statements.h"
#include "app/core/TempTables.h"
#include "app/core/ValueTests.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/ReportTemplate.h"
#include "frmViewHTML.h"
#include "platform/base/Error.h"

namespace printing {

namespace {

const QString shade = QStringLiteral("bgcolor=E9E9E9");

QString bold(const QString& text) {
    return PrinterCode(14) + text + PrinterCode(15);
}

// A cell text as typed, its line breaks (CR LF, or LF alone as Linux stores them)
// shown as breaks inside the cell.
QString cellText(const QString& text) {
    // The break tags go in after HtmlText has run, so it can't take them for typed text. CR LF is
    // replaced before the lone LF; the other way round, each pair would leave its CR behind.
    QString t = HtmlText(text);
    if (!t.contains(QLatin1Char('\n'))) return t;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("<BR>"));
    t.replace(QLatin1Char('\n'), QStringLiteral("<BR>"));
    return t;
}

}  // namespace

// The match is on exactly "Y", with no trimming or upper-casing. The search ends at the first such
// column, so the result can be null if labelcoll has no entry for it; the three count methods turn
// null into 0.
const labelTot* printhtml::firstSubtotalled() const {
    for (const prnclass& c : r_.Coll)
        if (c.subtotal == QLatin1String("Y")) return r_.labelcoll.find(c.varname);
    return nullptr;
}

int printhtml::getCntSubtot1() const {
    const labelTot* t = firstSubtotalled();
    return t ? int(std::nearbyint(t->cntsubtot1)) : 0;
}

int printhtml::getCntSubtot() const {
    const labelTot* t = firstSubtotalled();
    return t ? int(std::nearbyint(t->cntSUBTOT)) : 0;
}

int printhtml::getCntGTOT() const {
    const labelTot* t = firstSubtotalled();
    return t ? int(std::nearbyint(t->cntGtot)) : 0;
}

// A writer passed in replaces the local one, which lasts just for this call. written_ and viewer_
// are set only on the path that writes HTML; after PDF, mail or a cancelled dialog they keep what
// they had.
void printhtml::showreport(htmlprint* prc) {
    htmlprint own;
    htmlprint& w = prc ? *prc : own;
    serial_ = 0;
    const int kind = w.starthtml();
    if (kind == ExportPdf || kind == ExportMail) {
        RunPdfReport(r_.Coll, r_.job, kind == ExportMail);
        return;
    }
    if (kind == ExportCancelled) return;
    write(w, kind);
    written_ = w.filen;
    if (!openViewer) return;
    // Made on the heap without a parent, because the window has to outlive this object: in
    // RenderHtmlReport the printhtml is a temporary.
    auto* view = new frmViewHTML;
    view->labcap = r_.job.repohd();
    view->filen = w.filen;
    view->load();
    view->show();
    viewer_ = view;
}

void printhtml::headerRow(htmlprint& w, const QString& text) {
    w.Tablerowstart();
    w.Tablecolprint(bold(cellText(text)), -1, 0, shade, false, QString(), int(r_.Coll.size()),
                    false);
    w.Tablerowend();
}

// plans_, cellTexts_ and looksUp_ are indexed like r_.Coll, so write must have filled them for
// these same columns. serial_ has already been raised for this row.
void printhtml::recordRow(htmlprint& w) {
    db::Recordset& rs = *r_.job.rs;
    w.Tablerowstart();
    for (size_t i = 0; i < r_.Coll.size(); ++i) {
        const prnclass& c = r_.Coll[i];
        const ColumnPlan& p = plans_[i];
        if (p.serial) {
            w.Tablecolprint(core::FormatAmount(serial_, core::WholeNumberForm), -1, 0, QString(),
                            false, QString(), -1, false);
            continue;
        }
        const base::Value& v = CellValue(rs, p, c);
        if (p.kind == ColumnKind::Date) {
            // Past Null, the text depends on the value only through its date.
            const QString text =
                v.isNull() ? QString() : cellTexts_[i].text(core::ToDate(v).serial(), [&] {
                    return ReportDateText(v, c);
                });
            w.Tablecolprint(text, -1, -1, QString(), false, QString(), -1, false);
        } else if (p.kind == ColumnKind::Number || p.kind == ColumnKind::Float) {
            // showdrcr moves a whole-number column to the decimal form. The form is fixed for a
            // column, which lets its cache go by the number alone.
            const int form = c.showdrcr || p.kind == ColumnKind::Float ? core::DecimalForm
                                                                       : core::WholeNumberForm;
            // The text depends on the value only through its number.
            const QString text = cellTexts_[i].text(core::ToDbl(v), [&] {
                return core::FormatAmount(v, form, c.showdrcr, false, 0, c.showunit, std::nullopt,
                                          -1, noGrouping_);
            });
            w.Tablecolprint(text, -1, 1, QString(), false, QString(), -1, false);
        } else {
            // Without the blanks a fixed-width column pads its values with: the
            // spreadsheet keeps them in a text cell, and "LB-0000003 " matches no
            // lab number of another sheet.
            QString text = looksUp_[i] ? lookups_.lookup(c, v) : CellString(v);
            qsizetype end = text.size();
            while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
            text.truncate(end);
            w.Tablecolprint(cellText(text), -1, 0, QString(), false, c.repfontname, -1, true);
        }
    }
    w.Tablerowend();
    if (r_.job.extralinespace != 0) {
        w.Tablerowstart();
        w.Tablerowend();
    }
}

// level picks the count, the sum and the label together, so labels must stay in the order of the
// level values. Sub-group and group lines fill the columns whose subtotal is "Y"; the grand total
// goes by totalled instead.
void printhtml::totalRow(htmlprint& w, int level) {
    static const QString labels[] = {QStringLiteral("Sub total "), QStringLiteral("Total "),
                                     QStringLiteral("Grand total ")};
    const int count = level == SubGroupTotal ? getCntSubtot1()
                      : level == GroupTotal  ? getCntSubtot()
                                             : getCntGTOT();
    w.Tablerowstart();
    for (size_t i = 0; i < r_.Coll.size(); ++i) {
        const prnclass& c = r_.Coll[i];
        const bool summed = level == GrandTotal ? totalled(c) : c.subtotal == QLatin1String("Y");
        QString text;
        if (summed) {
            const labelTot* t = r_.labelcoll.find(c.varname);
            const double sum = !t                       ? 0
                               : level == SubGroupTotal ? t->SUBTOT1
                               : level == GroupTotal    ? t->subtot
                                                        : t->gtot;
            // A zero sum, or a column with no entry in labelcoll, prints a bare "0" and skips the
            // decimal form.
            text = bold(sum == 0 ? QStringLiteral("0")
                                 : core::FormatAmount(sum, core::DecimalForm, false, true, 0,
                                                      c.showunit, std::nullopt, -1, noGrouping_));
        } else if (i == 0) {
            // The label appears only if the first column isn't summed itself. A count of 3 gives
            // "Sub total (3)"; a count of 0 leaves the brackets out.
            text =
                bold(labels[level] + (count > 0 ? QStringLiteral("(%1)").arg(count) : QString()));
        }
        w.Tablecolprint(text, -1, 1, shade, false, QString(), -1, false);
    }
    w.Tablerowend();
}

void printhtml::write(htmlprint& w, int kind) {
    db::Recordset& rs = *r_.job.rs;
    const ReportJob& job = r_.job;
    QStringList footers(job.footers.begin(), job.footers.end());
    if (job.Additionalfooter) footers += *job.Additionalfooter;
    // The setting is read for the Excel export alone. It has to be fixed before the first row,
    // since the cached number texts are made with it.
    noGrouping_ = kind == ExportExcel &&
                  core::ToBool(core::GetSetting(QStringLiteral("syhdcommxl"), QStringLiteral("N")));
    plans_ = PlanColumns(rs, r_.Coll);
    cellTexts_.assign(r_.Coll.size(), CellTextCache());
    looksUp_ = LookedUpColumns(r_.Coll);
    const std::vector<labelTot*> totals = ColumnTotals(r_.Coll, r_.labelcoll);

    // Heading values.
    const bool sumOnlyRows = !r_.Coll.empty() && r_.Coll.front().sumonly;
    QString addition;
    for (const prnclass& c : r_.Coll)
        if (!c.addhead.trimmed().isEmpty()) {
            addition = core::ToStr(rs.value(c.addhead));
            break;
        }

    // Heading paragraph.
    const core::ProgramValues& pv = core::programValues();
    const QString margin(qMax(0, pv.ReportLeftMargin), QLatin1Char(' '));
    w.parastart(2);
    if (!job.dynamicPrinting) {
        w.printline(HtmlText(pv.ReportHeaderLines[0]), 5);
        w.printline(QStringLiteral("<BR>"));
        w.printline(HtmlText(pv.ReportHeaderLines[1]) + QStringLiteral("<BR>"));
        for (int i = 2; i < 4; ++i)
            if (!pv.ReportHeaderLines[size_t(i)].trimmed().isEmpty())
                w.printline(HtmlText(pv.ReportHeaderLines[size_t(i)]) + QStringLiteral("<BR>"));
    }
    w.printline(margin + HtmlText(job.repohd() + addition));
    QStringList more(job.titles.begin() + 1, job.titles.end());
    if (job.AdditionalHeader) more += *job.AdditionalHeader;
    for (const QString& line : more)
        if (!line.trimmed().isEmpty())
            w.printline(margin + HtmlText(line) + QStringLiteral("<BR>"));
    w.endpara();

    // Column widths.
    int total = 0;
    for (const prnclass& c : r_.Coll) {
        total += c.length;
        if (total > 32767) throw base::Error::standard(base::err::Overflow);
    }
    // Up to a total of 100 the widths are shares of the table: lengths 10, 30 and 40 give 12.5,
    // 37.5 and 50 percent. Above that a width is the length times 10, so 25 gives 250.
    const bool percent = total <= 100;
    for (prnclass& c : r_.Coll) c.perc = percent ? c.length / double(total) * 100 : c.length * 10.0;

    // Caption row.
    w.Tablestart();
    w.Tablerowstart();
    // Once a sumonly column is met, it and the columns to its right lose their captions unless
    // they are numeric with a gtotal of "Y".
    bool captionSumOnly = false;
    for (size_t i = 0; i < r_.Coll.size(); ++i) {
        const prnclass& c = r_.Coll[i];
        if (c.sumonly) captionSumOnly = true;
        const bool numeric =
            plans_[i].kind == ColumnKind::Number || plans_[i].kind == ColumnKind::Float;
        const bool blank = captionSumOnly && (!numeric || c.gtotal.trimmed().toUpper() != "Y");
        w.Tablecolprint(blank ? QString() : bold(HtmlText(c.caption)), c.perc, numeric ? 1 : 0,
                        shade, percent, QString(), -1, false);
    }
    w.Tablerowend();

    // Records, with the group and sub-group breaks.
    const QString groupField = r_.Coll.empty() ? QString() : r_.Coll.back().grpfl;
    const bool grouped = !groupField.trimmed().isEmpty();
    const bool subGrouped = !job.group.trimmed().isEmpty();
    auto value = [&](const QString& field) { return core::ToStr(rs.value(field)); };
    // The group fields are read on every row: by their index, their texts made per run.
    FieldText groupText(rs, groupField), subText(rs, job.group);
    QString prevGroup = groupField.isEmpty() ? QString() : value(groupField);
    QString prevNormal = normalised(prevGroup);
    QString prevSub;
    bool subPending = false;
    if (subGrouped) {
        prevSub = normalised(value(job.group));
        subPending = true;
    }
    bool headerPrinted = false;
    // The sub-group caption calls the functions of the latest group caption.
    DYNFUNC groupFn;
    // A record that starts a new group is not consumed at first: the break branch below prints the
    // totals, takes over the record's values and loops, and the same record then passes as
    // current. For groups A, A, B the third record goes round twice. Without that update of the
    // previous values the loop would never move on.
    while (!rs.eof()) {
        bool current = true;
        // Breaks are looked for only with a group field. A sub-group field alone gives one caption
        // at the start and one sub total at the end.
        if (grouped) {
            current = groupText.normalisedOf(rs) == prevNormal;
            if (current && subGrouped) current = subText.normalisedOf(rs) == normalised(prevSub);
        }
        if (current) {
            ++serial_;
            // The caption waits for the first row of its group, so its expression is evaluated on
            // a record of that group.
            if (!headerPrinted && !groupField.isEmpty()) {
                groupFn = DYNFUNC();
                headerRow(w, job.GRPCAP.isEmpty() ? value(groupField).trimmed()
                                                  : EvalReportExpression(job.GRPCAP, &rs, groupFn));
                headerPrinted = true;
            }
            if (subPending) {
                subPending = false;
                if (subGrouped) {
                    headerRow(w, job.SUBGRPCAP.trimmed().isEmpty()
                                     ? value(job.group).trimmed()
                                     : EvalReportExpression(job.SUBGRPCAP, &rs, groupFn));
                    headerPrinted = true;
                }
            }
            // With sumonly on the first column no record rows are written, but the rows are still
            // counted and added below.
            if (!sumOnlyRows) recordRow(w);
            // A row is added at all three levels at once. A serial column adds 0 yet still counts
            // the row.
            for (size_t i = 0; i < r_.Coll.size(); ++i) {
                labelTot* t = totals[i];
                if (!t) continue;
                const double v =
                    plans_[i].serial ? 0 : core::ToDbl(CellValue(rs, plans_[i], r_.Coll[i]));
                t->cntsubtot1 += 1;
                t->cntSUBTOT += 1;
                t->cntGtot += 1;
                t->SUBTOT1 += v;
                t->subtot += v;
                t->gtot += v;
            }
            rs.moveNext();
            continue;
        }
        // A change of group ends the sub-group too, even if the sub-group value stays the same, so
        // the inner total is printed before the outer one.
        if (subGrouped) {
            subPending = true;
            totalRow(w, SubGroupTotal);
            // Cleared only after the line is printed. In columns without "Y" the sub-group sum
            // runs on, which never shows, because totalRow prints just their gtot.
            for (const prnclass& c : r_.Coll)
                if (c.subtotal == QLatin1String("Y"))
                    if (labelTot* t = r_.labelcoll.find(c.varname)) t->SUBTOT1 = t->cntsubtot1 = 0;
            prevSub = value(job.group);
        }
        // With sub-groups the break may be in the sub-group alone, as when group A goes from X to
        // Y; the group total and a new group caption are then held back.
        if (!groupField.isEmpty() && (!subGrouped || groupText.normalisedOf(rs) != prevNormal)) {
            headerPrinted = false;
            totalRow(w, GroupTotal);
            for (const prnclass& c : r_.Coll)
                if (c.subtotal == QLatin1String("Y"))
                    if (labelTot* t = r_.labelcoll.find(c.varname)) t->subtot = t->cntSUBTOT = 0;
            prevGroup = value(groupField);
            prevNormal = normalised(prevGroup);
            w.printline(QString());
        }
    }
    // The last sub-group and group end with the records and not at a change of value, so their
    // totals are still due here.
    if (subGrouped) totalRow(w, SubGroupTotal);
    if (!groupField.isEmpty()) totalRow(w, GroupTotal);
    totalRow(w, GrandTotal);
    w.Tableend();

    // Footer paragraph.
    w.parastart(-1);
    for (const QString& line : footers)
        if (!line.trimmed().isEmpty())
            w.printline(HtmlText(FormatHeaderLine(line)) + QStringLiteral("<BR>"));
    QString closing;
    if (!job.reportID.trimmed().isEmpty())
        closing = QStringLiteral("Report ID ") + job.reportID + QStringLiteral("    ");
    if (core::ToBool(core::GetSetting(QStringLiteral("syreprundat"), QStringLiteral("N"))))
        closing += QStringLiteral("Run Date : ") +
                   core::ServerNow().format(QStringLiteral("dd/MMM/yyyy H:mm"));
    if (!closing.trimmed().isEmpty()) w.printline(HtmlText(closing) + QStringLiteral("<BR>"));
    w.endpara();

    // Closing comes before the drop, so a recordset that reads from the run table no longer has it
    // open.
    if (rs.isOpen() && job.CLOSERS) rs.close();
    if (!job.DELTABNAME.isEmpty()) core::DropRunTable(job.DELTABNAME);
    w.endhtml();
}

void RenderHtmlReport(RenderJob job) {
    printhtml(std::move(job)).showreport();
}

}  // namespace printing
