#pragma once
#include <QWidget>
#include <vector>

#include "ReferralCuts.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class zvTextBox;
namespace ui {
class Grid;
}

namespace reports {

// "Test wise Referred by Cuts": for one consultant, the cut percent and amount of
// every test of a department (or of every profile), saved all at once. The
// consultant's department cut is shown beside them as the default.
class frmTestWiseRefByCut : public QWidget {
    Q_OBJECT
public:
    explicit frmTestWiseRefByCut(QWidget* parent = nullptr);

    void Mshflexgridload();
    void loadData();
    void ShowCutAmt();
    void savedata();
    void findgridItem(int ascii);
    void ReplaceDataWith(int col, const QString& value);
    void cancelbtn_Click();
    // The consultant's and the department's box left with a code in it.
    void txtcons_Validate();
    void txtDepart_Validate();
    // Writes the open cell editor back into its cell.
    void gridfocus();

    QRadioButton *opttest, *optprofile;
    QLineEdit *txtcons, *txtDepart;
    QLabel *lblCons, *lblDepart, *lblCutp, *lblCutAmt;
    zvTextBox *txtCutP, *txtCutAmt, *zvtxt;
    ui::Grid* fg1;
    QPushButton *SaveBtn, *cancelbtn, *xitbtn;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void gridKey(int ascii);
    void optionChanged(bool enableDept);
    void setInputsEnabled(bool on);
    void askReplace(int col, const QString& question, const zvTextBox* box);
    void sortOn(int col);

    // The consultant whose cuts the grid holds; empty until it is loaded.
    QString loadedCons_;
    // Its cuts as listed (as stored then): a save writes what differs.
    std::vector<TestCutLine> shownLines_;
    int editRow_ = -1, editCol_ = -1;
};

}  // namespace reports
