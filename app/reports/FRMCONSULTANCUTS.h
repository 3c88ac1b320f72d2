#pragma once
#include "CutStatementScreen.h"

class QGroupBox;
class QLineEdit;

namespace reports {

// "Consultant Wise Cuts Report": the referred-by cut statement of the chosen
// consultants, grouped by the consultant's name, with the footer a manager sets.
class FRMCONSULTANCUTS : public CutStatementScreen {
    Q_OBJECT
public:
    explicit FRMCONSULTANCUTS(QWidget* parent = nullptr);

    void printreport(int outputKind);

    QCheckBox *chkpagebreak, *chkshowdatewithcons, *Chkextraspace;
    QGroupBox* frameFooter;
    QLineEdit* txtf[6];  // txtf1 .. txtf6
    zvTextBox *txtBalance, *txttotamt, *txtconcession, *txtnetamt, *zvpftest, *zvcut;

protected:
    void report(int outputKind) override { printreport(outputKind); }
    void screenKey(int& key, int shift) override;
};

}  // namespace reports
