#pragma once
#include <QStringList>

#include "ReportScreen.h"

class QComboBox;
class QLabel;

namespace reports {

// "Balance Payment Report": the bookings of a period whose accounts still show a
// balance, by panel, by referring consultant or as one list.
class frmbalpayrep : public ReportScreen {
    Q_OBJECT
public:
    explicit frmbalpayrep(QWidget* parent = nullptr);

    void Command1_Click();  // "Select panel"
    void Command2_Click();  // "Selected Refer By"
    const QStringList& chosenPanels() const { return panellist_; }
    const QStringList& chosenConsultants() const { return conscoll_; }

    QComboBox* cmbGroupon;
    QPushButton *Command1, *Command2;
    // Which bookings the report lists with the grouping and choices as they stand:
    // with no panel chosen, "None" leaves the panels' bookings out.
    QLabel* lblListed;
    zvTextBox *tlabno, *Txtdate, *tname, *tamt, *tbalamt, *tpanel;

protected:
    void report(int outputKind) override;

private:
    void showWhatIsListed();

    QStringList panellist_, conscoll_;
};

}  // namespace reports
