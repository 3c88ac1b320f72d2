// The laboratory's passwords on a database that several installations share:
// three program folders, each with its own installation key, on one database. The
// manager stores the mail, WhatsApp and doctor's web passwords on the first; the
// others mail a report to the SMTP peer, send the booking's WhatsApp notice to the
// SOAP peer and upload to the report service, once the manager has typed the
// laboratory passphrase there; no password is readable anywhere.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDirIterator>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <array>

#include "UploadFixture.h"
#include "app/core/AppState.h"
#include "app/core/LabKey.h"
#include "app/core/Settings.h"
#include "app/masters/MasterDefinitions.h"
#include "app/masters/dbformgrid.h"
#include "app/messaging/MailSender.h"
#include "app/messaging/WebSettings.h"
#include "app/messaging/frmLinkTowhatsApp.h"
#include "app/messaging/frmmailsettings.h"
#include "app/online/frmCreateOnLineAC.h"
#include "messaging/MessagingTestTools.h"
#include "messaging/SmtpPeer.h"
#include "platform/base/ProgramFolder.h"
#include "platform/crypto/SecretBox.h"
#include "platform/crypto/SharedKey.h"
#include "support/app/LabKeyAnswers.h"
#include "zvTextBox.h"

using namespace testsupport;
using namespace onlinetest;

namespace {

const QString kMailPassword = QStringLiteral("mail pass 1");
const QString kWhatsAppPassword = QStringLiteral("wa pass 2");
const QString kDoctorPassword = QStringLiteral("door'key");
const QString kSmsNamespace = QStringLiteral("http://sms.example.test/");
const QString kLineEnd = QStringLiteral("\r\n");

class SharedPasswords : public UploadTest {
protected:
    void SetUp() override {
        UploadTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CreateDeclaredTables({QStringLiteral("whatsappMsgSetting"), QStringLiteral("tagmemo"),
                              QStringLiteral("QV_OnlineUserAccount"), QStringLiteral("labtestcult"),
                              QStringLiteral("AntiBiotics"), QStringLiteral("reposettings")});
        core::EnsureTable(core::LabKeyDeclarations(), core::kLabKeyTable);
        messaging::EnsureOutboxTables();
        lab.setSetting(QLatin1String(messaging::kWhatsAppNamespaceSetting), kSmsNamespace);
        lab.setSetting(QLatin1String(online::kReportNamespaceSetting), kReportNamespace);
        for (int i = 0; i < int(folders.size()); ++i) {
            use(i, QStringLiteral("MANAGER"));
            crypto::createKeyFile();
        }
    }
    void TearDown() override {
        base::ProgramFolder::setPath(lab.folder.path());
        crypto::setKeyFilePath({});
        UploadTest::TearDown();
    }
    // Installation i, as a program of its own started there: its folder, key and
    // logs, nothing of another's keys in memory, the user logged in.
    void use(int i, const QString& role) {
        base::ProgramFolder::setPath(folders[size_t(i)].path());
        crypto::setKeyFilePath(folders[size_t(i)].filePath(QStringLiteral("Corvantis.key")));
        core::SetLogFilePaths();
        core::ForgetLabKeys();
        core::app().currentUserName =
            role == QLatin1String("MANAGER") ? QStringLiteral("KESTRAL7") : QStringLiteral("desk1");
        core::app().currentUserRole = role;
    }
    // The manager's settings, typed into their screens on the first installation.
    void managerStoresThePasswords(int smtpPort) {
        messaging::frmmailsettings mail;
        child<zvTextBox>(&mail, "txtport")->setText(QString::number(smtpPort));
        child<QLineEdit>(&mail, "txthost")->setText(QStringLiteral("127.0.0.1"));
        child<QLineEdit>(&mail, "txtusername")->setText(QStringLiteral("lab@example.test"));
        child<QLineEdit>(&mail, "txtPassword")->setText(kMailPassword);
        expectLabKeyMade(prompts);
        prompts.expectMessage(QStringLiteral("Email Setting Saved"));
        ASSERT_TRUE(mail.save());

        messaging::frmLinkTowhatsApp wa;
        child<QCheckBox>(&wa, "chkLinktowhatsapp")->setChecked(true);
        child<QCheckBox>(&wa, "chksendmsgbooking")->setChecked(true);
        child<QLineEdit>(&wa, "txtAccount")->setText(QStringLiteral("acct"));
        child<QLineEdit>(&wa, "txtPassword")->setText(kWhatsAppPassword);
        child<QLineEdit>(&wa, "txtbookingmessage")->setText(QStringLiteral("Booked <<labno>>"));
        child<QLineEdit>(&wa, "txtmobprifix")->setText(QStringLiteral("+91"));
        prompts.expectMessage(QStringLiteral("Saved Successfully"));
        ASSERT_TRUE(wa.save());

        masters::dbformgrid* doctors = masters::ShowConsultantMaster();
        ASSERT_TRUE(doctors);
        click(doctors->findChild<QPushButton*>(QStringLiteral("New")));
        doctors->textBox(1)->setText(QStringLiteral("DR1"));
        doctors->textBox(2)->setText(QStringLiteral("Dr One"));
        for (const auto& f : doctors->contcol)
            if (f.csource == QLatin1String("passwd"))
                doctors->textBox(f.sno)->setText(kDoctorPassword);
        click(doctors->findChild<QPushButton*>(QStringLiteral("OK")));
        EXPECT_EQ(doctors->statusText(), "Record Added");
        doctors->close();
    }
    void mailReport(const QString& to) {
        messaging::SendLabReportMail(to, QString(), QString(), QStringLiteral("Report"),
                                     QStringLiteral("Please find the report."), QString(),
                                     QString(), false);
    }
    void upload() {
        frmCreateOnLineAC s;
        s.findChild<zvDate*>(QStringLiteral("txtfromDate"))->setValue(day().datePart());
        // A clerk's booking is dated today.
        s.findChild<zvDate*>(QStringLiteral("txttoDate"))->setValue(base::DateTime::today());
        prompts.expectMessage(QStringLiteral("Data Uploaded Successfully"));
        s.uploadData();
    }
    // Nothing of a password or of the passphrase in clear: not in the database's
    // rows, not in any file of the three folders.
    void noPasswordReadable() {
        const QStringList stored =
            lab.rowsOf(QStringLiteral("select Password from MailSend")) +
            lab.rowsOf(QStringLiteral("select pass from whatsappMsgSetting")) +
            lab.rowsOf(QStringLiteral("select passwd from consmast"));
        ASSERT_EQ(stored.size(), 3);
        for (const QString& s : stored) EXPECT_TRUE(core::IsLabSealed(s)) << s.toStdString();
        const QString wrapped = lab.text(QStringLiteral("select wrapped from Corvantis_labkey"));
        EXPECT_FALSE(wrapped.isEmpty());
        const QStringList secrets{kMailPassword, kWhatsAppPassword, kDoctorPassword,
                                  kLabPassphrase};
        for (const QString& secret : secrets)
            for (const QString& row : stored + QStringList{wrapped})
                EXPECT_FALSE(row.contains(secret));
        for (const QTemporaryDir& d : folders) {
            QDirIterator it(d.path(), QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile f(it.next());
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                const QByteArray bytes = f.readAll();
                for (const QString& secret : secrets)
                    EXPECT_FALSE(bytes.contains(secret.toUtf8()))
                        << f.fileName().toStdString() << " holds " << secret.toStdString();
            }
        }
    }
    std::array<QTemporaryDir, 3> folders;
};

TEST_P(SharedPasswords, EveryInstallationMailsSendsAndUploadsWithThePasswordsTheManagerStored) {
    SmtpPeer smtp({QStringLiteral("lab@example.test"), kMailPassword});
    ASSERT_GT(smtp.port(), 0);
    SoapPeer sms(kSmsNamespace);
    ASSERT_GT(sms.port(), 0);
    lab.setSetting(QLatin1String(messaging::kWhatsAppUrlSetting),
                   sms.url(QStringLiteral("/qorsmsmanage/qorWebService.asmx?op=sendSMS")));
    OnlinePeerOptions o;
    o.service = QStringLiteral("report");
    o.ns = kReportNamespace;
    o.result = QStringLiteral("Uploaded");
    OnlinePeer report(o);
    ASSERT_GT(report.port(), 0);
    lab.setSetting(QLatin1String(online::kReportServiceUrlSetting),
                   report.url(QStringLiteral("/OnlineCorvantis/Datalift.asmx")));
    lab.conn->execute(QStringLiteral(
        "insert into QV_OnlineUserAccount (code, dirname) values ('DR1', 'clinic1')"));

    use(0, QStringLiteral("MANAGER"));
    managerStoresThePasswords(smtp.port());
    if (HasFatalFailure()) return;

    // The second installation, a desk clerk first: the one message says what to do.
    use(1, QStringLiteral("USER"));
    prompts.expectMessage(
        QStringLiteral("Message Sending Fail") + kLineEnd +
        QStringLiteral("This workstation does not hold the laboratory key yet, so it cannot "
                       "open the mail password. The manager types the laboratory passphrase "
                       "here once: log in on this workstation as the manager and type it when "
                       "asked."));
    mailReport(QStringLiteral("patient@example.test"));
    EXPECT_EQ(smtp.received(), 0);
    // The manager logs in there once and types it; the clerk then mails, books and
    // uploads.
    use(1, QStringLiteral("MANAGER"));
    expectLabPassphrase(prompts);
    core::OfferLabKey();
    use(1, QStringLiteral("USER"));
    prompts.expectMessage(QStringLiteral("Message Send to ") + kLineEnd +
                          QStringLiteral("patient@example.test"));
    mailReport(QStringLiteral("patient@example.test"));
    const QString second = book({"CBC"});
    upload();

    // The third, where the manager's first need of a password asks for the
    // passphrase (a mistyped one is told apart).
    use(2, QStringLiteral("MANAGER"));
    prompts.expectPassword(QStringLiteral("Type the laboratory passphrase"),
                           QStringLiteral("north wing 24"));
    prompts.expectMessage(QStringLiteral("That is not the laboratory passphrase."));
    expectLabPassphrase(prompts);
    prompts.expectMessage(QStringLiteral("Message Send to ") + kLineEnd +
                          QStringLiteral("other@example.test"));
    mailReport(QStringLiteral("other@example.test"));
    const QString third = book({"ESR"});
    upload();

    // Both mails logged in with the manager's password (the peer checks it).
    const auto mails = smtp.mails(2);
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].rcpts(), QStringList{"patient@example.test"});
    EXPECT_EQ(mails[1].rcpts(), QStringList{"other@example.test"});
    // Both bookings' notices carried the service's password.
    const auto notices = sms.requests(2);
    ASSERT_EQ(notices.size(), 2u);
    for (size_t n = 0; n < 2; ++n) {
        const QJsonArray values = notices[n]["values"].toArray();
        EXPECT_EQ(values[1].toString(), kWhatsAppPassword);
        EXPECT_EQ(values[3].toString(), QStringLiteral("Booked ") + (n == 0 ? second : third));
    }
    // Both uploads carried the doctor's password.
    const auto uploads = report.requests(2);
    ASSERT_EQ(uploads.size(), 2u);
    for (const auto& u : uploads)
        EXPECT_TRUE(u["values"].toArray()[1].toString().contains("<passwd>door&apos;key</passwd>"))
            << u["values"].toArray()[1].toString().toStdString();
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join("\n").toStdString();
    for (const QTemporaryDir& d : folders)
        EXPECT_FALSE(QFile(d.filePath(QStringLiteral("Error.txt"))).exists())
            << messagingtest::fileText(d.filePath(QStringLiteral("Error.txt"))).toStdString();
    noPasswordReadable();
}

// A password an earlier version sealed with one installation's own key opens only
// there: another installation says where it opens; read there once, it is sealed
// with the laboratory key and opens everywhere.
TEST_P(SharedPasswords, APasswordSealedTheOlderWayIsSealedAgainWhereItOpens) {
    SmtpPeer smtp({QStringLiteral("lab@example.test"), kMailPassword});
    ASSERT_GT(smtp.port(), 0);
    use(0, QStringLiteral("MANAGER"));
    // The older row, and a laboratory key the manager made since (for WhatsApp).
    lab.conn->execute(
        QStringLiteral("insert into MailSend (Port, SmtpHost, UserName, Password, EnableSSL, "
                       "useoutlook) values (?, '127.0.0.1', 'lab@example.test', ?, 0, 0)"),
        {smtp.port(), crypto::seal(kMailPassword)});
    expectLabKeyMade(prompts);
    core::SealLabSecret(kWhatsAppPassword);
    const QString older = lab.text(QStringLiteral("select Password from MailSend"));

    use(1, QStringLiteral("MANAGER"));
    expectLabPassphrase(prompts);
    core::OfferLabKey();
    prompts.expectMessage(
        QStringLiteral("Message Sending Fail") + kLineEnd +
        QStringLiteral("The mail password was stored by another workstation before this "
                       "database had a laboratory key, so it opens only there: save its "
                       "settings once on that workstation, or type the password again here "
                       "and save it."));
    mailReport(QStringLiteral("patient@example.test"));
    EXPECT_EQ(lab.text(QStringLiteral("select Password from MailSend")), older);

    use(0, QStringLiteral("USER"));
    prompts.expectMessage(QStringLiteral("Message Send to ") + kLineEnd +
                          QStringLiteral("patient@example.test"));
    mailReport(QStringLiteral("patient@example.test"));
    const QString now = lab.text(QStringLiteral("select Password from MailSend"));
    EXPECT_TRUE(core::IsLabSealed(now)) << now.toStdString();

    use(1, QStringLiteral("USER"));
    prompts.expectMessage(QStringLiteral("Message Send to ") + kLineEnd +
                          QStringLiteral("other@example.test"));
    mailReport(QStringLiteral("other@example.test"));
    EXPECT_EQ(smtp.mails(2).size(), 2u);
}

// A passphrase that leaked: the manager changes it from the mail settings, and
// then replaces the key itself. The stored passwords open everywhere afterwards
// with the newest passphrase only; a workstation that held the old key is told it
// needs the new one, and mails once the manager has typed it there.
TEST_P(SharedPasswords, TheManagerChangesThePassphraseAndReplacesTheKey) {
    SmtpPeer smtp({QStringLiteral("lab@example.test"), kMailPassword});
    ASSERT_GT(smtp.port(), 0);
    const QString changed = QStringLiteral("south wing 77");
    const QString newest = QStringLiteral("east wing 99");
    use(0, QStringLiteral("MANAGER"));
    managerStoresThePasswords(smtp.port());
    if (HasFatalFailure()) return;
    use(1, QStringLiteral("MANAGER"));
    expectLabPassphrase(prompts);
    core::OfferLabKey();
    const auto storedPasswords = [this] {
        return lab.rowsOf(QStringLiteral("select Password from MailSend")) +
               lab.rowsOf(QStringLiteral("select pass from whatsappMsgSetting")) +
               lab.rowsOf(QStringLiteral("select passwd from consmast"));
    };
    const QStringList before = storedPasswords();
    const QString keyId = lab.text(QStringLiteral("select keyid from Corvantis_labkey"));

    use(0, QStringLiteral("MANAGER"));
    {
        messaging::frmmailsettings mail;
        prompts.expectPassword(QStringLiteral("Choose the new laboratory passphrase"), changed)
            .expectPassword(QStringLiteral("Type the laboratory passphrase again."), changed)
            .expectMessage(QStringLiteral("The laboratory passphrase was changed."));
        click(child<QPushButton>(&mail, "cmdChangePassphrase"));
    }
    EXPECT_EQ(storedPasswords(), before);
    EXPECT_EQ(lab.text(QStringLiteral("select keyid from Corvantis_labkey")), keyId);
    // A new workstation: the old passphrase opens nothing, the new one the key.
    use(2, QStringLiteral("MANAGER"));
    expectLabPassphrase(prompts);
    prompts.expectMessage(QStringLiteral("That is not the laboratory passphrase."));
    expectLabPassphrase(prompts, changed);
    core::OfferLabKey();
    EXPECT_EQ(OpenedLabSecret(before[0]), kMailPassword);

    use(0, QStringLiteral("MANAGER"));
    {
        messaging::frmmailsettings mail;
        prompts.expectPassword(QStringLiteral("A new laboratory key seals every stored password"),
                               newest)
            .expectPassword(QStringLiteral("Type the laboratory passphrase again."), newest)
            .expectMessage(QStringLiteral(
                "A new laboratory key was made, and 3 stored passwords were sealed with it. The "
                "manager types the new passphrase once on every other workstation."));
        click(child<QPushButton>(&mail, "cmdNewLabKey"));
        EXPECT_EQ(child<QLineEdit>(&mail, "txtPassword")->text(), kMailPassword);
    }
    const QStringList after = storedPasswords();
    ASSERT_EQ(after.size(), 3);
    const QString newId = lab.text(QStringLiteral("select keyid from Corvantis_labkey"));
    EXPECT_NE(newId, keyId);
    const QStringList plain{kMailPassword, kWhatsAppPassword, kDoctorPassword};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(after[i].startsWith(QStringLiteral("labsealed:") + newId)) << i;
        EXPECT_EQ(OpenedLabSecret(after[i]), plain[i]);
    }

    // The workstation that held the old key.
    use(1, QStringLiteral("USER"));
    prompts.expectMessage(
        QStringLiteral("Message Sending Fail") + kLineEnd +
        QStringLiteral("This workstation does not hold the laboratory key yet, so it cannot "
                       "open the mail password. The manager types the laboratory passphrase "
                       "here once: log in on this workstation as the manager and type it when "
                       "asked."));
    mailReport(QStringLiteral("patient@example.test"));
    use(1, QStringLiteral("MANAGER"));
    expectLabPassphrase(prompts, changed);
    prompts.expectMessage(QStringLiteral("That is not the laboratory passphrase."));
    expectLabPassphrase(prompts, newest);
    core::OfferLabKey();
    use(1, QStringLiteral("USER"));
    prompts.expectMessage(QStringLiteral("Message Send to ") + kLineEnd +
                          QStringLiteral("patient@example.test"));
    mailReport(QStringLiteral("patient@example.test"));
    EXPECT_EQ(smtp.mails(1).size(), 1u);
    noPasswordReadable();

    // A workstation that cannot give Argon2id its memory says so, not that the
    // password is damaged.
    use(2, QStringLiteral("MANAGER"));
    crypto::passphraseSeam().outOfMemory = true;
    expectLabPassphrase(prompts, newest);
    try {
        core::OpenStoredSecret(after[0], {{}, {}, {}, {}, QStringLiteral("the mail password")},
                               core::KeyAsk::Yes);
        ADD_FAILURE() << "opened without the memory";
    } catch (const base::Error& e) {
        EXPECT_EQ(e.number(), core::kLabKeyUnavailable);
        EXPECT_EQ(e.description(),
                  QStringLiteral("This workstation ran out of memory while it worked out the key "
                                 "of the laboratory passphrase (it needs 256 MB free). Close "
                                 "other programs and try again."));
    }
    crypto::passphraseSeam() = {};
}

INSTANTIATE_TEST_SUITE_P(Databases, SharedPasswords,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         labBackendName);

}  // namespace
