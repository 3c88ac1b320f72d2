#pragma once
#include <QString>
#include <QWidget>

#include "platform/base/DateTime.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class zvDate;
class zvTextBox;
namespace ui {
class Grid;
}

namespace accounts {

// "Balance Payment": the open balances of the bookings billed in a period, and
// the later payments taken against them, one lab number at a time.
class frmbalancepayment : public QWidget {
    Q_OBJECT

public:
    explicit frmbalancepayment(QWidget* parent = nullptr);

    // The period bar.
    zvDate* zvDate1 = nullptr;
    zvDate* zvDate2 = nullptr;
    QPushButton* cmdShow = nullptr;
    QPushButton* CMDADD = nullptr;
    // The list and the payment panel.
    QFrame* Picture1 = nullptr;
    QFrame* Picture2 = nullptr;
    QFrame* Picture3 = nullptr;
    QFrame* Picture4 = nullptr;
    ui::Grid* fg1 = nullptr;
    QLineEdit* tlabno = nullptr;
    QPushButton* cmdshowlabno = nullptr;
    QLabel* LblName = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* lblbillamt = nullptr;
    QLabel* lblBalance = nullptr;
    zvDate* zvDate4 = nullptr;
    QLineEdit* TRCTNO = nullptr;
    QComboBox* pmode = nullptr;
    zvTextBox* tamt = nullptr;
    QFrame* Frame1 = nullptr;
    QLineEdit* TCHQNO = nullptr;
    QLineEdit* TBANK = nullptr;
    zvDate* TDATE = nullptr;
    QPushButton* cmdsave = nullptr;
    QPushButton* cmdPreview = nullptr;
    QPushButton* cmdpreviewonly = nullptr;
    QPushButton* cmdcancel = nullptr;

    void blankall();
    void convertDoubleToMyformat();
    void enabledisable(bool enabled);
    void gridload();
    void LOADTRANSANCTIONPART();
    void UNLOADTRANSANCTIONPART();
    void printbill(const QString& receiptNo, const QString& labNo);

    // The events, as the buttons and boxes run them.
    void cmdShow_Click();
    void fg1_DblClick(int row, int column);
    void CMDADD_Click();
    void tlabno_Validate();
    void cmdshowlabno_Click();
    void pmode_Click();
    void cmdsave_Click();
    void cmdPreview_Click();
    void cmdpreviewonly_Click();
    void cmdcancel_Click();

    // The list column of each value.
    static constexpr int kDetailCol = 0, kLabNoCol = 1, kNameCol = 2, kAmountCol = 3,
                         kBillAmountCol = 4, kDateCol = 5, kPatientCodeCol = 6;

private:
    bool savepayment();

    QString pcode_;                     // the patient of the booking last loaded
    QString proposed_;                  // the receipt number proposed for it
    bool newEntry_ = false;             // set by "Add "
    base::DateTime listFrom_, listTo_;  // the period the list shows
};

}  // namespace accounts
