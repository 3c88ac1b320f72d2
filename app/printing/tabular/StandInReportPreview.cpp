/*
 * Copies a report's rows into a plain grid window that needs neither the recordset nor the work
 * table afterwards. The column kinds are planned first, then the grid is sized and filled, the
 * data source is released and the window shown. Escape closes the window whether the key reaches
 * the window itself or the grid. The printAll argument has no effect here.
 */
#include "StandInReportPreview.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "ReportCells.h"
#include "ReportRenderers.h"
#include "app/core/Conversions.h"
#include "app/core/TempTables.h"
#include "platform/ui/Grid.h"

namespace printing {

namespace {

// Escape leaves the preview, as it leaves the program's other windows.
class PreviewWindow : public QWidget {
protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) {
            close();
            return;
        }
        QWidget::keyPressEvent(e);
    }
};

}  // namespace

QWidget* StandInReportPreview(RenderJob r, bool) {
    db::Recordset& rs = *r.job.rs;
    const std::vector<ColumnPlan> plans = PlanColumns(rs, r.Coll);
    MasterLookups lookups;
    auto* w = new PreviewWindow;
    // The window deletes itself on closing, so the returned pointer holds only until then.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setObjectName(QStringLiteral("StandInReportPreview"));
    w->setWindowTitle(r.job.repohd());
    auto* title = new QLabel(r.job.repohd(), w);
    title->setObjectName(QStringLiteral("lblHeading"));
    auto* grid = new ui::Grid(w);
    grid->setObjectName(QStringLiteral("grid1"));
    grid->setFixedCols(0);
    grid->setCols(int(r.Coll.size()));
    // Row 0 holds the captions, so three records need four rows and the data starts at row 1.
    grid->setRows(rs.recordCount() + 1);
    for (int c = 0; c < int(r.Coll.size()); ++c) {
        grid->setTextMatrix(0, c, r.Coll[size_t(c)].caption);
        // The widths are in characters, as the tabular reports count them.
        grid->setColWidth(c, r.Coll[size_t(c)].length * 120);
    }
    int row = 1;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++row)
        for (int c = 0; c < int(r.Coll.size()); ++c) {
            const prnclass& col = r.Coll[size_t(c)];
            const ColumnPlan& p = plans[size_t(c)];
            QString text;
            // The order decides: a serial column's field is not read, and a date column shows its
            // own date even when it names a master table.
            if (p.serial)
                text = QString::number(row);
            else if (p.kind == ColumnKind::Date)
                text = ReportDateText(rs.value(col.varname), col);
            else if (!col.masttabname.trimmed().isEmpty())
                text = lookups.lookup(col, rs.value(col.varname));
            else
                text = core::ToStr(rs.value(col.varname));
            grid->setTextMatrix(row, c, text);
        }
    // Both steps wait until the loop has read the last row; the recordset closes before its work
    // table is dropped.
    if (r.job.CLOSERS) rs.close();
    if (!r.job.DELTABNAME.isEmpty()) core::DropRunTable(r.job.DELTABNAME);
    // The grid takes the keys as typed characters: Escape comes as 27.
    QObject::connect(grid, &ui::Grid::keyAscii, w, [w](int key) {
        if (key == 27) w->close();
    });
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(title);
    layout->addWidget(grid);
    w->resize(700, 500);
    w->show();
    return w;
}

QWidget* ShowReportPreview(RenderJob job, bool printAll) {
    return StandInReportPreview(std::move(job), printAll);
}

}  // namespace printing
