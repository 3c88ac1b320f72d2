#pragma once
#include <QStringList>

#include "ReportScreen.h"

namespace reports {

// "Reffering Consultants Report": the bookings of the chosen referring consultants,
// one group per consultant with the sums of the amount and the paid amount.
class frmreffby : public ReportScreen {
    Q_OBJECT
public:
    explicit frmreffby(QWidget* parent = nullptr);

    void Command1_Click();  // "&Select Consultant"
    void printpending(int outputKind);
    const QStringList& chosenConsultants() const { return chosen_; }
    // The choice as the list would leave it: consultants' names.
    void chooseConsultants(const QStringList& names) { chosen_ = names; }

    QPushButton* Command1;
    zvTextBox *tlabno, *txtdate, *tname, *ttests;

protected:
    void report(int outputKind) override { printpending(outputKind); }

private:
    QStringList chosen_;
};

}  // namespace reports
