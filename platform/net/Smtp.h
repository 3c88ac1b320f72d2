#pragma once
#include <QString>
#include <QStringList>

namespace net {

// One mail message handed to an SMTP server. Nothing outside this layer includes
// curl.h; the message's MIME form is built by the transport.
struct SmtpMail {
    QString host;
    int port = 0;      // 0: the transport's default port (25)
    bool tls = false;  // implicit TLS on 465, STARTTLS required on every other port
    QString user;      // an empty user name logs in with nothing
    QString password;
    QString from;
    QStringList to, cc, bcc;  // one address each; bcc stands in no header
    QString subject;
    QString textBody;
    QString htmlBody;    // when not empty: an alternative beside the text body
    QString attachment;  // one file, or empty
    int connectTimeoutSeconds = 60;
    int totalTimeoutSeconds = 300;
    QString caFile;  // certificates trusted besides the system's; verification stays on
};

// The addresses of one recipient text: separated by ";" or ",", trimmed, blanks dropped.
QStringList splitAddresses(const QString& text);

// Sends the message; raises base::Error with the transport's description when the
// attachment cannot be read or the server or the connection refuses it.
void sendSmtp(const SmtpMail& mail);

}  // namespace net
