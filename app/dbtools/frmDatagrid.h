#pragma once
#include <QDialog>
#include <memory>

#include "controls/printframe/IReportHost.h"
#include "platform/db/Recordset.h"

class QPushButton;
class QTableView;
class PrintFrame;

namespace dbtools {

class ResultRows;

// "Command Result": one result in a grid, printed as a tabular report. Closes on
// "Exit", on the output frame's exit and after printing.
class frmDatagrid : public QDialog, public IReportHost {
    Q_OBJECT
public:
    explicit frmDatagrid(QWidget* parent = nullptr);

    // Set by the caller before the window shows; none leaves the grid empty.
    std::shared_ptr<ResultRows> tmprs;

    QTableView* MSHFlexGrid1 = nullptr;
    PrintFrame* PrintFrame1 = nullptr;
    QPushButton* Command1 = nullptr;

    void printReport(int outputKind) override;
    // The grid's rows as the report prints them: numbers and dates read from the
    // cells' texts by the field's type, the rest as text.
    db::Recordset printedRows();

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace dbtools
