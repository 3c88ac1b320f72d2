#pragma once
#include <QString>
#include <QStringList>
#include <atomic>

#include "platform/base/Error.h"

namespace net {

// One mail message handed to an SMTP server. Nothing outside this layer includes
// curl.h; the message's MIME form is built by the transport. The message touches
// nothing but itself, so it may be sent from a thread of its own.
struct SmtpMail {
    QString host;
    int port = 0;      // 0: the transport's default port (25)
    bool tls = false;  // implicit TLS on 465, STARTTLS required on every other port
    QString user;      // an empty user name logs in with nothing
    QString password;
    QString from;             // one address: the envelope sender and the From header
    QStringList to, cc, bcc;  // one address each; bcc stands in no header
    QString subject;
    QString textBody;
    QString htmlBody;    // when not empty: an alternative beside the text body
    QString attachment;  // one file, or empty
    // Seconds to reach the server, for each answer of the server, and for the whole
    // exchange: a server that takes the connection and then says nothing is given
    // up on after the answer's time.
    int connectTimeoutSeconds = 10;
    int answerTimeoutSeconds = 30;
    int totalTimeoutSeconds = 60;
    QString caFile;  // certificates trusted besides the system's; verification stays on
    // When set, looked at while the send runs (at least once a second): true ends it
    // with the reason Cancelled.
    const std::atomic<bool>* cancel = nullptr;
};

// Why a send failed, in the terms a user can act on; the description of the error
// is the transport's own text and the server's last answer, for the error log.
class SmtpFailure : public base::Error {
public:
    enum class Reason {
        Attachment,    // the attachment cannot be read
        NoRecipient,   // nothing to send it to
        NotFound,      // the server's name is not known
        NoConnection,  // nothing takes the connection at the host and port
        TimedOut,      // the server did not answer in time
        Login,         // the user name or password was refused
        Secure,        // the secure connection could not be made or trusted
        Refused,       // the server refused the sender, a recipient or the message
        Broken,        // the connection broke off
        Cancelled,     // the user cancelled
        Other,
    };
    SmtpFailure(Reason reason, const QString& detail);
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

// The addresses of one recipient text: separated by ";" or ",", trimmed, blanks dropped.
QStringList splitAddresses(const QString& text);
// Whether the text, trimmed, is one mail address (local@domain, or the same between
// "<" and ">"): no blank, no line break, no separator, one "@" with text either side.
bool isOneAddress(const QString& text);

// Sends the message, with a Date and a Message-ID of its own; raises SmtpFailure when
// the attachment cannot be read or the server or the connection refuses it.
void sendSmtp(const SmtpMail& mail);

}  // namespace net
