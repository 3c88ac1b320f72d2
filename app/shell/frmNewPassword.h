#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {

// "New Password": asked of a user who logs in with the password the program came
// with, before anything else opens. OK takes a password typed twice that is not
// the built-in one; Cancel gives up the login.
class frmNewPassword : public QDialog {
    Q_OBJECT
public:
    frmNewPassword(const QString& userName, QWidget* parent = nullptr);

    QLabel* lblUser;
    QLineEdit* Text1;  // the new password
    QLineEdit* Text2;  // the same again
    QPushButton* Command1;
    QPushButton* Command2;

    // The password given, once OK took it.
    QString password() const;

private:
    void okClicked();

    QString userName_;
};

}  // namespace shell
