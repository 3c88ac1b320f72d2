/*
 * Collects the addresses, subject, text and attachment of one mail and hands them to SendMail. The
 * constructor builds the form and connects its buttons; Send runs sendMessage, which closes the
 * dialog only if SendMail succeeds. Cancel rejects the dialog, and Settings opens the mail
 * settings while leaving this form open.
 */
#include "app/messaging/Frmmail.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/messaging/MailSender.h"
#include "app/messaging/NamedControls.h"
#include "app/messaging/frmmailsettings.h"

namespace messaging {

Frmmail::Frmmail(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Frmmail"));
    setWindowTitle(QStringLiteral("E-Mail"));
    setModal(true);
    txtTo = NamedBox(this, "txtTo");
    txtCC = NamedBox(this, "txtCC");
    Txtbccc = NamedBox(this, "Txtbccc");
    txtSubject = NamedBox(this, "txtSubject");
    txtmsg = new QPlainTextEdit(this);
    txtmsg->setObjectName(QStringLiteral("txtmsg"));
    // Long lines are not wrapped, so the user sees the line breaks exactly as typed and scrolls
    // sideways.
    txtmsg->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtmsg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtmsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next field instead of putting a tab character into the message.
    txtmsg->setTabChangesFocus(true);
    txtattachFile = NamedBox(this, "txtattachFile");
    cmdSend = NamedButton(this, "cmdSend", "Send");
    cmdcancel = NamedButton(this, "cmdcancel", "Cancel");
    Cmdsettings = NamedButton(this, "Cmdsettings", "Settings");

    auto* grid = new QGridLayout;
    int row = 0;
    // row is captured by reference and rises only when the field is placed, so a caption and its
    // field share a row and the next call starts one lower.
    auto add = [&](const char* caption, QWidget* field) {
        auto* label = new QLabel(QLatin1String(caption), this);
        label->setBuddy(field);
        grid->addWidget(label, row, 0, Qt::AlignTop);
        grid->addWidget(field, row++, 1);
    };
    add("To", txtTo);
    add("CC", txtCC);
    add("BCC", Txtbccc);
    add("Subject", txtSubject);
    add("Message", txtmsg);
    add("Attach File", txtattachFile);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Cmdsettings);
    buttons->addStretch();
    buttons->addWidget(cmdSend);
    buttons->addWidget(cmdcancel);
    auto* all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addLayout(buttons);
    resize(580, 420);

    connect(cmdSend, &QPushButton::clicked, this, [this] { sendMessage(); });
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Cmdsettings, &QPushButton::clicked, this, [this] { OpenMailSettings(this); });
}

// Returns true once the mail is handed over. On failure it returns false before accept, so the
// form stays open with its contents and the user can correct them and send again.
bool Frmmail::sendMessage() {
    // The text is read once so that the plain and HTML parts come from the same message.
    const QString message = txtmsg->toPlainText();
    // The typed text goes out as typed: as the text part, and as HTML that shows it so.
    if (!SendMail(txtTo->text(), txtattachFile->text(), txtCC->text(), txtSubject->text(), message,
                  Txtbccc->text(), TypedTextAsHtml(message), false))
        return false;
    accept();
    return true;
}

}  // namespace messaging
