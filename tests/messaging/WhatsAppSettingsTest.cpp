/*
 * Drives the WhatsApp settings window against a laboratory database, once on a local file and once
 * on MariaDB. The fixture makes a key file, an empty settings table with a widened password
 * column, and registers the shell's windows. The tests then work the window with clicks and keys
 * and look at the stored row, the log files and the requests that reach a SOAP peer run by the
 * test. A message box that a step will show is announced to the prompts before that step runs.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include "MessagingTestTools.h"
#include "WebPeers.h"
#include "app/booking/BookingServices.h"
#include "app/core/AppState.h"
#include "app/core/Statements.h"
#include "app/core/schema/EnsureSchema.h"
#include "app/core/settings/systune.h"
#include "app/messaging/WebSettings.h"
#include "app/messaging/WhatsAppMessages.h"
#include "app/messaging/frmLinkTowhatsApp.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "platform/crypto/SecretBox.h"
#include "platform/ui/Grid.h"
#include "support/LabDatabase.h"
#include "support/app/GeneralTuning.h"
#include "support/app/LabKeyAnswers.h"

using namespace testsupport;
using namespace messagingtest;

// Catches the pages the program hands to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by name through the meta-object, so it has to stay a slot of a
    // Q_OBJECT class, and the .moc include at the end has to stay too.
    void open(const QUrl& url) { opened << url; }
};

namespace {

class WhatsAppSettings : public LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        // A skip or a fatal failure in the base set-up only leaves that function. Without this
        // return the lines below would run with no database behind them.
        if (IsSkipped() || HasFatalFailure()) return;
        crypto::setKeyFilePath(lab.folder.file(QStringLiteral("wa.key")));
        crypto::createKeyFile();
        CreateDeclaredTables({QStringLiteral("whatsappMsgSetting")});
        // A sealed password is longer than the text it holds, so the column is widened before
        // anything is saved.
        core::ExecuteSql(
            core::WidenColumnSql({QStringLiteral("whatsappMsgSetting"), QStringLiteral("pass"), 255,
                                  QStringLiteral("varchar(255)")}));
        lab.setSetting(QLatin1String(messaging::kWhatsAppNamespaceSetting), kNamespace);
        shell::RegisterShellWindows();
    }
    void TearDown() override {
        // The booking services are shared by the whole process. The sender is taken out before the
        // database goes, so no later test sends through it.
        booking::bookingServices().sendWhatsAppForLab = nullptr;
        LabDatabaseTest::TearDown();
    }
    int rows() {
        return lab.text(QStringLiteral("select count(*) from whatsappMsgSetting")).toInt();
    }
    // Has no where clause, so it relies on the table holding a single row.
    QString storedPass() { return lab.text(QStringLiteral("select pass from whatsappMsgSetting")); }
    void clickRow(ui::Grid* grid, int row) {
        // The rectangle is in viewport coordinates, so the click goes to the viewport and not to
        // the grid. Column 0 is used because the tag column is hidden and offers nothing to click.
        const QRect r = grid->visualItemRect(grid->item(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    }
};

TEST_P(WhatsAppSettings, TheMenuOpensOneWindowThatSavesOneRow) {
    shell::MDIForm1 main;
    main.runMenu(QStringLiteral("mnulinktowhatsapp"));
    main.runMenu(QStringLiteral("mnulinktowhatsapp"));
    // Searches everything below the main window, so a second window opened by the second menu call
    // would be counted.
    const auto windows = main.findChildren<messaging::frmLinkTowhatsApp*>();
    ASSERT_EQ(windows.size(), 1);
    QWidget* w = windows.front();
    EXPECT_EQ(w->windowTitle(), "Link To Whats App");
    for (const char* name :
         {"txtAccount", "txtPassword", "txtmobprifix", "txtbookingmessage", "txtreportprintmsg"})
        EXPECT_TRUE(child<QLineEdit>(w, name)->text().isEmpty()) << name;
    for (const char* name : {"chkLinktowhatsapp", "chksendmsgbooking", "chkmsgReportprint"})
        EXPECT_FALSE(child<QCheckBox>(w, name)->isChecked()) << name;
    EXPECT_EQ(child<QLineEdit>(w, "txtPassword")->echoMode(), QLineEdit::Password);
    auto* fg1 = child<ui::Grid>(w, "fg1");
    // Row 0 holds no tag: the five tags sit in rows 1 to 5, and clickRow below counts the same
    // way, so row 3 is the amount.
    ASSERT_EQ(fg1->rows(), 6);
    QStringList captions, tags;
    for (int r = 1; r < fg1->rows(); ++r) {
        captions << fg1->textMatrix(r, 0);
        tags << fg1->textMatrix(r, 1);
    }
    EXPECT_EQ(captions, (QStringList{"labno", "Pat No", "Amount", "Mobile No", "Patient Name"}));
    EXPECT_EQ(tags,
              (QStringList{"<<labno>>", "<<patno>>", "<<amt>>", "<<mobileno>>", "<<Patient>>"}));
    // Either way of hiding the tag column will do.
    EXPECT_TRUE(fg1->isColumnHidden(1) || fg1->columnWidth(1) == 0);

    auto* booking = child<QLineEdit>(w, "txtbookingmessage");
    QTest::keyClicks(booking, QStringLiteral("Paid"));
    QTest::mouseClick(child<QPushButton>(w, "cmdcopyintestbooking"), Qt::LeftButton);
    // Copying appends a space and then the chosen tag. No row has been clicked yet, so "Paid" only
    // gains the space; once <<amt>> is chosen, the next copy adds " <<amt>>" to "Paid ", which
    // gives the two spaces expected below.
    EXPECT_EQ(booking->text(), "Paid ");
    clickRow(fg1, 3);
    EXPECT_EQ(child<QLineEdit>(w, "txtTag")->text(), "<<amt>>");
    QTest::mouseClick(child<QPushButton>(w, "cmdcopyintestbooking"), Qt::LeftButton);
    EXPECT_EQ(booking->text(), "Paid  <<amt>>");
    clickRow(fg1, 5);
    QTest::mouseClick(child<QPushButton>(w, "cmdcopyinreport"), Qt::LeftButton);
    // An empty field gets the space as well, so the text starts with one. Both copy buttons take
    // the tag from the last clicked row.
    EXPECT_EQ(child<QLineEdit>(w, "txtreportprintmsg")->text(), " <<Patient>>");

    QTest::mouseClick(child<QCheckBox>(w, "chkLinktowhatsapp"), Qt::LeftButton);
    QTest::mouseClick(child<QCheckBox>(w, "chksendmsgbooking"), Qt::LeftButton);
    QTest::keyClicks(child<QLineEdit>(w, "txtAccount"), QStringLiteral("acct"));
    QTest::keyClicks(child<QLineEdit>(w, "txtPassword"), QStringLiteral("secret word"));
    QTest::keyClicks(child<QLineEdit>(w, "txtmobprifix"), QStringLiteral("+91"));
    // The first password the database keeps makes its laboratory key; the second
    // save uses it.
    expectLabKeyMade(prompts);
    prompts.expectMessage(QStringLiteral("Saved Successfully"));
    QTest::mouseClick(child<QPushButton>(w, "cmdok"), Qt::LeftButton);
    prompts.expectMessage(QStringLiteral("Saved Successfully"));
    QTest::mouseClick(child<QPushButton>(w, "cmdok"), Qt::LeftButton);
    EXPECT_TRUE(w->isVisible() || !main.isVisible());
    // Neither save closes the window or opens another.
    EXPECT_EQ(main.findChildren<messaging::frmLinkTowhatsApp*>().size(), 1);
    // Two saves leave one row: the second one must not add its own.
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(lab.text(QStringLiteral("select testbookmsg from whatsappMsgSetting")),
              "Paid  <<amt>>");
    // The link box was ticked and the report box was not, so the two flags differ and swapped
    // columns would show here.
    EXPECT_EQ(lab.text(QStringLiteral("select isSend from whatsappMsgSetting")).toInt(), 1);
    EXPECT_EQ(lab.text(QStringLiteral("select isSendToRep from whatsappMsgSetting")).toInt(), 0);
    // An assertion, because the next line opens the stored text as a sealed one.
    ASSERT_TRUE(core::IsLabSealed(storedPass()));
    EXPECT_EQ(OpenedLabSecret(storedPass()), "secret word");
    // Looks for the first word alone, so a log that holds only part of the password fails too.
    for (const char* log : {"Query.txt", "Error.txt"})
        EXPECT_FALSE(fileText(lab.folder.file(QLatin1String(log))).contains("secret")) << log;

    // Cancel unloads it: the next opening loads the stored row.
    QTest::mouseClick(child<QPushButton>(w, "cmdcancel"), Qt::LeftButton);
    // The cancelled window goes by a deferred delete, which otherwise waits for an event loop.
    // This call delivers it now, for all objects; without it the old window could still be found
    // below main.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.findChildren<messaging::frmLinkTowhatsApp*>().isEmpty());
    main.runMenu(QStringLiteral("mnulinktowhatsapp"));
    ASSERT_EQ(main.findChildren<messaging::frmLinkTowhatsApp*>().size(), 1);
    // The old pointer refers to the deleted window, so it is fetched again before use.
    w = main.findChildren<messaging::frmLinkTowhatsApp*>().front();
    EXPECT_EQ(child<QLineEdit>(w, "txtPassword")->text(), "secret word");
    EXPECT_TRUE(child<QCheckBox>(w, "chksendmsgbooking")->isChecked());
    // The list is a copy, so closing windows while walking it does not disturb the loop.
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList()) sub->close();
}

TEST_P(WhatsAppSettings, TheTestSendUsesTheTypedValues) {
    SoapPeer peer(kNamespace);
    ASSERT_GT(peer.port(), 0);
    lab.setSetting(QLatin1String(messaging::kWhatsAppUrlSetting),
                   peer.url(QStringLiteral("/qorsmsmanage/qorWebService.asmx?op=sendSMS")));
    // A row stored in the clear: read, sent, and sealed at the next save.
    lab.conn->execute(
        QStringLiteral("insert into whatsappMsgSetting (isSend, account, pass, isSendToBook, "
                       "isSendToRep, mobprifix) values (1, 'acct', 'clear pw', 1, 1, '+91')"));
    // The window loads the row when it is built, so the insert has to come first.
    messaging::frmLinkTowhatsApp w;
    auto* pass = child<QLineEdit>(&w, "txtPassword");
    EXPECT_EQ(pass->text(), "clear pw");

    // Nothing to send to: nothing sent, nothing shown.
    child<QLineEdit>(&w, "txtmobprifix")->clear();
    EXPECT_FALSE(w.sendTest());
    EXPECT_EQ(peer.received(), 0);

    // Prefix and number are each trimmed before they are joined: " +91 " and " 9800000002 " arrive
    // as +919800000002.
    child<QLineEdit>(&w, "txtmobprifix")->setText(QStringLiteral(" +91 "));
    child<QLineEdit>(&w, "txtmobileno")->setText(QStringLiteral(" 9800000002 "));
    // The tag is not filled in for a test message. It arrives as typed, with its angle brackets
    // escaped.
    child<QLineEdit>(&w, "txtmsg")->setText(QStringLiteral("Hi <<labno>>"));
    pass->setText(QStringLiteral("typed pw"));
    prompts.expectMessage(QStringLiteral("Send Successfully"));
    QTest::mouseClick(child<QPushButton>(&w, "cmdSend"), Qt::LeftButton);
    const auto requests = peer.requests(1);
    ASSERT_EQ(requests.size(), 1u);
    QStringList values;
    for (const auto& v : requests[0]["values"].toArray()) values << v.toString();
    EXPECT_EQ(values,
              (QStringList{"acct", "typed pw", "+919800000002", "Hi &lt;&lt;labno&gt;&gt;"}));
    // Sending uses the typed password but does not store it; only the save below does.
    EXPECT_EQ(storedPass(), "clear pw");

    // The row was inserted unsealed, so this database has no laboratory key yet and the save makes
    // one.
    expectLabKeyMade(prompts);
    prompts.expectMessage(QStringLiteral("Saved Successfully"));
    ASSERT_TRUE(w.save());
    EXPECT_EQ(OpenedLabSecret(storedPass()), "typed pw");
    for (const char* log : {"Query.txt", "Error.txt"})
        EXPECT_FALSE(fileText(lab.folder.file(QLatin1String(log))).contains("typed pw")) << log;
}

TEST_P(WhatsAppSettings, ClickHereOpensTheSignUpPageOfTheSettings) {
    lab.setSetting(QLatin1String(messaging::kWhatsAppSignUpSetting),
                   QStringLiteral("http://signup.example.test/register"));
    UrlCatcher catcher;
    // The handler holds for the whole process, so it is removed straight after the click, while
    // the catcher still exists.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    messaging::frmLinkTowhatsApp w;
    QTest::mouseClick(child<QLabel>(&w, "lblclickhere"), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl("http://signup.example.test/register")});
}

// The link's service address and namespace have rows of their own from the
// start-up's settings step, so General Tuning sets them and the messages go there.
TEST_P(WhatsAppSettings, TheServiceAddressAndNamespaceAreSetInGeneralTuning) {
    const QStringList codes{QLatin1String(messaging::kWhatsAppUrlSetting),
                            QLatin1String(messaging::kWhatsAppNamespaceSetting)};
    // SetUp has already written the namespace row. Both rows go, so the counts below show only
    // what DefineMessagingSettings adds.
    for (const QString& code : codes)
        lab.conn->execute(QStringLiteral("delete from systun where code = ?"), {code});
    messaging::DefineMessagingSettings();
    messaging::DefineMessagingSettings();  // once only
    // "1|" is a count of one followed by an empty value: the second call added no duplicate, and
    // the new rows start without a value.
    for (const QString& code : codes)
        EXPECT_EQ(lab.rowsOf(QStringLiteral("select count(*), max(value) from systun where "
                                            "code = '%1'")
                                 .arg(code)),
                  QStringList{"1|"})
            << code.toStdString();

    // This namespace differs from the one SetUp stored, so the SOAP action checked at the end can
    // only come from what was typed.
    SoapPeer peer(QStringLiteral("http://wa.example.test/"));
    ASSERT_GT(peer.port(), 0);
    const QString address = peer.url(QStringLiteral("/wa/service.asmx?op=sendSMS"));
    core::app().currentUserRole = QStringLiteral("MANAGER");
    bool set = false;
    // Must be registered before the menu runs: it types and presses OK while runMenu is still busy
    // with the window. The flag proves that it was called at all.
    testsupport::whenShown(QStringLiteral("systune"), [&](QWidget* w) {
        testsupport::typeInGeneralTuning(
            static_cast<core::systune*>(w),
            {{codes[0], address}, {codes[1], QStringLiteral("http://wa.example.test/")}});
        QTest::mouseClick(child<QPushButton>(w, "OK"), Qt::LeftButton);
        set = true;
    });
    shell::MDIForm1 main;
    main.runMenu(QStringLiteral("mnugen"));
    EXPECT_TRUE(set);
    EXPECT_EQ(messaging::WhatsAppServiceUrl(), address);

    // Account and password are passed in directly, so the empty whatsappMsgSetting table does not
    // matter here.
    EXPECT_TRUE(messaging::SendWhatsAppMessage(QString(), QStringLiteral("Hello"),
                                               QStringLiteral("acct"), QStringLiteral("pw"),
                                               QString(), QStringLiteral("9800000003")));
    const auto requests = peer.requests(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["path"].toString(), "/wa/service.asmx?op=sendSMS");
    // The action is the namespace with the method name put straight after it, so the namespace
    // needs its closing slash.
    EXPECT_EQ(requests[0]["soap_action"].toString(), "http://wa.example.test/sendSMS");
}

INSTANTIATE_TEST_SUITE_P(Databases, WhatsAppSettings,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         labBackendName);

}  // namespace

#include "WhatsAppSettingsTest.moc"
