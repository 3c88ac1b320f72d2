#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace messaging {

// One message each, with the settings row of MailSend read afresh. It goes from the
// "SMTP Client Address" of the settings, or from the user name when that is the
// address; with neither, or with an address that cannot go as it stands (a line
// break, two where one is meant), nothing is sent. The send shows that it is at work
// and can be cancelled. Failures show "Message Sending Fail" and what went wrong in
// plain words (the transport's own text goes to the error log), whatever `silent`
// says. True when the message left (or went to the mail client).
bool SendMail(const QString& to, const QString& attachment, const QString& cc,
              const QString& subject, const QString& textBody, const QString& bcc,
              const QString& htmlBody, bool silent);
// As SendMail, with the text body; the mail-client path confirms as well.
bool SendLabReportMail(const QString& to, const QString& attachment, const QString& cc,
                       const QString& subject, const QString& textBody, const QString& bcc,
                       const QString& htmlBody, bool silent);
// The desktop's mail client (xdg-email) with the message filled in; raises when it
// cannot be started.
void SendMailOutlook(const QString& to, const QString& attachment, const QString& cc,
                     const QString& subject, const QString& textBody, const QString& bcc,
                     const QString& htmlBody, bool silent);

// Why the addresses of a recipient field cannot go as they stand, naming the field
// ("To"): a line break, or a part between the separators ";" and "," that is not one
// mail address. "" when they can.
QString AddressProblem(const QString& field, const QString& text);

// A typed message as an HTML body that shows it as typed: "<" and "&" escaped,
// every line break kept.
QString TypedTextAsHtml(const QString& text);

// The program and its arguments that start the mail client; tests put a recorder here.
using MailClientStarter = std::function<bool(const QString& program, const QStringList& args)>;
MailClientStarter& mailClientStarter();
QStringList MailClientArguments(const QString& to, const QString& attachment, const QString& cc,
                                const QString& subject, const QString& textBody,
                                const QString& bcc);

// Field declarations of the three tables, in the words of a database type.
QStringList MailOutBoxDeclarations(bool oracle, bool mysql);
QStringList SmsOutBoxDeclarations(bool oracle);
QStringList MailSendDeclarations();
// The statements that widen an older LastReply of 255 characters on SQL Server.
QString WidenLastReplyStatement(const QString& table);
// Brings MailOutBox, SMSOutBox and MailSend to their layout; run once at start-up.
void EnsureOutboxTables();

// Installation settings of the SMTP transport.
constexpr const char* kMailTimeoutSetting = "MAILTIMEOUT";  // seconds for the whole exchange
constexpr const char* kMailCaFileSetting = "MAILCAFILE";    // extra trusted certificates
// The seconds a send waits at most: for the whole exchange unless MAILTIMEOUT says
// otherwise, to reach the server, and for each answer of the server (both at most
// the whole).
constexpr int kMailTimeoutSeconds = 60;
constexpr int kMailConnectSeconds = 10;
constexpr int kMailAnswerSeconds = 30;

}  // namespace messaging
