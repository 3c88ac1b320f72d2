#pragma once
#include <QDialog>
#include <QString>
#include <functional>

#include "platform/base/DateTime.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class zvDate;

namespace dbtools {

// The bookings, test rows, stock bill rows, payments, vouchers and patients of a
// range, or of everything, deleted as one transaction.
struct ClearRange {
    enum Mode { LabNumbers, Dates, Everything } mode = Dates;
    QString fromLabNo, toLabNo;
    base::DateTime fromDate, toDate;
};
// Runs the clearing; `status` is told each step's text. False when a statement
// failed (its message shown): then nothing was deleted.
bool ClearTransactions(const ClearRange& range,
                       const std::function<void(const QString&)>& status = {});

// "Clear Data": the range to clear, by lab numbers or dates, or all transactions.
class frmcleardata : public QDialog {
    Q_OBJECT
public:
    explicit frmcleardata(QWidget* parent = nullptr);

    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    zvDate* zvDate1 = nullptr;
    zvDate* zvDate2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    void Command1_Click();

signals:
    void statusShown(const QString& text);

private:
    void showMode();
    void pickLabNo(QLineEdit* box);
    void showStatus(const QString& text);
};

}  // namespace dbtools
