#include "frmPassform.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/core/Conversions.h"
#include "app/core/MachineInfo.h"
#include "app/core/Settings.h"
#include "platform/ui/Prompter.h"

namespace core {

frmPassform::frmPassform(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPassform"));
    setWindowTitle(QStringLiteral("Password for Settings"));
    setModal(true);
    Label1 = new QLabel(QStringLiteral("Password"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setEchoMode(QLineEdit::Password);
    Text1->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Text1, 0, 1, 1, 2);
    grid->addWidget(Command1, 1, 1);
    grid->addWidget(Command2, 1, 2);
    connect(Command1, &QPushButton::clicked, this, &frmPassform::okClicked);
    connect(Command2, &QPushButton::clicked, this, &frmPassform::cancelClicked);
}

void frmPassform::okClicked() {
    if (CheckSettingsPassword(Text1->text())) {
        quit = false;
        hide();
        done(QDialog::Accepted);
        return;
    }
    ui::msgBox(QStringLiteral("Password Incorrect"));
}

void frmPassform::cancelClicked() {
    quit = true;
    hide();
    done(QDialog::Rejected);
}

void frmPassform::closeEvent(QCloseEvent* event) {
    quit = true;
    QDialog::closeEvent(event);
}

namespace {
std::function<void()>& reportSettingsHook() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

void SetReportSettingsWindowHook(std::function<void()> show) {
    reportSettingsHook() = std::move(show);
}

bool ManagerOrSettingsPassword() {
    // With the switch on the laboratory wants the password from everyone; without
    // it a manager goes through, anyone else still needs the password, since these
    // settings change every report of every workstation.
    const bool askEveryone = ToBool(GetSetting(QStringLiteral("syreqpasset"), QStringLiteral("N")));
    if (!askEveryone && RequireManager(false)) return true;
    frmPassform prompt;
    prompt.exec();
    return !prompt.quit;
}

void OpenReportSettings() {
    if (!ManagerOrSettingsPassword()) return;
    if (reportSettingsHook()) reportSettingsHook()();
}

}  // namespace core
