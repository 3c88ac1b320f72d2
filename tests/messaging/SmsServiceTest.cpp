#include <gtest/gtest.h>

#include <QJsonArray>

#include "MessagingTestTools.h"
#include "WebPeers.h"
#include "app/core/LoginLog.h"
#include "app/messaging/WebSettings.h"
#include "app/messaging/clsSMSSending.h"
#include "booking/SaveFixture.h"
#include "platform/base/ProgramFolder.h"

using namespace testsupport;
using namespace messagingtest;
using booking::BookingEntry;

namespace {

// The SMS web service client as a caller would use it, against a SOAP peer.
class SmsService : public bookingtest::SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CreateDeclaredTables({QStringLiteral("SMS_URL"), QStringLiteral("SMS_Details")});
        core::EnsureLoginLogTable();
        lab.setSetting(QLatin1String(messaging::kSmsServiceNamespaceSetting), kNamespace);
    }
    QString book(const QStringList& codes, const QString& mobile) {
        BookingEntry e = entry(codes);
        e.txtmobileno = mobile;
        EXPECT_TRUE(save(e)) << host.errors.join("\n").toStdString();
        return e.txtlabno;
    }
    void loggedInToday() {
        lab.conn->execute(
            QStringLiteral("insert into progLoginStat (code, progLoginTime) values ('1', ?)"),
            {base::DateTime::now()});
    }
    void registered(const base::DateTime& day) {
        lab.conn->execute(QStringLiteral("delete from SMS_Details"));
        lab.conn->execute(
            QStringLiteral("insert into SMS_Details (code, rdate) values ('lab@example.test', ?)"),
            {day});
    }
};

TEST_P(SmsService, TheAddressesComeFromTheirTable) {
    messaging::clsSMSSending s;
    EXPECT_EQ(s.getServiceURL(), "");
    EXPECT_EQ(s.getSiteURL(), "");
    EXPECT_EQ(s.getPATH(), base::ProgramFolder::path());
    lab.conn->execute(
        QStringLiteral("insert into SMS_URL (serviceurl, siteurl) values "
                       "('http://sms.example.test:3792/', "
                       "'http://sms.example.test:1315/')"));
    EXPECT_EQ(s.getServiceURL(), "http://sms.example.test:3792/");
    EXPECT_EQ(s.getSiteURL(), "http://sms.example.test:1315/");
    QString kind = QStringLiteral("old");
    s.IsWebConnected(kind);
    EXPECT_EQ(kind, "");
}

TEST_P(SmsService, PrintedResultsGoOutOncePerLabNumberWithAMobile) {
    SoapPeer peer(kNamespace);
    ASSERT_GT(peer.port(), 0);
    lab.conn->execute(QStringLiteral("insert into SMS_URL (serviceurl, siteurl) values (?, ?)"),
                      {peer.url(QStringLiteral("/")), peer.url(QStringLiteral("/"))});
    registered(base::DateTime::fromParts(2023, 12, 1));
    const QString withMobile = book({"CBC", "ESR"}, QStringLiteral("9800000001"));
    lab.conn->execute(QStringLiteral("update patient set mobile = '' where code <> 'P0000001'"));
    lab.conn->execute(
        QStringLiteral("update labtest set ISPRNT = 'Y', tval = '12.5' where "
                       "tcode = 'CBC'"));
    lab.conn->execute(
        QStringLiteral("update labtest set ISPRNT = 'Y', tval = ? where tcode = 'ESR'"),
        {QStringLiteral("{\\rtf1\\ansi {\\b Normal} range}")});

    // No login of today: nothing is sent.
    messaging::SendPrintedResultsSms();
    EXPECT_EQ(peer.received(), 0);

    loggedInToday();
    messaging::SendPrintedResultsSms();
    const auto requests = peer.requests(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["path"].toString(), "/Service1.asmx?");
    EXPECT_EQ(requests[0]["soap_action"].toString(), kNamespace + "SendSms");
    QStringList values;
    for (const auto& v : requests[0]["values"].toArray()) values << v.toString();
    const QString patient =
        lab.text("select pre from patient") + " " + lab.text("select name from patient");
    EXPECT_EQ(values, (QStringList{"lab@example.test", withMobile, patient, "9800000001",
                                   "Test CBC/Test ESR/", "12.5/Normal range/", "150/50/"}));

    // A lab number none of whose rows has a mobile number gets no call, and a
    // registration after the tests leaves them out.
    lab.conn->execute(QStringLiteral("update patient set mobile = ''"));
    EXPECT_TRUE(messaging::PrintedResultsToSend().empty());
    lab.conn->execute(QStringLiteral("update patient set mobile = '9800000001'"));
    EXPECT_EQ(messaging::PrintedResultsToSend().size(), 1u);
    registered(base::DateTime::fromParts(2024, 1, 1));
    EXPECT_TRUE(messaging::PrintedResultsToSend().empty());
}

INSTANTIATE_TEST_SUITE_P(Databases, SmsService,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         labBackendName);

}  // namespace
