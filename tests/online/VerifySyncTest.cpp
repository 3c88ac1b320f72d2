// The verification and sync test screens against the portal peer, opened as the
// program opens them.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QStyle>

#include "UploadFixture.h"
#include "app/online/frmCorvantisOnlienUpdload.h"
#include "app/online/frmCorvantisOnlienVerify.h"
#include "app/online/frmCorvantisSyncData.h"
#include "platform/ui/Twips.h"
#include "support/WhenShown.h"

using namespace testsupport;
using namespace onlinetest;

namespace {

class VerifyAndSync : public UploadTest {
protected:
    template <class Screen>
    Screen* latest(shell::MDIForm1& main) {
        const auto screens = main.findChildren<Screen*>();
        EXPECT_FALSE(screens.isEmpty());
        return screens.isEmpty() ? nullptr : screens.back();
    }
    // Uploads the day through Upload Data and returns that screen.
    online::frmCorvantisOnlienUpdload* uploadDay(shell::MDIForm1& main) {
        main.runMenu(QStringLiteral("mnuUploadData"));
        auto* s = latest<online::frmCorvantisOnlienUpdload>(main);
        child<QLineEdit>(s, "txtservice")->setText(portalUrl());
        click(child<QPushButton>(s, "cmdSave"));
        child<zvDate>(s, "dtValue")->setValue(day().datePart());
        click(child<QPushButton>(s, "cmdUpload"));
        return s;
    }
    QStringList statusRows(ui::Grid* g) {
        QStringList out;
        for (int r = 1; r < g->rows(); ++r)
            if (!g->textMatrix(r, 0).isEmpty())
                out << g->textMatrix(r, 0) + QLatin1Char('|') + g->textMatrix(r, 1);
        out.sort();
        return out;
    }
    static void closeAll(shell::MDIForm1& main) {
        for (QMdiSubWindow* sub : main.mdiArea()->subWindowList()) sub->close();
    }
};

TEST_P(VerifyAndSync, EachBookingOfTheDayIsComparedWithThePortalsCopy) {
    startPortal();
    const QString same = book({"CBC"});
    const QString cased = book({"ESR"});
    const QString renamed = book({"GLU"});
    const QString late = book({"GLU"}, 23, 59);
    lab.conn->execute(QStringLiteral("update labm set tdate = ? where labno = ?"),
                      {base::DateTime::fromParts(2023, 12, 15, 23, 59, 30), late});
    shell::MDIForm1 main;
    uploadDay(main);
    const QString missing = book({"CBC"});  // booked after the upload
    // Differences of case, blanks and time of day are no differences.
    const auto onPortal = [&](const QString& set, const QString& labno) {
        portal->execute(QStringLiteral("update labm set ") + set + " where labno = '" + labno +
                        "'");
    };
    onPortal(QStringLiteral("tdate = '2023-12-15 08:00:00'"), same);
    onPortal(QStringLiteral("REFCON = ' dr1 '"), cased);
    onPortal(QStringLiteral("REFCON = 'DR9'"), renamed);
    portal->execute(QStringLiteral("update patient set name = upper(name) || '  '"));

    lab.setSetting(QLatin1String(online::kDefaultPortalUrlSetting), portalUrl());
    main.runMenu(QStringLiteral("labOnlineVerify"));
    auto* v = latest<online::frmCorvantisOnlienVerify>(main);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->windowTitle(), "Corvantis Online Verify");
    EXPECT_EQ(child<QLabel>(v, "Label1")->text(),
              "Choose Date for Verify  Data to Corvantis Portal");
    EXPECT_EQ(child<QPushButton>(v, "cmdVerify")->text(), "Verify Data");
    auto* grid = child<ui::Grid>(v, "grd_Show");
    EXPECT_EQ(grid->textMatrix(0, 0), "Lab No.");
    EXPECT_EQ(grid->textMatrix(0, 1), "Check Status");
    // Each heading and status shows whole: its text between the cell's margins.
    const auto expectWhole = [grid](int col, const QString& text) {
        const int margins =
            2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
        EXPECT_GE(ui::twipsToPixels(grid->colWidth(col)),
                  grid->fontMetrics().horizontalAdvance(text) + margins)
            << text.toStdString();
    };
    EXPECT_GE(grid->colWidth(0), 1500);
    EXPECT_GE(grid->colWidth(1), 1000);
    expectWhole(0, "Lab No.");
    expectWhole(1, "Check Status");
    child<zvDate>(v, "dtValue")->setValue(day().datePart());
    peer->clearRequests();
    click(child<QPushButton>(v, "cmdVerify"));
    EXPECT_EQ(statusRows(grid),
              QStringList({same + "|vALUE sAME", cased + "|vALUE sAME", renamed + "|vALUE not sAME",
                           late + "|vALUE sAME", missing + "|Not on portal"}));
    expectWhole(1, "Check Status");
    expectWhole(1, "vALUE not sAME");
    expectWhole(0, missing);
    for (const QJsonObject& r : peer->requests())
        ExpectSoapRequest(r, kPortalNamespace, QStringLiteral("getData"));
    EXPECT_EQ(peer->received(), 5);
    closeAll(main);
}

TEST_P(VerifyAndSync, TheSyncTestScreenOffersThePortalsCallsOneByOne) {
    startPortal();
    const QString first = book({"CBC"});
    shell::MDIForm1 main;
    auto* upload = uploadDay(main);
    const QString second = book({"ESR"});
    const QString flagsBefore =
        lab.rowsOf(QStringLiteral("select labno, isuploaded from labm order by labno")).join(";");

    // F10 on the upload screen.
    main.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
    auto* grid = child<ui::Grid>(upload, "grd_Show");
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F10);
    auto* s = latest<online::frmCorvantisSyncData>(main);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->windowTitle(), "Sync Data for Corvantis");
    EXPECT_EQ(child<QLabel>(s, "lblWebservice")->text(), "Service Location");
    EXPECT_EQ(child<QLineEdit>(s, "txtservice")->text(), portalUrl());

    peer->clearRequests();
    click(child<QPushButton>(s, "cmdcomparestruct"));
    EXPECT_EQ(peer->received(), 10);

    // Every booking of the day, sent or not; the flags stay.
    peer->clearRequests();
    child<zvDate>(s, "dtupload")->setValue(day().datePart());
    click(child<QPushButton>(s, "cmdSync"));
    EXPECT_EQ(peer->received(), 2);
    EXPECT_EQ(
        lab.rowsOf(QStringLiteral("select labno, isuploaded from labm order by labno")).join(";"),
        flagsBefore);
    EXPECT_EQ(portalRows(QStringLiteral("select labno from labm order by labno")),
              QStringList({first, second}));

    // Only a select goes to the portal.
    auto* query = child<QLineEdit>(s, "txtqry");
    query->setText(QStringLiteral("delete from labm"));
    prompts.expectMessage(QStringLiteral("Only a select can be sent to the portal."));
    peer->clearRequests();
    click(child<QPushButton>(s, "cmdGet"));
    EXPECT_EQ(peer->received(), 0);
    query->setText(QStringLiteral("  SELECT labno, pcode from labm order by labno"));
    click(child<QPushButton>(s, "cmdGet"));
    auto* fg1 = child<ui::Grid>(s, "fg1");
    EXPECT_EQ(fg1->textMatrix(0, 0), "labno");
    EXPECT_EQ(fg1->textMatrix(1, 0), first);
    EXPECT_EQ(fg1->textMatrix(2, 0), second);

    peer->clearRequests();
    click(child<QPushButton>(s, "cmdSetData"));
    const auto sent = peer->requests(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["values"].toArray()[0].toString(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?><Queries><Query>insert into "
              "labm(labno) values('ttlll')</Query><Query>insert into Patient(code,name) "
              "values('tt001','RAH&lt; &amp; PL &gt;')</Query></Queries>");
    EXPECT_EQ(portalRows(QStringLiteral("select name from patient where code = 'tt001'")),
              QStringList({"RAH< & PL >"}));

    // A refused call reaches the user.
    peer->stop();
    prompts.expectMessageContaining(QStringLiteral("Error :"));
    click(child<QPushButton>(s, "cmdcomparestruct"));
    closeAll(main);
}

INSTANTIATE_TEST_SUITE_P(Databases, VerifyAndSync,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         labBackendName);

}  // namespace
