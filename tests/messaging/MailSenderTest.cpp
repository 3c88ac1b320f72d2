/*
 * Runs the mail senders against local SMTP peers, a mute socket and a captured mail-client
 * starter, and checks both what arrives and what the user is told. A typical test writes one
 * MailSend row with store(), registers the prompt it expects, calls SendMail or SendLabReportMail,
 * then compares the return value, the prompts and the peer's mails. The prompt has to be
 * registered before the send that raises it. Tests on the fixture run once per database backend;
 * the statement test at the end needs no database.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include "MessagingTestTools.h"
#include "SmtpPeer.h"
#include "app/core/AppState.h"
#include "app/core/Logs.h"
#include "app/messaging/MailSender.h"
#include "platform/crypto/SecretBox.h"
#include "platform/db/Recordset.h"
#include "support/LabDatabase.h"
#include "support/PdfTools.h"
#include "support/WhenShown.h"

using namespace testsupport;
using namespace messagingtest;

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// Fixture that adds a key file, the outbox tables and a writable settings row to the lab database.
// Its name also becomes the suite name used by the instantiation at the end.
class MailSender : public LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        // A fatal failure or a skip in the base only returns from the base's own function, so it
        // has to be asked for here before `lab` is used.
        if (HasFatalFailure() || IsSkipped()) return;
        // The path goes first so that the key file is created inside the lab's folder; both steps
        // precede the first crypto::seal in store().
        crypto::setKeyFilePath(lab.folder.file(QStringLiteral("mail.key")));
        crypto::createKeyFile();
        messaging::EnsureOutboxTables();
    }
    // One MailSend row. The tests fill it by position, so the member order matters: in {port,
    // host, user, password, false, 1} the last value is `ssl`, and a seventh value would be
    // `outlook`. A null member is stored as a database Null.
    struct Row {
        QVariant port;
        QString host = QStringLiteral("127.0.0.1");
        QString user = QStringLiteral("lab@example.test");
        QString password;  // sealed unless `clear`
        bool clear = false;
        int ssl = 0;
        int outlook = 0;
        QString clientAddress = {};
    };
    // Leaves everything but the port at its default: loopback host, the lab user, a Null password,
    // no SSL and no client address.
    static Row at(int port) {
        Row r;
        r.port = port;
        return r;
    }
    void store(const Row& r) {
        // Emptying the table first keeps a single settings row, so a test can call store() again
        // for each of its cases.
        lab.conn->execute(QStringLiteral("delete from MailSend"));
        // An empty password is never sealed, so it reaches the table as Null or as empty text and
        // not as a sealed empty value.
        const QString pass =
            r.password.isEmpty() || r.clear ? r.password : crypto::seal(r.password);
        // isNull() and isEmpty() differ here: QString() is bound as Null, while "" is bound as an
        // empty text. The values follow the order of the column list.
        lab.conn->execute(
            QStringLiteral("insert into MailSend (Port, SmtpHost, UserName, Password, "
                           "EnableSSL, useoutlook, SmtpClAdd) values (?, ?, ?, ?, ?, ?, ?)"),
            {r.port.isNull() ? base::Value() : base::Value(r.port.toInt()),
             r.host.isNull() ? base::Value() : base::Value(r.host),
             r.user.isNull() ? base::Value() : base::Value(r.user),
             r.password.isNull() ? base::Value() : base::Value(pass), r.ssl, r.outlook,
             r.clientAddress.isNull() ? base::Value() : base::Value(r.clientAddress)});
    }
    // Writes a real one-page PDF, so that the test can check the received file and search its
    // text. The file's name is also the attachment name expected at the peer.
    QString reportPdf() {
        const QString path = lab.folder.file(QStringLiteral("LB0000001.pdf"));
        QPdfWriter w(path);
        QPainter p(&w);
        p.setFont(QFont(QStringLiteral("Liberation Sans"), 14));
        // The point is in device units; at QPdfWriter's default 1200 dpi, 500 units are about 0.42
        // inch from the left and the top of the painting area.
        p.drawText(QPointF(500, 500), QStringLiteral("LB0000001 TEST PATIENT"));
        p.end();
        return path;
    }
};

TEST_P(MailSender, ReachesEveryRecipientWithTheReportAttached) {
    // The peer knows the login without padding, while the row below seals the password with a
    // trailing space. The login only succeeds if that space is dropped after unsealing.
    SmtpPeer peer({QStringLiteral("lab@example.test"), QStringLiteral("s3cret pass")});
    ASSERT_GT(peer.port(), 0);
    // A padded Char(50) user name is trimmed for the login and the sender.
    store({peer.port(), QStringLiteral(" 127.0.0.1 "), QStringLiteral("lab@example.test   "),
           QStringLiteral("s3cret pass ")});
    const QString pdf = reportPdf();
    // Two addresses in one text: the prompt repeats it unchanged, while the envelope must list
    // them as two recipients.
    const QString to = QStringLiteral("one@example.test; two@example.test");
    // The confirmation puts To, CC and BCC on a line each, in that order.
    prompts.expectMessage(QStringLiteral("Message Send to ") + kLineBreak + to + kLineBreak +
                          QStringLiteral("cc@example.test") + kLineBreak +
                          QStringLiteral("bcc@example.test"));
    // A name outside ASCII shows that both the subject and the body survive their encoding and
    // decoding.
    const QString name = QStringLiteral("रमेश कुमार");
    // The arguments run: to, attachment, CC, subject, body, BCC, HTML body, silent. The last is
    // false here, so the success is confirmed with a message. The subject ends in a blank that the
    // received header must not have.
    messaging::SendLabReportMail(to, pdf, QStringLiteral("cc@example.test"),
                                 QStringLiteral("Report ") + name + QLatin1Char(' '),
                                 QStringLiteral("Dear ") + name, QStringLiteral("bcc@example.test"),
                                 QString(), false);
    // Joining with "|" makes a second, unexpected message show up as a difference.
    EXPECT_EQ(prompts.messages().join("|"), QStringLiteral("Message Send to ") + kLineBreak + to +
                                                kLineBreak + QStringLiteral("cc@example.test") +
                                                kLineBreak + QStringLiteral("bcc@example.test"));
    const auto mails = peer.mails();
    // An assertion and not an expectation, because mails[0] is read next and must exist.
    ASSERT_EQ(mails.size(), 1u);
    const ReceivedMail& m = mails[0];
    EXPECT_EQ(m.json["mail_from"].toString(), QStringLiteral("lab@example.test"));
    EXPECT_TRUE(m.json["authenticated"].toBool());
    // The envelope holds To, then CC, then BCC. It is the one place where the BCC address may
    // appear.
    EXPECT_EQ(m.rcpts(), (QStringList{"one@example.test", "two@example.test", "cc@example.test",
                                      "bcc@example.test"}));
    EXPECT_EQ(m.header("From"), QStringLiteral("lab@example.test"));
    EXPECT_TRUE(m.header("To").contains("two@example.test"));
    EXPECT_EQ(m.header("Cc"), QStringLiteral("cc@example.test"));
    EXPECT_FALSE(m.hasHeader("Bcc"));
    // The raw header text is searched as well, so the BCC address would also be found under
    // another header's name.
    EXPECT_FALSE(m.json["raw_headers"].toString().contains("bcc@example.test"));
    EXPECT_EQ(m.header("Subject"), QStringLiteral("Report ") + name);
    EXPECT_EQ(m.text("text/plain").trimmed(), QStringLiteral("Dear ") + name);
    // No HTML body was given, so no HTML part may be present.
    EXPECT_TRUE(m.text("text/html").isEmpty());
    QString file;
    int attachments = 0;
    for (const auto& p : m.parts()) {
        const QJsonObject o = p.toObject();
        // Body parts carry no file name and are passed over; what remains is counted, and exactly
        // one attachment must be left.
        if (o["filename"].toString().isEmpty()) continue;
        ++attachments;
        EXPECT_EQ(o["type"].toString(), QStringLiteral("application/pdf"));
        EXPECT_EQ(o["filename"].toString(), QStringLiteral("LB0000001.pdf"));
        file = o["file"].toString();
    }
    EXPECT_EQ(attachments, 1);
    EXPECT_TRUE(qpdfCheck(file));
    // Reading the text back out of the received PDF shows that it is the report drawn above and
    // not merely a well-formed file.
    const QString text = pdfPageTexts(file).join("\n");
    EXPECT_TRUE(text.contains("LB0000001"));
    EXPECT_TRUE(text.contains("TEST PATIENT"));
}

TEST_P(MailSender, SendMailCarriesTheHtmlBodyBesideTheText) {
    SmtpPeer peer;
    // A row stored in the clear, before the settings screen sealed it, still logs in;
    // Null host parts are sent as empty texts.
    store({peer.port(), QStringLiteral("127.0.0.1"), QStringLiteral("lab@example.test"), QString(),
           true});
    messaging::SendMail(QStringLiteral("one@example.test"), QString(), QString(),
                        QStringLiteral("Monthly"), QStringLiteral("a < b & c"), QString(),
                        QStringLiteral("<p>a &lt; b &amp; c</p>"), true);
    // The send was silent, so a success shows nothing.
    EXPECT_TRUE(prompts.messages().isEmpty());
    const auto mails = peer.mails();
    ASSERT_EQ(mails.size(), 1u);
    // The plain part keeps "<" and "&" as typed, while the HTML part keeps its entities: neither
    // body is derived from the other or escaped again.
    EXPECT_EQ(mails[0].text("text/plain").trimmed(), QStringLiteral("a < b & c"));
    EXPECT_EQ(mails[0].text("text/html").trimmed(), QStringLiteral("<p>a &lt; b &amp; c</p>"));
}

TEST_P(MailSender, ALineBreakInTheSubjectOrAnAddressAddsNoHeader) {
    SmtpPeer peer;
    store(at(peer.port()));
    // This subject would start a Bcc header if its line break reached the header block. The mail
    // still goes, but with no such header and no further recipient.
    messaging::SendMail(QStringLiteral("one@example.test"), QString(), QString(),
                        QStringLiteral("Hi\r\nBcc: evil@example.test"), QStringLiteral("body"),
                        QString(), QString(), true);
    const auto mails = peer.mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_FALSE(mails[0].hasHeader("Bcc"));
    EXPECT_EQ(mails[0].rcpts(), QStringList{"one@example.test"});
    // An address broken over two lines is refused before anything is sent.
    prompts.expectMessage(QStringLiteral("Message Sending Fail") + kLineBreak +
                          QStringLiteral("\"To\" holds a line break: give its addresses on one "
                                         "line, separated by \";\"."));
    messaging::SendMail(QStringLiteral("one@example.test\r\nBcc: evil@example.test"), QString(),
                        QString(), QStringLiteral("Hi"), QStringLiteral("body"), QString(),
                        QString(), true);
    // The count is still that of the first mail, so the refused one never arrived. The refusal was
    // shown although the send was silent.
    EXPECT_EQ(peer.received(), 1);
}

// A port on which nothing listens: bound, then let go.
int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves sin_port at 0, which asks the system to choose a free port.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // getsockname() takes the buffer size in `len` and fills in the port the system chose, in
    // network byte order.
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return int(ntohs(addr.sin_port));
}

TEST_P(MailSender, FailuresAreShownInPlainWordsWithTheirDetailsInTheErrorLog) {
    // This peer accepts only the password "right"; the first case below logs in with "wrong".
    SmtpPeer peer({QStringLiteral("lab@example.test"), QStringLiteral("right")});
    const int nowhere = closedPort();
    // `what` labels a failing case in the trace. `reason` is the text between the common heading
    // and the pointer to the error log, and the log must repeat it word for word.
    struct Case {
        const char* what;
        Row row;
        QString attachment;
        QString reason;
    };
    const QString missing = lab.folder.file("none.pdf");
    // Each row breaks one thing: the password, the attachment, the TLS setting or the port. The
    // other values would let the send through.
    const Case cases[] = {
        {"wrong password",
         {peer.port(), "127.0.0.1", "lab@example.test", "wrong"},
         {},
         "The mail server refused the user name or the password of the Email Setting."},
        {"missing attachment",
         {peer.port(), "127.0.0.1", "lab@example.test", "right"},
         missing,
         "The file to attach cannot be read: " + missing},
        // Verification stays on: the peer's own certificate is not trusted.
        {"TLS refused by a plain peer",
         {peer.port(), "127.0.0.1", "lab@example.test", "right", false, 1},
         {},
         "The secure connection to the mail server could not be made: check \"Enabled SSL\" "
         "and \"Port No\" in the Email Setting."},
        {"nothing listens",
         {nowhere, "127.0.0.1", "lab@example.test", "right"},
         {},
         QStringLiteral("The mail server 127.0.0.1 cannot be reached at port %1: check \"SMTP "
                        "Host\" and \"Port No\" in the Email Setting, and the network.")
             .arg(nowhere)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store(c.row);
        // The old log is removed so that the checks below read only what this case wrote.
        QFile::remove(core::ErrorLogPath());
        // A prompter of its own for each turn keeps one case's expected message apart from the
        // next one's.
        ScriptedPrompter p;
        p.expectMessage(QStringLiteral("Message Sending Fail") + kLineBreak + c.reason +
                        QStringLiteral(" The details are in the error log ") +
                        core::ErrorLogPath() + QLatin1Char('.'));
        // Silent is true here, yet the failure must still be shown and false returned.
        EXPECT_FALSE(messaging::SendLabReportMail(QStringLiteral("one@example.test"), c.attachment,
                                                  QString(), QStringLiteral("s"),
                                                  QStringLiteral("b"), QString(), QString(), true));
        // The log holds the reason and the transport's own words beside it, never
        // the password.
        const QString log = fileText(core::ErrorLogPath());
        EXPECT_TRUE(log.contains(c.reason)) << log.toStdString();
        // The margin of 40 characters demands text beyond the reason itself, so a log with the
        // reason alone fails.
        EXPECT_GT(log.size(), c.reason.size() + 40) << log.toStdString();
        // This is a plain substring search: a case text, path or log line with "right" inside a
        // longer word would fail it too.
        EXPECT_FALSE(log.contains("right")) << log.toStdString();
    }
    // None of the four cases may deliver a mail, not even partway through a failed login.
    EXPECT_EQ(peer.received(), 0);
}

TEST_P(MailSender, NoSettingsRowIsSaidEvenWhenSilent) {
    // No row is stored in this test, so the sender finds no settings. The final true asks for
    // silence, which does not hold this message back.
    prompts.expectMessage(QStringLiteral("Define The Email Settings"));
    messaging::SendMail(QStringLiteral("one@example.test"), QString(), QString(), "s", "b",
                        QString(), QString(), true);
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("Define The Email Settings")});
}

TEST_P(MailSender, StartTlsWithTheTrustedTestCertificate) {
    // The third argument turns on TLS at the peer; the row below asks for it with `ssl` set to 1.
    SmtpPeer peer({QStringLiteral("lab@example.test"), QStringLiteral("pw"), true});
    ASSERT_GT(peer.port(), 0);
    store({peer.port(), QStringLiteral("127.0.0.1"), QStringLiteral("lab@example.test"),
           QStringLiteral("pw"), false, 1});
    // Naming the peer's own certificate as the CA file is what lets the verification succeed.
    lab.setSetting(QLatin1String(messaging::kMailCaFileSetting), peer.certFile());
    messaging::SendMail(QStringLiteral("one@example.test"), QString(), QString(), "s", "b",
                        QString(), QString(), true);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join("|").toStdString();
    const auto mails = peer.mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails[0].json["tls"].toBool());
    EXPECT_TRUE(mails[0].json["authenticated"].toBool());

    // Without the CA file the same peer is refused: its certificate is not trusted.
    lab.setSetting(QLatin1String(messaging::kMailCaFileSetting), QString());
    prompts.expectMessageContaining(
        QStringLiteral("Message Sending Fail"));  // the mailer's reason follows
    messaging::SendMail(QStringLiteral("one@example.test"), QString(), QString(), "s", "b",
                        QString(), QString(), true);
    // Still the one mail from the first half: the untrusted connection delivered nothing.
    EXPECT_EQ(peer.received(), 1);
}

// A listening socket that takes connections and never says a word.
struct SilentServer {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Stays 0 unless both bind and listen succeed, so the tests assert a port above 0 before they
    // use the server.
    int port = 0;
    SilentServer() {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return;
        // The system completes connections from the backlog without an accept() call. A client
        // therefore connects at once and then waits for a greeting that never comes.
        if (::listen(fd, 4) != 0) return;
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = int(ntohs(addr.sin_port));
    }
    ~SilentServer() { ::close(fd); }
};

// What the window of a send at work showed, and how the program fared meanwhile.
struct WhileSending {
    bool shown = false, modal = false;
    QString sending, elapsed;
    int ticks = 0;  // of a timer of the program's own thread during the send
};

// Call it before the send, which returns only when the mail has gone or failed. `seen` is held by
// reference and must outlive the send; `then` is copied and may be empty.
void watchTheSend(WhileSending& seen, std::function<void(QWidget*)> then = {}) {
    whenShown(QStringLiteral("frmMailSending"), [&seen, then](QWidget* w) {
        seen.shown = true;
        seen.modal = w->isModal();
        EXPECT_EQ(w->windowTitle(), "Sending Mail");
        seen.sending = child<QLabel>(w, "lblSending")->text();
        seen.elapsed = child<QLabel>(w, "lblElapsed")->text();
        EXPECT_EQ(child<QPushButton>(w, "cmdcancel")->text(), "&Cancel");
        // Runs after the labels are read, so an action on the window cannot disturb the recorded
        // texts.
        if (then) then(w);
    });
}

TEST_P(MailSender, ASilentServerShowsTheSendAtWorkAndIsGivenUpInTime) {
    SilentServer server;
    ASSERT_GT(server.port, 0);
    store(at(server.port));
    // The limit is in seconds, as the label "of at most 2 s" checked below shows.
    lab.setSetting(QLatin1String(messaging::kMailTimeoutSetting), QStringLiteral("2"));
    prompts.expectMessage(QStringLiteral("Message Sending Fail") + kLineBreak +
                          QStringLiteral("The mail server 127.0.0.1 did not answer in time, so "
                                         "the send was given up. The details are in the error "
                                         "log ") +
                          core::ErrorLogPath() + QLatin1Char('.'));
    WhileSending seen;
    watchTheSend(seen);
    // This timer fires only while the thread's event loop runs, so its ticks show that SendMail
    // does not block the program while it waits.
    QTimer alive;
    QObject::connect(&alive, &QTimer::timeout, [&] { ++seen.ticks; });
    alive.start(100);
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(messaging::SendMail(QStringLiteral("one@example.test"), QString(), QString(), "s",
                                     "b", QString(), QString(), true));
    // A loose ceiling for slow machines, yet below the default limit of 60 s, so it fails if the
    // setting of 2 s is ignored.
    EXPECT_LT(t.elapsed(), 20000);
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(seen.modal);
    EXPECT_EQ(seen.sending, "Sending the mail to one@example.test ...");
    // Only the end is compared, because the seconds already elapsed at the front may vary.
    EXPECT_TRUE(seen.elapsed.endsWith(" s of at most 2 s")) << seen.elapsed.toStdString();
    // The program went on meanwhile: its own timer kept ticking.
    EXPECT_GE(seen.ticks, 5);
}

TEST_P(MailSender, CancelEndsASendAtOnceAndTheNextSendGoes) {
    SilentServer server;
    ASSERT_GT(server.port, 0);
    store(at(server.port));  // the whole minute of the default limits
    WhileSending seen;
    watchTheSend(seen, [](QWidget* w) {
        // The delay lets the window's show callback return first, so the click falls into a send
        // at work. With `w` as context, the click is dropped if the window is destroyed earlier.
        QTimer::singleShot(
            300, w, [w] { QTest::mouseClick(child<QPushButton>(w, "cmdcancel"), Qt::LeftButton); });
    });
    // A cancelled send names no error log, unlike the other failures in these tests.
    prompts.expectMessage(QStringLiteral("Message Sending Fail") + kLineBreak +
                          QStringLiteral("The send was cancelled."));
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(messaging::SendLabReportMail(QStringLiteral("one@example.test"), QString(),
                                              QString(), "s", "b", QString(), QString(), false));
    // Far below the 60 s limit, so it was the click that ended the send and not the clock.
    EXPECT_LT(t.elapsed(), 8000);
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(seen.elapsed.endsWith(" s of at most 60 s")) << seen.elapsed.toStdString();

    // A second send with a working peer shows that the cancelled one leaves nothing behind that
    // blocks the next.
    SmtpPeer peer;
    store(at(peer.port()));
    // CC and BCC are empty, so the confirmation has no lines for them.
    prompts.expectMessage(QStringLiteral("Message Send to ") + kLineBreak +
                          QStringLiteral("one@example.test"));
    EXPECT_TRUE(messaging::SendLabReportMail(QStringLiteral("one@example.test"), QString(),
                                             QString(), "s", "b", QString(), QString(), false));
    EXPECT_EQ(peer.mails().size(), 1u);
}

TEST_P(MailSender, EveryMailHasItsSenderAndItsOwnMessageId) {
    // A relay that needs no login, as many laboratories' own servers are.
    SmtpPeer peer;
    ASSERT_GT(peer.port(), 0);
    const QString fail = QStringLiteral("Message Sending Fail") + kLineBreak;
    struct Case {
        const char* what;
        QString clientAddress, user;
        QString sender;   // the envelope sender and From; "" when refused
        QString refusal;  // the message then
    };
    // The client address wins when it is an address, after trimming. "PC-FRONTDESK" is none, so
    // the user name is taken. Two addresses or a line break in it are refused outright, even when
    // the user name would do.
    const Case cases[] = {
        {"the client address", "lab@example.test", "", "lab@example.test", {}},
        {"the user name", "", "desk@example.test", "desk@example.test", {}},
        {"the client address before the user name",
         " lab@example.test ",
         "desk@example.test",
         "lab@example.test",
         {}},
        {"a machine's name is no address",
         "PC-FRONTDESK",
         "desk@example.test",
         "desk@example.test",
         {}},
        {"neither",
         "",
         "",
         {},
         "The mail has no sender: give the address it is sent from as \"SMTP Client Address\" "
         "in the Email Setting (or a \"User Name\" that is a mail address)."},
        {"a login that is no address",
         "",
         "frontdesk",
         {},
         "The mail has no sender: give the address it is sent from as \"SMTP Client Address\" "
         "in the Email Setting (or a \"User Name\" that is a mail address)."},
        {"two client addresses",
         "a@example.test; b@example.test",
         "desk@example.test",
         {},
         "\"SMTP Client Address\" of the Email Setting holds more than one address or a line "
         "break. Give the one address the mail is sent from."},
        {"a line break",
         "lab@example.test\r\nBcc: x@example.test",
         "",
         {},
         "\"SMTP Client Address\" of the Email Setting holds more than one address or a line "
         "break. Give the one address the mail is sent from."},
        {"a user name of two addresses",
         "",
         "a@example.test b@example.test",
         {},
         "\"User Name\" of the Email Setting holds \"a@example.test b@example.test\", which "
         "is not a mail address."},
    };
    QStringList ids;
    // Counts the mails the peer should hold so far; a refused case leaves it as it is.
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Row r = at(peer.port());
        r.clientAddress = c.clientAddress;
        r.user = c.user;
        store(r);
        ScriptedPrompter p;
        if (!c.refusal.isEmpty()) p.expectMessage(fail + c.refusal);
        EXPECT_EQ(messaging::SendMail(QStringLiteral("one@example.test"), QString(), QString(), "s",
                                      "b", QString(), QString(), true),
                  c.refusal.isEmpty());
        if (!c.refusal.isEmpty()) {
            // An unchanged count shows that the refusal came before a mail was delivered.
            EXPECT_EQ(peer.received(), sent);
            continue;
        }
        // The peer keeps the mails of earlier cases, so the list grows with `sent` and its last
        // entry belongs to this case.
        const auto mails = peer.mails(++sent);
        ASSERT_EQ(int(mails.size()), sent);
        const ReceivedMail& m = mails.back();
        EXPECT_EQ(m.json["mail_from"].toString(), c.sender);
        EXPECT_EQ(m.header("From"), c.sender);
        const QString id = m.header("Message-ID");
        // 36 characters are the length of a UUID without braces: 32 hex digits and 4 hyphens. The
        // part after "@" is the domain of the sender's address.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^<[0-9a-f-]{36}@example\\.test>$"))
                        .match(id)
                        .hasMatch())
            << id.toStdString();
        // Looked up before it is added, so a repeat of an earlier case's id is caught.
        EXPECT_FALSE(ids.contains(id));
        ids << id;
    }
    // The first four cases go and the other five are refused.
    EXPECT_EQ(sent, 4);
}

TEST_P(MailSender, RecipientsThatCannotGoAsTheyStandAreRefusedNamingTheirField) {
    SmtpPeer peer;
    store(at(peer.port()));
    const QString fail = QStringLiteral("Message Sending Fail") + kLineBreak;
    struct Case {
        QString to, cc, bcc;
        QString refusal;  // "" when it goes
    };
    // A break between two addresses is refused, while one at the very end is trimmed. Angle
    // brackets around a bare address are accepted, but a display name before them is not.
    const Case cases[] = {
        {"one@example.test\nBcc: evil@example.test",
         {},
         {},
         "\"To\" holds a line break: give its addresses on one line, separated by \";\"."},
        {"one@example.test two@example.test",
         {},
         {},
         "\"To\" holds \"one@example.test two@example.test\", which is not one mail address: "
         "separate addresses by \";\"."},
        {"one@example.test",
         "cc@example.test\r\nx@example.test",
         {},
         "\"CC\" holds a line break: give its addresses on one line, separated by \";\"."},
        {"one@example.test",
         {},
         "Asha <asha@example.test>",
         "\"BCC\" holds \"Asha <asha@example.test>\", which is not one mail address: separate "
         "addresses by \";\"."},
        {" ; ", {}, {}, "The mail has no recipient: give an address in \"To\"."},
        // A stored address read with its line end, and a CC alone, go.
        {{}, "cc@example.test\r\n", {}, {}},
        {"<one@example.test>, two@example.test", {}, {}, {}},
    };
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to.toStdString() + "|" + c.cc.toStdString() + "|" + c.bcc.toStdString());
        ScriptedPrompter p;
        if (!c.refusal.isEmpty()) p.expectMessage(fail + c.refusal);
        EXPECT_EQ(messaging::SendMail(c.to, QString(), c.cc, "s", "b", c.bcc, QString(), true),
                  c.refusal.isEmpty());
        // Raised before the check below, so that `sent` already includes this case's mail.
        if (c.refusal.isEmpty()) ++sent;
        EXPECT_EQ(int(peer.mails(sent).size()), sent);
    }
    const auto mails = peer.mails(2);
    // To was null in this case: a CC alone is enough of a recipient, and its line end is gone.
    EXPECT_EQ(mails[0].rcpts(), QStringList{"cc@example.test"});
    EXPECT_EQ(mails[1].rcpts(), (QStringList{"one@example.test", "two@example.test"}));
}

TEST_P(MailSender, TheMailClientPathTakesTheMessageAsArguments) {
    // `outlook` set to 1 selects the mail client; port, host and user are Null because this path
    // needs no server.
    store({QVariant(), QString(), QString(), QString(), false, 0, 1});
    QString program;
    QStringList args;
    // Replaces the starter with one that records its call and reports success. It captures locals
    // by reference, so it must be replaced again before the test ends.
    messaging::mailClientStarter() = [&](const QString& p, const QStringList& a) {
        program = p;
        args = a;
        return true;
    };
    const QString pdf = reportPdf();
    messaging::SendMail(QStringLiteral("a@example.test;b@example.test"), pdf,
                        QStringLiteral("c@example.test"), QStringLiteral("Sub; $(x)"),
                        QStringLiteral("Body"), QStringLiteral("d@example.test"), QString(), false);
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(program, QStringLiteral("xdg-email"));
    // The subject "Sub; $(x)" stays one argument, unsplit and unexpanded. "--" ends the options,
    // and the To text is split at ";" into one argument for each address.
    EXPECT_EQ(args, (QStringList{"--cc", "c@example.test", "--bcc", "d@example.test", "--subject",
                                 "Sub; $(x)", "--body", "Body", "--attach", pdf, "--",
                                 "a@example.test", "b@example.test"}));
    // A missing attachment is left out; the lab report path confirms.
    prompts.expectMessage(QStringLiteral("Message Send to ") + kLineBreak +
                          QStringLiteral("a@example.test"));
    // The same missing file makes the SMTP path fail, but here the mail client is still started
    // without it.
    messaging::SendLabReportMail(QStringLiteral("a@example.test"), lab.folder.file("none.pdf"),
                                 QString(), "s", "b", QString(), QString(), false);
    EXPECT_FALSE(args.contains("--attach"));
    // The recording lambda would outlive `program` and `args`, so a starter without captures takes
    // its place.
    messaging::mailClientStarter() = [](const QString& p, const QStringList& a) {
        return QProcess::startDetached(p, a);
    };
}

TEST_P(MailSender, OutboxTablesFollowTheDatabase) {
    db::Recordset rs = lab.conn->query(QStringLiteral("select * from MailOutBox"));
    // Names are compared in lower case, so the letter case a backend reports does not matter.
    QStringList names;
    for (const db::Field& f : rs.fields()) names << f.name.toLower();
    // Only the local file database has the attachment column; on the other backend its absence is
    // required.
    EXPECT_EQ(names.contains("attachment"), GetParam() == LabBackend::LocalFile);
    EXPECT_TRUE(names.contains("mailcreatedate"));
    rs = lab.conn->query(QStringLiteral("select * from SMSOutBox"));
    EXPECT_EQ(rs.fieldCount(), 10);
    // Run again: nothing changes and nothing is shown.
    messaging::EnsureOutboxTables();
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// Compares generated declarations and statements as texts, so no database has to run.
TEST(MailOutboxStatements, OracleDatesAndTheSqlServerWidening) {
    const QStringList oracle = messaging::MailOutBoxDeclarations(true, false);
    EXPECT_TRUE(oracle.contains("SavedAt,SavedAt Date null"));
    EXPECT_EQ(oracle.last(), QStringLiteral("Attachment,Attachment blob null"));
    EXPECT_TRUE(
        messaging::SmsOutBoxDeclarations(true).contains("SMSCreateDate,SMSCreateDate Date null"));
    EXPECT_EQ(messaging::MailOutBoxDeclarations(false, true).size(), 30);
    // The table name's mixed case is part of the expected text: the comparison is exact, so a
    // change of letter case alone fails.
    EXPECT_EQ(messaging::WidenLastReplyStatement("SMSOutBox"),
              QStringLiteral("ALTER TABLE sMSoutBOX ALTER COLUMN LASTREPLY TEXT NULL"));
    EXPECT_EQ(messaging::WidenLastReplyStatement("MailOutBox"),
              QStringLiteral("ALTER TABLE mAILOUTbOX ALTER COLUMN LASTREPLY TEXT NULL"));
}

// Runs each TEST_P above once on each of the two backends, with labBackendName supplying the
// suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Databases, MailSender,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         labBackendName);

}  // namespace
