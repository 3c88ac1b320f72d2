/*
 * Runs the login dialog: it looks up the typed name in userrole, checks the password, the daily
 * time window and whether the password is still a built-in one, then writes a row to progLoginStat
 * and hides. tryLogin drives these steps, and the Login button accepts the dialog only when it
 * returns true. Wrong tries are kept per name in tries_; showWait turns their deadline into a
 * disabled button and a countdown, refreshed by waitTicker_ and by typing in the name box.
 * core::app() must hold the version text before the dialog is built, and receives the session id
 * at login.
 */
#include "LoginFrm.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "UserRecords.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/KeyHandling.h"
#include "app/core/LoginLog.h"
#include "app/core/Logs.h"
#include "app/core/MachineInfo.h"
#include "app/core/RowSave.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "app/core/schema/SeedValues.h"
#include "frmNewPassword.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"

namespace shell {

void InstallPasswordKeys(QWidget* dialog, QLineEdit* lastBox, QPushButton* go) {
    auto* keys = ui::FocusKeyLayer::install(dialog);
    keys->setEnterAsTab(true);
    keys->setKeyDown([dialog, lastBox, go](int& key, int shift) {
        // Only a bare Enter in the last box presses the button; in an earlier box it falls through
        // to the macro check and the layer's Enter-as-Tab.
        if (key == ui::vbKey::Return && shift == 0 && dialog->focusWidget() == lastBox) {
            key = 0;
            go->click();
            return;
        }
        if (core::ExpandKeyMacro(dialog, key, shift)) key = 0;
    });
}

// The function-local static exists from its first use, whatever the order in which other files'
// globals are built. It is empty until someone sets it, so the Info button tests it before
// calling.
std::function<void(QWidget*)>& LoginFrm::databaseInfoOpener() {
    static std::function<void(QWidget*)> opener;
    return opener;
}

LoginFrm::LoginFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LoginFrm"));
    setWindowTitle(QStringLiteral("Logon Information"));
    // No close box: the user leaves with Quit.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* grid = new QGridLayout;
    auto* Label1 = new QLabel(QStringLiteral("User Name"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    auto* Label2 = new QLabel(QStringLiteral("Password"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setEchoMode(QLineEdit::Password);
    Command1 = new QPushButton(QStringLiteral("&Login"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Push buttons in a QDialog are auto-default, so Enter in any box could press one of them.
    // With that off for all three buttons, Enter is left to the key layer.
    Command1->setAutoDefault(false);
    Command2 = new QPushButton(QStringLiteral("&Quit"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    cmdconninfo = new QPushButton(QStringLiteral("&Info"), this);
    cmdconninfo->setObjectName(QStringLiteral("cmdconninfo"));
    cmdconninfo->setAutoDefault(false);
    Label3 = new QLabel(QStringLiteral("Welcome to Halvermed"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignCenter);
    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setAlignment(Qt::AlignCenter);
    Label6 = new QLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label5 = new QLabel(QStringLiteral("Run Video Demo on Youtube  online"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    lblWait = new QLabel(this);
    lblWait->setObjectName(QStringLiteral("lblWait"));
    lblWait->hide();
    waitTicker_ = new QTimer(this);
    // Four refreshes a second keep the countdown, shown in whole seconds, from visibly skipping
    // one.
    waitTicker_->setInterval(250);

    grid->addWidget(Label3, 0, 0, 1, 3);
    grid->addWidget(lblVersion, 1, 0, 1, 3);
    grid->addWidget(Label1, 2, 0);
    grid->addWidget(Text1, 2, 1, 1, 2);
    grid->addWidget(Label2, 3, 0);
    grid->addWidget(Text2, 3, 1, 1, 2);
    grid->addWidget(Command1, 4, 0);
    grid->addWidget(Command2, 4, 1);
    grid->addWidget(cmdconninfo, 4, 2);
    grid->addWidget(lblWait, 5, 0, 1, 3);
    grid->addWidget(Label6, 6, 0, 1, 3);
    grid->addWidget(Label5, 7, 0, 1, 3);
    setLayout(grid);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, cmdconninfo);

    // Enter in the password box logs in, as the Login button does.
    InstallPasswordKeys(this, Text2, Command1);
    connect(Command1, &QPushButton::clicked, this, [this] {
        // tryLogin has already hidden the window, which tells the loop of exec() to end. This slot
        // still runs inside that loop, so accept() sets the result in time for exec() to return
        // Accepted.
        if (tryLogin()) accept();
    });
    connect(Command2, &QPushButton::clicked, this, &LoginFrm::onQuit);
    connect(cmdconninfo, &QPushButton::clicked, this, [this] {
        if (databaseInfoOpener()) databaseInfoOpener()(this);
    });
    connect(Text1, &QLineEdit::textChanged, this, &LoginFrm::showWait);
    connect(waitTicker_, &QTimer::timeout, this, &LoginFrm::showWait);
    // Comes last because it fills the labels made above. It throws when the version text is blank,
    // and the constructor then fails with it, so no dialog exists without a version.
    loadForm();
}

void LoginFrm::loadForm() {
    const auto& app = core::app();
    // The default-login hint and the demonstration link only help on a new database.
    bool fewBookings = true;
    try {
        // Six rows tell "five or fewer" as well as a count of the whole table.
        db::Recordset rs = core::SharedConnection().query(
            core::SqlFirstRows(QStringLiteral("select labno from labm"), 6));
        fewBookings = rs.recordCount() <= 5;
    } catch (const base::Error&) {
        // A booking table that cannot be read counts as a new database, so Label5 shows; Label6
        // still needs the login check below to succeed.
        fewBookings = true;
    }
    // The hint names the manager login this installation was seeded with, and only
    // while that login still works: once the password is changed it is no longer
    // shown to whoever sits at the desk.
    const core::SeedValues& seed = core::seedValues();
    bool seededLoginWorks = false;
    try {
        db::Recordset rs = core::SharedConnection().query(
            QStringLiteral("select lpass from userrole where username = ? and (notinuse is null "
                           "or notinuse = 0)"),
            {base::Value(seed.managerUser)});
        // As in tryLogin, the stored value may be plain text or a hash. A manager marked notinuse
        // gives no row, which counts as a login that does not work.
        seededLoginWorks =
            !rs.eof() && PasswordMatches(seed.managerPassword, core::ToStr(rs.value(0)));
    } catch (const base::Error&) {
        // Unlike the bookings check, a failure here hides the hint: the password is shown only
        // when it has been proved to work.
        seededLoginWorks = false;
    }
    Label6->setText(QStringLiteral("Default User Name : ") + seed.managerUser +
                    QStringLiteral(" Password: ") + seed.managerPassword);
    Label6->setVisible(fewBookings && seededLoginWorks);
    Label5->setVisible(fewBookings);
    if (app.versionText.trimmed().isEmpty())
        throw base::Error(1025, QStringLiteral("Version not set"), QStringLiteral("LoginFrm"));
    lblVersion->setText(QStringLiteral("(Version ") + app.versionText + QLatin1Char(')'));
    if (!app.productName.trimmed().isEmpty())
        Label3->setText(QStringLiteral("Welcome To ") + app.productName.trimmed());
    quit = false;
}

// Ends the dialog for Quit and for Esc, which QDialog sends to reject(). done() is called directly
// because reject() is overridden to come back here and would recurse without end. quit is set
// first, so slots on the dialog's finished signal already see it.
void LoginFrm::onQuit() {
    quit = true;
    hide();
    done(QDialog::Rejected);
}

void LoginFrm::reject() {
    onQuit();
}

// Takes the place of QDialog's own handler, for a close that comes from the window system.
// Accepting the event hides the window, which ends exec() with the result still Rejected.
void LoginFrm::closeEvent(QCloseEvent* e) {
    quit = true;
    e->accept();
}

void LoginFrm::countWrongTry() {
    const QString name = Text1->text().trimmed().toUpper();
    // A name not seen before gets an entry with zero tries, so names that are not in userrole are
    // counted just like real ones.
    Tries& t = tries_[name];
    // With kFreeTries at 5, wrong tries one to four only count and the fifth starts the wait. Each
    // later one starts it again, since the count goes back only when a login succeeds.
    if (++t.wrong < kFreeTries) return;
    t.next = QDeadlineTimer(std::chrono::seconds(kRetryWaitSeconds));
    core::LogError(QStringLiteral("%1 wrong tries in a row at the login for the user name %2: the "
                                  "next one waits %3 seconds")
                       .arg(t.wrong)
                       .arg(Text1->text().trimmed())
                       .arg(kRetryWaitSeconds),
                   true);
    // Disables the button before the caller opens its message box, so the wait is already in force
    // when the user closes the message.
    showWait();
}

void LoginFrm::showWait() {
    const auto found = tries_.find(Text1->text().trimmed().toUpper());
    // A default QDeadlineTimer has already expired, so a name with fewer than five wrong tries
    // gives 0, just as a name without an entry does.
    const qint64 left = found == tries_.end() ? 0 : found->second.next.remainingTime();
    Command1->setEnabled(left <= 0);
    // isVisibleTo tells whether the label would show once the window does, where isVisible would
    // be false for as long as the dialog is hidden. Comparing first keeps adjustSize from running
    // at every tick.
    if (lblWait->isVisibleTo(this) != (left > 0)) {
        lblWait->setVisible(left > 0);
        // The window makes room for the line, and gives it back.
        adjustSize();
    }
    if (left <= 0) {
        waitTicker_->stop();
        return;
    }
    // Milliseconds are rounded up: 4001 reads as 5, 4000 as 4 and 1 as 1, so the text does not say
    // 0 while the button is still disabled.
    lblWait->setText(QStringLiteral("Too many wrong tries. The next one in %1 seconds.")
                         .arg((left + 999) / 1000));
    if (!waitTicker_->isActive()) waitTicker_->start();
}

// Only an unknown name or a wrong password counts as a wrong try. A refusal by the time window, a
// built-in password left unchanged or a database error leaves the count as it was, and the count
// is cleared only once every check has passed.
bool LoginFrm::tryLogin() {
    quit = false;
    showWait();
    // Enter in the password box clicks a disabled button in vain; a call still waits.
    if (!Command1->isEnabled()) return false;
    try {
        db::Recordset rs = core::SharedConnection().query(
            QStringLiteral(
                "select * from userrole where username = ? and (notinuse is null or notinuse = 0)"),
            {base::Value(Text1->text())});
        if (rs.eof()) {
            countWrongTry();
            ui::msgBox(QStringLiteral("No User exists"), ui::Exclamation);
            Text1->setFocus();
            Text1->selectAll();
            return false;
        }
        const QString stored = core::ToStr(rs.value(QStringLiteral("lpass")));
        if (!PasswordMatches(Text2->text(), stored)) {
            countWrongTry();
            ui::msgBox(QStringLiteral("Password doesnot match"), ui::Exclamation);
            Text2->setFocus();
            Text2->selectAll();
            return false;
        }
        // Follows what the row holds after the hashing below. replaceBuiltInPassword hands it on
        // as the expected old value, and the former plain text would look like a change made at
        // another desk. An empty result means nothing was replaced, so the value read stays.
        QString storedNow = stored;
        if (!crypto::isPasswordHash(stored)) {
            // A plain password of an older database is replaced by its hash at once;
            // the login does not depend on it.
            try {
                const QString name = core::ToStr(rs.value(QStringLiteral("username")));
                const QString hashed = ReplaceStoredPassword(name, stored, Text2->text());
                if (!hashed.isEmpty()) storedNow = hashed;
            } catch (const base::Error& e) {
                core::LogError(QStringLiteral("Hashing the password of ") + Text1->text(), false, 1,
                               &e);
            }
        }
        const int fromHH = int(core::ToDbl(rs.value(QStringLiteral("fromHH"))));
        const int fromMM = int(core::ToDbl(rs.value(QStringLiteral("fromMM"))));
        const int toHH = int(core::ToDbl(rs.value(QStringLiteral("toHH"))));
        const int toMM = int(core::ToDbl(rs.value(QStringLiteral("toMM"))));
        // The check works on copies, so the message below shows the hours and minutes as stored,
        // whatever the check does to its arguments.
        int h1 = fromHH, m1 = fromMM, h2 = toHH, m2 = toMM;
        const QString fromStatus = core::ToStr(rs.value(QStringLiteral("fromStatus")));
        const QString toStatus = core::ToStr(rs.value(QStringLiteral("toStatus")));
        if (!core::IsWithinTimeWindow(h1, m1, h2, m2, fromStatus, toStatus, core::ServerNow())) {
            ui::msgBox(QStringLiteral("User is Restricted from %1 : %2 To %3 : %4")
                           .arg(fromHH)
                           .arg(fromMM)
                           .arg(toHH)
                           .arg(toMM),
                       ui::Exclamation);
            return false;
        }
        // The typed password opened the row: it is the built-in one when it reads so.
        // Every installation knows it, so the manager gives a new one before going on,
        // and the plain user stays out of use until the manager gives it one.
        const QString userName = core::ToStr(rs.value(QStringLiteral("username")));
        if (IsBuiltInPassword(userName, Text2->text())) {
            // The manager's name is compared without regard to case or outer blanks. Any other
            // user on a built-in password gets the same words as an unknown name, although the
            // password matched, and no wrong try is counted.
            if (userName.trimmed().compare(core::seedValues().managerUser.trimmed(),
                                           Qt::CaseInsensitive) != 0) {
                ui::msgBox(QStringLiteral("No User exists"), ui::Exclamation);
                Text1->setFocus();
                Text1->selectAll();
                return false;
            }
            if (!replaceBuiltInPassword(userName, storedNow)) return false;
        }
        // Uses the same trimmed, upper-case key as countWrongTry, so the next wrong try for this
        // name counts from one again.
        tries_.erase(Text1->text().trimmed().toUpper());
        // Runs while the window is still open: a base::Error raised in it reaches the catch below,
        // and the login fails with the window left on screen for another try.
        recordLogin();
        hide();
        return true;
    } catch (const base::Error& e) {
        ui::msgBox(
            QStringLiteral(
                "No connection,Either User Name or Password is incorrect, Please try again ") +
            e.description());
        return false;
    }
}

bool LoginFrm::replaceBuiltInPassword(const QString& userName, const QString& stored) {
    frmNewPassword ask(userName, this);
    if (ask.exec() != QDialog::Accepted) {
        Text2->setFocus();
        Text2->selectAll();
        return false;
    }
    // The row as the login read it: a password another desk changed meanwhile is
    // not written over, and the login starts again.
    if (ReplaceStoredPassword(userName, stored, ask.password()).isEmpty()) {
        ui::msgBox(QStringLiteral("The password of %1 was changed meanwhile. Please log in with "
                                  "the new one.")
                       .arg(userName.trimmed()),
                   ui::Exclamation);
        Text2->clear();
        Text2->setFocus();
        return false;
    }
    // The box again holds the password that opens the row, as it did before the change.
    Text2->setText(ask.password());
    return true;
}

void LoginFrm::recordLogin() {
    auto& app = core::app();
    // Must come first, since the query for the highest code needs the table to exist.
    core::EnsureLoginLogTable();
    db::Recordset rs =
        core::SharedConnection().query(QStringLiteral("select max(code) from progLoginStat"));
    const QString last = rs.eof() ? QString() : core::ToStr(rs.value(0)).trimmed();
    // max() over an empty table still returns one row, holding null, so the text is tested as well
    // as the row; the first login then takes the code that follows from S0000001. Codes are
    // compared as text, so the highest is found only while the digits keep one width: S0000010
    // sorts after S0000009, but S10 would sort before S9.
    const QString code = core::NextCode(last.isEmpty() ? QStringLiteral("S0000001") : last);
    app.sessionId = code;
    core::ColumnValues cols;
    core::AddColumnValue(cols, QStringLiteral("Code"), code);
    core::AddColumnValue(cols, QStringLiteral("ProgLogID"), Text1->text());
    core::AddColumnValue(cols, QStringLiteral("progLoginTime"), core::ServerNow());
    core::AddColumnValue(
        cols, QStringLiteral("progName"),
        app.productName.trimmed().isEmpty() ? QStringLiteral("Halvermed") : app.productName);
    core::AddColumnValue(cols, QStringLiteral("progver"), app.versionText);
    core::AddColumnValue(cols, QStringLiteral("machineName"), core::LocalHostName());
    core::AddColumnValue(cols, QStringLiteral("machineID"), core::LocalIpAddress());
    core::SaveRecord(QStringLiteral("progLoginStat"), QStringLiteral("I"), cols);
}

}  // namespace shell
