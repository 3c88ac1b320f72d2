#pragma once
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class zvDate;
class zvTextBox;

namespace accounts {

// "Payment Form": one later payment against the balance of one lab number, with
// the save of the Balance Payments screen but without its list.
class frmpayments : public QWidget {
    Q_OBJECT

public:
    explicit frmpayments(QWidget* parent = nullptr);

    QPushButton* Command1 = nullptr;
    QPushButton* cmdsavePreview = nullptr;
    QLineEdit* tlabno = nullptr;
    QPushButton* cmdShow = nullptr;
    QPushButton* cmdcancel = nullptr;
    QFrame* Frame1 = nullptr;
    QLabel* Patname = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* lblamt = nullptr;
    QLabel* lblBalance = nullptr;
    zvDate* zvDate1 = nullptr;
    QLineEdit* TRCTNO = nullptr;
    QComboBox* pmode = nullptr;
    zvTextBox* tamt = nullptr;
    QFrame* Frame2 = nullptr;
    QLineEdit* TCHQNO = nullptr;
    QLineEdit* TBANK = nullptr;
    zvDate* TDATE = nullptr;

    void blankall();
    void Defaultcolor();

    void cmdShow_Click();
    bool TRCTNO_Validate();
    void pmode_Click();
    bool save();
    void cmdsavePreview_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString pcode_;
    QString proposed_;  // the receipt number proposed for the lab number shown
};

}  // namespace accounts
