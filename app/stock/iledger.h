#pragma once
#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>

#include "StockLedger.h"
#include "controls/printframe/IReportHost.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class PrintFrame;
class zvDate;
class zvTextBox;

namespace stock {

class LedgerModel;

// The financial year's start (setting sylmfnyrst, 01/Apr/2004 when unset); a
// value that is no date gives the zero date.
base::DateTime FinancialYearStart();

// "Item Ledger": the movements of one item over a range, with its opening,
// running and closing balances, and their print. Reached only through
// OpenItemLedger; every call makes a window of its own.
class iledger : public QWidget, public IReportHost {
    Q_OBJECT
public:
    iledger(const QString& itemCode, const QString& itemName, const base::DateTime& from,
            const base::DateTime& to, const QStringList& kinds, QWidget* parent = nullptr);
    ~iledger() override;

    QString ACCNO;
    base::DateTime fdate, TDATE;  // the zero date: none
    QString na;
    QStringList extracl;  // movement kinds (tc) the ledger is narrowed to, bound as values
    QString syimblfl2ca, syimblfl3ca;
    QString billno;

    QLabel* Label2;
    QLabel* pna;
    QLabel* obal;
    QLabel* cbal;
    QLabel* fdatl;
    QLabel* tdatl;
    QLabel* Label8;
    QWidget* Frame1;
    zvDate* frdal;
    QCheckBox* chkfrdal;  // ticked: frdal holds a date
    zvDate* todal;
    QCheckBox* chktodal;
    QPushButton* rcal;
    QWidget* Frame2;
    zvTextBox* zvldate;
    zvTextBox* zvlbillno;
    zvTextBox* zvlname;
    zvTextBox* zvlreceive;
    zvTextBox* zvlissue;
    zvTextBox* zvlbalance;
    QTableView* MSHFlexGrid1;
    PrintFrame* PrintFrame1;

    // The grid numbered as the system numbers it: row 0 the captions, then one
    // row per line and one empty row.
    int rows() const;
    QString textMatrix(int row, int col) const;
    QColor cellBackColor(int row, int col) const;
    double colWidth(int col) const;  // twips

    // Fills the grid and the balances; with announce, an empty range says so.
    void calldirect1(bool announce = true);
    void calbal();
    void recalculate();
    void showiled(int outputKind);
    void printReport(int outputKind) override;
    const ItemLedgerData& data() const { return data_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Mshflexgridload();
    void keyDown(int& key, int shift);
    QString quantity(double value) const;

    LedgerModel* model_;
    std::array<double, 16> widths_{};
    ItemLedgerData data_;
    int decimals_ = 2;
    bool threeDecimals_ = false;
    bool loaded_ = false;
    bool building_ = false;
    bool saved_ = false;
};

// Opens a new ledger of the item beside the opener (in its main window when it
// has one). A from-date before 1/2/1900 becomes the financial year's start, in
// the caller's variable too.
iledger* OpenItemLedger(QWidget* opener, const QString& itemCode, const QString& itemName,
                        base::DateTime& from, const base::DateTime& to,
                        const QStringList& kinds = {});

}  // namespace stock
