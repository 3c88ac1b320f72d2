#include "app/messaging/frmSMSSetting.h"

#include <QCheckBox>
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
#include "app/messaging/TagList.h"
#include "app/messaging/WebSettings.h"
#include "app/messaging/WhatsAppMessages.h"
#include "platform/base/Error.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace messaging {

namespace {

QLabel* label(QWidget* parent, const char* name, const char* caption) {
    auto* l = new QLabel(QLatin1String(caption), parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QLabel* link(QWidget* parent, const char* name, const char* caption, QObject* filter) {
    QLabel* l = label(parent, name, caption);
    l->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline"));
    l->setCursor(Qt::PointingHandCursor);
    l->installEventFilter(filter);
    return l;
}

QString encoded(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

}  // namespace

QString FilledGatewayAddress(const QString& gateway, const QString& mobile,
                             const QString& message) {
    QString address = gateway;
    address.replace(QLatin1String("[MM]"), encoded(mobile));
    address.replace(QLatin1String("[SMS]"), encoded(message));
    return address;
}

QString ShownGatewayAnswer(const QString& answer) {
    QString shown = answer;
    shown.remove(QLatin1String("\\n\\r"));
    return shown;
}

frmSMSSetting::frmSMSSetting(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmSMSSetting"));
    setWindowTitle(QStringLiteral("SMS Settings"));
    Label3 = label(this, "Label3", "SMS Settings");
    QFont title = Label3->font();
    title.setBold(true);
    Label3->setFont(title);
    chkSMSLabReport = NamedCheckBox(this, "chkSMSLabReport", "Send SMS on Lab Report");
    txtSMSLAbRpt = NamedBox(this, "txtSMSLAbRpt");
    cmdCopy2Body1 = NamedButton(this, "cmdCopy2Body1", "Copy To Body");
    chkSMSRptPrint = NamedCheckBox(this, "chkSMSRptPrint", "Send SMS on Report Print");
    txtSMSRptPrint = NamedBox(this, "txtSMSRptPrint");
    cmdCopy2Body2 = NamedButton(this, "cmdCopy2Body2", "Copy To Body");
    cmdOk = NamedButton(this, "cmdOk", "Ok");
    cmdExit = NamedButton(this, "cmdExit", "Exit");
    Label4 = link(this, "Label4", "SMS String Setting", this);

    auto* tags = new QGroupBox(QStringLiteral("Pre Define tags"), this);
    tags->setObjectName(QStringLiteral("Frame1"));
    fg1 = new ui::Grid(tags);
    fg1->setObjectName(QStringLiteral("fg1"));
    txtTag = NamedBox(tags, "txtTag");
    Label9 = label(tags, "Label9", "");
    Label9->setWordWrap(true);
    auto* tagLayout = new QVBoxLayout(tags);
    tagLayout->addWidget(fg1);
    tagLayout->addWidget(txtTag);
    tagLayout->addWidget(Label9);

    testFrame = new QGroupBox(QStringLiteral("Test SMS Sending"), this);
    testFrame->setObjectName(QStringLiteral("Frame3"));
    txtMobNo = NamedBox(testFrame, "txtMobNo");
    txtmsg = NamedBox(testFrame, "txtmsg");
    cmdSend = NamedButton(testFrame, "cmdSend", "Send");
    cmdReset = NamedButton(testFrame, "cmdReset", "Reset");
    cmdCancel = NamedButton(testFrame, "cmdCancel", "Cancel");
    auto* testLayout = new QGridLayout(testFrame);
    testLayout->addWidget(label(testFrame, "Label8", "Mobile No :"), 0, 0);
    testLayout->addWidget(txtMobNo, 0, 1, 1, 3);
    testLayout->addWidget(label(testFrame, "Label7", "SMS :"), 1, 0);
    testLayout->addWidget(txtmsg, 1, 1, 1, 3);
    testLayout->addWidget(cmdSend, 2, 1);
    testLayout->addWidget(cmdReset, 2, 2);
    testLayout->addWidget(cmdCancel, 2, 3);

    auto* events = new QGridLayout;
    events->addWidget(Label3, 0, 0, 1, 3);
    events->addWidget(chkSMSLabReport, 1, 0, 1, 3);
    events->addWidget(label(this, "Label1", "SMS Body:"), 2, 0);
    events->addWidget(txtSMSLAbRpt, 2, 1);
    events->addWidget(cmdCopy2Body1, 2, 2);
    events->addWidget(chkSMSRptPrint, 3, 0, 1, 3);
    events->addWidget(label(this, "Label2", "SMS Body:"), 4, 0);
    events->addWidget(txtSMSRptPrint, 4, 1);
    events->addWidget(cmdCopy2Body2, 4, 2);
    auto* left = new QVBoxLayout;
    left->addLayout(events);
    left->addWidget(testFrame);
    left->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left, 3);
    top->addWidget(tags, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label4);
    bottom->addStretch();
    bottom->addWidget(cmdOk);
    bottom->addWidget(cmdExit);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(bottom);

    // The gateway string's frame lies over the window while it is open.
    stringFrame = new QGroupBox(QStringLiteral("SMS String Setting"), this);
    stringFrame->setObjectName(QStringLiteral("Frame2"));
    stringFrame->setAutoFillBackground(true);
    txtSMSStr = NamedBox(stringFrame, "txtSMSStr");
    cmdChange = NamedButton(stringFrame, "cmdChange", "Change");
    Command1 = NamedButton(stringFrame, "Command1", "Save");
    Label6 = link(stringFrame, "Label6", "close[X]", this);
    auto* stringLayout = new QGridLayout(stringFrame);
    stringLayout->addWidget(label(stringFrame, "Label5", "SMS String :"), 0, 0);
    stringLayout->addWidget(txtSMSStr, 0, 1, 1, 3);
    stringLayout->addWidget(cmdChange, 1, 1);
    stringLayout->addWidget(Command1, 1, 2);
    stringLayout->addWidget(Label6, 1, 3, Qt::AlignRight);
    stringFrame->hide();
    resize(860, 420);

    connect(fg1, &QTableWidget::cellClicked, this, [this](int r, int) {
        if (r >= fg1->fixedRows()) txtTag->setText(fg1->textMatrix(r, 1));
    });
    connect(cmdCopy2Body1, &QPushButton::clicked, this, [this] { copyTag(txtSMSLAbRpt); });
    connect(cmdCopy2Body2, &QPushButton::clicked, this, [this] { copyTag(txtSMSRptPrint); });
    connect(cmdChange, &QPushButton::clicked, this, [this] {
        txtSMSStr->setEnabled(true);
        cmdChange->setEnabled(false);
        Command1->setEnabled(true);
    });
    connect(Command1, &QPushButton::clicked, this, [this] { saveString(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { saveEvents(); });
    connect(cmdSend, &QPushButton::clicked, this, [this] { sendTest(); });
    connect(cmdReset, &QPushButton::clicked, this, [this] {
        txtmsg->clear();
        txtMobNo->setText(QStringLiteral("0"));
    });
    connect(cmdExit, &QPushButton::clicked, this, [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->hide();
        else
            hide();
    });
    // "Exit" has no access key: Esc is its key.
    ui::FocusKeyLayer::install(this)->setEscape([this] { cmdExit->click(); });
    load();
}

void frmSMSSetting::createHelpfg1() {
    ListTags(fg1, 1200,
             {{"labno", "<<labno>>"},
              {"Pat No", "<<patno>>"},
              {"Amount", "<<amt>>"},
              {"Mobile No", "<<mobnof>>"}});
}

void frmSMSSetting::load() {
    Label9->setText(
        QStringLiteral("these are the predefine tags  ,which is replaced by its original value"));
    createHelpfg1();
    try {
        db::Connection& conn = core::SharedConnection();
        const std::pair<int, std::pair<QCheckBox*, QLineEdit*>> events[] = {
            {1, {chkSMSLabReport, txtSMSLAbRpt}}, {2, {chkSMSRptPrint, txtSMSRptPrint}}};
        for (const auto& [id, controls] : events) {
            db::Recordset rs =
                conn.query(QStringLiteral("select * from SMSSetting where SMSID = ?"), {id});
            if (rs.eof()) continue;
            controls.first->setChecked(int(core::ToDbl(rs.value(QStringLiteral("ISSendSMS")))) ==
                                       1);
            controls.second->setText(core::ToStr(rs.value(QStringLiteral("SMSText"))));
        }
        db::Recordset rs = conn.query(QStringLiteral("select * from SMSStrSetting"));
        if (!rs.eof()) txtSMSStr->setText(core::ToStr(rs.value(QStringLiteral("SMSStr"))));
    } catch (const base::Error& e) {
        core::ReportFailure(QStringLiteral("The SMS settings could not be read."), e,
                            QStringLiteral("SMS Settings"));
    }
    followString();
}

void frmSMSSetting::followString() {
    testFrame->setVisible(!txtSMSStr->text().trimmed().isEmpty());
}

void frmSMSSetting::openStringFrame() {
    stringFrame->setGeometry(ui::twipsToPixels(240), ui::twipsToPixels(120),
                             std::max(stringFrame->sizeHint().width(), width() * 2 / 3),
                             stringFrame->sizeHint().height());
    stringFrame->show();
    stringFrame->raise();
    txtSMSStr->setEnabled(false);
    cmdChange->setEnabled(true);
    Command1->setEnabled(false);
}

void frmSMSSetting::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (stringFrame->isVisible())
        stringFrame->move(ui::twipsToPixels(50), Label4->geometry().top() - stringFrame->height() +
                                                     Label4->geometry().height());
}

bool frmSMSSetting::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Label4) {
            openStringFrame();
            return true;
        }
        if (watched == Label6) {
            stringFrame->hide();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmSMSSetting::copyTag(QLineEdit* target) {
    const QString tag = txtTag->text().trimmed();
    if (tag.isEmpty()) return;
    target->setText(target->text() + QLatin1Char(' ') + tag);
}

bool frmSMSSetting::saveString() {
    try {
        db::Connection& conn = core::SharedConnection();
        const core::RowValues row{{QStringLiteral("stringID"), base::Value(1)},
                                  {QStringLiteral("SMSStr"), base::Value(txtSMSStr->text())},
                                  {QStringLiteral("IsChecked"), base::Value(0)}};
        core::SaveAgainOnConflict(conn, QStringLiteral("Saving the SMS string"), [&] {
            core::InTransaction(conn, [&] {
                core::ExecuteSql(QStringLiteral("delete from SMSStrSetting"), &conn, true);
                core::WriteRow(QStringLiteral("SMSStrSetting"), row, {}, {}, &conn);
            });
        });
    } catch (const base::Error& e) {
        core::ReportFailure(QStringLiteral("The SMS string was not saved."), e,
                            QStringLiteral("SMS Settings"));
        return false;
    }
    ui::msgBox(QStringLiteral("SMS string Saved Successfully"));
    followString();
    return true;
}

bool frmSMSSetting::saveEvents() {
    try {
        db::Connection& conn = core::SharedConnection();
        auto rowOf = [](int id, const char* what, QCheckBox* on, QLineEdit* text) {
            return core::RowValues{
                {QStringLiteral("SMSID"), base::Value(id)},
                {QStringLiteral("SMSFor"), base::Value(QLatin1String(what))},
                {QStringLiteral("ISSendSMS"), base::Value(on->isChecked() ? 1 : 0)},
                {QStringLiteral("SMSText"), base::Value(text->text().trimmed())}};
        };
        core::SaveAgainOnConflict(conn, QStringLiteral("Saving the SMS settings"), [&] {
            core::InTransaction(conn, [&] {
                core::ExecuteSql(QStringLiteral("delete from SMSSetting"), &conn, true);
                core::WriteRow(QStringLiteral("SMSSetting"),
                               rowOf(1, "Sms On Lab Report", chkSMSLabReport, txtSMSLAbRpt), {}, {},
                               &conn);
                core::WriteRow(QStringLiteral("SMSSetting"),
                               rowOf(2, "Sms On Report Print", chkSMSRptPrint, txtSMSRptPrint), {},
                               {}, &conn);
            });
        });
    } catch (const base::Error& e) {
        core::ReportFailure(QStringLiteral("The SMS settings were not saved."), e,
                            QStringLiteral("SMS Settings"));
        return false;
    }
    ui::msgBox(QStringLiteral("SMS Setting Saved Successfully"));
    return true;
}

bool frmSMSSetting::CheckNetCon() {
    return messaging::CheckNetCon(InstallationSetting(kSmsReachabilityPageSetting,
                                                      QStringLiteral("http://www.example.com/")));
}

bool frmSMSSetting::sendTest() {
    if (!CheckNetCon()) {
        ui::msgBox(QStringLiteral("Check Your Internet Connection"));
        return false;
    }
    try {
        db::Recordset rs =
            core::SharedConnection().query(QStringLiteral("select * from SMSStrSetting"));
        if (rs.eof()) {
            ui::msgBox(QStringLiteral("SMS string not exist ,save SMS String first"));
            return false;
        }
        // The stored string, not the box: the test shows what the gateway does with it.
        const QString address = FilledGatewayAddress(
            core::ToStr(rs.value(QStringLiteral("SMSStr"))), txtMobNo->text(), txtmsg->text());
        rs.close();
        const net::HttpResponse answer = net::httpRequest(WebRequest(address));
        ui::msgBox(ShownGatewayAnswer(QString::fromUtf8(answer.body)));
        return true;
    } catch (const base::Error& e) {
        // The description names the gateway's host at most: the address carries its account.
        core::LogError(QStringLiteral("SMS Settings: test send"), false, 1, &e);
        ui::msgBox(e.description(), ui::OkOnly + ui::Exclamation);
        return false;
    }
}

}  // namespace messaging
