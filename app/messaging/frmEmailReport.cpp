#include "app/messaging/frmEmailReport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/Logs.h"
#include "app/messaging/MailSender.h"
#include "app/messaging/NamedControls.h"
#include "app/messaging/frmmailsettings.h"
#include "platform/base/Error.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"

namespace messaging {

frmEmailReport::frmEmailReport(QWidget* parent)
    : frmEmailReport(parent, QStringLiteral("frmEmailReport"), QStringLiteral("Email Lab Report")) {
}

frmEmailReport::frmEmailReport(QWidget* parent, const QString& name, const QString& caption)
    : QDialog(parent) {
    setObjectName(name);
    setWindowTitle(caption);
    setModal(true);
    txtTo = NamedBox(this, "txtTo");
    txtCC = NamedBox(this, "txtCC");
    txtSubject = NamedBox(this, "txtSubject");
    txtMessage = new QPlainTextEdit(this);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setTabChangesFocus(true);
    cmdSend = NamedButton(this, "cmdSend", "F2: &Send");
    cmdcancel = NamedButton(this, "cmdcancel", "Esc: &Cancel");
    cmdMailSettings = NamedButton(this, "cmdMailSettings", "Mail Settings");

    auto* grid = new QGridLayout;
    int row = 0;
    auto add = [&](const char* caption, QWidget* field) {
        auto* label = new QLabel(QLatin1String(caption), this);
        label->setBuddy(field);
        grid->addWidget(label, row, 0, Qt::AlignTop);
        grid->addWidget(field, row++, 1);
    };
    add("To", txtTo);
    add("CC", txtCC);
    add("Subject", txtSubject);
    add("Message", txtMessage);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdMailSettings);
    buttons->addStretch();
    buttons->addWidget(cmdSend);
    buttons->addWidget(cmdcancel);
    auto* all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addLayout(buttons);
    resize(560, 380);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setEnterAsTab(true);
    keys->setKeyDown([this](int& key, int /*shift*/) {
        if (key == ui::vbKey::Escape) {
            key = 0;
            reject();
        } else if (key == ui::vbKey::F1 + 1) {
            key = 0;
            sendMessage();
        }
    });
    connect(cmdSend, &QPushButton::clicked, this, [this] { sendMessage(); });
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdMailSettings, &QPushButton::clicked, this, [this] { OpenMailSettings(this); });
}

void frmEmailReport::showEvent(QShowEvent* event) {
    if (!filled_) {
        filled_ = true;
        txtCC->setText(strCC);
        txtTo->setText(strTo);
        txtMessage->setPlainText(strmsg);
        txtSubject->setText(strSubject);
    }
    QDialog::showEvent(event);
}

bool frmEmailReport::sendMessage() {
    try {
        const bool sent =
            send(txtTo->text(), txtCC->text(), txtSubject->text(), txtMessage->toPlainText());
        sentOnce_ = sentOnce_ || sent;
        return sent;
    } catch (const base::Error& e) {
        core::LogError(windowTitle() + QStringLiteral(": sending"), false, 1, &e);
        ui::msgBox(e.description());
        return false;
    }
}

bool frmEmailReport::send(const QString& to, const QString& cc, const QString& subject,
                          const QString& message) {
    return SendLabReportMail(to, sStrFileName, cc, subject, message, QString(), QString(), false);
}

}  // namespace messaging
