#pragma once
#include <QDialog>

#include "app/core/LabKey.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class zvTextBox;

namespace messaging {

// "Email Setting": the one row of MailSend that the mail senders read. "Save"
// replaces the row in one transaction, so a failed save keeps the earlier row and
// the screen stays open with what was typed; "Cancel" stores nothing. "Change
// Passphrase" and "New Laboratory Key" are the manager's change of the laboratory
// passphrase and key (core::ChangeLabPassphrase, core::ReplaceLabKey).
class frmmailsettings : public QDialog {
    Q_OBJECT
public:
    explicit frmmailsettings(QWidget* parent = nullptr);

    // Fills the fields from the first stored row; with no row they stay empty.
    void load();
    // Stores the fields, says "Email Setting Saved" and closes; a failure is shown
    // and the screen stays open.
    bool save();

private:
    // The manager's change of the laboratory passphrase or key, its refusal shown.
    void changeLabKey(bool (*change)(db::Connection*));

    QLineEdit* txthost;
    zvTextBox* txtport;
    QLineEdit* txtclientaddress;
    QLineEdit* txtusername;
    QLineEdit* txtPassword;
    QCheckBox* chkEnabledSSL;
    QCheckBox* chkoutlook;
    QPushButton* cmdsave;
    QPushButton* cmdcancel;
    QPushButton* cmdChangePassphrase;
    QPushButton* cmdNewLabKey;
    core::StoredPasswordField password_;
};

// A new "Email Setting" screen, shown modally. The account it holds is a
// manager's to change: anyone else is told so and no screen opens.
void OpenMailSettings(QWidget* parent = nullptr);

}  // namespace messaging
