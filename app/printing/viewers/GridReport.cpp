/*
 * Turns a report job into the finished rows, captions and footer that the grid viewer shows.
 * BuildGridReport plans the columns, then walks the recordset once, writing a row a record and
 * closing sub-groups and groups with total rows as their values change. The running sums and the
 * current captions are shared between that loop and its totalRow helper, so the order of closing,
 * relabelling and adding matters. GridCaption supplies the group captions from a template and the
 * group's first row.
 */
#include "GridReport.h"

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/Settings.h"
#include "app/core/Statements.h"
#include "app/core/ValueTests.h"
#include "app/printing/ReportTemplate.h"
#include "app/printing/tabular/ReportCells.h"

namespace printing {

QColor GridTotalColour() {
    return QColor(255, 255, 0);  // &H0000FFFF
}
QColor GridGrandTotalColour() {
    return QColor(0, 255, 0);  // &H0000FF00
}
QColor GridCurrentCellColour() {
    // The hex in the trailing notes runs blue, green, red: 77 BB F9 there is F9, BB, 77 here.
    return QColor(0xF9, 0xBB, 0x77);  // &H0077BBF9
}

namespace {

// Group values are compared in this form, so "Ward A" and "ward a " stay in one group.
QString key(const QString& s) {
    return s.trimmed().toUpper();
}

// The one row of a recordset as a recordset of its own, for the evaluator.
db::Recordset rowOf(const db::Recordset& rs, int row) {
    // The cells are gathered in field order, matching the field list handed on with them.
    std::vector<base::Value> cells;
    cells.reserve(size_t(rs.fieldCount()));
    for (int f = 0; f < rs.fieldCount(); ++f) cells.push_back(rs.cell(row, f));
    return db::Recordset(rs.fields(), std::move(cells), rs.source());
}

}  // namespace

// Runs in two passes: the evaluator first, then the brackets it left in its result.
QString GridCaption(const QString& templ, const QString& value, const db::Recordset& rs, int row) {
    const db::Recordset one = rowOf(rs, row);
    DYNFUNC fn;
    // Inside an expression the evaluator reads a bracketed field from the row as a
    // value; it never evaluates what the value holds.
    QString w = EvalReportExpression(templ, &one, fn);
    // A bracketed field outside any expression is the field's text.
    QString out;
    // Field texts go straight to out and are not scanned again, so a bracket inside a value stays
    // text. A "[" without a closing "]" is copied as it stands.
    for (qsizetype i = 0; i < w.size(); ++i) {
        if (w.at(i) == QLatin1Char('[')) {
            const qsizetype end = w.indexOf(QLatin1Char(']'), i + 1);
            if (end > i) {
                QString name = w.mid(i + 1, end - i - 1);
                // Dots are dropped before the lookup: "[pat.name]" looks for the field patname. An
                // unknown field adds nothing.
                name.remove(QLatin1Char('.'));
                const int f = one.fieldIndex(name.trimmed());
                out += f >= 0 ? core::ToStr(one.value(f)).trimmed() : QString();
                i = end;
                continue;
            }
        }
        out += w.at(i);
    }
    return out.trimmed().isEmpty() ? value : out;
}

// The job's recordset pointer must be set. Rows are expected with equal group values together: a
// group closes whenever the value changes, so A, B, A gives three groups with three totals.
GridReport BuildGridReport(RenderJob& r) {
    GridReport g;
    db::Recordset& rs = *r.job.rs;
    const ReportColumns& cols = r.Coll;
    const size_t n = cols.size();
    const std::vector<ColumnPlan> plans = PlanColumns(rs, cols);
    // Decimals of each column: a floating column (a decimal with digits after the
    // point included) shows its decimals in cells and totals alike.
    std::vector<int> decimals(n, 0);
    std::vector<bool> totalled(n, false);
    for (size_t k = 0; k < n; ++k) {
        const prnclass& c = cols[k];
        g.captions.push_back(c.caption.trimmed());
        g.widthTwips.push_back(int(c.length) * 120);
        const ColumnPlan& p = plans[k];
        const bool numeric = p.kind == ColumnKind::Number || p.kind == ColumnKind::Float;
        g.right.push_back(p.serial || numeric);
        // A Float column with DECIMALPLACES 2 gets 2, and with a negative one gets -1; other kinds
        // get 0.
        decimals[k] =
            p.kind == ColumnKind::Float ? (c.DECIMALPLACES >= 0 ? c.DECIMALPLACES : -1) : 0;
        // The mark is trimmed and upper-cased first, so " y" counts as well. Serial columns and
        // columns without a field are left out, as they have nothing to sum.
        totalled[k] = numeric && !p.serial && p.field >= 0 &&
                      c.subtotal.trimmed().toUpper() == QLatin1String("Y");
        if (!p.serial && p.field < 0) g.missing << c.caption.trimmed();
    }
    for (const QString& line : r.job.titles)
        if (g.headers.size() < 5 && !line.trimmed().isEmpty()) g.headers << line;
    // The group field is the last column's, the sub-group the job's.
    const QString grpfl = n ? cols.back().grpfl.trimmed() : QString();
    const QString subfl = r.job.group.trimmed();
    // -1 stands for both no group asked for and a field the rows lack; the latter is also reported
    // in missing.
    const int gf = grpfl.isEmpty() ? -1 : rs.fieldIndex(grpfl);
    const int sf = subfl.isEmpty() ? -1 : rs.fieldIndex(subfl);
    if (!grpfl.isEmpty() && gf < 0) g.missing << grpfl;
    if (!subfl.isEmpty() && sf < 0) g.missing << subfl;
    g.grouped = gf >= 0;
    g.subGrouped = sf >= 0;

    auto amount = [&](size_t k, double v) {
        const prnclass& c = cols[k];
        return core::FormatAmount(v, core::DecimalForm, c.showdrcr, c.showzero, 0, false,
                                  std::nullopt, decimals[k]);
    };
    const int records = rs.recordCount();
    // Room for the records, about a quarter more for totals, and two spare; an estimate, as the
    // vector still grows when groups are small.
    g.rows.reserve(size_t(records) + size_t(records / 4) + 2);
    std::vector<double> subSum(n, 0), grpSum(n, 0), grand(n, 0);
    QString curG, curS, gValue, sValue, gCaption, sCaption;
    // Writes one total row and sets its sums back to 0 for the next group. It reads gValue,
    // gCaption and sValue as they are at the call, so it must run before they move on to the new
    // group.
    auto totalRow = [&](GridReportRow::Kind kind, std::vector<double>& sums) {
        GridReportRow row;
        row.kind = kind;
        row.cells.assign(n + 5, QString());
        if (kind == GridReportRow::SubTotal) {
            row.cells[0] = gValue;
            row.cells[1] = gCaption;
            row.cells[2] = sValue;
            row.cells[3] = QStringLiteral("Total");
        } else if (kind == GridReportRow::GroupTotal) {
            row.cells[0] = gValue;
            row.cells[1] = QStringLiteral("Total");
        } else {
            row.cells[1] = QStringLiteral("Grand Total");
        }
        // Column 4 marks sub-total and group total rows; the grand total goes without the mark.
        if (kind != GridReportRow::GrandTotal) row.cells[4] = QStringLiteral("Y");
        for (size_t k = 0; k < n; ++k)
            if (totalled[k]) {
                row.cells[5 + k] = amount(k, sums[k]);
                // The graph point is taken before the sum is cleared below.
                if (kind == GridReportRow::GroupTotal)
                    g.collGraphData.push_back({gCaption, g.captions[k], sums[k]});
                sums[k] = 0;
            }
        g.rows.push_back(std::move(row));
    };
    for (int i = 0; i < records; ++i) {
        const QString gv = gf >= 0 ? core::ToStr(rs.cell(i, gf)) : QString();
        const QString sv = sf >= 0 ? core::ToStr(rs.cell(i, sf)) : QString();
        // The test for row 0 opens the first group even when its value is blank and so equals the
        // empty curG.
        const bool newGroup = i == 0 || key(gv) != curG;
        // A new group also opens a new sub-group, so the same sub-group value under two groups
        // gets two sub-totals.
        const bool newSub = newGroup || key(sv) != curS;
        // The sub-group closes before the group around it, and both before the captions below
        // change. Going from group A, sub-group X to group B gives X's total, A's total, then B's
        // first row.
        if (i > 0) {
            if (g.subGrouped && newSub) totalRow(GridReportRow::SubTotal, subSum);
            if (g.grouped && newGroup) totalRow(GridReportRow::GroupTotal, grpSum);
        }
        if (newGroup) {
            curG = key(gv);
            gValue = gv;
            // The template is evaluated once a group, against its first row; later rows reuse the
            // caption.
            gCaption = r.job.GRPCAP.trimmed().isEmpty() ? gv : GridCaption(r.job.GRPCAP, gv, rs, i);
        }
        if (newSub) {
            curS = key(sv);
            sValue = sv;
            sCaption =
                r.job.SUBGRPCAP.trimmed().isEmpty() ? sv : GridCaption(r.job.SUBGRPCAP, sv, rs, i);
        }
        GridReportRow row;
        row.cells.resize(n + 5);
        row.cells[0] = gValue;
        row.cells[1] = gCaption;
        row.cells[2] = sValue;
        row.cells[3] = sCaption;
        for (size_t k = 0; k < n; ++k) {
            const ColumnPlan& p = plans[k];
            const prnclass& c = cols[k];
            if (p.serial) {
                // Numbered over the whole report: a group starting at the fourth record begins
                // with 4.
                row.cells[5 + k] = QString::number(i + 1);
                continue;
            }
            // A column whose field is lacking keeps its place with an empty cell, so later columns
            // do not shift.
            if (p.field < 0) continue;
            const base::Value& v = rs.cell(i, p.field);
            if (p.kind == ColumnKind::Number || p.kind == ColumnKind::Float) {
                const double d = core::ToDbl(v);
                row.cells[5 + k] = amount(k, d);
                if (totalled[k]) {
                    // The sums take the value itself, not the formatted cell text.
                    subSum[k] += d;
                    grpSum[k] += d;
                    grand[k] += d;
                }
            } else if (p.kind == ColumnKind::Date) {
                const base::DateTime t = core::ToDate(v);
                // Null dates and serials below 367 leave the cell empty.
                if (!v.isNull() && t.serial() >= 367)
                    row.cells[5 + k] = t.format(c.showtime ? QStringLiteral("dd/MMM/yy H:mm")
                                                           : QStringLiteral("dd/MMM/yy"));
            } else {
                row.cells[5 + k] = core::ToStr(v);
            }
        }
        g.rows.push_back(std::move(row));
    }
    if (records > 0) {
        // The last sub-group and group have no following row to close them, so they are closed
        // here.
        if (g.subGrouped) totalRow(GridReportRow::SubTotal, subSum);
        if (g.grouped) totalRow(GridReportRow::GroupTotal, grpSum);
    }
    // Added even when there are no records, so the rows are not empty from here on and back()
    // below is valid.
    totalRow(GridReportRow::GrandTotal, grand);
    // Without a group the caption columns are hidden: the grand total is labelled
    // in the first report column that holds no total.
    if (!g.grouped)
        for (size_t k = 0; k < n; ++k)
            if (!totalled[k]) {
                // With a text column first and an amount second, the label goes to cell 5 and the
                // total stays in cell 6. When all columns are totalled, no label is set here.
                g.rows.back().cells[5 + k] = QStringLiteral("Grand Total");
                break;
            }

    // The footer box: the footer lines, then the run date and the count.
    QStringList footers;
    for (const QString& f : r.job.footers) footers << f;
    if (r.job.Additionalfooter)
        for (const QString& f : *r.job.Additionalfooter) footers << f;
    // Each line kept ends in CR LF, so the run date below starts on a line of its own.
    for (const QString& f : footers)
        if (!f.trimmed().isEmpty()) g.footer += f + QStringLiteral("\r\n");
    if (core::ToBool(core::GetSetting(QStringLiteral("syreprundat"), QStringLiteral("N")))) {
        // The count names patients only where the report lists them.
        bool patients = false;
        // One column named patname, in any case, is enough to change the label.
        for (const prnclass& c : cols)
            patients = patients || c.varname.trimmed().compare(QLatin1String("patname"),
                                                               Qt::CaseInsensitive) == 0;
        g.footer +=
            QStringLiteral("Run Date : ") +
            core::ServerNow().format(QStringLiteral("dd/MMM/yyyy H:mm")) + QStringLiteral("\r\n") +
            (patients ? QStringLiteral("Total Patient : ") : QStringLiteral("Total Records : ")) +
            QString::number(records);
    }
    return g;
}

}  // namespace printing
