#include "app/messaging/MailSender.h"

#include <QFileInfo>
#include <QProcess>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Settings.h"
#include "app/core/Statements.h"
#include "app/core/TableDeclarations.h"
#include "app/messaging/StoredPasswords.h"
#include "platform/base/Error.h"
#include "platform/db/Recordset.h"
#include "platform/net/Smtp.h"
#include "platform/ui/Prompter.h"

namespace messaging {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString confirmation(const QString& to, const QString& cc, const QString& bcc) {
    QString text = QStringLiteral("Message Send to ") + kCrLf + to;
    if (!cc.trimmed().isEmpty()) text += kCrLf + cc;
    if (!bcc.trimmed().isEmpty()) text += kCrLf + bcc;
    return text;
}

// The stored password: sealed with the laboratory key by the settings screen, or
// stored the older way (sealed by one workstation, or in the clear).
QString storedPassword(const base::Value& value, bool silent) {
    const QString text = core::ToStr(value, QString());
    return core::OpenStoredSecret(text, MailPasswordPlace(),
                                  silent ? core::KeyAsk::No : core::KeyAsk::Yes)
        .trimmed();
}

int settingNumber(const char* code, int fallback) {
    bool ok = false;
    const int n = core::GetSetting(QLatin1String(code), QString::number(fallback), nullptr,
                                   &core::SharedConnection())
                      .trimmed()
                      .toInt(&ok);
    return ok && n > 0 ? n : fallback;
}

enum class Kind { Mail, LabReport };

bool send(Kind kind, const QString& to, const QString& attachment, const QString& cc,
          const QString& subject, const QString& textBody, const QString& bcc,
          const QString& htmlBody, bool silent) {
    try {
        db::Recordset rs;
        core::OpenRecordset(rs, QStringLiteral("select * from MailSend"));
        if (rs.eof()) {
            ui::msgBox(QStringLiteral("Define The Email Settings"));
            return false;
        }
        if (core::ToDbl(rs.value(QStringLiteral("useoutlook"))) == 1) {
            SendMailOutlook(to, attachment, cc, subject, textBody, bcc, htmlBody, silent);
            if (kind == Kind::LabReport && !silent) ui::msgBox(confirmation(to, cc, bcc));
            return true;
        }
        net::SmtpMail mail;
        mail.host = core::ToStr(rs.value(QStringLiteral("SmtpHost")), QString()).trimmed();
        mail.port = int(core::ToDbl(rs.value(QStringLiteral("Port"))));
        mail.tls = core::ToDbl(rs.value(QStringLiteral("EnableSSL"))) != 0;
        mail.user = core::ToStr(rs.value(QStringLiteral("UserName")), QString()).trimmed();
        mail.password = storedPassword(rs.value(QStringLiteral("Password")), silent);
        mail.from = mail.user;
        mail.to = net::splitAddresses(to);
        mail.cc = net::splitAddresses(cc);
        mail.bcc = net::splitAddresses(bcc);
        mail.subject = subject;
        mail.textBody = textBody;
        if (kind == Kind::Mail) mail.htmlBody = htmlBody;
        if (!attachment.trimmed().isEmpty()) mail.attachment = attachment;
        mail.connectTimeoutSeconds = 60;
        mail.totalTimeoutSeconds = settingNumber(kMailTimeoutSetting, 300);
        mail.caFile = core::GetSetting(QLatin1String(kMailCaFileSetting), QString(), nullptr,
                                       &core::SharedConnection())
                          .trimmed();
        net::sendSmtp(mail);
        if (!silent) ui::msgBox(confirmation(to, cc, bcc));
        return true;
    } catch (const base::Error& e) {
        ui::msgBox(QStringLiteral("Message Sending Fail") + kCrLf + e.description());
        return false;
    }
}

}  // namespace

bool SendMail(const QString& to, const QString& attachment, const QString& cc,
              const QString& subject, const QString& textBody, const QString& bcc,
              const QString& htmlBody, bool silent) {
    return send(Kind::Mail, to, attachment, cc, subject, textBody, bcc, htmlBody, silent);
}

bool SendLabReportMail(const QString& to, const QString& attachment, const QString& cc,
                       const QString& subject, const QString& textBody, const QString& bcc,
                       const QString& htmlBody, bool silent) {
    return send(Kind::LabReport, to, attachment, cc, subject, textBody, bcc, htmlBody, silent);
}

QString TypedTextAsHtml(const QString& text) {
    QString body = text.toHtmlEscaped();
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    body.replace(QLatin1String("\n"), QLatin1String("<br>\n"));
    return QStringLiteral("<html><body>") + body + QStringLiteral("</body></html>");
}

MailClientStarter& mailClientStarter() {
    static MailClientStarter starter = [](const QString& program, const QStringList& args) {
        return QProcess::startDetached(program, args);
    };
    return starter;
}

QStringList MailClientArguments(const QString& to, const QString& attachment, const QString& cc,
                                const QString& subject, const QString& textBody,
                                const QString& bcc) {
    QStringList args;
    if (!cc.trimmed().isEmpty()) args << QStringLiteral("--cc") << cc;
    if (!bcc.trimmed().isEmpty()) args << QStringLiteral("--bcc") << bcc;
    args << QStringLiteral("--subject") << subject << QStringLiteral("--body") << textBody;
    if (!attachment.trimmed().isEmpty() && QFileInfo(attachment).isFile())
        args << QStringLiteral("--attach") << attachment;
    // The recipients come last, each one argument of its own.
    QStringList recipients = net::splitAddresses(to);
    if (recipients.isEmpty() && !to.trimmed().isEmpty()) recipients << to.trimmed();
    args << QStringLiteral("--") << recipients;
    return args;
}

void SendMailOutlook(const QString& to, const QString& attachment, const QString& cc,
                     const QString& subject, const QString& textBody, const QString& bcc,
                     const QString& /*htmlBody*/, bool /*silent*/) {
    const QStringList args = MailClientArguments(to, attachment, cc, subject, textBody, bcc);
    if (!mailClientStarter()(QStringLiteral("xdg-email"), args))
        throw base::Error(1000, QStringLiteral("The mail client cannot be started (xdg-email)"));
}

QStringList MailOutBoxDeclarations(bool oracle, bool mysql) {
    QStringList d{QStringLiteral("Code,code char(20) primary key")};
    for (int i = 1; i <= 9; ++i) d << QStringLiteral("To%1,to%1 varchar(255) null").arg(i);
    d << QStringLiteral("to10,to10 varchar(255) null");
    for (int i = 1; i <= 10; ++i) d << QStringLiteral("cc%1,cc%1 varchar(255) null").arg(i);
    d << QStringLiteral("Subject,Subject varchar(255) null")
      << QStringLiteral("Body,Body memo null")
      << QStringLiteral("Description,description varchar(255) null")
      << QStringLiteral("issend,issend integer null")
      << QStringLiteral("LastReply,LastReply memo null")
      << QStringLiteral("IsServicemail,IsServicemail integer null");
    const QString date = oracle ? QStringLiteral("Date") : QStringLiteral("DateTime");
    for (const char* c : {"SavedAt", "SendAt", "MailCreateDate"})
        d << QStringLiteral("%1,%1 %2 null").arg(QLatin1String(c), date);
    if (oracle)
        d << QStringLiteral("Attachment,Attachment blob null");
    else if (!mysql)
        d << QStringLiteral("Attachment,Attachment image null");
    return d;
}

QStringList SmsOutBoxDeclarations(bool oracle) {
    QStringList d{QStringLiteral("Code,code char(20)  primary key"),
                  QStringLiteral("MobileNo,MobileNo varchar(50) null"),
                  QStringLiteral("SMSBody,SMSBody  memo null"),
                  QStringLiteral("IsSend,IsSend integer null"),
                  QStringLiteral("LastReply,LastReply MEMO null")};
    const QString date = oracle ? QStringLiteral("Date") : QStringLiteral("DateTime");
    for (const char* c : {"SavedAt", "SendAt", "SMSCreateDate"})
        d << QStringLiteral("%1,%1 %2 null").arg(QLatin1String(c), date);
    d << QStringLiteral("IsServiceSMS,IsServiceSMS integer null")
      << QStringLiteral("IsAddSMSGateway, IsAddSMSGateway integer Null");
    return d;
}

QStringList MailSendDeclarations() {
    // The password column is wide enough for the sealed form of a password.
    return {QStringLiteral("Port,port integer null"),
            QStringLiteral("SmtpHost,SmtpHost varChar(100) null"),
            QStringLiteral("SmtpClAdd,SmtpClAdd varChar(200) null"),
            QStringLiteral("UserName,UserName Char (50) null"),
            QStringLiteral("Password,password varchar(255) null"),
            QStringLiteral("SMSString,SMSString memo null"),
            QStringLiteral("EnableSSL,EnableSSL integer  not null"),
            QStringLiteral("useoutlook,useoutlook integer   null")};
}

QString WidenLastReplyStatement(const QString& table) {
    return table.compare(QLatin1String("SMSOutBox"), Qt::CaseInsensitive) == 0
               ? QStringLiteral("ALTER TABLE sMSoutBOX ALTER COLUMN LASTREPLY TEXT NULL")
               : QStringLiteral("ALTER TABLE mAILOUTbOX ALTER COLUMN LASTREPLY TEXT NULL");
}

void EnsureOutboxTables() {
    const db::Dialect dialect = core::SharedConnection().dialect();
    if (dialect == db::Dialect::SqlServer) {
        for (const char* t : {"SMSOutBox", "MailOutBox"}) {
            bool found = false;
            const int length =
                core::SqlServerColumnInfo(QLatin1String(t), QStringLiteral("LastReply"), found);
            if (found && length == 255) core::ExecuteSql(WidenLastReplyStatement(QLatin1String(t)));
        }
    }
    const bool oracle = dialect == db::Dialect::Oracle;
    core::EnsureTable(MailOutBoxDeclarations(oracle, dialect == db::Dialect::MySql),
                      QStringLiteral("MailOutBox"));
    core::EnsureTable(SmsOutBoxDeclarations(oracle), QStringLiteral("SMSOutBox"));
    core::EnsureTable(MailSendDeclarations(), QStringLiteral("MailSend"));
}

}  // namespace messaging
