/*
 * Lets the user edit the one provider text held in SMS_Setting, and shows a composed SMS
 * read-only. The settings dialog loads the stored text when it is built and writes it back through
 * save(), which the OK button runs. A database error is logged and shown in both directions, and
 * the dialog stays usable. The preview reads and writes no table; it only displays the text it is
 * given.
 */
#include "app/messaging/FrmsendSmsSettings.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/core/AppState.h"
#include "app/core/InTransaction.h"
#include "app/core/Logs.h"
#include "app/core/RowSave.h"
#include "app/core/SaveAgain.h"
#include "app/core/Statements.h"
#include "app/messaging/ResultsSms.h"
#include "platform/base/Error.h"
#include "platform/ui/Prompter.h"

namespace messaging {

FrmsendSmsSettings::FrmsendSmsSettings(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmsendSmsSettings"));
    setWindowTitle(QStringLiteral("SMS Settings"));
    setModal(true);
    txtProvider = new QLineEdit(this);
    txtProvider->setObjectName(QStringLiteral("txtProvider"));
    cmdok = new QPushButton(QStringLiteral("OK"), this);
    cmdok->setObjectName(QStringLiteral("cmdok"));
    // Enter in the provider field must not press OK, so storing takes a deliberate click.
    cmdok->setAutoDefault(false);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Provider : "), this), 0, 0);
    grid->addWidget(txtProvider, 0, 1);
    grid->addWidget(
        new QLabel(QStringLiteral("Place {MOBILE} in place of destination Mobile No"), this), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Place {SMS} in place of text of SMS"), this), 2, 1);
    grid->addWidget(cmdok, 3, 1, Qt::AlignRight);
    resize(620, 150);
    connect(cmdok, &QPushButton::clicked, this, [this] { save(); });
    try {
        // A failed read leaves the field empty and the dialog still opens; pressing OK then
        // replaces the stored text with whatever the field holds.
        txtProvider->setText(StoredSmsProvider());
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("SMS Settings: reading the provider"), false, 1, &e);
        ui::msgBox(e.description(), ui::OkOnly + ui::Exclamation);
    }
}

// The delete and the insert share one transaction inside the retry, so a repeat starts again from
// the delete and cannot leave two rows.
bool FrmsendSmsSettings::save() {
    try {
        db::Connection& conn = core::SharedConnection();
        // The old text goes only when the new one is stored.
        core::SaveAgainOnConflict(conn, QStringLiteral("Saving the SMS provider"), [&] {
            core::InTransaction(conn, [&] {
                core::ExecuteSql(QStringLiteral("delete from SMS_Setting"), &conn);
                core::WriteRow(
                    QStringLiteral("SMS_Setting"),
                    {{QStringLiteral("code"), base::Value(txtProvider->text().trimmed())}}, {}, {},
                    &conn);
            });
        });
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("SMS Settings: saving the provider"), false, 1, &e);
        ui::msgBox(e.description(), ui::OkOnly + ui::Exclamation);
        return false;
    }
    // Set only after the row is stored, so a failed save leaves it untouched. Typing " abc "
    // stores "abc" but keeps " abc " here.
    strProvider = txtProvider->text();
    accept();
    return true;
}

frmsmsPreview::frmsmsPreview(const QString& text, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmsmsPreview"));
    setWindowTitle(QString());
    setModal(true);
    txtProvider = new QTextEdit(this);
    txtProvider->setObjectName(QStringLiteral("txtProvider"));
    // Plain text, so that "<" or "&" in an SMS shows as typed and is not taken for markup.
    txtProvider->setPlainText(text);
    txtProvider->setReadOnly(true);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    auto* all = new QVBoxLayout(this);
    all->addWidget(txtProvider);
    all->addWidget(Command1, 0, Qt::AlignRight);
    resize(480, 260);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace messaging
