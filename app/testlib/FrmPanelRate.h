#pragma once
#include <QWidget>
#include <vector>

#include "PanelRates.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class zvTextBox;
namespace ui {
class Grid;
}

namespace testlib {

// "Panel Wise Service Rates": for one panel, its own rate, test code and note
// of every bookable test, listed by head and serial or by a column, filled
// from another panel and saved all at once.
class FrmPanelRate : public QWidget {
    Q_OBJECT
public:
    explicit FrmPanelRate(QWidget* parent = nullptr);

    // Commits an open cell editor into the grid.
    void gridfocus();
    // Resets the colours of the four buttons.
    void Defaultcolor();

    // The buttons.
    void Refresh_Click();
    // Stores the grid; true when the screen closed after storing it.
    bool Save_Click();
    void Search_Click();
    void Import_Click();
    // Sort row and cell editing, given the key typed (32 for a double-click).
    void RateGridKey(int key);

    // The checks of the panel, department and head boxes on leaving them.
    void checkPanel();
    void checkDepartment();
    void checkHead();

    bool isSaved() const { return saved_; }
    QString orderText() const;
    ui::Grid* grid() const { return fg1_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetupRateGrid();
    void FillRateGrid(const QString& sortText);
    void showProfilesToggled(bool on);
    void report(const QString& what, const base::Error& e);
    std::vector<PanelRateLine> gridLines() const;

    bool saved_ = false;
    int editRow_ = -1, editCol_ = -1;  // the cell an open editor edits
    bool closingAsked_ = false;
    std::vector<PanelRateLine> listed_;  // the tests of the last fill, for Search

    QLineEdit* Text1_;
    QLineEdit* Text2_;
    QLabel* HeadName_;
    QLineEdit* tdept_;
    QCheckBox* chkshowpf_;
    QPushButton* Command1_;
    QPushButton* Command2_;
    QPushButton* Command5_;
    QPushButton* Command6_;
    QLineEdit* FndTxt_;
    QLabel* order_;
    ui::Grid* fg1_;
    zvTextBox* txtnum_;
    QLineEdit* txtedit_;
};

}  // namespace testlib
