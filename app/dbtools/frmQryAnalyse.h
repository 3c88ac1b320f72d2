#pragma once
#include <QWidget>

#include "controls/printframe/IReportHost.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class PrintFrame;
namespace ui {
class Grid;
}

namespace dbtools {

// The statement column of the view's selects: on SQL Server the long text cut to
// what a plain text column holds.
QString QueryAnalysisColumn(const QString& databaseType);

// "Analyse Query": the statements and settings reads recorded while the query
// analysis was on, newest first, slow statements in red, printed as one report.
class frmQryAnalyse : public QWidget, public IReportHost {
    Q_OBJECT
public:
    explicit frmQryAnalyse(QWidget* parent = nullptr);

    void printReport(int outputKind) override;
    void printDetail(int outputKind);

    ui::Grid* fg1 = nullptr;
    ui::Grid* fg2 = nullptr;
    QFrame* frameDetailedQuery = nullptr;
    QPlainTextEdit* txtQry = nullptr;
    QFrame* frameWidth = nullptr;
    QLineEdit* txtdesc = nullptr;
    PrintFrame* PrintFrame1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void load();
    void fill(ui::Grid* grid, int kind, bool checkText);
    void setWidths(ui::Grid* grid);
    void showDetail(int row, int col);
};

}  // namespace dbtools
