#include "frmDatagrid.h"

#include <QEventLoop>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "ResultRows.h"
#include "app/core/Conversions.h"
#include "app/printing/tabular/ReportDispatch.h"
#include "app/printing/tabular/prnclass.h"
#include "controls/printframe/PrintFrame.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Twips.h"

namespace dbtools {

frmDatagrid::frmDatagrid(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDatagrid"));
    setWindowTitle(QStringLiteral("Command Result"));
    MSHFlexGrid1 = new QTableView(this);
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    MSHFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One fixed header row and no fixed column.
    MSHFlexGrid1->verticalHeader()->hide();
    PrintFrame1 = new PrintFrame(this);
    PrintFrame1->setObjectName(QStringLiteral("PrintFrame1"));
    PrintFrame1->callform = this;
    // Its buttons are placed by hand: the layout keeps the whole frame.
    PrintFrame1->setMinimumSize(PrintFrame1->size());
    Command1 = new QPushButton(QStringLiteral("Exit"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MSHFlexGrid1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(PrintFrame1, 1);
    bottom->addWidget(Command1);
    layout->addLayout(bottom);
    resize(ui::twipsToPixels(12000), ui::twipsToPixels(7000));
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(PrintFrame1, &PrintFrame::funcExit, this, &QDialog::reject);
}

void frmDatagrid::showEvent(QShowEvent* event) {
    if (tmprs && MSHFlexGrid1->model() != tmprs.get()) {
        MSHFlexGrid1->setModel(tmprs.get());
        // Each column as wide as its name and the values of the first rows (read
        // already; nothing more is fetched for it), up to a third of the window.
        QHeaderView* header = MSHFlexGrid1->horizontalHeader();
        header->setResizeContentsPrecision(50);
        MSHFlexGrid1->resizeColumnsToContents();
        const int widest = std::max(100, width() / 3);
        for (int c = 0; c < header->count(); ++c)
            if (header->sectionSize(c) > widest) header->resizeSection(c, widest);
    }
    QDialog::showEvent(event);
}

db::Recordset frmDatagrid::printedRows() {
    if (!tmprs) return db::Recordset({}, {});
    tmprs->fetchAll();
    const std::vector<db::Field>& fields = tmprs->fields();
    std::vector<base::Value> cells;
    cells.reserve(size_t(tmprs->rowsRead()) * fields.size());
    for (int r = 0; r < tmprs->rowsRead(); ++r)
        for (size_t f = 0; f < fields.size(); ++f) {
            const base::Value cell(tmprs->text(r, int(f)));
            switch (fields[f].type) {
                case db::ado::Integer:
                case db::ado::Double:
                    cells.push_back(base::Value(core::ToDbl(cell)));
                    break;
                case db::ado::Date:
                    cells.push_back(base::Value(core::ToDate(cell)));
                    break;
                default:
                    cells.push_back(base::Value(core::ToStr(cell)));
            }
        }
    return db::Recordset(fields, std::move(cells));
}

void frmDatagrid::printReport(int outputKind) {
    ui::guarded(this, [&] {
        db::Recordset rs = printedRows();
        if (rs.recordCount() > 0) rs.moveFirst();
        printing::ReportColumns columns;
        printing::ColumnOptions options;
        options.showzero = true;
        options.showdecimal = true;
        for (const db::Field& f : rs.fields())
            printing::AddReportColumn(
                columns, f.name, f.name,
                base::Value(core::MinOf(base::Value(double(f.definedSize)), base::Value(100.0))),
                options);
        printing::ReportJob job;
        job.rs = &rs;
        job.WRAPREPORT = true;
        job.CLOSERS = true;
        job.showgt = true;
        job.chagePrinterOrientation = -1;
        job.firstPageNo = 1;
        QWidget* preview = nullptr;
        job.lastPageWindow = &preview;
        hide();
        printing::RunTabularReport(outputKind, columns, job);
        // The console is hidden while its result is printed; were it shown again
        // now, the preview would stay behind it and take no input. The preview is
        // read and closed first, as the one window that takes input.
        if (preview) {
            QPointer<QWidget> open(preview);
            preview->hide();
            preview->setWindowModality(Qt::ApplicationModal);
            preview->show();
            QEventLoop wait;
            connect(preview, &QObject::destroyed, &wait, &QEventLoop::quit);
            if (open) wait.exec();
        }
    });
    reject();
}

}  // namespace dbtools
