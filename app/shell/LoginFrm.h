#pragma once
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {

// "Logon Information": checks the user, the password and the user's daily time
// window, records the login in progLoginStat and hides itself; Quit gives up.
class LoginFrm : public QDialog {
    Q_OBJECT
public:
    explicit LoginFrm(QWidget* parent = nullptr);

    // True only after Quit (or closing the window).
    bool quit = false;

    QLineEdit* Text1;  // user name
    QLineEdit* Text2;  // password

    // The check behind Login; true when the user is in (the window then hides).
    bool tryLogin();

    // Opens the database information window; set by the main window's code.
    static std::function<void(QWidget*)>& databaseInfoOpener();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void loadForm();
    void onQuit();
    void recordLogin();

    QLabel* Label3;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* lblVersion;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* cmdconninfo;
};

// Compares a typed password with the stored one: a stored hash is verified; a
// plain stored value of an older installation is compared as text. Both sides
// are trimmed and upper-cased first.
bool PasswordMatches(const QString& typed, const QString& stored);
// The stored form of a password: a salted one-way hash of the trimmed, upper-cased text.
QString PasswordHash(const QString& typed);

}  // namespace shell
