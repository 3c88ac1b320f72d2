/*
 * Lays a tabular job out as a banded report and opens it in a preview window. The rows are first
 * copied into a row set of the report's own, with a column's display text and its bare number held
 * apart, so that the record set can be closed before the window opens. The sections are then
 * placed from one pair of arrays of left edges and widths, which keeps captions, details and sums
 * under one another. showreport also ties the life of the report to that of the window.
 */
#include "printcrystallreport.h"

#include <QObject>

#include "ReportCells.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "platform/base/Error.h"
#include "platform/report/Layout.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/ui/Prompter.h"

namespace printing {

namespace {

// In twips, 1440 to the inch, except the font size, which is in points: a line of 260 twips is 13
// points high and leaves some space around 10 point text.
constexpr double kGap = 200, kLine = 260, kFontSize = 10;

// Shared owner of the report: the window gets a bare pointer, so something must hold the report
// for as long as the window stands.
struct OwnedReport {
    std::unique_ptr<report::Report> report;
};

// Either flag makes a column summed, in both the group footer and the grand total; case and
// surrounding blanks do not matter. The serial column and columns without a field are never
// summed.
bool totalled(const ColumnPlan& p, const prnclass& c) {
    return !p.serial && p.field >= 0 &&
           (p.kind == ColumnKind::Number || p.kind == ColumnKind::Float) &&
           (c.subtotal.trimmed().toUpper() == QLatin1String("Y") ||
            c.gtotal.trimmed().toUpper() == QLatin1String("Y"));
}

// A Float column with 3 decimal places gives #,##0.000, and with 0 or less falls back to two. A
// Number column has two decimals or none, by its flag.
QString numberPattern(const ColumnPlan& p, const prnclass& c) {
    const int decimals = p.kind == ColumnKind::Float ? (c.DECIMALPLACES > 0 ? c.DECIMALPLACES : 2)
                                                     : (c.showdecimal ? 2 : 0);
    return decimals > 0 ? QStringLiteral("#,##0.") + QString(decimals, QLatin1Char('0'))
                        : QStringLiteral("#,##0");
}

}  // namespace

std::unique_ptr<report::Report> BuildLayoutReport(RenderJob& r, bool* landscape) {
    db::Recordset& rs = *r.job.rs;
    if (rs.isOpen() && rs.recordCount() > 0) rs.moveFirst();
    const ReportColumns& cols = r.Coll;
    const size_t n = cols.size();
    const std::vector<ColumnPlan> plans = PlanColumns(rs, cols);
    MasterLookups lookups;

    // The rows: per column its text, per totalled column its number, and the group.
    QStringList names{QStringLiteral("grp")};
    // The order of these names is the order in which the values are pushed below: two columns give
    // grp, c0, c1, n0, n1. The two must change together.
    for (size_t k = 0; k < n; ++k) names << QStringLiteral("c%1").arg(k);
    for (size_t k = 0; k < n; ++k) names << QStringLiteral("n%1").arg(k);
    report::RowSet data(names);
    // The group field stands on the last column, and only the part before the first backtick
    // counts.
    const QString grpfl =
        n ? cols.back().grpfl.section(QLatin1Char('`'), 0, 0).trimmed() : QString();
    const int gf = grpfl.isEmpty() || !rs.isOpen() ? -1 : rs.fieldIndex(grpfl);
    const bool dateGroup = gf >= 0 && ResolveColumnKind(rs, gf) == ColumnKind::Date;
    const int records = rs.isOpen() ? rs.recordCount() : 0;
    for (int i = 0; i < records; ++i) {
        std::vector<base::Value> v;
        v.reserve(size_t(2 * n + 1));
        if (gf < 0)
            v.push_back(QString());
        else if (dateGroup)
            v.push_back(core::ToDate(rs.cell(i, gf)).format(QStringLiteral("dd/MM/yyyy")));
        else
            v.push_back(core::ToStr(rs.cell(i, gf)));
        std::vector<base::Value> numbers(n, base::Value::null());
        for (size_t k = 0; k < n; ++k) {
            const ColumnPlan& p = plans[k];
            const prnclass& c = cols[k];
            if (p.serial) {
                v.push_back(QString::number(i + 1));
                continue;
            }
            if (p.field < 0) {
                v.push_back(QString());
                continue;
            }
            const base::Value& cell = rs.cell(i, p.field);
            // Tested before the kind, so that a numeric code with a master table shows the
            // looked-up text rather than an amount.
            if (!c.masttabname.trimmed().isEmpty()) {
                v.push_back(lookups.lookup(c, cell));
            } else if (p.kind == ColumnKind::Number || p.kind == ColumnKind::Float) {
                const double d = core::ToDbl(cell);
                v.push_back(core::FormatAmount(d, core::DecimalForm, c.showdrcr, c.showzero, 0,
                                               false, std::nullopt,
                                               p.kind == ColumnKind::Float
                                                   ? (c.DECIMALPLACES >= 0 ? c.DECIMALPLACES : -1)
                                                   : 0)
                                .trimmed());
                // The sums work on this unformatted value, so rounding done for the text does not
                // build up in the totals.
                numbers[k] = d;
            } else if (p.kind == ColumnKind::Date) {
                v.push_back(ReportDateText(cell, c));
            } else {
                v.push_back(core::ToStr(cell));
            }
        }
        for (base::Value& x : numbers) v.push_back(std::move(x));
        data.addRow(std::move(v));
    }

    auto rep = std::make_unique<report::Report>();
    report::Report& rp = *rep;
    rp.setPaper(QPageSize::A4);
    rp.setLeftMargin(500);
    rp.setRightMargin(500);
    rp.setTopMargin(500);
    rp.setBottomMargin(700);
    rp.setTitle(r.job.repohd());
    rp.setData(std::move(data));

    // The columns side by side, 120 twips a character, 200 between neighbours.
    std::vector<double> lefts(n), widths(n);
    // Lengths 10 and 20 give left edges 0 and 1400, widths 1200 and 2400, and a report width of
    // 3800, the gap after the last column being taken off again. A length of 0 counts as one
    // character.
    double x = 0;
    for (size_t k = 0; k < n; ++k) {
        lefts[k] = x;
        widths[k] = std::max(1, int(cols[k].length)) * 120.0;
        x += widths[k] + kGap;
    }
    const double reportWidth = n ? x - kGap : 0;
    const bool wide = reportWidth > rp.printableWidth();
    if (wide) rp.setOrientation(QPageLayout::Landscape);
    if (landscape) *landscape = wide;
    // Read again after the turn to landscape, so that titles are centred on the page as it now
    // lies; a report wider than even that has them centred over its own width.
    const double width = std::max<double>(rp.printableWidth(), reportWidth);

    auto right = [&](size_t k) {
        const ColumnPlan& p = plans[k];
        return p.serial || p.kind == ColumnKind::Number || p.kind == ColumnKind::Float;
    };

    // The headings, centred; the first two points larger.
    report::Section& head = rp.reportHeader().section(1);
    // Three titles land at 0, 320 and 580, and the section is 900 high. Blank ones take no room,
    // and the larger size goes to the first that is not blank.
    double y = 0;
    bool first = true;
    for (const QString& line : r.job.titles) {
        if (line.trimmed().isEmpty()) continue;
        report::ReportObject& t = head.addText(line.trimmed(), 0, y);
        t.setWidth(width);
        t.setAlignment(report::Alignment::Centre);
        t.setBold(true);
        t.setFontSize(first ? kFontSize + 2 : kFontSize);
        y += first ? kLine + 60 : kLine;
        first = false;
    }
    head.setHeight(y + 60);

    // The captions between two rules, on every page.
    report::Section& captions = rp.pageHeader().section(1);
    captions.addLine(0, 20, reportWidth, 20);
    for (size_t k = 0; k < n; ++k) {
        report::ReportObject& c = captions.addText(cols[k].caption.trimmed(), lefts[k], 60);
        c.setWidth(widths[k]);
        c.setBold(true);
        c.setFontSize(kFontSize);
        c.setAlignment(right(k) ? report::Alignment::Right : report::Alignment::Left);
    }
    captions.addLine(0, 60 + kLine + 20, reportWidth, 60 + kLine + 20);
    captions.setHeight(60 + kLine + 80);

    // The details.
    report::Section& row = rp.details().section(1);
    for (size_t k = 0; k < n; ++k) {
        report::ReportObject& f = row.addField(QStringLiteral("{ADO.c%1}").arg(k), lefts[k], 0);
        f.setWidth(widths[k]);
        f.setFontSize(kFontSize);
        f.setAlignment(right(k) ? report::Alignment::Right : report::Alignment::Left);
    }
    row.setHeight(kLine);

    auto sums = [&](report::Section& s, double top, const QString& label) {
        bool any = false;
        for (size_t k = 0; k < n; ++k)
            if (totalled(plans[k], cols[k])) {
                report::ReportObject& t =
                    s.addSum(QStringLiteral("{ADO.n%1}").arg(k), lefts[k], top);
                t.setWidth(widths[k]);
                t.setBold(true);
                t.setFontSize(kFontSize);
                t.setAlignment(report::Alignment::Right);
                t.setNumberPattern(numberPattern(plans[k], cols[k]));
                any = true;
            }
        report::ReportObject& caption = s.addText(label, 0, top);
        caption.setBold(true);
        caption.setFontSize(kFontSize);
        // Up to the first total, or across the first column when that one is totalled.
        double captionWidth = n ? widths[0] : 2400;
        // With a first column 1200 wide and the first later total starting at 4000, the label gets
        // 3800. The search stops there, so that the label does not run over that sum.
        for (size_t k = 1; k < n; ++k)
            if (totalled(plans[k], cols[k])) {
                captionWidth = std::max(captionWidth, lefts[k] - kGap);
                break;
            }
        caption.setWidth(captionWidth);
        return any;
    };

    if (gf >= 0) {
        report::Group& g = rp.addGroup(QStringLiteral("{ADO.grp}"));
        report::Section& gh = g.header().section(1);
        report::ReportObject& value = gh.addField(QStringLiteral("{ADO.grp}"), 0, 40);
        value.setWidth(width);
        value.setBold(true);
        value.setFontSize(kFontSize);
        gh.setHeight(kLine + 60);
        report::Section& gft = g.footer().section(1);
        gft.addLine(0, 20, reportWidth, 20);
        sums(gft, 60, QStringLiteral("GROUP TOTAL"));
        gft.setHeight(60 + kLine + 60);
    }
    bool anyTotal = false;
    for (size_t k = 0; k < n; ++k) anyTotal = anyTotal || totalled(plans[k], cols[k]);
    report::Section& rf = rp.reportFooter().section(1);
    double fy = 0;
    if (r.job.showgt && anyTotal) {
        rf.addLine(0, 20, reportWidth, 20);
        sums(rf, 60, QStringLiteral("GRAND TOTAL"));
        rf.addLine(0, 60 + kLine + 20, reportWidth, 60 + kLine + 20);
        // The footer lines start below the totals: at 460 with them, at 60 without.
        fy = 60 + kLine + 80;
    }
    // The job's footer lines under the report.
    for (const QString& line : r.job.footers) {
        if (line.trimmed().isEmpty()) continue;
        report::ReportObject& t = rf.addText(line.trimmed(), 0, fy + 60);
        t.setWidth(width);
        t.setFontSize(kFontSize);
        fy += kLine;
    }
    rf.setHeight(fy > 0 ? fy + 120 : 0);
    return rep;
}

// Only a base::Error becomes a return number; other exceptions pass to the caller. 0 means that
// the window was shown, not that it has been closed, since it is not modal.
int printcrystallreport::showreport() {
    try {
        bool landscape = false;
        auto owner = std::make_shared<OwnedReport>();
        owner->report = BuildLayoutReport(r_, &landscape);
        if (r_.job.CLOSERS && r_.job.rs && r_.job.rs->isOpen()) r_.job.rs->close();
        if (landscape)
            ui::msgBox(QStringLiteral("The report is wider than the page: it is shown on the page "
                                      "turned to landscape."),
                       ui::OkOnly + ui::Information);
        auto* window = new report::PreviewWindow(owner->report.get());
        window->setObjectName(QStringLiteral("frmCrystalReport"));
        window->setWindowTitle(r_.job.repohd().trimmed().isEmpty() ? QStringLiteral("Report")
                                                                   : r_.job.repohd().trimmed());
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setModal(false);
        // Closing deletes the window, and destroyed is emitted from the QObject destructor, after
        // the window's own destructor has run; only then is the report released. The lambda's copy
        // of owner holds the report until that point, even after showreport has returned.
        QObject::connect(window, &QObject::destroyed, [owner] { owner->report.reset(); });
        window->show();
        if (!owner->report->warnings().isEmpty())
            ui::msgBox(owner->report->warnings().join(QLatin1Char('\n')),
                       ui::OkOnly + ui::Exclamation);
        return 0;
    } catch (const base::Error& e) {
        return e.number();
    }
}

}  // namespace printing
