#include "passwdfrm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "LoginFrm.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/KeyHandling.h"
#include "app/core/frmDetailError.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Prompter.h"

namespace shell {

namespace {
QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}
QLineEdit* passwordBox(QWidget* parent, const char* name) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(QLatin1String(name));
    t->setEchoMode(QLineEdit::Password);
    return t;
}
void installKeys(QWidget* screen) {
    auto* keys = ui::FocusKeyLayer::install(screen);
    keys->setEnterAsTab(true);
    keys->setKeyDown([screen](int& key, int shift) {
        if (core::ExpandKeyMacro(screen, key, shift)) key = 0;
    });
}
}  // namespace

passwdfrm::passwdfrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("passwdfrm"));
    setWindowTitle(QStringLiteral("Security Checking"));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Please enter the password"), this), 0, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Current User"), this), 1, 0);
    lblUser = new QLabel(core::app().currentUserName, this);
    lblUser->setObjectName(QStringLiteral("lblUser"));
    g->addWidget(lblUser, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Password"), this), 2, 0);
    Text1 = passwordBox(this, "Text1");
    g->addWidget(Text1, 2, 1);
    okbt = button(this, "okbt", "&Login");
    canc = button(this, "canc", "E&xit");
    g->addWidget(okbt, 3, 0);
    g->addWidget(canc, 3, 1);
    installKeys(this);
    connect(okbt, &QPushButton::clicked, this, &passwdfrm::login);
    connect(canc, &QPushButton::clicked, this, &passwdfrm::exitForm);
}

void passwdfrm::login() {
    if (Text1->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Please Enter Password"));
        Text1->setFocus();
        return;
    }
    db::Recordset rs = core::SharedConnection().query(QStringLiteral("Select lpass from userrole where username=?"),
                                                      {base::Value(core::app().currentUserName)});
    if (rs.eof()) return;
    if (PasswordMatches(Text1->text(), core::ToStr(rs.value(0)))) {
        quitform = false;
        hide();
        done(QDialog::Accepted);
    } else {
        ui::msgBox(QStringLiteral("Password Not Match"));
        Text1->setFocus();
    }
}

void passwdfrm::exitForm() {
    if (ui::msgBox(QStringLiteral("Are You Sure You Want To Exit.It Will Close Application Too."),
                   ui::YesNo + ui::Information + ui::DefaultButton2) == ui::Yes) {
        quitform = true;
        hide();
        done(QDialog::Rejected);
    }
}

frmsecchk::frmsecchk(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmsecchk"));
    setWindowTitle(QStringLiteral("Security Checking"));
    auto* g = new QGridLayout(this);
    lblHeading = new QLabel(this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    g->addWidget(lblHeading, 0, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("User Name"), this), 1, 0);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    g->addWidget(Text1, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Password"), this), 2, 0);
    Text2 = passwordBox(this, "Text2");
    g->addWidget(Text2, 2, 1, 1, 2);
    Command1 = button(this, "Command1", "&Login");
    Command2 = button(this, "Command2", "&Quit");
    Command3 = button(this, "Command3", "Info");
    g->addWidget(Command1, 3, 0);
    g->addWidget(Command2, 3, 1);
    g->addWidget(Command3, 3, 2);
    lblCount = new QLabel(QStringLiteral("Total No. of Users Added:"), this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    g->addWidget(lblCount, 4, 0, 1, 3);
    installKeys(this);
    connect(Command1, &QPushButton::clicked, this, &frmsecchk::login);
    connect(Command2, &QPushButton::clicked, this, &frmsecchk::reject);
    connect(Command3, &QPushButton::clicked, this, [this] {
        if (LoginFrm::databaseInfoOpener()) LoginFrm::databaseInfoOpener()(this);
    });
}

void frmsecchk::showEvent(QShowEvent* e) {
    quit = false;
    if (!softcap.trimmed().isEmpty()) lblHeading->setText(softcap);
    int users = 0;
    try {
        users = core::SharedConnection().query(QStringLiteral("select * from userrole ")).recordCount();
    } catch (const base::Error&) {
    }
    lblCount->setText(QStringLiteral("Total No. of Users Added: %1").arg(users));
    QDialog::showEvent(e);
}

void frmsecchk::reject() {
    quit = true;
    hide();
    QDialog::reject();
}

// The login over the users table. A user table with no row admits nobody (no
// temporary manager), and a login never raises the user's role: where no user
// is a manager, the user keeps the role stored for them.
void frmsecchk::login() {
    auto& app = core::app();
    try {
        db::Recordset count = core::SharedConnection().query(QStringLiteral("select count(*) from userrole"));
        if (count.eof() || core::ToDbl(count.value(0)) == 0) {
            ui::msgBox(QStringLiteral("No user exist. Please add users "));
            quit = true;
            return;
        }
        db::Recordset rs = core::SharedConnection().query(QStringLiteral("select * from userrole where code=?"),
                                                          {base::Value(Text1->text())});
        if (rs.eof()) {
            ui::msgBox(QStringLiteral("Sorry No User exist in userrole table"));
            quit = true;
            return;
        }
        if (!PasswordMatches(Text2->text(), core::ToStr(rs.value(QStringLiteral("psw"))))) {
            ui::msgBox(QStringLiteral("Sorry Password doesnot match"));
            quit = true;
            return;
        }
        app.currentUserName = Text1->text();
        app.currentUserRole = core::ToStr(rs.value(QStringLiteral("role"))).trimmed().toUpper();
        quit = false;
        hide();
        done(QDialog::Accepted);
    } catch (const base::Error& e) {
        ui::msgBox(QStringLiteral("Sorry No connection,Either User Name or PAssword is incorrect, Please try again ") +
                   e.description());
        core::ShowErrorDetails(e.description(), QStringLiteral("frmsecchk"), this);
    }
}

}  // namespace shell
