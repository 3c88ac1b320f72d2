#pragma once
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class zvDate;

namespace results {

// "Perform Test": a first and a last lab number, helped by a list of the bookings
// of a date range (only those with a test of the chosen department, when one is
// chosen); Ok opens result entry for every lab number of the range in lab number
// order until the range is done or a window is left by Exit. With a department
// chosen the range holds only lab numbers that have a test of it.
class frmtestsupto : public QWidget {
    Q_OBJECT
public:
    explicit frmtestsupto(QWidget* parent = nullptr);

    // "P": Ok opens result entry; any other value walks the range and opens nothing.
    QString code;

    QLabel* Label1;
    QComboBox* COMBDEPT;
    QLineEdit* tdept;
    QLabel* deptname;
    zvDate* zvDate1;
    zvDate* zvDate2;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QLabel* p1;
    QLabel* p2;
    QPushButton* Command1;
    QPushButton* Command3;

    void Form_Load();
    void COMBDEPT_Validate();
    void tdept_Validate();
    // The lab number box's check: the typed number when its booking lies in the
    // period, else the period's list; never refuses.
    void labNo_Validate(QLineEdit* box);
    // The lab numbers Ok walks, in order.
    QStringList RangeLabNumbers() const;
    void Command1_Click();
    void Command3_Click();
    void Defaultcolor();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString departmentCondition() const;
    bool loaded_ = false;
    bool closing_ = false;
};

}  // namespace results
