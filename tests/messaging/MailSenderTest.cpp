#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>

#include "MessagingTestTools.h"
#include "SmtpPeer.h"
#include "app/core/AppState.h"
#include "app/messaging/MailSender.h"
#include "platform/crypto/SecretBox.h"
#include "platform/db/Recordset.h"
#include "support/LabDatabase.h"
#include "support/PdfTools.h"

using namespace testsupport;
using namespace messagingtest;

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

class MailSender : public LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        crypto::setKeyFilePath(lab.folder.file(QStringLiteral("mail.key")));
        crypto::createKeyFile();
        messaging::EnsureOutboxTables();
    }
    struct Row {
        QVariant port;
        QString host = QStringLiteral("127.0.0.1");
        QString user = QStringLiteral("lab@example.test");
        QString password;  // sealed unless `clear`
        bool clear = false;
        int ssl = 0;
        int outlook = 0;
    };
    static Row at(int port) {
        Row r;
        r.port = port;
        return r;
    }
    void store(const Row& r) {
        lab.conn->execute(QStringLiteral("delete from MailSend"));
        const QString pass =
            r.password.isEmpty() || r.clear ? r.password : crypto::seal(r.password);
        lab.conn->execute(
            QStringLiteral("insert into MailSend (Port, SmtpHost, UserName, Password, "
                           "EnableSSL, useoutlook) values (?, ?, ?, ?, ?, ?)"),
            {r.port.isNull() ? base::Value() : base::Value(r.port.toInt()),
             r.host.isNull() ? base::Value() : base::Value(r.host),
             r.user.isNull() ? base::Value() : base::Value(r.user),
             r.password.isNull() ? base::Value() : base::Value(pass), r.ssl, r.outlook});
    }
    QString reportPdf() {
        const QString path = lab.folder.file(QStringLiteral("LB0000001.pdf"));
        QPdfWriter w(path);
        QPainter p(&w);
        p.setFont(QFont(QStringLiteral("Liberation Sans"), 14));
        p.drawText(QPointF(500, 500), QStringLiteral("LB0000001 TEST PATIENT"));
        p.end();
        return path;
    }
};

TEST_P(MailSender, ReachesEveryRecipientWithTheReportAttached) {
    SmtpPeer peer({QStringLiteral("lab@example.test"), QStringLiteral("s3cret pass")});
    ASSERT_GT(peer.port(), 0);
    // A padded Char(50) user name is trimmed for the login and the sender.
    store({peer.port(), QStringLiteral(" 127.0.0.1 "), QStringLiteral("lab@example.test   "),
           QStringLiteral("s3cret pass ")});
    const QString pdf = reportPdf();
    const QString to = QStringLiteral("one@example.test; two@example.test");
    prompts.expectMessage(QStringLiteral("Message Send to ") + kLineBreak + to + kLineBreak +
                          QStringLiteral("cc@example.test") + kLineBreak +
                          QStringLiteral("bcc@example.test"));
    const QString name = QStringLiteral("रमेश कुमार");
    messaging::SendLabReportMail(to, pdf, QStringLiteral("cc@example.test"),
                                 QStringLiteral("Report ") + name, QStringLiteral("Dear ") + name,
                                 QStringLiteral("bcc@example.test"), QString(), false);
    EXPECT_EQ(prompts.messages().join("|"), QStringLiteral("Message Send to ") + kLineBreak + to +
                                                kLineBreak + QStringLiteral("cc@example.test") +
                                                kLineBreak + QStringLiteral("bcc@example.test"));
    const auto mails = peer.mails();
    ASSERT_EQ(mails.size(), 1u);
    const ReceivedMail& m = mails[0];
    EXPECT_EQ(m.json["mail_from"].toString(), QStringLiteral("lab@example.test"));
    EXPECT_TRUE(m.json["authenticated"].toBool());
    EXPECT_EQ(m.rcpts(), (QStringList{"one@example.test", "two@example.test", "cc@example.test",
                                      "bcc@example.test"}));
    EXPECT_EQ(m.header("From"), QStringLiteral("lab@example.test"));
    EXPECT_TRUE(m.header("To").contains("two@example.test"));
    EXPECT_EQ(m.header("Cc"), QStringLiteral("cc@example.test"));
    EXPECT_FALSE(m.hasHeader("Bcc"));
    EXPECT_FALSE(m.json["raw_headers"].toString().contains("bcc@example.test"));
    EXPECT_EQ(m.header("Subject"), QStringLiteral("Report ") + name);
    EXPECT_EQ(m.text("text/plain").trimmed(), QStringLiteral("Dear ") + name);
    EXPECT_TRUE(m.text("text/html").isEmpty());
    QString file;
    int attachments = 0;
    for (const auto& p : m.parts()) {
        const QJsonObject o = p.toObject();
        if (o["filename"].toString().isEmpty()) continue;
        ++attachments;
        EXPECT_EQ(o["type"].toString(), QStringLiteral("application/pdf"));
        EXPECT_EQ(o["filename"].toString(), QStringLiteral("LB0000001.pdf"));
        file = o["file"].toString();
    }
    EXPECT_EQ(attachments, 1);
    EXPECT_TRUE(qpdfCheck(file));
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
    EXPECT_TRUE(prompts.messages().isEmpty());
    const auto mails = peer.mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].text("text/plain").trimmed(), QStringLiteral("a < b & c"));
    EXPECT_EQ(mails[0].text("text/html").trimmed(), QStringLiteral("<p>a &lt; b &amp; c</p>"));
}

TEST_P(MailSender, ALineBreakInTheSubjectOrAnAddressAddsNoHeader) {
    SmtpPeer peer;
    store(at(peer.port()));
    messaging::SendMail(QStringLiteral("one@example.test"), QString(), QString(),
                        QStringLiteral("Hi\r\nBcc: evil@example.test"), QStringLiteral("body"),
                        QString(), QString(), true);
    const auto mails = peer.mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_FALSE(mails[0].hasHeader("Bcc"));
    EXPECT_EQ(mails[0].rcpts(), QStringList{"one@example.test"});
    // An address broken over two lines is one address the server refuses.
    prompts.expectMessageContaining(
        QStringLiteral("Message Sending Fail"));  // the mailer's reason follows
    messaging::SendMail(QStringLiteral("one@example.test\r\nBcc: evil@example.test"), QString(),
                        QString(), QStringLiteral("Hi"), QStringLiteral("body"), QString(),
                        QString(), true);
    EXPECT_EQ(peer.received(), 1);
}

TEST_P(MailSender, FailuresAreShownWithTheirDescription) {
    SmtpPeer peer({QStringLiteral("lab@example.test"), QStringLiteral("right")});
    struct Case {
        const char* what;
        Row row;
        QString attachment;
    };
    const Case cases[] = {
        {"wrong password", {peer.port(), "127.0.0.1", "lab@example.test", "wrong"}, {}},
        {"missing attachment",
         {peer.port(), "127.0.0.1", "lab@example.test", "right"},
         lab.folder.file("none.pdf")},
        // Verification stays on: the peer's own certificate is not trusted.
        {"TLS refused by a plain peer",
         {peer.port(), "127.0.0.1", "lab@example.test", "right", false, 1},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store(c.row);
        ScriptedPrompter p;
        p.allowAnyMessage();
        messaging::SendLabReportMail(QStringLiteral("one@example.test"), c.attachment, QString(),
                                     QStringLiteral("s"), QStringLiteral("b"), QString(), QString(),
                                     true);
        ASSERT_EQ(p.messages().size(), 1);
        EXPECT_TRUE(
            p.messages()[0].startsWith(QStringLiteral("Message Sending Fail") + kLineBreak));
        EXPECT_GT(p.messages()[0].size(), QStringLiteral("Message Sending Fail\r\n").size());
        EXPECT_FALSE(p.messages()[0].contains("right"));
    }
    EXPECT_EQ(peer.received(), 0);
}

TEST_P(MailSender, NoSettingsRowIsSaidEvenWhenSilent) {
    prompts.expectMessage(QStringLiteral("Define The Email Settings"));
    messaging::SendMail(QStringLiteral("one@example.test"), QString(), QString(), "s", "b",
                        QString(), QString(), true);
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("Define The Email Settings")});
}

TEST_P(MailSender, StartTlsWithTheTrustedTestCertificate) {
    SmtpPeer peer({QStringLiteral("lab@example.test"), QStringLiteral("pw"), true});
    ASSERT_GT(peer.port(), 0);
    store({peer.port(), QStringLiteral("127.0.0.1"), QStringLiteral("lab@example.test"),
           QStringLiteral("pw"), false, 1});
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
    EXPECT_EQ(peer.received(), 1);
}

TEST_P(MailSender, APeerThatNeverAnswersFailsWithinTheTimeOut) {
    // A listening socket that takes the connection and never says a word.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(fd, 4), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    store(at(int(ntohs(addr.sin_port))));
    lab.setSetting(QLatin1String(messaging::kMailTimeoutSetting), QStringLiteral("2"));
    prompts.expectMessageContaining(
        QStringLiteral("Message Sending Fail"));  // the mailer's reason follows
    QElapsedTimer t;
    t.start();
    messaging::SendMail(QStringLiteral("one@example.test"), QString(), QString(), "s", "b",
                        QString(), QString(), true);
    EXPECT_LT(t.elapsed(), 20000);
    ::close(fd);
}

TEST_P(MailSender, TheMailClientPathTakesTheMessageAsArguments) {
    store({QVariant(), QString(), QString(), QString(), false, 0, 1});
    QString program;
    QStringList args;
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
    EXPECT_EQ(args, (QStringList{"--cc", "c@example.test", "--bcc", "d@example.test", "--subject",
                                 "Sub; $(x)", "--body", "Body", "--attach", pdf, "--",
                                 "a@example.test", "b@example.test"}));
    // A missing attachment is left out; the lab report path confirms.
    prompts.expectMessage(QStringLiteral("Message Send to ") + kLineBreak +
                          QStringLiteral("a@example.test"));
    messaging::SendLabReportMail(QStringLiteral("a@example.test"), lab.folder.file("none.pdf"),
                                 QString(), "s", "b", QString(), QString(), false);
    EXPECT_FALSE(args.contains("--attach"));
    messaging::mailClientStarter() = [](const QString& p, const QStringList& a) {
        return QProcess::startDetached(p, a);
    };
}

TEST_P(MailSender, OutboxTablesFollowTheDatabase) {
    db::Recordset rs = lab.conn->query(QStringLiteral("select * from MailOutBox"));
    QStringList names;
    for (const db::Field& f : rs.fields()) names << f.name.toLower();
    EXPECT_EQ(names.contains("attachment"), GetParam() == LabBackend::LocalFile);
    EXPECT_TRUE(names.contains("mailcreatedate"));
    rs = lab.conn->query(QStringLiteral("select * from SMSOutBox"));
    EXPECT_EQ(rs.fieldCount(), 10);
    // Run again: nothing changes and nothing is shown.
    messaging::EnsureOutboxTables();
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST(MailOutboxStatements, OracleDatesAndTheSqlServerWidening) {
    const QStringList oracle = messaging::MailOutBoxDeclarations(true, false);
    EXPECT_TRUE(oracle.contains("SavedAt,SavedAt Date null"));
    EXPECT_EQ(oracle.last(), QStringLiteral("Attachment,Attachment blob null"));
    EXPECT_TRUE(
        messaging::SmsOutBoxDeclarations(true).contains("SMSCreateDate,SMSCreateDate Date null"));
    EXPECT_EQ(messaging::MailOutBoxDeclarations(false, true).size(), 30);
    EXPECT_EQ(messaging::WidenLastReplyStatement("SMSOutBox"),
              QStringLiteral("ALTER TABLE sMSoutBOX ALTER COLUMN LASTREPLY TEXT NULL"));
    EXPECT_EQ(messaging::WidenLastReplyStatement("MailOutBox"),
              QStringLiteral("ALTER TABLE mAILOUTbOX ALTER COLUMN LASTREPLY TEXT NULL"));
}

INSTANTIATE_TEST_SUITE_P(Databases, MailSender,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         labBackendName);

}  // namespace
