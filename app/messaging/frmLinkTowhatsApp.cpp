#include "app/messaging/frmLinkTowhatsApp.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/InTransaction.h"
#include "app/core/Logs.h"
#include "app/core/RowSave.h"
#include "app/core/SaveAgain.h"
#include "app/core/Statements.h"
#include "app/messaging/NamedControls.h"
#include "app/messaging/StoredPasswords.h"
#include "app/messaging/TagList.h"
#include "app/messaging/WhatsAppMessages.h"
#include "platform/base/Error.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace messaging {

namespace {

QLabel* label(QWidget* parent, const char* caption) {
    return new QLabel(QLatin1String(caption), parent);
}

}  // namespace

frmLinkTowhatsApp::frmLinkTowhatsApp(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmLinkTowhatsApp"));
    setWindowTitle(QStringLiteral("Link To Whats App"));
    chkLinktowhatsapp = NamedCheckBox(this, "chkLinktowhatsapp", "Link To whats App");
    txtAccount = NamedBox(this, "txtAccount");
    txtPassword = NamedBox(this, "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    txtmobprifix = NamedBox(this, "txtmobprifix");
    chksendmsgbooking = NamedCheckBox(this, "chksendmsgbooking", "Send Message on Test Booking");
    txtbookingmessage = NamedBox(this, "txtbookingmessage");
    cmdcopyintestbooking = NamedButton(this, "cmdcopyintestbooking", "Copy Pre Define Tags");
    chkmsgReportprint =
        NamedCheckBox(this, "chkmsgReportprint", "Send Message on lab Report Print");
    txtreportprintmsg = NamedBox(this, "txtreportprintmsg");
    cmdcopyinreport = NamedButton(this, "cmdcopyinreport", "Copy Pre Define Tags");
    cmdok = NamedButton(this, "cmdok", "Save");
    cmdcancel = NamedButton(this, "cmdcancel", "Cancel");

    auto* tags = new QGroupBox(QStringLiteral("Pre Define tags"), this);
    tags->setObjectName(QStringLiteral("Frame1"));
    fg1 = new ui::Grid(tags);
    fg1->setObjectName(QStringLiteral("fg1"));
    txtTag = NamedBox(tags, "txtTag");
    auto* tagLayout = new QVBoxLayout(tags);
    tagLayout->addWidget(fg1);
    tagLayout->addWidget(txtTag);

    auto* testing = new QGroupBox(QStringLiteral("For Testing"), this);
    testing->setObjectName(QStringLiteral("Frame2"));
    txtmobileno = NamedBox(testing, "txtmobileno");
    txtmsg = NamedBox(testing, "txtmsg");
    cmdSend = NamedButton(testing, "cmdSend", "Send");
    auto* testLayout = new QGridLayout(testing);
    testLayout->addWidget(label(testing, "Mobile No"), 0, 0);
    testLayout->addWidget(txtmobileno, 0, 1);
    testLayout->addWidget(label(testing, "Message"), 1, 0);
    testLayout->addWidget(txtmsg, 1, 1);
    testLayout->addWidget(cmdSend, 2, 1, Qt::AlignRight);

    auto* fields = new QGridLayout;
    int row = 0;
    fields->addWidget(chkLinktowhatsapp, row++, 1);
    auto add = [&](const char* caption, QWidget* field, QWidget* extra = nullptr) {
        fields->addWidget(label(this, caption), row, 0);
        fields->addWidget(field, row, 1);
        if (extra) fields->addWidget(extra, row, 2);
        ++row;
    };
    add("Account", txtAccount);
    add("Password", txtPassword);
    add("Mobile Prefix", txtmobprifix);
    fields->addWidget(chksendmsgbooking, row++, 1);
    add("Message", txtbookingmessage, cmdcopyintestbooking);
    fields->addWidget(chkmsgReportprint, row++, 1);
    add("Message", txtreportprintmsg, cmdcopyinreport);

    auto* signUp = new QLabel(this);
    signUp->setObjectName(QStringLiteral("Label8"));
    signUp->setText(QStringLiteral("Create an account at ") + WhatsAppSignUpUrl());
    lblclickhere = new QLabel(QStringLiteral("Click Here"), this);
    lblclickhere->setObjectName(QStringLiteral("lblclickhere"));
    lblclickhere->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline"));
    lblclickhere->setCursor(Qt::PointingHandCursor);
    lblclickhere->installEventFilter(this);

    auto* right = new QVBoxLayout;
    right->addWidget(tags);
    right->addWidget(testing);
    auto* top = new QHBoxLayout;
    top->addLayout(fields, 3);
    top->addLayout(right, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(signUp);
    bottom->addWidget(lblclickhere);
    bottom->addStretch();
    bottom->addWidget(cmdok);
    bottom->addWidget(cmdcancel);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(bottom);
    resize(900, 460);

    connect(fg1, &QTableWidget::cellClicked, this, [this](int r, int) {
        if (r >= fg1->fixedRows()) txtTag->setText(fg1->textMatrix(r, 1));
    });
    connect(cmdcopyintestbooking, &QPushButton::clicked, this,
            [this] { copyTag(txtbookingmessage); });
    connect(cmdcopyinreport, &QPushButton::clicked, this, [this] { copyTag(txtreportprintmsg); });
    connect(cmdok, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdSend, &QPushButton::clicked, this, [this] { sendTest(); });
    connect(cmdcancel, &QPushButton::clicked, this, [this] { closeWindow(); });
    // "Cancel" closes the window and has no access key: Esc is its key.
    ui::FocusKeyLayer::install(this)->setEscape([this] { cmdcancel->click(); });

    createHelpfg1();
    loadData();
}

void frmLinkTowhatsApp::createHelpfg1() {
    ListTags(fg1, 2000,
             {{"labno", "<<labno>>"},
              {"Pat No", "<<patno>>"},
              {"Amount", "<<amt>>"},
              {"Mobile No", "<<mobileno>>"},
              {"Patient Name", "<<Patient>>"}});
}

void frmLinkTowhatsApp::loadData() {
    try {
        db::Recordset rs =
            core::SharedConnection().query(QStringLiteral("select * from whatsappMsgSetting"));
        if (rs.eof()) return;
        chkLinktowhatsapp->setChecked(core::ToDbl(rs.value(QStringLiteral("isSend"))) == 1);
        chksendmsgbooking->setChecked(core::ToDbl(rs.value(QStringLiteral("isSendToBook"))) == 1);
        chkmsgReportprint->setChecked(core::ToDbl(rs.value(QStringLiteral("isSendToRep"))) == 1);
        txtAccount->setText(core::ToStr(rs.value(QStringLiteral("account"))));
        // A password this workstation cannot open shows as an empty box, which a save
        // then leaves as stored.
        QString refusal;
        txtPassword->setText(password_.load(core::ToStr(rs.value(QStringLiteral("pass"))),
                                            WhatsAppPasswordPlace(), &refusal));
        txtbookingmessage->setText(core::ToStr(rs.value(QStringLiteral("testbookmsg"))));
        txtreportprintmsg->setText(core::ToStr(rs.value(QStringLiteral("testrepmsg"))));
        txtmobprifix->setText(core::ToStr(rs.value(QStringLiteral("mobprifix"))));
        if (!refusal.isEmpty()) ui::msgBox(refusal, ui::OkOnly + ui::Exclamation);
    } catch (const base::Error& e) {
        core::ReportFailure(QStringLiteral("The WhatsApp settings could not be read."), e,
                            QStringLiteral("Link To Whats App"));
    }
}

void frmLinkTowhatsApp::copyTag(QLineEdit* target) {
    target->setText(target->text() + QLatin1Char(' ') + txtTag->text());
}

bool frmLinkTowhatsApp::save() {
    try {
        const QString password = txtPassword->text();
        const core::RowValues row{
            {QStringLiteral("isSend"), base::Value(chkLinktowhatsapp->isChecked() ? 1 : 0)},
            {QStringLiteral("isSendToBook"), base::Value(chksendmsgbooking->isChecked() ? 1 : 0)},
            {QStringLiteral("isSendToRep"), base::Value(chkmsgReportprint->isChecked() ? 1 : 0)},
            {QStringLiteral("account"), base::Value(txtAccount->text())},
            // Sent to the service as typed, so kept sealed rather than hashed.
            {QStringLiteral("pass"), base::Value(password_.toStore(password)), true},
            {QStringLiteral("testbookmsg"), base::Value(txtbookingmessage->text())},
            {QStringLiteral("testrepmsg"), base::Value(txtreportprintmsg->text())},
            {QStringLiteral("mobprifix"), base::Value(txtmobprifix->text())}};
        db::Connection& conn = core::SharedConnection();
        // The old row goes only when the new one is stored.
        core::SaveAgainOnConflict(conn, QStringLiteral("Saving the WhatsApp settings"), [&] {
            core::InTransaction(conn, [&] {
                core::ExecuteSql(QStringLiteral("delete from whatsappMsgSetting"), &conn, true);
                core::WriteRow(QStringLiteral("whatsappMsgSetting"), row, {}, {}, &conn);
            });
        });
    } catch (const base::Error& e) {
        core::ReportFailure(QStringLiteral("The WhatsApp settings were not saved."), e,
                            QStringLiteral("Link To Whats App"));
        return false;
    }
    ui::msgBox(QStringLiteral("Saved Successfully"));
    return true;
}

bool frmLinkTowhatsApp::sendTest() {
    const QString destination = txtmobprifix->text().trimmed() + txtmobileno->text().trimmed();
    try {
        if (!SendWhatsAppMessage(QString(), txtmsg->text(), txtAccount->text(), txtPassword->text(),
                                 QString(), destination))
            return false;
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Link To Whats App: test send"), false, 1, &e);
        ui::msgBox(e.description(), ui::OkOnly + ui::Exclamation);
        return false;
    }
    ui::msgBox(QStringLiteral("Send Successfully"));
    return true;
}

void frmLinkTowhatsApp::openSignUp() {
    QDesktopServices::openUrl(QUrl(WhatsAppSignUpUrl()));
}

bool frmLinkTowhatsApp::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblclickhere && event->type() == QEvent::MouseButtonRelease) {
        openSignUp();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmLinkTowhatsApp::closeWindow() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

}  // namespace messaging
