/*
 * Sends one mail over SMTP through libcurl, blocking the calling thread until the server has taken
 * it or an SmtpFailure is thrown. sendSmtp turns the mail into options on a handle of its own: the
 * envelope, the headers, then a MIME tree of bodies and attachment. During the transfer libcurl
 * calls back into this code to collect the server's replies and to look at the cancel flag. When
 * the transfer fails, the result code, the last reply code and whether a connection was made are
 * reduced to one Reason, which goes out with the text.
 */
#include "platform/net/Smtp.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>
#include <memory>

#include "platform/base/Error.h"
#include "platform/net/CurlHandles.h"

namespace net {

namespace {

using detail::Easy;
using detail::SList;
using Reason = SmtpFailure::Reason;

// A header value on one line: a line break in a subject or an address would
// otherwise start a header of its own.
QString oneLine(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

bool isAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 126) return false;
    return true;
}

// RFC 2047 encoded words for a text that is not plain ASCII.
QByteArray headerText(const QString& text) {
    const QString line = oneLine(text);
    if (isAscii(line)) return line.toLatin1();
    // Base64 of the UTF-8 bytes: "Grüße" becomes =?UTF-8?B?R3LDvMOfZQ==?=.
    return "=?UTF-8?B?" + line.toUtf8().toBase64() + "?=";
}

// The envelope form of an address. One that already has both brackets is kept, so calling this
// twice adds no second pair.
QString angle(const QString& address) {
    const QString a = oneLine(address).trimmed();
    if (a.startsWith(QLatin1Char('<')) && a.endsWith(QLatin1Char('>'))) return a;
    return QLatin1Char('<') + a + QLatin1Char('>');
}

// Frees the whole tree, nested parts included, also when an exception leaves sendSmtp.
struct Mime {
    curl_mime* m = nullptr;
    ~Mime() {
        if (m) curl_mime_free(m);
    }
};

void addTextPart(curl_mime* mime, const QString& text, const char* type) {
    curl_mimepart* part = curl_mime_addpart(mime);
    const QByteArray data = text.toUtf8();
    // libcurl copies the bytes here, so the local buffer may go when this returns.
    curl_mime_data(part, data.constData(), size_t(data.size()));
    curl_mime_type(part, type);
    curl_mime_encoder(part, "quoted-printable");
}

// The server's last answers, kept for the error log: its own words say why it
// refused. Only what the server says is kept, never what is sent to it (the login).
struct ServerWords {
    QStringList lines;
};

// libcurl's debug callback. The data has no terminating zero, hence the explicit size, and the
// return value must be 0. With the limit of three, a fourth piece pushes out the first.
int keepServerWords(CURL*, curl_infotype type, char* data, size_t size, void* target) {
    if (type != CURLINFO_HEADER_IN) return 0;
    auto* words = static_cast<ServerWords*>(target);
    words->lines << QString::fromUtf8(data, qsizetype(size)).trimmed();
    while (words->lines.size() > 3) words->lines.removeFirst();
    return 0;
}

// Called by libcurl during the transfer, about once a second when nothing moves, so a cancel may
// take that long to act. A result other than 0 ends the transfer with CURLE_ABORTED_BY_CALLBACK,
// which reasonOf turns into Cancelled.
int cancelWhenAsked(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

// serverCode is the last reply code, 0 if there was none. CURLE_SEND_ERROR after a 550 is thus
// Refused, while after a 250 it is Broken.
Reason reasonOf(CURLcode rc, long serverCode, bool connected) {
    switch (rc) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return Reason::NotFound;
        case CURLE_COULDNT_CONNECT:
            return Reason::NoConnection;
        case CURLE_OPERATION_TIMEDOUT:
            // libcurl gives the same code for a connect that took too long and for a server that
            // fell silent later; only the connect time tells them apart.
            return connected ? Reason::TimedOut : Reason::NoConnection;
        case CURLE_LOGIN_DENIED:
        case CURLE_AUTH_ERROR:
            return Reason::Login;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_USE_SSL_FAILED:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return Reason::Secure;
        case CURLE_ABORTED_BY_CALLBACK:
            return Reason::Cancelled;
        case CURLE_READ_ERROR:
            return Reason::Attachment;
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_WEIRD_SERVER_REPLY:
            // A refusal of the sender, a recipient or the message ends the exchange
            // with an error answer; a connection that broke ends it with none.
            return serverCode >= 400 ? Reason::Refused : Reason::Broken;
        default:
            return serverCode >= 400 ? Reason::Refused : Reason::Other;
    }
}

// Judged by the last suffix alone, in any case of letters; the content is not looked at. "a.PDF"
// is a PDF, "a.tar.gz" falls through to the general type.
QString attachmentType(const QString& path) {
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("pdf")) return QStringLiteral("application/pdf");
    if (ext == QLatin1String("txt")) return QStringLiteral("text/plain");
    if (ext == QLatin1String("html") || ext == QLatin1String("htm"))
        return QStringLiteral("text/html");
    return QStringLiteral("application/octet-stream");
}

}  // namespace

// Empty pieces are dropped: "x; y,,z;" gives x, y and z. The pieces are not checked as addresses
// here.
QStringList splitAddresses(const QString& text) {
    QStringList out;
    QString cur;
    for (QChar c : text) {
        if (c == QLatin1Char(';') || c == QLatin1Char(',')) {
            if (!cur.trimmed().isEmpty()) out << cur.trimmed();
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last piece has no separator after it to push it out.
    if (!cur.trimmed().isEmpty()) out << cur.trimmed();
    return out;
}

SmtpFailure::SmtpFailure(Reason reason, const QString& text)
    : base::Error(detail::kTransportError, text, QStringLiteral("SMTP")), reason_(reason) {}

// A check of form only: one @ with something on both sides, so "@b" (at is 0) and "a@" (at is the
// last index) fail. One enclosing pair of brackets is allowed; brackets, separators or spaces left
// inside are not.
bool isOneAddress(const QString& text) {
    QString a = text.trimmed();
    if (a.startsWith(QLatin1Char('<')) && a.endsWith(QLatin1Char('>'))) a = a.mid(1, a.size() - 2);
    const qsizetype at = a.indexOf(QLatin1Char('@'));
    if (at <= 0 || at == a.size() - 1 || a.indexOf(QLatin1Char('@'), at + 1) >= 0) return false;
    for (QChar c : a)
        if (c.isSpace() || c.unicode() < 0x20 || c == QLatin1Char(';') || c == QLatin1Char(',') ||
            c == QLatin1Char('<') || c == QLatin1Char('>'))
            return false;
    return true;
}

void sendSmtp(const SmtpMail& mail) {
    detail::ensureCurl();
    if (!mail.attachment.isEmpty()) {
        // Looked at before connecting, so that a missing file is reported without any exchange
        // with the server.
        const QFileInfo fi(mail.attachment);
        if (!fi.isFile() || !fi.isReadable())
            throw SmtpFailure(Reason::Attachment,
                              QStringLiteral("The attachment cannot be read: ") + mail.attachment);
    }
    Easy easy;
    if (!easy.h)
        throw SmtpFailure(Reason::Other, QStringLiteral("The mail transport cannot start"));
    CURL* h = easy.h;

    // Port 465 speaks TLS from the first byte. With tls set, another port such as 587 starts plain
    // and is upgraded by STARTTLS; without tls, even 465 is spoken to in plain.
    const bool implicitTls = mail.tls && mail.port == 465;
    const int port = mail.port > 0 ? mail.port : 25;
    QString host = mail.host.trimmed();
    // An IPv6 address needs brackets, or its colons would run into the port's: "::1" becomes
    // "[::1]".
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    const QByteArray url = (QLatin1String(implicitTls ? "smtps://" : "smtp://") + host +
                            QLatin1Char(':') + QString::number(port) + QLatin1Char('/'))
                               .toUtf8();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(mail.connectTimeoutSeconds));
    // Limits the wait for each single reply, whereas the total timeout covers the whole transfer,
    // a large attachment included.
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(mail.answerTimeoutSeconds));
    curl_easy_setopt(h, CURLOPT_TIMEOUT, long(mail.totalTimeoutSeconds));
    if (mail.cancel) {
        // Without this libcurl never calls the progress callback, and the flag would go unread.
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, cancelWhenAsked);
        // The cast only fits libcurl's void pointer; the callback just loads the flag. The
        // caller's flag must outlive this call.
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(mail.cancel));
    }
    ServerWords words;
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, keepServerWords);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, &words);
    // The debug callback is called only in verbose mode.
    curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = mail.caFile.toLocal8Bit();
    if (!caFile.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    // ALL makes TLS a condition: if the server offers no STARTTLS the transfer fails, and the
    // login and mail are not sent in plain.
    if (mail.tls && !implicitTls) curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));

    const QByteArray user = mail.user.toUtf8();
    const QByteArray password = mail.password.toUtf8();
    if (!user.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    }

    const QByteArray from = angle(mail.from).toUtf8();
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.constData());
    // libcurl keeps only the pointer to this list and to the header list, so both must live until
    // the transfer has ended. Bcc recipients appear here but in no header, which keeps them hidden
    // from the others.
    SList rcpt;
    for (const QStringList* list : {&mail.to, &mail.cc, &mail.bcc})
        for (const QString& a : *list)
            if (!oneLine(a).trimmed().isEmpty()) rcpt.add(angle(a).toUtf8());
    if (!rcpt.list) throw SmtpFailure(Reason::NoRecipient, QStringLiteral("No recipient"));
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt.list);

    SList headers;
    // The C locale gives the English day and month names the mail format demands, whatever the
    // user's language; the time is UTC, hence the fixed offset.
    headers.add(
        "Date: " +
        QLocale::c()
            .toString(QDateTime::currentDateTimeUtc(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss"))
            .toLatin1() +
        " +0000");
    headers.add("From: " + oneLine(mail.from).trimmed().toUtf8());
    // A message without its own identity is taken by many servers as spam.
    const QString sender = oneLine(mail.from).trimmed();
    // Without an @ lastIndexOf gives -1 and mid(0) the whole sender, so the test below looks for
    // the @ as well as for an empty domain.
    QString domain = sender.mid(sender.lastIndexOf(QLatin1Char('@')) + 1);
    domain.remove(QLatin1Char('>'));
    if (!sender.contains(QLatin1Char('@')) || domain.isEmpty())
        domain = QStringLiteral("localhost");
    headers.add("Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() +
                '@' + domain.toUtf8() + '>');
    if (!mail.to.isEmpty())
        headers.add("To: " + oneLine(mail.to.join(QStringLiteral(", "))).toUtf8());
    if (!mail.cc.isEmpty())
        headers.add("Cc: " + oneLine(mail.cc.join(QStringLiteral(", "))).toUtf8());
    headers.add("Subject: " + headerText(mail.subject));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.list);

    Mime mime;
    mime.m = curl_mime_init(h);
    if (mail.htmlBody.isEmpty()) {
        addTextPart(mime.m, mail.textBody, "text/plain; charset=utf-8");
    } else {
        // Plain text comes first and HTML last, as readers show the last alternative they can
        // display.
        curl_mime* alt = curl_mime_init(h);
        addTextPart(alt, mail.textBody, "text/plain; charset=utf-8");
        addTextPart(alt, mail.htmlBody, "text/html; charset=utf-8");
        curl_mimepart* part = curl_mime_addpart(mime.m);
        curl_mime_subparts(part, alt);  // owned by the part from now on
        curl_mime_type(part, "multipart/alternative");
    }
    const QByteArray attachment = mail.attachment.toLocal8Bit();
    if (!attachment.isEmpty()) {
        curl_mimepart* part = curl_mime_addpart(mime.m);
        // Only the path is stored now; the file is read while the mail is sent, so a failure then
        // surfaces as CURLE_READ_ERROR and becomes Reason::Attachment.
        curl_mime_filedata(part, attachment.constData());
        curl_mime_type(part, attachmentType(mail.attachment).toLatin1().constData());
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.m);

    // Starts empty so that failureText falls back to libcurl's general text when no detail was
    // written.
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode rc = curl_easy_perform(h);
    if (rc != CURLE_OK) {
        long serverCode = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &serverCode);
        // Stays 0 until the connection to the host is made.
        curl_off_t connectTime = 0;
        curl_easy_getinfo(h, CURLINFO_CONNECT_TIME_T, &connectTime);
        QString why = detail::failureText(rc, errorText);
        if (!words.lines.isEmpty())
            why += QStringLiteral(" (the server's last words: ") +
                   words.lines.join(QStringLiteral(" / ")) + QLatin1Char(')');
        throw SmtpFailure(reasonOf(rc, serverCode, connectTime > 0), why);
    }
}

}  // namespace net
