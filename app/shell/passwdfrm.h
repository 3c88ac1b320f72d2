#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class QLabel;

namespace shell {

// "Security Checking": the logged-in user types the password again before going on.
class passwdfrm : public QDialog {
    Q_OBJECT
public:
    explicit passwdfrm(QWidget* parent = nullptr);
    bool quitform = false;
    QLineEdit* Text1;
    QPushButton* okbt;
    QPushButton* canc;
    QLabel* lblUser;
    void login();
    void exitForm();
};

// "Security Checking": a login variant over the users table that no screen opens.
class frmsecchk : public QDialog {
    Q_OBJECT
public:
    explicit frmsecchk(QWidget* parent = nullptr);
    bool quit = false;
    QString softcap;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QLabel* lblHeading;
    QLabel* lblCount;
    void login();

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;
};

}  // namespace shell
