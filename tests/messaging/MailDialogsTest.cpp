/*
 * Runs the mail settings screen and the mail dialogs against a database and a local SMTP peer that
 * records what it receives. The fixtures build on each other: the first prepares the key, the
 * tables and the stored account, the next adds the start-up's window hooks and the peer. A dialog
 * test sets up a script for a window by name, calls the hook that opens it, and then examines the
 * mail at the peer. The last fixture takes the same path from the lab report window with a peer
 * that asks for a login.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "MessagingTestTools.h"
#include "SmtpPeer.h"
#include "app/booking/BookingServices.h"
#include "app/labreport/LabReportServices.h"
#include "app/labreport/PrintTest.h"
#include "app/messaging/Frmmail.h"
#include "app/messaging/MailSender.h"
#include "app/messaging/frmEmailCommonReport.h"
#include "app/messaging/frmEmailReport.h"
#include "app/messaging/frmmailsettings.h"
#include "app/printing/GraphicReportPdf.h"
#include "app/printing/tabular/TabularReportServices.h"
#include "app/shell/ShellWindows.h"
#include "labreport/LabReportFixture.h"
#include "platform/base/ProgramFolder.h"
#include "platform/crypto/SecretBox.h"
#include "support/LabDatabase.h"
#include "support/PdfTools.h"
#include "support/WhenShown.h"
#include "support/app/LabKeyAnswers.h"
#include "zvTextBox.h"

using namespace testsupport;
using namespace messagingtest;

namespace {

// The text drawn here is what a test later looks for in the attachment, which proves that this
// very file was sent. The PDF is finished when painter and writer go out of scope, the painter
// first.
void writePdf(const QString& path, const QString& text) {
    QPdfWriter w(path);
    QPainter p(&w);
    p.setFont(QFont(QStringLiteral("Liberation Sans"), 14));
    p.drawText(QPointF(500, 500), text);
}

// The messaging tables and the installation's key, on the test's database.
class MailScreens : public LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        // A skip or a fatal failure in the base class ends only the base's own SetUp, so it has to
        // be asked for before going on.
        if (HasFatalFailure() || IsSkipped()) return;
        // The path comes first, so that the key file is created in the test's own folder.
        crypto::setKeyFilePath(lab.folder.file(QStringLiteral("mail.key")));
        crypto::createKeyFile();
        messaging::EnsureOutboxTables();
    }
    // Earlier rows are deleted, so one account is left. With sealed set to false the password goes
    // in as clear text, as a row that has not been sealed yet.
    void storeAccount(int port, const QString& password, bool sealed = true) {
        lab.conn->execute(QStringLiteral("delete from MailSend"));
        lab.conn->execute(
            QStringLiteral("insert into MailSend (Port, SmtpHost, SmtpClAdd, UserName, Password, "
                           "EnableSSL, useoutlook) values (?, '127.0.0.1', 'lab.example.test', "
                           "'lab@example.test', ?, 0, 0)"),
            {port, sealed ? crypto::seal(password) : password});
    }
    // Returns the column as stored, sealed or clear. Tests that need the password itself open it
    // afterwards.
    QString storedPassword() {
        return lab.text(QStringLiteral("select Password from MailSend")).trimmed();
    }
    int rows() { return lab.text(QStringLiteral("select count(*) from MailSend")).toInt(); }
};

TEST_P(MailScreens, TheFirstSaveCreatesTheRowWithTheWholePasswordSealed) {
    messaging::frmmailsettings screen;
    // The table has no row yet, and the screen must open on empty fields all the same.
    for (const char* name : {"txthost", "txtclientaddress", "txtusername", "txtPassword"})
        EXPECT_TRUE(child<QLineEdit>(&screen, name)->text().isEmpty()) << name;
    // The numeric box shows the 0 that an empty port stands for.
    EXPECT_EQ(child<zvTextBox>(&screen, "txtport")->text(), "0");
    EXPECT_FALSE(child<QCheckBox>(&screen, "chkEnabledSSL")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(&screen, "chkoutlook")->isChecked());
    EXPECT_EQ(child<QLineEdit>(&screen, "txtPassword")->echoMode(), QLineEdit::Password);

    const QString password = QStringLiteral("a pass phrase of thirty-one ch");
    // The inner text box is emptied to save with no port at all. The row then holds 0.
    child<zvTextBox>(&screen, "txtport")->textBox()->clear();
    QTest::keyClicks(child<QLineEdit>(&screen, "txthost"), QStringLiteral(" smtp.example.test "));
    QTest::keyClicks(child<QLineEdit>(&screen, "txtusername"), QStringLiteral("lab@example.test"));
    // The two leading blanks are not part of the expected password: the save trims them but keeps
    // the blanks between the words.
    QTest::keyClicks(child<QLineEdit>(&screen, "txtPassword"), QStringLiteral("  ") + password);
    QTest::mouseClick(child<QCheckBox>(&screen, "chkEnabledSSL"), Qt::LeftButton);
    // The first password the database keeps makes its laboratory key.
    expectLabKeyMade(prompts);
    // Announced before the click, because the message comes up while the save is still running.
    prompts.expectMessage(QStringLiteral("Email Setting Saved"));
    QTest::mouseClick(child<QPushButton>(&screen, "cmdsave"), Qt::LeftButton);
    EXPECT_EQ(screen.result(), QDialog::Accepted);

    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(lab.text(QStringLiteral("select Port from MailSend")).toInt(), 0);
    EXPECT_EQ(lab.text(QStringLiteral("select SmtpHost from MailSend")), "smtp.example.test");
    EXPECT_EQ(lab.text(QStringLiteral("select EnableSSL from MailSend")).toInt(), 1);
    EXPECT_EQ(lab.text(QStringLiteral("select useoutlook from MailSend")).toInt(), 0);
    // Asserted, since opening a password that is not sealed would say nothing about the comparison
    // after it.
    ASSERT_TRUE(core::IsLabSealed(storedPassword()));
    EXPECT_EQ(OpenedLabSecret(storedPassword()), password);
    EXPECT_FALSE(fileText(lab.folder.file(QStringLiteral("Query.txt"))).contains("thirty-one"));
    EXPECT_FALSE(fileText(lab.folder.file(QStringLiteral("Query.txt"))).contains(kLabPassphrase));
    // The statement log must mention the table. Without this check the two lines above would also
    // pass on an empty or absent log.
    EXPECT_TRUE(fileText(lab.folder.file(QStringLiteral("Query.txt"))).contains("MailSend"));

    // Opened again, the row is shown with the password masked.
    messaging::frmmailsettings again;
    EXPECT_EQ(child<QLineEdit>(&again, "txthost")->text(), "smtp.example.test");
    EXPECT_EQ(child<zvTextBox>(&again, "txtport")->text(), "0");
    EXPECT_EQ(child<QLineEdit>(&again, "txtPassword")->text(), password);
    EXPECT_TRUE(child<QCheckBox>(&again, "chkEnabledSSL")->isChecked());
}

TEST_P(MailScreens, ARowInTheClearIsShownAndSealedAtTheNextSave) {
    // The password goes in unsealed. The screen must show it as it is, and the next save must seal
    // it without anyone typing it again.
    storeAccount(2525, QStringLiteral("clear pass"), false);
    messaging::frmmailsettings screen;
    EXPECT_EQ(child<QLineEdit>(&screen, "txtPassword")->text(), "clear pass");
    EXPECT_EQ(child<zvTextBox>(&screen, "txtport")->text(), "2525");
    EXPECT_EQ(child<QLineEdit>(&screen, "txtclientaddress")->text(), "lab.example.test");
    expectLabKeyMade(prompts);
    prompts.expectMessage(QStringLiteral("Email Setting Saved"));
    ASSERT_TRUE(screen.save());
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(OpenedLabSecret(storedPassword()), "clear pass");
    // The port is saved back unchanged although the password beside it was rewritten.
    EXPECT_EQ(lab.text(QStringLiteral("select Port from MailSend")).toInt(), 2525);
}

TEST_P(MailScreens, CancelAndAFailedSaveKeepTheStoredRow) {
    storeAccount(2525, QStringLiteral("old pass"));
    // The stored text is kept for comparison, so a row that was deleted and not restored, or
    // written with another value, is noticed.
    const QString before = storedPassword();
    {
        messaging::frmmailsettings screen;
        child<QLineEdit>(&screen, "txthost")->setText(QStringLiteral("other.example.test"));
        // The host was changed on the screen only. Cancel must end the dialog without writing it.
        QTest::mouseClick(child<QPushButton>(&screen, "cmdcancel"), Qt::LeftButton);
        EXPECT_EQ(screen.result(), QDialog::Rejected);
    }
    EXPECT_EQ(storedPassword(), before);
    EXPECT_EQ(lab.text(QStringLiteral("select SmtpHost from MailSend")), "127.0.0.1");

    // A password whose sealed form is too long for its column fails the insert after
    // the delete: the earlier row stays and so does what was typed.
    messaging::frmmailsettings screen;
    auto* pass = child<QLineEdit>(&screen, "txtPassword");
    // The 200 characters are one repeated letter, so a short run of it is enough to recognise the
    // password in the error log below.
    pass->setText(QString(200, QLatin1Char('x')));
    expectLabKeyMade(prompts);
    prompts.expectMessageContaining(QStringLiteral("longer than its column"));
    // As the program runs: the failed statement is recorded on a connection of its
    // own, which must not wait for the save's own transaction.
    if (lab.conn->dialect() == db::Dialect::Access)
        core::app().savedConnectionString =
            QStringLiteral("Data Source=") + lab.conn->localFilePath();
    // A log connection that waited for the save's lock would show up as a long delay. The limit is
    // 20 seconds, far above a normal save.
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(screen.save());
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(storedPassword(), before);
    EXPECT_EQ(pass->text(), QString(200, QLatin1Char('x')));
    // The failure is logged, but the value that caused it must not be: even eight of the letters
    // in a row would count as a leak.
    EXPECT_FALSE(fileText(lab.folder.file(QStringLiteral("Error.txt"))).contains("xxxxxxxx"));
}

TEST_P(MailScreens, OnlyAManagerOpensTheAccount) {
    // The role is set before the call because it decides whether the screen opens at all.
    core::app().currentUserRole = QStringLiteral("USER");
    prompts.expectMessage(QStringLiteral("You need Manager password to access this option"));
    messaging::OpenMailSettings();
    // One message and no more means that the refusal was the end of it.
    EXPECT_TRUE(prompts.messages().size() == 1);
}

// The report dialogs as the start-up lends them, against a mail peer.
class MailDialogs : public MailScreens {
protected:
    void SetUp() override {
        MailScreens::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // This puts the dialogs into the hooks that the tests call, so they are opened by the same
        // route as in the program.
        shell::RegisterShellWindows();
    }
    // The hooks are shared by the whole process and would outlast the fixture. They are emptied
    // before the base class takes down the database that the dialogs work on.
    void TearDown() override {
        labreport::labReportServices().showEmailDialog = nullptr;
        booking::bookingServices().sendWhatsAppForLab = nullptr;
        printing::reportMailer() = nullptr;
        printing::tabularReportServices().mailReport = nullptr;
        MailScreens::TearDown();
    }
    SmtpPeer peer;
};

TEST_P(MailDialogs, EmailReportsAlwaysCarriesReportPdfAndTheMessageAsTyped) {
    ASSERT_GT(peer.port(), 0);
    storeAccount(peer.port(), QString());
    // The dialog attaches whatever lies at this path, so the file must be there before it opens.
    writePdf(messaging::frmEmailCommonReport::attachmentPath(), QStringLiteral("PAGE REPORT"));
    const QString typed = QStringLiteral("Totals <b> & more\nsecond line");
    // The checks inside the script run only if the dialog appears. The flag makes the test fail
    // when it does not.
    bool opened = false;
    whenShown(QStringLiteral("frmEmailCommonReport"), [&](QWidget* w) {
        opened = true;
        EXPECT_EQ(w->windowTitle(), "Email Reports");
        for (const char* name : {"txtTo", "txtCC", "txtSubject"})
            EXPECT_TRUE(child<QLineEdit>(w, name)->text().isEmpty()) << name;
        EXPECT_TRUE(child<QPlainTextEdit>(w, "txtMessage")->toPlainText().isEmpty());
        EXPECT_EQ(child<QPushButton>(w, "cmdSend")->text(), "F2: &Send");
        EXPECT_EQ(child<QPushButton>(w, "cmdcancel")->text(), "Esc: &Cancel");
        EXPECT_EQ(child<QPushButton>(w, "cmdMailSettings")->text(), "Mail Settings");
        QTest::keyClicks(child<QLineEdit>(w, "txtTo"), QStringLiteral("acct@example.test"));
        QTest::keyClick(child<QLineEdit>(w, "txtTo"), Qt::Key_Return);
        // Return moves on from field to field. The second one is sent to whichever widget has the
        // focus, which takes it past the copy field to the subject.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(child<QLineEdit>(w, "txtSubject"), QStringLiteral("Day totals"));
        QTest::keyClick(child<QLineEdit>(w, "txtSubject"), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), child<QPlainTextEdit>(w, "txtMessage"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Totals <b> & more"));
        // In the message box Return no longer moves on but starts a new line, as the comparison
        // with the typed text shows.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("second line"));
        EXPECT_EQ(child<QPlainTextEdit>(w, "txtMessage")->toPlainText(), typed);
        prompts.expectMessage(QStringLiteral("Message Send to ") + kCrLf +
                              QStringLiteral("acct@example.test"));
        // F2 is pressed while the message box has the focus, so the shortcut must work there and
        // leave no trace in the text.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        // It stays open for another send; Esc closes it.
        EXPECT_TRUE(w->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    ASSERT_TRUE(printing::reportMailer());
    // The script has to be in place by now, because it does its work while this call has the
    // dialog open.
    printing::reportMailer()(messaging::frmEmailCommonReport::attachmentPath());
    ASSERT_TRUE(opened);
    const auto mails = peer.mails();
    ASSERT_EQ(mails.size(), 1u);
    const ReceivedMail& m = mails[0];
    EXPECT_EQ(m.rcpts(), QStringList{"acct@example.test"});
    EXPECT_EQ(m.header("Subject"), "Day totals");
    // Trimming takes off the line end that closes the part. The characters <, > and & must arrive
    // unescaped in plain text.
    EXPECT_EQ(m.text("text/plain").trimmed(), typed);
    // The HTML part carries the same text escaped, with the line break turned into <br>.
    EXPECT_TRUE(m.text("text/html").contains("Totals &lt;b&gt; &amp; more<br>"));
    QString file;
    for (const auto& p : m.parts())
        if (p.toObject()["filename"].toString() == "Report.pdf")
            file = p.toObject()["file"].toString();
    // The path stays empty when no part is named Report.pdf, and the PDF checks after it need a
    // file.
    ASSERT_FALSE(file.isEmpty());
    EXPECT_TRUE(qpdfCheck(file));
    EXPECT_TRUE(pdfPageTexts(file).join("\n").contains("PAGE REPORT"));
}

TEST_P(MailDialogs, EMailStaysOpenAfterAFailureAndClosesOnceSent) {
    ASSERT_GT(peer.port(), 0);
    const QString pdf = lab.folder.file(QStringLiteral("Tabular.pdf"));
    writePdf(pdf, QStringLiteral("TABULAR REPORT"));
    // Counts the openings. The failed and the successful send must happen in one dialog, so the
    // count has to end at 1.
    int shows = 0;
    // Fills the fields once. The second send relies on them still being there after the first has
    // failed.
    auto fill = [&](QWidget* w) {
        ++shows;
        EXPECT_EQ(w->windowTitle(), "E-Mail");
        EXPECT_EQ(child<QLineEdit>(w, "txtattachFile")->text(), pdf);
        EXPECT_EQ(child<QPushButton>(w, "cmdSend")->text(), "Send");
        EXPECT_EQ(child<QPushButton>(w, "cmdcancel")->text(), "Cancel");
        EXPECT_EQ(child<QPushButton>(w, "Cmdsettings")->text(), "Settings");
        child<QLineEdit>(w, "txtTo")->setText(QStringLiteral("a@example.test"));
        child<QLineEdit>(w, "Txtbccc")->setText(QStringLiteral("b@example.test"));
        child<QLineEdit>(w, "txtSubject")->setText(QStringLiteral("Ledger"));
        child<QPlainTextEdit>(w, "txtmsg")->setPlainText(QStringLiteral("x < y\nand more"));
    };
    // No settings yet: said so, and the dialog keeps what was typed.
    whenShown(QStringLiteral("Frmmail"), [&](QWidget* w) {
        fill(w);
        prompts.expectMessage(QStringLiteral("Define The Email Settings"));
        QTest::mouseClick(child<QPushButton>(w, "cmdSend"), Qt::LeftButton);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(child<QPlainTextEdit>(w, "txtmsg")->toPlainText(), "x < y\nand more");
        // The account is stored while the dialog is open, so the settings must be read at the time
        // of sending and not when the dialog opens.
        storeAccount(peer.port(), QString());
        prompts.expectMessage(QStringLiteral("Message Send to ") + kCrLf +
                              QStringLiteral("a@example.test") + kCrLf +
                              QStringLiteral("b@example.test"));
        QTest::mouseClick(child<QPushButton>(w, "cmdSend"), Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
    });
    printing::MailReportFile(pdf);
    EXPECT_EQ(shows, 1);
    const auto mails = peer.mails();
    ASSERT_EQ(mails.size(), 1u);
    // The blind copy is among the recipients given to the server, but the mail itself must not
    // name it in a header.
    EXPECT_EQ(mails[0].rcpts(), (QStringList{"a@example.test", "b@example.test"}));
    EXPECT_FALSE(mails[0].hasHeader("Bcc"));
    EXPECT_EQ(mails[0].text("text/plain").trimmed(), "x < y\nand more");
    EXPECT_TRUE(mails[0].text("text/html").contains("x &lt; y<br>"));
}

TEST_P(MailDialogs, EmailLabReportWithoutItsMembersSendsWithoutAttachment) {
    ASSERT_GT(peer.port(), 0);
    storeAccount(peer.port(), QString());
    // The dialog is made directly, with none of the members that the report window would set. It
    // must still send, just without a file.
    messaging::frmEmailReport dialog;
    whenShown(QStringLiteral("frmEmailReport"), [&](QWidget* w) {
        for (const char* name : {"txtTo", "txtCC", "txtSubject"})
            EXPECT_TRUE(child<QLineEdit>(w, name)->text().isEmpty()) << name;
        child<QLineEdit>(w, "txtTo")->setText(QStringLiteral("p@example.test"));
        // With the focus in the message box, F2 is tested from a widget that handles keys itself.
        child<QPlainTextEdit>(w, "txtMessage")->setFocus();
        prompts.expectMessage(QStringLiteral("Message Send to ") + kCrLf +
                              QStringLiteral("p@example.test"));
        QTest::keyClick(child<QPlainTextEdit>(w, "txtMessage"), Qt::Key_F2);
        // The dialog is still open after the send, and exec() below returns only once it is
        // closed.
        QTest::mouseClick(child<QPushButton>(w, "cmdcancel"), Qt::LeftButton);
    });
    dialog.exec();
    const auto mails = peer.mails();
    ASSERT_EQ(mails.size(), 1u);
    // A part with a file name would be an attachment, so the name must be empty in each part of
    // the mail.
    for (const auto& p : mails[0].parts())
        EXPECT_TRUE(p.toObject()["filename"].toString().isEmpty());
}

// Each test of the fixture runs once on the local file and once on MariaDB, with the backend in
// its name.
INSTANTIATE_TEST_SUITE_P(Databases, MailScreens,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         labBackendName);
INSTANTIATE_TEST_SUITE_P(Databases, MailDialogs,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         labBackendName);

// The lab report window's "Email" as a user sends it: the dialog with what the
// window proposes, F2, and the report at the peer.
class LabReportMail : public testing::Test {
protected:
    // This fixture does not derive from the ones above, so it repeats their steps: database first,
    // then key, outbox tables and hooks. If the database does not open, the assertion ends SetUp
    // and the test body is not run.
    void SetUp() override {
        ASSERT_TRUE(lab.open(LabBackend::LocalFile));
        db = std::make_unique<labreporttest::ReportDatabase>(lab);
        db->fullBooking();
        crypto::setKeyFilePath(lab.folder.file(QStringLiteral("mail.key")));
        crypto::createKeyFile();
        messaging::EnsureOutboxTables();
        shell::RegisterShellWindows();
    }
    void TearDown() override {
        labreport::labReportServices().showEmailDialog = nullptr;
        booking::bookingServices().sendWhatsAppForLab = nullptr;
        printing::reportMailer() = nullptr;
        printing::tabularReportServices().mailReport = nullptr;
        // The report data were built on the open database, so they go before it is closed.
        db.reset();
        lab.close();
    }
    ScriptedPrompter prompts;
    LabDatabase lab;
    std::unique_ptr<labreporttest::ReportDatabase> db;
};

TEST_F(LabReportMail, TheReportReachesThePatientAsPlainTextMail) {
    // This peer is given a user name and password, so the mail counts as authenticated if the
    // dialog logs in with the stored account.
    SmtpPeer peer({QStringLiteral("lab@example.test"), QStringLiteral("mail pass")});
    ASSERT_GT(peer.port(), 0);
    // The password is stored sealed. The login at the peer can succeed only if sending opens it
    // again to the same text.
    lab.conn->execute(
        QStringLiteral("insert into MailSend (Port, SmtpHost, UserName, Password, EnableSSL, "
                       "useoutlook) values (?, '127.0.0.1', 'lab@example.test', ?, 0, 0)"),
        {peer.port(), crypto::seal(QStringLiteral("mail pass"))});
    labreporttest::SetReportSetting("lbrqhd", "Y");
    labreport::PrintTest w;
    // The laboratory number selects the booking and must be set before load().
    w.labno = QStringLiteral("LB0000001");
    ASSERT_TRUE(w.load());
    auto* email = w.findChild<QPushButton*>(QStringLiteral("cmdEmail"));
    ASSERT_TRUE(email);
    // A click on a disabled button does nothing, which would later look like a missing mail. The
    // cause is caught here.
    ASSERT_TRUE(email->isEnabled());
    whenShown(QStringLiteral("frmEmailReport"), [&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Email Lab Report");
        // Nothing is typed in this dialog. Address, subject and message are the window's own
        // proposals and are sent as they stand.
        EXPECT_EQ(child<QLineEdit>(d, "txtTo")->text(), "ram@example.org");
        EXPECT_EQ(child<QLineEdit>(d, "txtSubject")->text(), "Report ");
        EXPECT_TRUE(child<QPlainTextEdit>(d, "txtMessage")
                        ->toPlainText()
                        .startsWith("Dear Ram Kumar\n Please find the Diagnostic Report"));
        prompts.expectMessage(QStringLiteral("Message Send to ") + kCrLf +
                              QStringLiteral("ram@example.org"));
        QTest::keyClick(child<QLineEdit>(d, "txtTo"), Qt::Key_F2);
        // A successful send leaves this dialog open, so the script must close it for the click
        // below to return.
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(child<QLineEdit>(d, "txtTo"), Qt::Key_Escape);
    });
    QTest::mouseClick(email, Qt::LeftButton);
    const auto mails = peer.mails();
    ASSERT_EQ(mails.size(), 1u);
    const ReceivedMail& m = mails[0];
    EXPECT_TRUE(m.json["authenticated"].toBool());
    // Unlike the two report dialogs tested earlier, this mail has a plain text part and no HTML
    // part.
    EXPECT_TRUE(m.text("text/html").isEmpty());
    EXPECT_TRUE(m.text("text/plain").contains("Dear Ram Kumar"));
    QString file;
    // The attachment is recognised by its ending, so the test does not depend on the name that the
    // window gives it.
    for (const auto& p : m.parts())
        if (p.toObject()["filename"].toString().endsWith(".pdf"))
            file = p.toObject()["file"].toString();
    ASSERT_FALSE(file.isEmpty());
    EXPECT_TRUE(qpdfCheck(file));
    // The pages are joined before the search, so the patient's name may stand on any of them.
    EXPECT_TRUE(pdfPageTexts(file).join("\n").contains("Ram Kumar"));
}

}  // namespace
