/*
 * Asks for a new password twice and closes with accept only when okClicked finds nothing to object
 * to. Nothing is stored here: the caller runs the dialog, checks that it was accepted and then
 * reads password().
 */
#include "frmNewPassword.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "LoginFrm.h"
#include "platform/ui/Prompter.h"

namespace shell {

frmNewPassword::frmNewPassword(const QString& userName, QWidget* parent)
    : QDialog(parent), userName_(userName) {
    setObjectName(QStringLiteral("frmNewPassword"));
    setWindowTitle(QStringLiteral("New Password"));
    // No close box: the user gives a password or cancels the login.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* g = new QGridLayout(this);
    lblUser = new QLabel(QStringLiteral("%1 still has the password the program came with, which "
                                        "every new installation has. Give a password of your "
                                        "own before going on.")
                             .arg(userName.trimmed()),
                         this);
    lblUser->setObjectName(QStringLiteral("lblUser"));
    lblUser->setWordWrap(true);
    g->addWidget(lblUser, 0, 0, 1, 2);
    auto box = [this](const char* name) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QLatin1String(name));
        t->setEchoMode(QLineEdit::Password);
        return t;
    };
    Text1 = box("Text1");
    Text2 = box("Text2");
    g->addWidget(new QLabel(QStringLiteral("New Password"), this), 1, 0);
    g->addWidget(Text1, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Retype Password"), this), 2, 0);
    g->addWidget(Text2, 2, 1);
    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // An auto-default button in a QDialog is pressed by Enter from other fields too. With this off
    // on both buttons, Enter in the first box does not send a half-filled form.
    Command1->setAutoDefault(false);
    Command2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    g->addWidget(Command1, 3, 0);
    g->addWidget(Command2, 3, 1);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Command1);
    setTabOrder(Command1, Command2);

    // Enter in the second box takes the password, as OK does.
    InstallPasswordKeys(this, Text2, Command1);
    connect(Command1, &QPushButton::clicked, this, &frmNewPassword::okClicked);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

// Gives the text as typed, with any outer spaces and its case, although okClicked compares it
// trimmed and in upper case.
QString frmNewPassword::password() const {
    return Text1->text();
}

void frmNewPassword::okClicked() {
    // Each refusal goes through here: the message comes first, then the box gets the focus with
    // its text selected, so that typing replaces it. The dialog stays open.
    const auto again = [this](QLineEdit* box, const QString& message) {
        ui::msgBox(message, ui::Exclamation);
        box->setFocus();
        box->selectAll();
    };
    // The login compares passwords trimmed and without case, and so does this.
    if (Text1->text().trimmed().isEmpty()) {
        again(Text1, QStringLiteral("Please type the new password"));
        return;
    }
    // " lab7" and "LAB7 " count as the same password here, since both become "LAB7".
    if (Text1->text().trimmed().toUpper() != Text2->text().trimmed().toUpper()) {
        again(Text2, QStringLiteral("Password does not matches"));
        return;
    }
    // This comes after the retype check, so a mistyped second box is reported before a built-in
    // password is.
    if (IsBuiltInPassword(userName_, Text1->text())) {
        again(Text1, QStringLiteral("That is the password the program came with. Please choose "
                                    "another."));
        return;
    }
    accept();
}

}  // namespace shell
