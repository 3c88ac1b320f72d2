/*
 * Prints the performed-by cut statement: compute supplies the rows, printreport lays the columns
 * over them, and run puts them out in the requested form.
 */
#include "frmconscutperform.h"

#include <QCheckBox>

#include "app/printing/tabular/prnclass.h"
#include "controls/datepicker/zvDate.h"

namespace reports {

frmconscutperform::frmconscutperform(QWidget* parent)
    : CutStatementScreen(QStringLiteral("frmconscutperform"), QStringLiteral("Performed by Cut"),
                         QStringLiteral("Performed by Consultant Cuts Report"),
                         QStringLiteral("F5: Adjust Widths"), parent) {
    addCommonWidths();
    finishLoad();
    lightButtons();
}

void frmconscutperform::printreport(int outputKind) {
    std::optional<CutStatement> st = compute(CutStatementKind::PerformedBy);
    // Without a statement there is nothing to lay out, so the report ends with no output.
    if (!st) return;
    printing::ReportColumns cols;
    printing::ColumnOptions o;
    o.group = QStringLiteral("CONSNAME");
    o.sumonly = Check1->isChecked();
    // Each column starts from a copy of o and so shares its group and sumonly; only the total
    // differs. Both must therefore be set before the first call.
    auto add = [&](const char* caption, const char* field, const base::Value& width, bool totals) {
        printing::ColumnOptions c = o;
        c.totals = totals;
        printing::AddReportColumn(cols, QLatin1String(caption), QLatin1String(field), width, c);
    };
    add("LAB NO.", "LABNO", widthOf(txtlab), false);
    add("DATE", "TDATE", widthOf(txtdate), false);
    add("NAME", "pNAME", widthOf(txtcons), false);
    add("TESTCODES", "TESTCODES", widthOf(txttest), false);
    add("TestNames", "TestNames", widthOf(txttname), false);
    // The four amounts have a fixed width of 11 instead of a width box, and are the ones add
    // totals.
    add("Total Amt", "AMT", base::Value(11.0), true);
    add("Conc.", "camt", base::Value(11.0), true);
    add("Net Amt", "namt", base::Value(11.0), true);
    add("CUT", "CUT", base::Value(11.0), true);
    // Receives o itself, so the department columns follow the same grouping and sumonly choice.
    addDepartmentColumns(cols, *st, o, txtdcode);
    const QString title = QStringLiteral("PERFORMED BY STATEMENT FROM ") +
                          TitleDate(zvDate1->value()) + QStringLiteral(" TO ") +
                          TitleDate(zvDate2->value());
    run(outputKind, cols, standardJob(st->rows, title));
}

}  // namespace reports
