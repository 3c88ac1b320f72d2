#pragma once
#include <QWidget>

#include "GridReport.h"
#include "GridReportView.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace printing {

// "QOR Report Viewer": a tabular report as a grid, modeless, several at once. Up
// to five header lines centred above; the rows in fg1 with the group and sub-group
// captions in the frozen columns 1 and 3 (equal neighbours merged), yellow
// sub-total and total rows, a green grand total, the current cell orange; the
// footer box below. F3 searches the grid, Esc closes; "Graphical View" opens the
// graph of the group totals.
//
// Controls: lblmaincap, lblcap2 to lblcap5, Command1 "E&xit", cmdGraph, fg1 (and its
// frozen columns fg1Frozen), framebottom with txtfoot and Label1 "F3: Find".
class frmQorReportingGrid : public QWidget {
    Q_OBJECT
public:
    explicit frmQorReportingGrid(RenderJob job, QWidget* parent = nullptr);

    GridReportView* grid() const { return fg1_; }
    const GridReport& report() const { return report_; }
    void cmdGraph_Click();
    // Opens the grid search over fg1 (F3).
    void search();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void fill();
    void placeFrozen();
    void currentChanged(int row, int col, int previousRow, int previousCol);

    RenderJob job_;
    db::Recordset rs_;
    GridReport report_;
    QLabel* caps_[5];
    QPushButton *Command1_, *cmdGraph_;
    GridReportView* fg1_;
    QTableView* frozen_;
    QWidget* framebottom_;
    QPlainTextEdit* txtfoot_;
};

// Opens the viewer for a job (the grid runner's renderer); returns the window.
QWidget* ShowGridReport(RenderJob job);

}  // namespace printing
