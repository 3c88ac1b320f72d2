/*
 * Sends a mail as the single MailSend settings row directs, and declares the tables for mail and
 * SMS. Both public send functions meet in send(), which reads the row and then either starts the
 * desktop mail client or builds an SMTP message and hands it to SendShowingProgress(). Address and
 * sender checks throw a Refusal before any connection is made, and send() turns each failure it
 * catches into a message and false. EnsureOutboxTables() has to run before the first send, because
 * send() opens MailSend without creating it.
 */
#include "app/messaging/MailSender.h"

#include <QFileInfo>
#include <QProcess>
#include <algorithm>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/Settings.h"
#include "app/core/Statements.h"
#include "app/core/TableDeclarations.h"
#include "app/messaging/MailSendingWindow.h"
#include "app/messaging/StoredPasswords.h"
#include "platform/base/Error.h"
#include "platform/db/Recordset.h"
#include "platform/net/Smtp.h"
#include "platform/ui/Prompter.h"

namespace messaging {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Blank CC and BCC fields add no line: with To "A", CC blank and BCC "B" the box reads "Message
// Send to", "A", "B" on three lines.
QString confirmation(const QString& to, const QString& cc, const QString& bcc) {
    QString text = QStringLiteral("Message Send to ") + kCrLf + to;
    if (!cc.trimmed().isEmpty()) text += kCrLf + cc;
    if (!bcc.trimmed().isEmpty()) text += kCrLf + bcc;
    return text;
}

// The stored password: sealed with the laboratory key by the settings screen, or
// stored the older way (sealed by one workstation, or in the clear).
QString storedPassword(const base::Value& value, bool silent) {
    // A silent send passes KeyAsk::No. The trim after opening means that a password cannot begin
    // or end with a blank.
    const QString text = core::ToStr(value, QString());
    return core::OpenStoredSecret(text, MailPasswordPlace(),
                                  silent ? core::KeyAsk::No : core::KeyAsk::Yes)
        .trimmed();
}

// Reads a positive whole number. With a fallback of 60, "45" gives 45, while "abc", "0" and "-5"
// all give 60, so a mistyped setting cannot produce a zero or negative time limit.
int settingNumber(const char* code, int fallback) {
    bool ok = false;
    const int n = core::GetSetting(QLatin1String(code), QString::number(fallback), nullptr,
                                   &core::SharedConnection())
                      .trimmed()
                      .toInt(&ok);
    return ok && n > 0 ? n : fallback;
}

// The two kinds part in two places: LabReport drops the HTML body on the SMTP path, and it
// confirms after the mail client was started, which Mail does not.
enum class Kind { Mail, LabReport };

const QString kFail = QStringLiteral("Message Sending Fail") + kCrLf;

// A refusal before anything is sent: what was wrong, in words to act on.
struct Refusal {
    // Shown beneath the "Message Sending Fail" line. The type is not a base::Error, so send()
    // needs its own catch for it, and a refusal is shown without going through ReportFailure().
    QString text;
};

bool holdsLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// The one sender address of the settings: the "SMTP Client Address" when it holds
// an address, else the user name (the account's own address at most services). A
// client address without an "@" was never an address (the machine's name, say) and
// is passed over; one that tries to be an address must be exactly one.
QString senderOf(const QString& clientAddress, const QString& userName) {
    // Several addresses or a line break are tested first, so that this case gets its own wording
    // instead of "not a mail address". An empty text does not get here, since both callers require
    // an "@" or a line break.
    const auto single = [](const QString& field, const QString& text) -> QString {
        if (holdsLineBreak(text) || net::splitAddresses(text).size() > 1)
            throw Refusal{field + QStringLiteral(" holds more than one address or a line break. "
                                                 "Give the one address the mail is sent from.")};
        if (!net::isOneAddress(text))
            throw Refusal{field + QStringLiteral(" holds \"") + text +
                          QStringLiteral("\", which is not a mail address.")};
        return text;
    };
    // Trimmed before the tests, so a line end after the address does not count as a line break
    // within it.
    const QString client = clientAddress.trimmed();
    // An "@" commits to this field: "A@" is refused here and does not fall back to the user name,
    // while "PC01" is passed over and the user name is tried.
    if (client.contains(QLatin1Char('@')) || holdsLineBreak(client))
        return single(QStringLiteral("\"SMTP Client Address\" of the Email Setting"), client);
    const QString user = userName.trimmed();
    if (user.contains(QLatin1Char('@')) || holdsLineBreak(user))
        return single(QStringLiteral("\"User Name\" of the Email Setting"), user);
    throw Refusal{QStringLiteral(
        "The mail has no sender: give the address it is sent from as \"SMTP Client Address\" "
        "in the Email Setting (or a \"User Name\" that is a mail address).")};
}

// Turns the transport's reason into a sentence that names the setting to check. The switch has no
// default label, so a compiler that warns about unhandled enumerators points here when a reason is
// added; Other leaves the switch for the general sentence at the end.
QString reasonText(const net::SmtpFailure& e, const net::SmtpMail& mail) {
    using R = net::SmtpFailure::Reason;
    // Used for the message text alone: a port of 0 or less is shown as 25, the standard SMTP port,
    // and mail.port keeps its value.
    const int port = mail.port > 0 ? mail.port : 25;
    switch (e.reason()) {
        case R::Attachment:
            return QStringLiteral("The file to attach cannot be read: ") + mail.attachment;
        case R::NoRecipient:
            return QStringLiteral("The mail has no recipient.");
        case R::NotFound:
            return QStringLiteral(
                       "The mail server \"%1\" is not known: check \"SMTP Host\" in "
                       "the Email Setting.")
                .arg(mail.host);
        case R::NoConnection:
            return QStringLiteral(
                       "The mail server %1 cannot be reached at port %2: check "
                       "\"SMTP Host\" and \"Port No\" in the Email Setting, and the "
                       "network.")
                .arg(mail.host)
                .arg(port);
        case R::TimedOut:
            return QStringLiteral(
                       "The mail server %1 did not answer in time, so the send was "
                       "given up.")
                .arg(mail.host);
        case R::Login:
            return QStringLiteral(
                "The mail server refused the user name or the password of the "
                "Email Setting.");
        case R::Secure:
            return QStringLiteral(
                "The secure connection to the mail server could not be made: "
                "check \"Enabled SSL\" and \"Port No\" in the Email Setting.");
        case R::Refused:
            return QStringLiteral(
                "The mail server refused the mail (its sender, a recipient or "
                "the mail itself).");
        case R::Broken:
            return QStringLiteral("The connection to the mail server broke off.");
        case R::Cancelled:
            return QStringLiteral("The send was cancelled.");
        case R::Other:
            break;
    }
    return QStringLiteral("The mail could not be sent.");
}

// The message read from the settings row, ready to go.
net::SmtpMail smtpMail(Kind kind, db::Recordset& rs, const QString& to, const QString& attachment,
                       const QString& cc, const QString& subject, const QString& textBody,
                       const QString& bcc, const QString& htmlBody, bool silent) {
    net::SmtpMail mail;
    mail.host = core::ToStr(rs.value(QStringLiteral("SmtpHost")), QString()).trimmed();
    mail.port = int(core::ToDbl(rs.value(QStringLiteral("Port"))));
    mail.tls = core::ToDbl(rs.value(QStringLiteral("EnableSSL"))) != 0;
    // The column is a fixed-width Char (50), which a database may pad with blanks; the trim
    // removes them before the name is used for the login or as the sender.
    mail.user = core::ToStr(rs.value(QStringLiteral("UserName")), QString()).trimmed();
    // The sender is checked before the recipients, so when both are wrong the user first hears
    // about the sender.
    mail.from = senderOf(core::ToStr(rs.value(QStringLiteral("SmtpClAdd")), QString()), mail.user);
    const std::pair<const char*, const QString*> fields[] = {
        {"To", &to}, {"CC", &cc}, {"BCC", &bcc}};
    // All three fields are checked before one is split. The first problem in the order To, CC, BCC
    // ends the build, and its text names the field to correct.
    for (const auto& [field, text] : fields) {
        const QString problem = AddressProblem(QLatin1String(field), *text);
        if (!problem.isEmpty()) throw Refusal{problem};
    }
    mail.to = net::splitAddresses(to);
    mail.cc = net::splitAddresses(cc);
    mail.bcc = net::splitAddresses(bcc);
    // Each field may be blank on its own: a mail with just a CC or just a BCC passes, and only
    // three empty lists are refused.
    if (mail.to.isEmpty() && mail.cc.isEmpty() && mail.bcc.isEmpty())
        throw Refusal{QStringLiteral("The mail has no recipient: give an address in \"To\".")};
    // Opened after the checks above, so a mail refused for its addresses never gets as far as
    // asking for the laboratory key.
    mail.password = storedPassword(rs.value(QStringLiteral("Password")), silent);
    mail.subject = subject;
    mail.textBody = textBody;
    // A lab report leaves htmlBody unset even when the caller passed one.
    if (kind == Kind::Mail) mail.htmlBody = htmlBody;
    if (!attachment.trimmed().isEmpty()) mail.attachment = attachment;
    // The whole exchange, and within it the connection and each answer of the server,
    // end in a time a user waits for; the window shows the work meanwhile.
    mail.totalTimeoutSeconds = settingNumber(kMailTimeoutSetting, kMailTimeoutSeconds);
    // Neither part may outlast the whole. With MAILTIMEOUT at 5 both limits become 5; at 20 they
    // are 10 and 20; at the default of 60 they are 10 and 30.
    mail.connectTimeoutSeconds = std::min(kMailConnectSeconds, mail.totalTimeoutSeconds);
    mail.answerTimeoutSeconds = std::min(kMailAnswerSeconds, mail.totalTimeoutSeconds);
    mail.caFile = core::GetSetting(QLatin1String(kMailCaFileSetting), QString(), nullptr,
                                   &core::SharedConnection())
                      .trimmed();
    return mail;
}

// Runs in two stages: first the settings are read and the message is built, then it is sent. Each
// stage has its own catches, because a settings error and a transport error are explained
// differently. `silent` holds back success messages only.
bool send(Kind kind, const QString& to, const QString& attachment, const QString& cc,
          const QString& typedSubject, const QString& textBody, const QString& bcc,
          const QString& htmlBody, bool silent) {
    // A subject goes out without the blanks around it ("Report " as the report
    // window proposes it): a mail client shows them, and a filter may not match.
    const QString subject = typedSubject.trimmed();
    // Declared outside the try because the second stage and its error texts need it. The recordset
    // stays inside, so it is gone before the exchange with the server, which may take up to the
    // full time limit.
    net::SmtpMail mail;
    try {
        db::Recordset rs;
        core::OpenRecordset(rs, QStringLiteral("select * from MailSend"));
        // Without a settings row there is neither a server nor a choice of mail client, so the
        // user is sent to the settings and nothing goes out.
        if (rs.eof()) {
            ui::msgBox(QStringLiteral("Define The Email Settings"));
            return false;
        }
        // Only the value 1 selects the mail client. The sender, address and password checks of
        // smtpMail() are not run on this path.
        if (core::ToDbl(rs.value(QStringLiteral("useoutlook"))) == 1) {
            SendMailOutlook(to, attachment, cc, subject, textBody, bcc, htmlBody, silent);
            if (kind == Kind::LabReport && !silent) ui::msgBox(confirmation(to, cc, bcc));
            return true;
        }
        mail = smtpMail(kind, rs, to, attachment, cc, subject, textBody, bcc, htmlBody, silent);
    } catch (const Refusal& r) {
        ui::msgBox(kFail + r.text, ui::OkOnly + ui::Exclamation);
        return false;
    } catch (const base::Error& e) {
        // The laboratory key's refusals say in plain words what to do.
        if (e.number() == core::kLabKeyUnavailable) {
            // Shown as it stands, because the general text below would hide the advice it carries.
            ui::msgBox(kFail + e.description(), ui::OkOnly + ui::Exclamation);
            return false;
        }
        core::ReportFailure(kFail + QStringLiteral("The mail settings could not be read."), e,
                            QStringLiteral("SendMail"));
        return false;
    }
    try {
        // The window names the To field, or the CC field when To is blank.
        SendShowingProgress(mail, to.trimmed().isEmpty() ? cc.trimmed() : to.trimmed());
    } catch (const net::SmtpFailure& e) {
        // Stopping the send was the user's own choice, so it gets a plain message and is not
        // reported as a failure.
        if (e.reason() == net::SmtpFailure::Reason::Cancelled) {
            ui::msgBox(kFail + reasonText(e, mail), ui::OkOnly + ui::Exclamation);
            return false;
        }
        // SendShowingProgress() took a copy, so `mail` still holds the host, port and attachment
        // that the text may quote.
        core::ReportFailure(kFail + reasonText(e, mail), e, QStringLiteral("SendMail"));
        return false;
    }
    if (!silent) ui::msgBox(confirmation(to, cc, bcc));
    return true;
}

}  // namespace

// True means that the SMTP exchange ended without a failure or that the mail client was started;
// in the second case the user may still discard the mail there.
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
    // Escaping comes first; done after the line breaks were turned into tags, it would escape
    // those tags too and show them as text.
    QString body = text.toHtmlEscaped();
    // "\r\n" is folded before a lone "\r". In the other order "a\r\nb" would become "a\n\nb" and
    // show an empty line that was not typed.
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    body.replace(QLatin1String("\n"), QLatin1String("<br>\n"));
    return QStringLiteral("<html><body>") + body + QStringLiteral("</body></html>");
}

// Gives the first problem found, or an empty text when there is none. A blank field is no problem
// here, since CC and BCC are optional; smtpMail() checks separately that some recipient exists.
QString AddressProblem(const QString& field, const QString& text) {
    const QString quoted = QLatin1Char('"') + field + QLatin1Char('"');
    // A line break at either end (a stored address read with its line end) parts nothing.
    if (holdsLineBreak(text.trimmed()))
        return quoted + QStringLiteral(
                            " holds a line break: give its addresses on one line, "
                            "separated by \";\".");
    // With "A; B" each part is tested alone, and the message quotes just the part that fails, so
    // the user can find it in a long list.
    for (const QString& address : net::splitAddresses(text))
        if (!net::isOneAddress(address))
            return quoted + QStringLiteral(" holds \"") + address +
                   QStringLiteral(
                       "\", which is not one mail address: separate addresses by "
                       "\";\".");
    return {};
}

// Returns a reference to one starter shared by the whole program, so assigning to it replaces the
// starter for every later mail. The default does not wait for the program: true means it was
// started, not that a mail was sent.
MailClientStarter& mailClientStarter() {
    static MailClientStarter starter = [](const QString& program, const QStringList& args) {
        return QProcess::startDetached(program, args);
    };
    return starter;
}

// Builds a list of separate arguments, not a command line, so blanks, quotes and line breaks in
// the subject or body need no quoting. CC and BCC each go as one argument with their text
// unchanged, and are left out when blank.
QStringList MailClientArguments(const QString& to, const QString& attachment, const QString& cc,
                                const QString& subject, const QString& textBody,
                                const QString& bcc) {
    QStringList args;
    if (!cc.trimmed().isEmpty()) args << QStringLiteral("--cc") << cc;
    if (!bcc.trimmed().isEmpty()) args << QStringLiteral("--bcc") << bcc;
    args << QStringLiteral("--subject") << subject << QStringLiteral("--body") << textBody;
    // A path that is not an existing file is left out, and the mail client then opens without an
    // attachment.
    if (!attachment.trimmed().isEmpty() && QFileInfo(attachment).isFile())
        args << QStringLiteral("--attach") << attachment;
    // The recipients come last, each one argument of its own.
    QStringList recipients = net::splitAddresses(to);
    // If a To text that is not blank splits into no address, it is passed on as typed, so the user
    // sees it in the mail client and can correct it there.
    if (recipients.isEmpty() && !to.trimmed().isEmpty()) recipients << to.trimmed();
    args << QStringLiteral("--") << recipients;
    return args;
}

// The HTML body and `silent` have no effect here: the mail client gets the plain text body, and
// confirming is left to send(). The error raised when the client does not start is caught in
// send() as well.
void SendMailOutlook(const QString& to, const QString& attachment, const QString& cc,
                     const QString& subject, const QString& textBody, const QString& bcc,
                     const QString& /*htmlBody*/, bool /*silent*/) {
    const QStringList args = MailClientArguments(to, attachment, cc, subject, textBody, bcc);
    if (!mailClientStarter()(QStringLiteral("xdg-email"), args))
        throw base::Error(1000, QStringLiteral("The mail client cannot be started (xdg-email)"));
}

// Each entry is a column name, a comma and the column's definition, the form EnsureTable() is
// given. The flags choose the words that differ between databases.
QStringList MailOutBoxDeclarations(bool oracle, bool mysql) {
    QStringList d{QStringLiteral("Code,code char(20) primary key")};
    // Both places marked %1 take the same number, so i = 3 gives "To3,to3 varchar(255) null".
    for (int i = 1; i <= 9; ++i) d << QStringLiteral("To%1,to%1 varchar(255) null").arg(i);
    d << QStringLiteral("to10,to10 varchar(255) null");
    for (int i = 1; i <= 10; ++i) d << QStringLiteral("cc%1,cc%1 varchar(255) null").arg(i);
    d << QStringLiteral("Subject,Subject varchar(255) null")
      << QStringLiteral("Body,Body memo null")
      << QStringLiteral("Description,description varchar(255) null")
      << QStringLiteral("issend,issend integer null")
      << QStringLiteral("LastReply,LastReply memo null")
      << QStringLiteral("IsServicemail,IsServicemail integer null");
    // Oracle gets "SavedAt,SavedAt Date null", the others "SavedAt,SavedAt DateTime null"; %2
    // carries the type.
    const QString date = oracle ? QStringLiteral("Date") : QStringLiteral("DateTime");
    for (const char* c : {"SavedAt", "SendAt", "MailCreateDate"})
        d << QStringLiteral("%1,%1 %2 null").arg(QLatin1String(c), date);
    // Binary columns have different type names: blob on Oracle and image elsewhere. On MySQL no
    // Attachment column is declared, so code for that database cannot count on one.
    if (oracle)
        d << QStringLiteral("Attachment,Attachment blob null");
    else if (!mysql)
        d << QStringLiteral("Attachment,Attachment image null");
    return d;
}

// Keeps to the entry form and the date types of MailOutBoxDeclarations(). It needs no MySQL flag
// because it declares no binary column.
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

// send() and smtpMail() read these columns by name, so a renamed column must be changed there too.
// EnableSSL is the one column that must have a value; there, anything other than 0 turns the
// secure connection on.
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

// The name is compared without regard to case, and any name other than SMSOutBox yields the
// statement for MailOutBox, so pass only these two.
QString WidenLastReplyStatement(const QString& table) {
    return table.compare(QLatin1String("SMSOutBox"), Qt::CaseInsensitive) == 0
               ? QStringLiteral("ALTER TABLE sMSoutBOX ALTER COLUMN LASTREPLY TEXT NULL")
               : QStringLiteral("ALTER TABLE mAILOUTbOX ALTER COLUMN LASTREPLY TEXT NULL");
}

// Widens existing columns first and then lets EnsureTable() bring each table to its declarations.
// The widening statements are in SQL Server's syntax and so run on that database alone.
void EnsureOutboxTables() {
    const db::Dialect dialect = core::SharedConnection().dialect();
    if (dialect == db::Dialect::SqlServer) {
        for (const char* t : {"SMSOutBox", "MailOutBox"}) {
            bool found = false;
            const int length =
                core::SqlServerColumnInfo(QLatin1String(t), QStringLiteral("LastReply"), found);
            // Only a column that exists and is still 255 long is altered. A table not yet created
            // is skipped here and gets its memo column from the declarations below.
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
