#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace booking {

// "Change Counter": one named counter's stored value and a new one for it; for
// the patient-code counter "&Reset" proposes the highest patient code. The caller
// sets countercode before showing it.
class frmchangeCounter : public QDialog {
    Q_OBJECT
public:
    explicit frmchangeCounter(QWidget* parent = nullptr);

    QString countercode;

    int exec() override;
    void Form_Load();
    void cmdReset_Click();
    void cmdsave_Click();

private:
    QLabel* lblCounterFor;
    QLabel* lblPrevValue;
    QLineEdit* txtnewval;
    QPushButton* cmdReset;
    QPushButton* cmdsave;
    QPushButton* cmdexit;
};

}  // namespace booking
