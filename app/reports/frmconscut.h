#pragma once
#include <QWidget>
#include <vector>

#include "ReferralCuts.h"

class QLabel;
class QLineEdit;
class QPushButton;
class zvTextBox;
namespace ui {
class Grid;
}

namespace reports {

// "Consultant Wise Cuts": for one department, the percent and the amount every
// consultant earns on its tests, saved all at once.
class frmconscut : public QWidget {
    Q_OBJECT
public:
    explicit frmconscut(QWidget* parent = nullptr);

    // Takes the department typed (or picked) and lists the consultants' cuts.
    void tdept_Validate();
    void Mshflexgridload();
    // Writes the open cell editor back into its cell.
    void gridfocus();
    void SaveBtn_Click();
    // Back to an empty screen for another department.
    void cancelbtn_Click();

    QLineEdit* tdept;
    ui::Grid* fg1;
    zvTextBox* zvtxt;
    QPushButton *SaveBtn, *cancelbtn, *xitbtn;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void gridKey(int ascii);

    QString dept_;
    // The consultants' cuts as listed (as stored then): a save writes what differs.
    std::vector<ConsultantCut> shownCuts_;
    int editRow_ = -1, editCol_ = -1;
};

}  // namespace reports
