#pragma once
#include <QDeadlineTimer>
#include <QDialog>
#include <functional>
#include <map>

#include "Passwords.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace shell {

// "Logon Information": checks the user, the password and the user's daily time
// window, records the login in progLoginStat and hides itself; Quit gives up.
// After kFreeTries wrong tries in a row for one user name, each next try of that
// name waits kRetryWaitSeconds, shown in the window, so that a password cannot be
// found by trying at the speed of a script. The tries are counted only here, for
// this window; the error log says when a wait begins.
class LoginFrm : public QDialog {
    Q_OBJECT
public:
    explicit LoginFrm(QWidget* parent = nullptr);

    static constexpr int kFreeTries = 5;
    static constexpr int kRetryWaitSeconds = 5;

    // True only after Quit (or closing the window).
    bool quit = false;

    QLineEdit* Text1;       // user name
    QLineEdit* Text2;       // password
    QPushButton* Command1;  // Login
    QLabel* lblWait;        // the wait before the next try, while there is one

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
    // A user still on the built-in password gives a new one before going on;
    // false when he cancels.
    bool replaceBuiltInPassword(const QString& userName, const QString& stored);
    // A wrong user name or password typed for the name in the box.
    void countWrongTry();
    // The Login button and the wait's words for the name in the box.
    void showWait();

    struct Tries {
        int wrong = 0;
        QDeadlineTimer next;
    };
    // By user name, trimmed and upper-cased as the names are compared.
    std::map<QString, Tries> tries_;
    QTimer* waitTicker_;

    QLabel* Label3;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* lblVersion;
    QPushButton* Command2;
    QPushButton* cmdconninfo;
};

// The keys of a window where passwords are typed: Enter moves on as Tab does, and
// in the last box presses `go`; the text-box key macros apply.
void InstallPasswordKeys(QWidget* dialog, QLineEdit* lastBox, QPushButton* go);

}  // namespace shell
