/*
 * Puts the one stored mail account on a modal form and writes it back as a whole. The constructor
 * builds the widgets and ends with load(), so the screen is already filled when exec() shows it;
 * save() then goes the other way, from the boxes to a row that takes the place of the stored one.
 * The password passes through password_ on every path, opened for the box and sealed for the
 * table, and changeLabKey() reads it again when a key change may have made it readable.
 * OpenMailSettings() checks the user's right before any of this runs.
 */
#include "app/messaging/frmmailsettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/InTransaction.h"
#include "app/core/Logs.h"
#include "app/core/MachineInfo.h"
#include "app/core/RowSave.h"
#include "app/core/SaveAgain.h"
#include "app/core/Statements.h"
#include "app/messaging/NamedControls.h"
#include "app/messaging/StoredPasswords.h"
#include "platform/base/Error.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Prompter.h"
#include "zvTextBox.h"

namespace messaging {

frmmailsettings::frmmailsettings(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmmailsettings"));
    setWindowTitle(QStringLiteral("Email Setting"));
    setModal(true);
    txthost = NamedBox(this, "txthost");
    txtport = new zvTextBox(this);
    txtport->setObjectName(QStringLiteral("txtport"));
    txtport->setIsNumeric(true);
    txtport->setDecimalPlaces(0);
    txtport->setAllowNegative(false);
    // A numeric box is never blank: with no port it shows 0, which is what is stored.
    txtport->setText(QString());
    // Minimum and maximum height are both set to the inner text box's natural height, so the grid
    // cannot stretch this field differently from the plain line edits around it.
    txtport->setMinimumHeight(txtport->textBox()->sizeHint().height());
    txtport->setMaximumHeight(txtport->minimumHeight());
    txtclientaddress = NamedBox(this, "txtclientaddress");
    txtusername = NamedBox(this, "txtusername");
    txtPassword = NamedBox(this, "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    // Every character of the password shows as "*", whatever the style draws.
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    chkEnabledSSL = NamedCheckBox(this, "chkEnabledSSL", "Enabled SSL");
    chkoutlook = NamedCheckBox(this, "chkoutlook", "Use Outlook");
    cmdsave = NamedButton(this, "cmdsave", "Save");
    cmdcancel = NamedButton(this, "cmdcancel", "Cancel");
    // The laboratory passphrase and key, which seal this password and the others.
    cmdChangePassphrase = NamedButton(this, "cmdChangePassphrase", "Change Passphrase");
    cmdNewLabKey = NamedButton(this, "cmdNewLabKey", "New Laboratory Key");

    auto* grid = new QGridLayout;
    int row = 0;
    // Captures row by reference and advances it only after the field is placed, so a label and its
    // field share one grid row and the next call starts on the following one.
    auto add = [&](const char* caption, QWidget* field) {
        auto* label = new QLabel(QLatin1String(caption), this);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row++, 1);
    };
    add("SMTP Host", txthost);
    add("Port No", txtport);
    add("SMTP Client Address", txtclientaddress);
    add("User Name", txtusername);
    add("Password", txtPassword);
    // Five add() calls have left row at 5, so this box goes to row 5 and the next, through ++row,
    // to row 6. A field added above moves both down without further change.
    grid->addWidget(chkEnabledSSL, row, 1);
    grid->addWidget(chkoutlook, ++row, 1);
    auto* note = new QLabel(
        QStringLiteral("Use Outlook only if your computer has Microsoft Outlook installed on your "
                       "machine"),
        this);
    note->setObjectName(QStringLiteral("Label7"));
    note->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdChangePassphrase);
    buttons->addWidget(cmdNewLabKey);
    buttons->addStretch();
    buttons->addWidget(cmdsave);
    buttons->addWidget(cmdcancel);
    auto* all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addWidget(note);
    all->addLayout(buttons);
    setMinimumWidth(460);

    // Enter is to move on like Tab here; left to itself, a QDialog gives Enter to one of its push
    // buttons.
    ui::FocusKeyLayer::install(this)->setEnterAsTab(true);
    // The result of save() is not needed here: it closes the dialog itself on success and leaves
    // it open on failure.
    connect(cmdsave, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdChangePassphrase, &QPushButton::clicked, this,
            [this] { changeLabKey(core::ChangeLabPassphrase); });
    connect(cmdNewLabKey, &QPushButton::clicked, this,
            [this] { changeLabKey(core::ReplaceLabKey); });
    // Must come last, since it writes into the widgets made above. It can show a message box,
    // which then appears before the dialog itself is on screen.
    load();
}

// Serves both key buttons, which differ only in the function passed in. When change returns false
// the screen is left as it was; after a success only an empty password box is filled, so a
// password being typed is never overwritten.
void frmmailsettings::changeLabKey(bool (*change)(db::Connection*)) {
    try {
        if (!change(nullptr)) return;
    } catch (const base::Error& e) {
        // This one error is told by its own description; other errors go through ReportFailure
        // with a sentence saying the key was not changed.
        if (e.number() == core::kLabKeyUnavailable)
            ui::msgBox(e.description(), ui::OkOnly + ui::Exclamation);
        else
            core::ReportFailure(QStringLiteral("The laboratory key was not changed."), e,
                                QStringLiteral("frmmailsettings"));
        return;
    }
    // A password the box could not show is the stored one: with a new key it is
    // stored anew, and this workstation now opens it.
    if (!txtPassword->text().isEmpty()) return;
    // Has its own try because the key change has already succeeded by now. A failure to read the
    // password again is only logged and the box stays empty, so the user is not told that the
    // change itself failed.
    try {
        db::Recordset rs;
        core::OpenRecordset(rs, QStringLiteral("select Password from mailsend"));
        if (!rs.eof())
            txtPassword->setText(
                password_.load(core::ToStr(rs.value(0)), MailPasswordPlace()).trimmed());
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Email Setting: reading the password again"), false, 1, &e);
    }
}

void frmmailsettings::load() {
    try {
        db::Recordset rs;
        core::OpenRecordset(rs, QStringLiteral("select * from mailsend"));
        if (rs.eof()) return;
        const base::Value port = rs.value(QStringLiteral("Port"));
        // QString::number keeps six significant digits for a double, enough for any port: 587
        // shows as "587" and 65535 as "65535". Null goes in as empty text.
        txtport->setText(port.isNull() ? QString() : QString::number(core::ToDbl(port)));
        txtclientaddress->setText(core::ToStr(rs.value(QStringLiteral("SmtpClAdd"))));
        txthost->setText(core::ToStr(rs.value(QStringLiteral("SmtpHost"))));
        txtusername->setText(core::ToStr(rs.value(QStringLiteral("UserName"))));
        // A password this workstation cannot open shows as an empty box, which a save
        // then leaves as stored; the reason is shown once the screen is filled.
        QString refusal;
        txtPassword->setText(password_
                                 .load(core::ToStr(rs.value(QStringLiteral("Password"))),
                                       MailPasswordPlace(), &refusal)
                                 .trimmed());
        // Only the number 1 ticks a box, matching the 1 or 0 that save() writes.
        chkEnabledSSL->setChecked(core::ToDbl(rs.value(QStringLiteral("EnableSSL"))) == 1);
        chkoutlook->setChecked(core::ToDbl(rs.value(QStringLiteral("useoutlook"))) == 1);
        if (!refusal.isEmpty()) ui::msgBox(refusal, ui::OkOnly + ui::Exclamation);
    } catch (const base::Error& e) {
        // The screen still opens, with what could be read, so the row can be written anew.
        core::LogError(QStringLiteral("Email Setting: reading MailSend"), false, 1, &e);
        ui::msgBox(e.description(), ui::OkOnly + ui::Exclamation);
    }
}

bool frmmailsettings::save() {
    try {
        // Blanks around the password are dropped here and in load(), so the box and the stored
        // value agree.
        const QString password = txtPassword->text().trimmed();
        bool ok = false;
        // Text that is no number leaves ok false and the port is stored as 0; "587" becomes 587.0
        // and then the integer 587.
        const double port = txtport->text().trimmed().toDouble(&ok);
        // The row, with its sealed password, is complete before the database is touched, so a
        // failure while sealing leaves the stored row alone.
        const core::RowValues row{
            {QStringLiteral("Port"), base::Value(ok ? qint64(port) : qint64(0))},
            {QStringLiteral("SmtpHost"), base::Value(txthost->text().trimmed())},
            {QStringLiteral("SmtpClAdd"), base::Value(txtclientaddress->text().trimmed())},
            {QStringLiteral("UserName"), base::Value(txtusername->text().trimmed())},
            // The whole password is sealed: one cut short could never log in.
            {QStringLiteral("Password"), base::Value(password_.toStore(password)), true},
            {QStringLiteral("useoutlook"), base::Value(chkoutlook->isChecked() ? 1 : 0)},
            {QStringLiteral("EnableSSL"), base::Value(chkEnabledSSL->isChecked() ? 1 : 0)}};
        db::Connection& conn = core::SharedConnection();
        // The old row goes only when the new one is stored.
        core::SaveAgainOnConflict(conn, QStringLiteral("Saving the e-mail settings"), [&] {
            // This block may run more than once with the same outcome: row was built outside it,
            // and the delete clears whatever is there first. Both statements must use conn, or the
            // transaction would not cover them.
            core::InTransaction(conn, [&] {
                // Has no condition on purpose of the one-row rule: load() reads just the first
                // row, so nothing may remain beside the new one.
                core::ExecuteSql(QStringLiteral("delete from MailSend"), &conn);
                core::WriteRow(QStringLiteral("MailSend"), row, {}, {}, &conn);
            });
        });
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Email Setting: saving"), false, 1, &e);
        ui::msgBox(e.description(), ui::OkOnly + ui::Exclamation);
        return false;
    }
    ui::msgBox(QStringLiteral("Email Setting Saved"));
    accept();
    return true;
}

// The right is checked before the dialog is constructed, because the constructor already reads the
// account and its password. exec() blocks until the dialog closes, so the local object outlives
// its use.
void OpenMailSettings(QWidget* parent) {
    if (!core::RequireManager(true)) return;
    frmmailsettings screen(parent);
    screen.exec();
}

}  // namespace messaging
