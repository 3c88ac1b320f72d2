#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include "MessagingTestTools.h"
#include "WebPeers.h"
#include "app/booking/BookingServices.h"
#include "app/messaging/frmSMSSetting.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "platform/ui/Grid.h"
#include "support/LabDatabase.h"

using namespace testsupport;
using namespace messagingtest;

namespace {

class SmsSettings : public LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CreateDeclaredTables({QStringLiteral("SMSSetting"), QStringLiteral("SMSStrSetting")});
        shell::RegisterShellWindows();
    }
    void TearDown() override {
        booking::bookingServices().sendWhatsAppForLab = nullptr;
        LabDatabaseTest::TearDown();
    }
    void storeString(const QString& text) {
        lab.conn->execute(QStringLiteral("delete from SMSStrSetting"));
        lab.conn->execute(QStringLiteral("insert into SMSStrSetting (stringID, SMSStr, IsChecked) "
                                         "values (1, ?, 0)"),
                          {text});
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
};

TEST_P(SmsSettings, TheMenuMakesANewWindowEachTimeAndExitHidesIt) {
    shell::MDIForm1 main;
    main.runMenu(QStringLiteral("mnuSMSSetting"));
    main.runMenu(QStringLiteral("mnuSMSSetting"));
    const auto windows = main.findChildren<messaging::frmSMSSetting*>();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows[0]->windowTitle(), "SMS Settings");
    auto* sub = qobject_cast<QMdiSubWindow*>(windows[0]->parentWidget());
    ASSERT_TRUE(sub);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    click(child<QPushButton>(windows[0], "cmdExit"));
    EXPECT_FALSE(sub->isVisible());
    EXPECT_EQ(main.findChildren<messaging::frmSMSSetting*>().size(), 2);
    for (QMdiSubWindow* s : main.mdiArea()->subWindowList()) s->close();
}

TEST_P(SmsSettings, TheStringFrameSavesTheGatewayStringAndTheTestFrameFollowsIt) {
    messaging::frmSMSSetting w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* frame = child<QGroupBox>(&w, "Frame2");
    auto* testing = child<QGroupBox>(&w, "Frame3");
    auto* text = child<QLineEdit>(&w, "txtSMSStr");
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(testing->isVisible());
    click(child<QLabel>(&w, "Label4"));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(text->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&w, "Command1")->isEnabled());
    click(child<QPushButton>(&w, "cmdChange"));
    EXPECT_TRUE(text->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&w, "cmdChange")->isEnabled());
    QTest::keyClicks(text, QStringLiteral("   "));
    prompts.expectMessage(QStringLiteral("SMS string Saved Successfully"));
    click(child<QPushButton>(&w, "Command1"));
    EXPECT_FALSE(testing->isVisible());
    EXPECT_EQ(lab.conn->query(QStringLiteral("select SMSStr from SMSStrSetting")).value(0).asText(),
              "   ");
    text->setText(QStringLiteral("http://gw.example.test/send?to=[MM]&text=[SMS]"));
    prompts.expectMessage(QStringLiteral("SMS string Saved Successfully"));
    click(child<QPushButton>(&w, "Command1"));
    EXPECT_TRUE(testing->isVisible());
    EXPECT_EQ(lab.text(QStringLiteral("select count(*) from SMSStrSetting")).toInt(), 1);
    EXPECT_EQ(lab.text(QStringLiteral("select stringID from SMSStrSetting")).toInt(), 1);
    EXPECT_EQ(lab.text(QStringLiteral("select IsChecked from SMSStrSetting")).toInt(), 0);
    click(child<QLabel>(&w, "Label6"));
    EXPECT_FALSE(frame->isVisible());

    // Opened again, the stored string shows the test frame.
    messaging::frmSMSSetting again;
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_TRUE(child<QGroupBox>(&again, "Frame3")->isVisible());
    EXPECT_EQ(child<QLineEdit>(&again, "txtSMSStr")->text(),
              "http://gw.example.test/send?to=[MM]&text=[SMS]");
}

TEST_P(SmsSettings, TheEventTextsAreTwoRowsAndTheTagsCopyOnlyWhenChosen) {
    messaging::frmSMSSetting w;
    auto* fg1 = child<ui::Grid>(&w, "fg1");
    ASSERT_EQ(fg1->rows(), 5);
    EXPECT_EQ(fg1->textMatrix(4, 0), "Mobile No");
    EXPECT_EQ(fg1->textMatrix(4, 1), "<<mobnof>>");
    EXPECT_EQ(child<QLabel>(&w, "Label9")->text(),
              "these are the predefine tags  ,which is replaced by its original value");
    auto* body1 = child<QLineEdit>(&w, "txtSMSLAbRpt");
    body1->setText(QStringLiteral("  Report of "));
    click(child<QPushButton>(&w, "cmdCopy2Body1"));
    EXPECT_EQ(body1->text(), "  Report of ");
    const QRect r = fg1->visualItemRect(fg1->item(4, 0));
    QTest::mouseClick(fg1->viewport(), Qt::LeftButton, {}, r.center());
    click(child<QPushButton>(&w, "cmdCopy2Body1"));
    EXPECT_EQ(body1->text(), "  Report of  <<mobnof>>");
    child<QLineEdit>(&w, "txtSMSRptPrint")->setText(QStringLiteral(" Printed "));
    prompts.expectMessage(QStringLiteral("SMS Setting Saved Successfully"));
    click(child<QPushButton>(&w, "cmdOk"));
    prompts.expectMessage(QStringLiteral("SMS Setting Saved Successfully"));
    ASSERT_TRUE(w.saveEvents());
    EXPECT_EQ(lab.text(QStringLiteral("select count(*) from SMSSetting")).toInt(), 2);
    EXPECT_EQ(lab.text(QStringLiteral("select SMSFor from SMSSetting where SMSID = 1")),
              "Sms On Lab Report");
    EXPECT_EQ(lab.text(QStringLiteral("select SMSFor from SMSSetting where SMSID = 2")),
              "Sms On Report Print");
    EXPECT_EQ(lab.text(QStringLiteral("select SMSText from SMSSetting where SMSID = 1")),
              "Report of  <<mobnof>>");
    EXPECT_EQ(lab.text(QStringLiteral("select SMSText from SMSSetting where SMSID = 2")),
              "Printed");
    EXPECT_EQ(lab.text(QStringLiteral("select sum(ISSendSMS) from SMSSetting")).toInt(), 0);

    click(child<QPushButton>(&w, "cmdReset"));
    EXPECT_EQ(child<QLineEdit>(&w, "txtMobNo")->text(), "0");
    EXPECT_TRUE(child<QLineEdit>(&w, "txtmsg")->text().isEmpty());

    // Loaded again, with the first switch on.
    lab.conn->execute(QStringLiteral("update SMSSetting set ISSendSMS = 1 where SMSID = 1"));
    messaging::frmSMSSetting again;
    EXPECT_TRUE(child<QCheckBox>(&again, "chkSMSLabReport")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(&again, "chkSMSRptPrint")->isChecked());
    EXPECT_EQ(child<QLineEdit>(&again, "txtSMSRptPrint")->text(), "Printed");
}

TEST_P(SmsSettings, TheTestSendFillsTheStoredStringWithEncodedValues) {
    HttpPeer peer;
    ASSERT_GT(peer.port(), 0);
    lab.setSetting(QLatin1String(messaging::kSmsReachabilityPageSetting),
                   peer.url(QStringLiteral("/check")));
    messaging::frmSMSSetting w;
    prompts.expectMessage(QStringLiteral("SMS string not exist ,save SMS String first"));
    EXPECT_FALSE(w.sendTest());
    peer.clearRequests();

    storeString(
        peer.url(QStringLiteral("/send?user=lab&key=k3y&to=[MM]&alt=[MM]&low=[mm]&text=[SMS]")));
    child<QLineEdit>(&w, "txtSMSStr")->setText(QStringLiteral("http://elsewhere.example.test/"));
    const QString message = QStringLiteral("A&B 50% #1 +ve रमेश");
    child<QLineEdit>(&w, "txtMobNo")->setText(QStringLiteral("98 765"));
    child<QLineEdit>(&w, "txtmsg")->setText(message);
    peer.getReply(QStringLiteral("Sent\\n\\rID 7\nnext"));
    prompts.expectMessage(QStringLiteral("SentID 7\nnext"));
    click(child<QPushButton>(&w, "cmdSend"));
    const auto requests = peer.requests(2);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0]["path"].toString(), "/check");
    const QUrlQuery query(QUrl(requests[1]["path"].toString()).query(QUrl::FullyEncoded));
    EXPECT_EQ(query.queryItemValue("to", QUrl::FullyDecoded), "98 765");
    EXPECT_EQ(query.queryItemValue("alt", QUrl::FullyDecoded), "98 765");
    EXPECT_EQ(query.queryItemValue("low", QUrl::FullyDecoded), "[mm]");
    EXPECT_EQ(query.queryItemValue("text", QUrl::FullyDecoded), message);
    EXPECT_EQ(query.queryItems().size(), 6);

    // No internet: said so, nothing sent.
    peer.clearRequests();
    peer.getStatus(404);
    prompts.expectMessage(QStringLiteral("Check Your Internet Connection"));
    EXPECT_FALSE(w.sendTest());
    EXPECT_EQ(peer.received(), 1);
    peer.getStatus(200);

    // A gateway that cannot be reached: the failure names its host, and the address
    // with its account reaches no log.
    HttpPeer gone;
    ASSERT_GT(gone.port(), 0);
    storeString(gone.url(QStringLiteral("/send?user=lab&key=k3y&to=[MM]&text=[SMS]")));
    gone.stop();
    prompts.expectMessageContaining(QStringLiteral("127.0.0.1"));
    EXPECT_FALSE(w.sendTest());
    for (const char* log : {"Query.txt", "Error.txt"})
        EXPECT_FALSE(fileText(lab.folder.file(QLatin1String(log))).contains("k3y")) << log;
    EXPECT_FALSE(prompts.messages().join("|").contains("k3y"));
}

INSTANTIATE_TEST_SUITE_P(Databases, SmsSettings,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         labBackendName);

}  // namespace
