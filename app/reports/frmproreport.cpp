/*
 * Prints the bookings of a period that came through the consultants linked to one PRO, grouped by
 * consultant with the amounts totalled. The constructor sets up the PRO and panel filters and the
 * column widths. The report then works in two queries: the first turns the PRO code into a list of
 * consultant codes, the second selects bookings by that list, the period and, if given, a panel.
 * The names shown beside the two code boxes go into the title.
 */
#include "frmproreport.h"

#include <QLabel>
#include <QLineEdit>

#include "app/core/Conversions.h"
#include "app/printing/tabular/prnclass.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"

namespace reports {

frmproreport::frmproreport(QWidget* parent)
    : ReportScreen(QStringLiteral("frmproreport"), QStringLiteral("PRO Report"),
                   QStringLiteral("F5:Adjust Widths"), parent) {
    CodeBoxPick pro;
    pro.keyColumn = QStringLiteral("code");
    pro.table = QStringLiteral("proMast");
    pro.listQuery = QStringLiteral("select * from proMast");
    pro.orderColumn = QStringLiteral("Name");
    pro.orderableColumns = QStringLiteral("Code`Name");
    pro.caption = QStringLiteral("Select PRO Code");
    pro.whenEmpty = true;
    pro.nameTable = QStringLiteral("promast");
    ProCode = addCodeBox(QStringLiteral("ProCode"), QStringLiteral("PRO Code"), pro,
                         QStringLiteral("proname"));
    // The label's text is what report prints as the PRO's name, so it has to be tied to the
    // ProCode box made just above.
    proname = nameLabel(ProCode);
    CodeBoxPick panel;
    panel.keyColumn = QStringLiteral("code");
    panel.table = QStringLiteral("Panel");
    panel.listQuery = QStringLiteral("select * from Panel");
    panel.orderColumn = QStringLiteral("Name");
    panel.orderableColumns = QStringLiteral("Code`Name");
    panel.caption = QStringLiteral("Select Panel Code");
    panel.nameTable = QStringLiteral("Panel");
    tpanel = addCodeBox(QStringLiteral("tpanel"), QStringLiteral("Panel"), panel,
                        QStringLiteral("PanelName"));
    PanelName = nameLabel(tpanel);
    txtlabno =
        addWidthBox(QStringLiteral("txtlabno"), QStringLiteral("Lab No."), QStringLiteral("10"));
    txtdate = addWidthBox(QStringLiteral("txtdate"), QStringLiteral("Date"), QStringLiteral("10"));
    txtname = addWidthBox(QStringLiteral("txtname"), QStringLiteral("Name"), QStringLiteral("20"));
    txtamt = addWidthBox(QStringLiteral("txtamt"), QStringLiteral("Amt"), QStringLiteral("10"));
    txtpanel =
        addWidthBox(QStringLiteral("txtpanel"), QStringLiteral("Panel"), QStringLiteral("10"));
    finishLoad();
}

void frmproreport::report(int outputKind) {
    const ReportPeriod p = period();
    // Starts with the period's values because its condition is the first in the text. The
    // consultants' codes and then the panel follow, in the same order as their conditions; moving
    // one means moving the other.
    db::Params params = p.params();
    // The aliases pname and cname are the field names used for the column and the group below, so
    // they must change together. "1=1" gives every later condition something to follow with its
    // "and".
    QString sql = QStringLiteral(
                      "Select tdate,labno,patname as pname,consname as cname,amt,panel from "
                      "labm where 1=1") +
                  p.condition(QStringLiteral("tdate"));
    // The PRO's consultants first, then their bookings through the consultant and
    // the date together (a sub-select here is joined by the consultant alone, and
    // each consultant's bookings of every year walked for the period's).
    QStringList linked;
    {
        db::Recordset rs =
            openReport(QStringLiteral("select cons from protr where code = ?"), {ProCode->text()});
        for (; !rs.eof(); rs.moveNext()) linked << core::ToStr(rs.value(0));
    }
    // An "in" list with nothing in it is not valid SQL in MySQL, so this case gets a condition
    // that is never true. The query still runs and returns its columns with no rows, and the rest
    // of the method needs no special path.
    if (linked.isEmpty()) {
        sql += QStringLiteral(" and 1=0");  // linked to nobody: nothing to print
    } else {
        sql += QStringLiteral(" and refcon in ");
        addBoundList(sql, params, linked);
    }
    // Decides three things together: the filter on the rows, whether a Panel column is printed,
    // and whether the title names the panel.
    const bool onePanel = !tpanel->text().trimmed().isEmpty();
    if (onePanel) {
        sql += QStringLiteral(" and panel = ?");
        params.push_back(tpanel->text());
    }
    // Sorting by consultant code first brings each consultant's bookings together for the group;
    // within it they run by date, then lab number.
    sql += QStringLiteral(" order by refcon, tdate, labno");

    printing::ReportColumns cols;
    printing::ColumnOptions o;
    o.group = QStringLiteral("cname");
    printing::AddReportColumn(cols, QStringLiteral("DATE"), QStringLiteral("tdate"),
                              widthOf(txtdate), o);
    printing::AddReportColumn(cols, QStringLiteral("Regn No"), QStringLiteral("Labno"),
                              widthOf(txtlabno), o);
    printing::AddReportColumn(cols, QStringLiteral("Patient Name"), QStringLiteral("pname"),
                              widthOf(txtname), o);
    o.totals = true;
    o.showdecimal = true;  // amounts print with their paise
    printing::AddReportColumn(cols, QStringLiteral("Amount"), QStringLiteral("amt"),
                              widthOf(txtamt), o);
    // The same options object serves every column, so what was set for the amount must be switched
    // off again or the panel column would be totalled too.
    o.totals = false;
    o.showdecimal = false;
    // With one panel chosen the column would repeat the same code on every row, so it is dropped
    // and the title carries the panel's name instead.
    if (!onePanel)
        printing::AddReportColumn(cols, QStringLiteral("Panel"), QStringLiteral("Panel"),
                                  widthOf(txtpanel), o);
    db::Recordset rs = openReport(sql, params);
    QString title = QStringLiteral("PRO Report Of ") + proname->text() + QStringLiteral(" From ") +
                    TitleDate(zvDate1->value()) + QStringLiteral(" To ") +
                    TitleDate(zvDate2->value());
    if (onePanel) title += QStringLiteral(" For Panel ") + PanelName->text();
    run(outputKind, cols, standardJob(rs, title));
}

}  // namespace reports
