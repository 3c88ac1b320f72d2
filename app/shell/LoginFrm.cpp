#include "LoginFrm.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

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
#include "platform/crypto/SecretBox.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"

namespace shell {

bool IsPlainStoredPassword(const QString& stored) {
    const QString s = stored.trimmed();
    return !s.isEmpty() && s.size() <= 10 && !s.startsWith(QLatin1Char('$'));
}

bool PasswordMatches(const QString& typed, const QString& stored) {
    const QString t = typed.trimmed().toUpper();
    // An empty password never opens anything, whatever the row holds.
    if (t.isEmpty()) return false;
    if (crypto::isPasswordHash(stored)) return crypto::verifyPassword(t, stored);
    // Only a password an older installation stored in clear is compared as text;
    // a hash of another scheme typed back as the password must not log in.
    return IsPlainStoredPassword(stored) && stored.trimmed().toUpper() == t;
}

int HashPlainPasswords(db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    db::Recordset rs = conn.query(QStringLiteral("select username, lpass from userrole"));
    std::vector<std::pair<base::Value, QString>> plain;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString stored = core::ToStr(rs.value(1));
        if (IsPlainStoredPassword(stored)) plain.emplace_back(rs.value(0), stored);
    }
    if (plain.empty()) return 0;
    conn.beginTransaction();
    try {
        for (const auto& [name, stored] : plain)
            conn.execute(QStringLiteral("update userrole set lpass=? where username=? and lpass=?"),
                         {base::Value(PasswordHash(stored)), name, base::Value(stored)});
        conn.commit();
    } catch (...) {
        conn.rollback();
        throw;
    }
    return int(plain.size());
}

QString PasswordHash(const QString& typed) {
    return crypto::hashPassword(typed.trimmed().toUpper());
}

QString BuiltInPasswordOf(const QString& userName) {
    const core::SeedValues& seed = core::seedValues();
    const QString name = userName.trimmed();
    for (const auto& [user, password] : {std::pair{seed.managerUser, seed.managerPassword},
                                         std::pair{seed.plainUser, seed.plainPassword}})
        if (!user.trimmed().isEmpty() && name.compare(user.trimmed(), Qt::CaseInsensitive) == 0)
            return password;
    return {};
}

bool IsBuiltInPassword(const QString& userName, const QString& typed) {
    const QString builtIn = BuiltInPasswordOf(userName);
    return !builtIn.trimmed().isEmpty() && builtIn.trimmed().toUpper() == typed.trimmed().toUpper();
}

bool StillHasBuiltInPassword(const QString& userName, const QString& stored) {
    const QString builtIn = BuiltInPasswordOf(userName);
    return !builtIn.trimmed().isEmpty() && PasswordMatches(builtIn, stored);
}

int KeepBuiltInUsersOutOfUse(db::Connection* connArg) {
    db::Connection& conn = core::ConnOr(connArg);
    const QString plain = core::seedValues().plainUser;
    if (plain.trimmed().isEmpty()) return 0;
    db::Recordset rs = conn.query(
        QStringLiteral("select username, lpass from userrole where (notinuse is null or notinuse "
                       "= 0) and username = ?"),
        {base::Value(plain)});
    int changed = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString name = core::ToStr(rs.value(0));
        if (name.trimmed().compare(plain.trimmed(), Qt::CaseInsensitive) != 0 ||
            !StillHasBuiltInPassword(name, core::ToStr(rs.value(1))))
            continue;
        conn.execute(
            QStringLiteral("update userrole set notinuse = 1 where username = ? and lpass = ?"),
            {rs.value(0), rs.value(1)});
        ++changed;
    }
    return changed;
}

void InstallPasswordKeys(QWidget* dialog, QLineEdit* lastBox, QPushButton* go) {
    auto* keys = ui::FocusKeyLayer::install(dialog);
    keys->setEnterAsTab(true);
    keys->setKeyDown([dialog, lastBox, go](int& key, int shift) {
        if (key == ui::vbKey::Return && shift == 0 && dialog->focusWidget() == lastBox) {
            key = 0;
            go->click();
            return;
        }
        if (core::ExpandKeyMacro(dialog, key, shift)) key = 0;
    });
}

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

    grid->addWidget(Label3, 0, 0, 1, 3);
    grid->addWidget(lblVersion, 1, 0, 1, 3);
    grid->addWidget(Label1, 2, 0);
    grid->addWidget(Text1, 2, 1, 1, 2);
    grid->addWidget(Label2, 3, 0);
    grid->addWidget(Text2, 3, 1, 1, 2);
    grid->addWidget(Command1, 4, 0);
    grid->addWidget(Command2, 4, 1);
    grid->addWidget(cmdconninfo, 4, 2);
    grid->addWidget(Label6, 5, 0, 1, 3);
    grid->addWidget(Label5, 6, 0, 1, 3);
    setLayout(grid);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, cmdconninfo);

    // Enter in the password box logs in, as the Login button does.
    InstallPasswordKeys(this, Text2, Command1);
    connect(Command1, &QPushButton::clicked, this, [this] {
        if (tryLogin()) accept();
    });
    connect(Command2, &QPushButton::clicked, this, &LoginFrm::onQuit);
    connect(cmdconninfo, &QPushButton::clicked, this, [this] {
        if (databaseInfoOpener()) databaseInfoOpener()(this);
    });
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
        seededLoginWorks =
            !rs.eof() && PasswordMatches(seed.managerPassword, core::ToStr(rs.value(0)));
    } catch (const base::Error&) {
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

void LoginFrm::onQuit() {
    quit = true;
    hide();
    done(QDialog::Rejected);
}

void LoginFrm::reject() {
    onQuit();
}

void LoginFrm::closeEvent(QCloseEvent* e) {
    quit = true;
    e->accept();
}

bool LoginFrm::tryLogin() {
    quit = false;
    try {
        db::Recordset rs = core::SharedConnection().query(
            QStringLiteral(
                "select * from userrole where username = ? and (notinuse is null or notinuse = 0)"),
            {base::Value(Text1->text())});
        if (rs.eof()) {
            ui::msgBox(QStringLiteral("No User exists"), ui::Exclamation);
            Text1->setFocus();
            Text1->selectAll();
            return false;
        }
        const QString stored = core::ToStr(rs.value(QStringLiteral("lpass")));
        if (!PasswordMatches(Text2->text(), stored)) {
            ui::msgBox(QStringLiteral("Password doesnot match"), ui::Exclamation);
            Text2->setFocus();
            Text2->selectAll();
            return false;
        }
        QString storedNow = stored;
        if (!crypto::isPasswordHash(stored)) {
            // A plain password of an older database is replaced by its hash at once;
            // the login does not depend on it.
            try {
                const QString hashed = PasswordHash(Text2->text());
                if (core::SharedConnection().execute(
                        QStringLiteral("update userrole set lpass=? where username=? and lpass=?"),
                        {base::Value(hashed), rs.value(QStringLiteral("username")),
                         base::Value(stored)}) > 0)
                    storedNow = hashed;
            } catch (const base::Error& e) {
                core::LogError(QStringLiteral("Hashing the password of ") + Text1->text(), false, 1,
                               &e);
            }
        }
        const int fromHH = int(core::ToDbl(rs.value(QStringLiteral("fromHH"))));
        const int fromMM = int(core::ToDbl(rs.value(QStringLiteral("fromMM"))));
        const int toHH = int(core::ToDbl(rs.value(QStringLiteral("toHH"))));
        const int toMM = int(core::ToDbl(rs.value(QStringLiteral("toMM"))));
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
            if (userName.trimmed().compare(core::seedValues().managerUser.trimmed(),
                                           Qt::CaseInsensitive) != 0) {
                ui::msgBox(QStringLiteral("No User exists"), ui::Exclamation);
                Text1->setFocus();
                Text1->selectAll();
                return false;
            }
            if (!replaceBuiltInPassword(userName, storedNow)) return false;
        }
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
    if (core::SharedConnection().execute(
            QStringLiteral("update userrole set lpass = ? where username = ? and lpass = ?"),
            {base::Value(PasswordHash(ask.password())), base::Value(userName),
             base::Value(stored)}) == 0) {
        ui::msgBox(QStringLiteral("The password of %1 was changed meanwhile. Please log in with "
                                  "the new one.")
                       .arg(userName.trimmed()),
                   ui::Exclamation);
        Text2->clear();
        Text2->setFocus();
        return false;
    }
    Text2->setText(ask.password());
    return true;
}

void LoginFrm::recordLogin() {
    auto& app = core::app();
    core::EnsureLoginLogTable();
    db::Recordset rs =
        core::SharedConnection().query(QStringLiteral("select max(code) from progLoginStat"));
    const QString last = rs.eof() ? QString() : core::ToStr(rs.value(0)).trimmed();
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
