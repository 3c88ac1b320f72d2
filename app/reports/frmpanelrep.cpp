#include "frmpanelrep.h"

#include <QLabel>
#include <QLineEdit>

#include "app/core/Statements.h"
#include "app/printing/tabular/prnclass.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"

namespace reports {

frmpanelrep::frmpanelrep(QWidget* parent)
    : ReportScreen(QStringLiteral("frmpanelrep"), QStringLiteral("Panel Wise Report"),
                   QStringLiteral("F5 Adjust width"), parent) {
    auto* heading = new QLabel(QStringLiteral("Panel Report"), this);
    heading->setObjectName(QStringLiteral("Label3"));
    addFilter(QString(), heading);
    CodeBoxPick pick;
    pick.keyColumn = QStringLiteral("CODE");
    pick.table = QStringLiteral("PANEl");
    pick.listQuery = QStringLiteral("Select code,name from panel");
    pick.orderColumn = QStringLiteral("code");
    pick.orderableColumns = QStringLiteral("code`name");
    tpanel = addCodeBox(QStringLiteral("tpanel"), QStringLiteral("Panel"), pick);
    tlabno = addWidthBox(QStringLiteral("tlabno"), QStringLiteral("Labno"), QStringLiteral("10"));
    txtdate = addWidthBox(QStringLiteral("txtdate"), QStringLiteral("Date"), QStringLiteral("10"));
    tname = addWidthBox(QStringLiteral("tname"), QStringLiteral("Name"), QStringLiteral("20"));
    ttests = addWidthBox(QStringLiteral("ttests"), QStringLiteral("Tests"), QStringLiteral("20"));
    finishLoad();
}

void frmpanelrep::report(int outputKind) {
    const ReportPeriod p = period();
    db::Params params = p.params();
    // The columns the report prints, not the booking's every column.
    // The period's bookings bounded by their lab numbers as well as by date: on the
    // server they are then read in the table's own order, row after row, instead of
    // each looked up from the date index, however long the table has grown.
    QString sql =
        QStringLiteral("Select labno, tdate, patname, testcodes, amt, panel from labm where 1=1") +
        p.condition(QStringLiteral("tdate")) +
        core::PeriodLabNoRange(p.literalCondition(QStringLiteral("tdate")));
    if (!tpanel->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" and panel = ?");
        params.push_back(tpanel->text());
    } else {
        // Neither empty nor missing: a booking without a panel is never listed.
        sql += QStringLiteral(" and panel > ' '");
    }
    sql += QStringLiteral(" order by panel,labno");
    db::Recordset rs = openReport(sql, params);

    printing::ReportColumns cols;
    printing::ColumnOptions o;
    o.group = QStringLiteral("Panel");
    printing::AddReportColumn(cols, QStringLiteral("Lab No."), QStringLiteral("labno"),
                              widthOf(tlabno), o);
    printing::AddReportColumn(cols, QStringLiteral("Date"), QStringLiteral("tdate"),
                              widthOf(txtdate), o);
    printing::AddReportColumn(cols, QStringLiteral("Name"), QStringLiteral("patname"),
                              widthOf(tname), o);
    printing::AddReportColumn(cols, QStringLiteral("Tests"), QStringLiteral("testcodes"),
                              widthOf(ttests), o);
    o.totals = true;
    o.showdecimal = true;  // amounts print with their paise
    printing::AddReportColumn(cols, QStringLiteral("Amount"), QStringLiteral("amt"),
                              base::Value(10.0), o);
    const QString title = QStringLiteral("Panel Wise Report from ") + TitleDate(zvDate1->value()) +
                          QStringLiteral(" To ") + TitleDate(zvDate2->value());
    run(outputKind, cols, standardJob(rs, title));
}

}  // namespace reports
