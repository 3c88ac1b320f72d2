/*
 * Runs a report query and shows its rows as text in a plain grid window, one grid column for each
 * requested report column. A query without rows ends in a message before any widget is made.
 */
#include "StandIns.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Statements.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace testlib {

void StandInReportPreview(const QString& query,
                          const std::vector<TestLibServices::ReportColumn>& columns,
                          const QString& heading) {
    db::Recordset rs;
    core::OpenRecordset(rs, query);
    if (rs.recordCount() == 0) {
        ui::msgBox(QStringLiteral("Sorry No data found"), ui::Exclamation);
        return;
    }
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("StandInReportPreview"));
    w->setWindowTitle(heading);
    auto* title = new QLabel(heading, w);
    title->setObjectName(QStringLiteral("lblHeading"));
    auto* grid = new ui::Grid(w);
    grid->setObjectName(QStringLiteral("grid1"));
    grid->setFixedCols(0);
    grid->setCols(int(columns.size()));
    // One row more than the records, for the captions in row 0: 3 records give 4 rows, with the
    // data in rows 1 to 3.
    grid->setRows(rs.recordCount() + 1);
    for (int c = 0; c < int(columns.size()); ++c) {
        grid->setTextMatrix(0, c, columns[size_t(c)].caption);
        // The widths are in characters, as the tabular reports count them.
        grid->setColWidth(c, columns[size_t(c)].width * 120);
    }
    // r starts below the captions and moves on with the recordset, so record and grid row stay in
    // step.
    int r = 1;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++r)
        for (int c = 0; c < int(columns.size()); ++c)
            grid->setTextMatrix(r, c, core::ToStr(rs.value(columns[size_t(c)].field)));
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(title);
    layout->addWidget(grid);
    w->resize(700, 500);
    ShowLibraryScreen(w);
}

}  // namespace testlib
