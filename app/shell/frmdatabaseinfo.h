#pragma once
#include <QDialog>

class QLabel;

namespace shell {

// "Connection Infomation": which program and which database this workstation
// uses, its machine name and operating system, shown from the login window before
// anyone has logged in.
class frmdatabaseinfo : public QDialog {
    Q_OBJECT
public:
    explicit frmdatabaseinfo(QWidget* parent = nullptr);

    // Fills the labels from the current values; a later value that cannot be read
    // leaves its label as it was.
    void loadForm();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLabel* Label5;
    QLabel* Label4;
    QLabel* lblMachineName;
    QLabel* Label1;
};

}  // namespace shell
