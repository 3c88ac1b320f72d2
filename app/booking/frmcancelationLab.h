#pragma once
#include <QDialog>
#include <QString>

#include "platform/base/DateTime.h"

class QLabel;
class QLineEdit;
class QPushButton;
class zvDate;

namespace booking {

// "Lab Cancellation": one lab number shown and, by a manager, cancelled for good
// with a reason (CancelLabBooking). One opening serves one lab number: "Show"
// locks the box, and the screen is opened again for the next one.
class frmcancelationLab : public QDialog {
    Q_OBJECT
public:
    explicit frmcancelationLab(QWidget* parent = nullptr);

    // Shows the booking of the lab number and takes its cancelled flag; a lab
    // number no booking has leaves what was shown.
    void FILLDETAILS(const QString& labNo);
    // True: the lab number box and "Show" usable, "Cancel Lab" not; False the opposite.
    void enableddisabled(bool entry);

    void Text2_Validate();
    void cmdShow_Click();
    void cmdCancelLab_Click();
    void Command2_Click();

private:
    QLineEdit* Text2;
    QPushButton* cmdShow;
    QLabel* LblName;
    zvDate* zvtdate;
    QLineEdit* txtreasion;
    QPushButton* cmdCancelLab;
    QPushButton* Command2;
    QLabel* lblbillcancel;
    QLabel* lblreceived;  // what the booking received, which its cancellation gives back
    int cancelled_ = 0;
    base::DateTime bookedOn_;  // the booking's day, the earliest a cancellation takes
    // Whether the Date box is the cancellation's own (chnuserdat), as the booking
    // screen's is the booking's; otherwise it shows the booking's date.
    bool dateChosen_ = false;
};

}  // namespace booking
