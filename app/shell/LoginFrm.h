#pragma once
#include <QDialog>
#include <functional>

#include "platform/db/Connection.h"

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
    // A user still on the built-in password gives a new one before going on;
    // false when he cancels.
    bool replaceBuiltInPassword(const QString& userName, const QString& stored);

    QLabel* Label3;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* lblVersion;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* cmdconninfo;
};

// The keys of a window where passwords are typed: Enter moves on as Tab does, and
// in the last box presses `go`; the text-box key macros apply.
void InstallPasswordKeys(QWidget* dialog, QLineEdit* lastBox, QPushButton* go);

// Compares a typed password with the stored one: a stored hash is verified; a
// plain stored value of an older installation is compared as text. Both sides
// are trimmed and upper-cased first. An empty or blank typed password never
// matches, and neither does a stored value that is neither a hash nor plain.
bool PasswordMatches(const QString& typed, const QString& stored);
// True for a stored password an older installation kept in clear: not blank, no
// longer than the 10 characters its column held, and no "$..." hash of any scheme.
bool IsPlainStoredPassword(const QString& stored);
// Replaces every plain password of table userrole by its hash, in one
// transaction; the number of rows changed. The start-up runs it once a start, so
// no password of an older database stays readable.
int HashPlainPasswords(db::Connection* conn = nullptr);
// The stored form of a password: a salted one-way hash of the trimmed, upper-cased text.
QString PasswordHash(const QString& typed);

// The password a user of that name came with in a new database: the manager's and
// the plain user's of the installation's seed values (names compared trimmed and
// without case); empty for any other name.
QString BuiltInPasswordOf(const QString& userName);
// Whether a typed password is the built-in one of that user, as the login compares.
bool IsBuiltInPassword(const QString& userName, const QString& typed);
// Whether the stored password of that user still opens with its built-in one.
bool StillHasBuiltInPassword(const QString& userName, const QString& stored);
// Puts out of use the plain user while its password is still the built-in one,
// which every installation knows; the number of rows changed. The start-up runs it
// once a start. The manager keeps his and is asked for a new one at the login.
int KeepBuiltInUsersOutOfUse(db::Connection* conn = nullptr);

}  // namespace shell
