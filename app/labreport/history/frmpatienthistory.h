#pragma once
#include <QWidget>

#include "PatientHistory.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class zvDate;

namespace core {
class HoverColours;
}
namespace ui {
class Grid;
}

namespace labreport {

class frmViewHistory;

// "Patient History Report": one patient's results side by side across visits.
// The patient is chosen by code or MRD number; Refresh builds the grid of the
// period's lab numbers (newest first) and their performed tests; Preview prints
// it five lab numbers a group; Settings opens the history's page settings.
class frmpatienthistory : public QWidget {
    Q_OBJECT
public:
    explicit frmpatienthistory(QWidget* parent = nullptr);
    ~frmpatienthistory() override;

    void Defaultcolor();
    // Reads the history and fills the grid from it.
    void fillfg();
    void Text1_Validate();
    void Command1_Click();
    void cmdReset_Click();
    void cmdsetting_Click();
    // The print table of the grid, the grid built first when it is hidden.
    std::vector<HistoryPrintRow> savedataintmp();
    // Preview: a new report window at every press; the window made.
    frmViewHistory* Command4_Click();

    QLabel* Label5;
    QRadioButton* optpcode;
    QRadioButton* optpno;
    QLabel* Label1;
    QLineEdit* Text1;
    QLabel* Label2;
    zvDate* fromdte;
    zvDate* todte;
    QPushButton* Command1;
    QPushButton* cmdReset;
    ui::Grid* fg1;
    QPushButton* cmdsetting;
    QPushButton* Command4;
    QLabel* Label6;
    QGroupBox* Frame1;
    QLabel* Label7;
    QComboBox* cmbrep;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    HistoryPatient patient() const;
    HistoryGridText gridText() const;
    // The window as large as the grid and the print settings shown need.
    void fitWindow();

    core::HoverColours* hover_;
    bool saved_ = false;
    bool closing_ = false;
};

}  // namespace labreport
