#pragma once
#include <QString>
#include <QWidget>

#include "app/core/ShownRecord.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class zvDate;
class zvTextBox;
namespace ui {
class Grid;
}

namespace stock {

// "Material Receipt" (tc "PU") and "Material Used " (tc "IS"): a material bill's
// header and lines, browsed by number, added, edited and deleted. Set tc before
// the screen is shown; it opens on the lowest-numbered bill of its kind.
class frmtransactionbill : public QWidget {
    Q_OBJECT
public:
    explicit frmtransactionbill(const QString& tc, QWidget* parent = nullptr);

    QString tc;

    QLineEdit* txtsno;
    zvDate* DTPicker1;
    QLabel* lblVendor;
    QLineEdit* txtvname;
    QLabel* LblName;
    QLabel* lblVendorSno;
    QLineEdit* txtvsno;
    ui::Grid* fg1;
    QLineEdit* txtrem;
    QLabel* lbltotal;
    QLabel* lblqty;
    QLineEdit* ticode;
    zvTextBox* txtnum;
    QWidget* Frame1;  // the button panel
    QWidget* Frame2;  // the OK panel
    QPushButton* cmdadd;
    QPushButton* cmddelete;
    QPushButton* cmdexit;
    QPushButton* cmdlist;
    QPushButton* cmdedit;
    QPushButton* cmdnext;
    QPushButton* cmdback;
    QPushButton* cmdok;
    QPushButton* cmdcancel;

    bool isNew = false;

    void LoadFg();
    void enablestate(bool on);
    void clear();
    void dataset();
    void loadData(const QString& billNo);
    void grandtotal();
    // A key typed on the grid: Enter on a number cell takes it and moves on; any
    // other key starts editing the cell with it.
    void editgrid(int key);
    // Starts editing the current cell with the key typed (13 for a double-click:
    // the cell as it is).
    void openCell(int key);
    // The open editor's value into its cell, the row's amount and the totals
    // worked out again, and the cursor moved on.
    void gridfocus();

    void add();
    void edit();
    bool save();
    void cancel();
    void remove();
    void next();
    void back();
    void list();

private:
    void keyDown(int& key, int shift);
    void validateItemCode();
    void validateVendor();
    void moveFrom(int row, int col);
    void recomputeAmount(int row);
    void showPanels(bool editing);
    // The bill that follows (next) or precedes the number, "" when none.
    QString neighbour(const QString& billNo, bool next) const;
    bool purchase() const { return tc == QLatin1String("PU"); }
    bool storedBillShown() const;

    core::RecordTexts shownAs_;  // the bill shown, as it was stored when it was read
};

}  // namespace stock
