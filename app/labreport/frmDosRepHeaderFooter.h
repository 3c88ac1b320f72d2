#pragma once
#include <QDialog>
#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class zvTextBox;

namespace labreport {

// "Dos Header Footer  Setting": the head and foot lines of text-mode receipts
// (Dosformat, with the receipts' margins and page switches) and lab slips
// (LabSlipDosformat). Each tab's Save writes its own table only.
class frmDosRepHeaderFooter : public QDialog {
    Q_OBJECT
public:
    explicit frmDosRepHeaderFooter(QWidget* parent = nullptr);

    void load();
    void saveReceipt();
    void saveLabSlip();

private:
    QTabWidget* SSTab1;
    zvTextBox* txtPageLen;
    zvTextBox* txttop;
    zvTextBox* txtleft;
    std::array<QLineEdit*, 5> txtRHD{};
    std::array<QLineEdit*, 5> txtRFT{};
    std::array<QLineEdit*, 5> txtLHD{};
    std::array<QLineEdit*, 5> txtLFT{};
    QCheckBox* chkpageBreak;
    QCheckBox* chkdisablelen;
    QPushButton* cmdSave1;
    QPushButton* cmdSave2;
    QPushButton* cmdBack;
};

// Opens the window modally.
void OpenDosHeaderFooter(QWidget* parent = nullptr);

}  // namespace labreport
