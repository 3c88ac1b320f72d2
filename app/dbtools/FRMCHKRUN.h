#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace dbtools {

// "Authenticating running command": the challenge in front of the settings import.
class FRMCHKRUN : public QDialog {
    Q_OBJECT
public:
    explicit FRMCHKRUN(QWidget* parent = nullptr);

    // Set by the caller before the dialog shows: draw and show a challenge.
    bool reqRandunnikNumber = false;
    // True only after a right answer.
    bool allowrun = false;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    // True when the typed answer fits the challenge shown; says so otherwise.
    bool chkrun();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ok();
    bool drawn_ = false;
};

}  // namespace dbtools
