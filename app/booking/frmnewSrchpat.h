#pragma once
#include <QDialog>
#include <QString>

#include "DepartmentSearch.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class zvDate;
namespace ui {
class Grid;
}

namespace booking {

// The department-wise booking search ("Search "): one line per department number
// of a lab number; from a line, result entry of that department number
// ("Perform Tests (F3)", the search stays open) or the lab number handed back to
// the opener ("Edit Details (F2)": the screen hides, the opener reads xlabno).
// Perform Test opens one shared window; an opener that wants the lab number back
// makes its own, sets frmedit and shows it modally.
class frmnewSrchpat : public QDialog {
    Q_OBJECT
public:
    static frmnewSrchpat* openShared();
    static frmnewSrchpat* instance();

    explicit frmnewSrchpat(QWidget* parent = nullptr);

    QString xlabno;
    bool frmedit = false;

    // Loads the screen (runs the first search) unless it was loaded already.
    void Form_Load();
    int exec() override;
    void Defaultcolor();
    void Command1_Click();
    DepartmentCriteria criteria() const;
    void lineAction();
    void SetupGridColumns(bool withWidths);
    void defaultWidths();
    void pickTestName();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pickDepartment();
    void pickPanel();

    QLineEdit* pname;
    QComboBox* page;
    QComboBox* psex;
    QLineEdit* rname;
    QLineEdit* testname;
    QLineEdit* Text1;
    QComboBox* cmbCollect;
    QLineEdit* txtdept;
    QLineEdit* txtmobileno;
    QLineEdit* tpanel;
    QComboBox* cmdbPattype;
    QRadioButton* opttoday;
    QRadioButton* week;
    QRadioButton* month;
    QRadioButton* alldates;
    QRadioButton* specificdis;
    zvDate* zvDate1;
    zvDate* zvDate2;
    QRadioButton* optper;
    QRadioButton* optedt;
    QPushButton* Command1;
    QPushButton* backbut;
    QLabel* result;
    ui::Grid* Display;
    QGroupBox* Frame1;
    bool approvalColumn_ = false;
    bool loaded_ = false;
};

}  // namespace booking
