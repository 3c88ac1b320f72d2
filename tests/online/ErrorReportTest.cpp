// F5 of the error details window, as the start-up wires it: Error.xml, then the
// report posted to the error-report service.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QLineEdit>

#include "OnlinePeers.h"
#include "app/core/Statements.h"
#include "app/core/frmDetailError.h"
#include "app/online/PortalClient.h"
#include "app/shell/ShellWindows.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/Grid.h"
#include "support/LabDatabase.h"
#include "support/WhenShown.h"

using namespace testsupport;
using namespace onlinetest;

namespace {

class ErrorReportUpload : public LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        lab.setSetting(QLatin1String(online::kPortalNamespaceSetting), kPortalNamespace);
        shell::RegisterShellWindows();
        screen.setObjectName("frmBooking");
        auto* name = new QLineEdit(QStringLiteral("O'Neil"), &screen);
        name->setObjectName("txtName");
    }
    // Opens the window for an error on the screen and presses F5 in it.
    QString pressF5() {
        core::ForgetRecentQueries();
        core::RememberQuery(QStringLiteral("select * from labm where labno='A1'"));
        QString doc;
        whenShown("frmDetailError", [&](QWidget* w) {
            doc = static_cast<core::frmDetailError*>(w)->ReportDocument();
            auto* grid = w->findChild<ui::Grid*>("fg1");
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_F5);
        });
        core::ShowErrorDetails(QStringLiteral("Booking not saved"), {}, &screen);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // closed after F5
        return doc;
    }
    QString errorXml() const { return lab.folder.read(QStringLiteral("Error.xml")); }

    QWidget screen;
};

TEST_P(ErrorReportUpload, F5WritesErrorXmlAndSendsTheReportToTheService) {
    OnlinePeerOptions o;
    o.service = QStringLiteral("error");
    o.result = QStringLiteral("saved");
    OnlinePeer peer(o);
    ASSERT_GT(peer.port(), 0);
    lab.setSetting(QLatin1String(online::kErrorReportUrlSetting),
                   peer.url(QStringLiteral("/errorhandler/webservice/geterror.asmx")));
    const QString doc = pressF5();  // no fault: no message
    EXPECT_EQ(errorXml(), doc);
    EXPECT_TRUE(doc.startsWith("<![CDATA[<Data><IPADDRESS>"));
    EXPECT_TRUE(doc.endsWith(" </Data>]]>"));
    EXPECT_TRUE(doc.contains("<CHILDCONTROL ID=\"txtName\">O&apos;Neil</CHILDCONTROL>"));
    const auto requests = peer.requests(1);
    ASSERT_EQ(requests.size(), 1u);
    ExpectSoapRequest(requests[0], kPortalNamespace, QStringLiteral("SaveErrorDataForVB"));
    EXPECT_EQ(requests[0]["path"].toString(), "/errorhandler/webservice/geterror.asmx");
    // The service reads the document inside the CDATA section.
    EXPECT_EQ(requests[0]["values"].toArray()[0].toString(), doc.mid(9).chopped(3));
}

TEST_P(ErrorReportUpload, FaultsAndFailuresAreShownAndErrorXmlStays) {
    HttpPeer http;
    lab.setSetting(QLatin1String(online::kErrorReportUrlSetting), http.url(QStringLiteral("/e")));
    http.reply(QStringLiteral("<soap:Fault><faultstring>  report refused "
                              "</faultstring></soap:Fault>"),
               500);
    prompts.expectMessage(QStringLiteral("report refused"));
    pressF5();
    ASSERT_EQ(http.requests(1).size(), 1u);

    // Nothing listens there: the description, and the report stays for other means.
    QFile::remove(lab.folder.file(QStringLiteral("Error.xml")));
    lab.setSetting(QLatin1String(online::kErrorReportUrlSetting),
                   QStringLiteral("http://127.0.0.1:9/errorhandler/webservice/geterror.asmx"));
    prompts.expectMessageContaining(QStringLiteral("127.0.0.1"));
    const QString doc = pressF5();
    EXPECT_EQ(errorXml(), doc);

    // A new installation names no host: nothing is sent, and the setting is named.
    lab.setSetting(QLatin1String(online::kErrorReportUrlSetting), QString());
    prompts.expectMessage(QStringLiteral("The setting ERRORURL is not set, so nothing was sent."));
    pressF5();
    EXPECT_EQ(http.received(), 1);
}

INSTANTIATE_TEST_SUITE_P(Databases, ErrorReportUpload, testing::Values(LabBackend::LocalFile),
                         labBackendName);

}  // namespace
