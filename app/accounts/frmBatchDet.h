#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

#include "BatchDetail.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace ui {
class Grid;
}

namespace accounts {

// "Medicine Batch No": the batches of one medicine in one store with their
// balance, MRP, expiry and pack size, near-expiry batches marked; the chosen
// batch comes back in `batch`. The bill being edited (billno with tc) is left out
// of every balance. Enter and a double-click pick from the grid they happen in;
// OK from the grid that last had the focus.
class frmBatchDet : public QDialog {
    Q_OBJECT
public:
    explicit frmBatchDet(QWidget* parent = nullptr);

    bool alterneM = false;
    QString icode;
    QString billno;
    QString tc;
    BatchDetail batch;
    QString GCODE;

    int exec() override;
    void Form_Load();
    void loadData();
    void loadTAVROdata();
    void LoadFg();
    void FillBlankMRPsforBatch();
    void fillratesinGrid(const QString& sBatchno, double irate, const base::DateTime& expdt);
    void changeExpitemcolor(ui::Grid* fg, int colexp);
    void FillBatchCls();
    void RESIZEgRID1();
    void loadFG2();
    void fillbatchFG2();
    void FillBlankMRPsforBatchinGrid2();

    QLabel* Label1 = nullptr;
    QLabel* lblICode = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* LblName = nullptr;
    ui::Grid* fg1 = nullptr;
    QLabel* Label2 = nullptr;
    ui::Grid* fg2 = nullptr;
    QFrame* buttonBar = nullptr;
    QCheckBox* chkZeroBal = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdok = nullptr;
    QPushButton* cmdcancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int currentGrid_ = 1;
    bool batchWise_ = false;
};

}  // namespace accounts
