#pragma once
#include <QString>
#include <QWidget>
#include <vector>

#include "StockLedger.h"
#include "controls/printframe/IReportHost.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class PrintFrame;
class zvDate;
class zvTextBox;
namespace ui {
class Grid;
}

namespace stock {

// "Item summary" (Lab Reports > "Stock Movement Report"): each item's opening
// balance, receipts, issues and closing balance over a range, a drill-down into
// the item's ledger, the summary's print, and the item-wise ledger of the items
// marked on it (F6).
class frmSummary : public QWidget, public IReportHost {
    Q_OBJECT
public:
    explicit frmSummary(QWidget* parent = nullptr);

    QGroupBox* Frame1;
    zvDate* dateFrom;
    zvDate* date2;
    QLineEdit* txtfrom;
    QLineEdit* txt2;
    QComboBox* comInvType;
    QCheckBox* chknegative;
    QCheckBox* chkeffected;
    QCheckBox* chkreqcolor;
    QPushButton* Command4;
    QPushButton* Command6;
    ui::Grid* fg1;
    QPushButton* Command5;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QGroupBox* Frame2;
    zvTextBox* lencode;
    zvTextBox* lenname;
    zvTextBox* lenopen;
    zvTextBox* lenreceive;
    zvTextBox* lenissue;
    zvTextBox* lenclose;
    QPushButton* Command7;
    QGroupBox* frmLedger;
    PrintFrame* PrintFrame1;
    QCheckBox* Check1;
    QCheckBox* Check2;
    zvTextBox* zvPage;
    QPushButton* cmdHide;
    QFrame* Shape1;
    QFrame* Shape2;
    QLabel* Label13;
    QLabel* Label7;

    // "&OK": the summary of the parameters into the grid, with its totals row.
    void summary();
    void HigHLIGHTRows();
    void HighLightROW(int row, const QColor& colour);
    void Setcolwidth();
    void markstar();
    // The grid's double-click on the current row.
    void openCurrentRow();
    void SummaryReport(bool preview);
    // The item-wise ledger of the marked items in the output kind.
    void reportt(int outputKind);
    void printReport(int outputKind) override;
    void showRange();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void keyDown(int& key, int shift);
    void validateItemBox(QLineEdit* box);

    std::vector<SummaryRow> rows_;
    bool ran_ = false;
    bool saved_ = false;
};

}  // namespace stock
