#pragma once
#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace ui {
class Grid;
}

namespace booking {

// "Reset Counters": the patient-code, receipt and lab-number counters with their
// stored values, one of them overwritten after a confirmation; and the
// department lab counters.
class frmrstcntr : public QDialog {
    Q_OBJECT
public:
    // The one window, shown modally.
    static void openShared(QWidget* parent = nullptr);

    explicit frmrstcntr(QWidget* parent = nullptr);

    void loadform();
    void fg1load();
    void cmdChange_Click();
    void choose(const QString& code);
    void cmdok_Click();
    void cmdlabcounter_Click();

private:
    ui::Grid* fg1;
    QPushButton* cmdChange;
    QPushButton* cmdlabcounter;
    QPushButton* cmdexit;
    QGroupBox* fraSelect;
    QRadioButton* optpatient;
    QRadioButton* OptReeipt;
    QRadioButton* Optlabno;
    QGroupBox* fraValue;
    QLabel* lblCaption;
    QLineEdit* txtnewCounter;
    QPushButton* cmdok;
    QString chosen_;
};

}  // namespace booking
