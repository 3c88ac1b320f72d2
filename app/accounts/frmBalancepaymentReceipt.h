#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class zvDate;

namespace accounts {

// "Balance Payment Report": prints again the receipts of the balance payments
// of a range of receipt numbers, as the Windows document or as text receipts.
class frmBalancepaymentReceipt : public QWidget {
    Q_OBJECT

public:
    explicit frmBalancepaymentReceipt(QWidget* parent = nullptr);

    zvDate* zvDate1 = nullptr;
    zvDate* zvDate2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* RnoFrom = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* Rnoupto = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command2 = nullptr;

    void Command2_Click();
    void Defaultcolor();

    void Command1_Click();
    void Command4_Click();
    // The receipt lookup of a receipt-number box, its lab number into the label.
    void lookUpReceipt(QLineEdit* box, QLabel* label);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void highlight(QPushButton* button, bool focus);
};

}  // namespace accounts
