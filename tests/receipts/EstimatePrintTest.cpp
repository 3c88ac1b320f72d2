// The estimate print over the estimate screen's two tables, opened as its print
// will open it, and the receipt viewer's sample receipt.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "app/receipts/EstimatePrint.h"
#include "app/receipts/frmreceiptviewnew.h"
#include "labreport/ReportSettingsInMemory.h"
#include "support/LabDatabase.h"
#include "support/PrivateCups.h"
#include "support/WhenShown.h"

namespace {

using testsupport::LabBackend;

// Builds the estimate print from three priced test rows and a heading table, then checks it by
// reading back the texts and positions placed on page 0. SetUp fills the tables, and the two
// static helpers turn the laid-out page into a list of texts or a single item. The tests cover the
// content and its columns, the preview window with its failure message and a real print job, and
// the receipt viewer's sample rows. Each test runs once per database backend.
class EstimatePrintTest : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before lab.conn is used.
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::CreateDeclaredTables({"panel", "printset"});
        lab.conn->execute(
            "create table tmpestimate (name varchar(100), panel varchar(100), age varchar(20), "
            "sex varchar(10), test varchar(50), cost float, precaution text)");
        lab.conn->execute("create table estimatehdft (head text, foot text)");
        // The estimate rows hold only the code PN1; the print has to look up City Insurance
        // through this row.
        lab.conn->execute("insert into panel (code, name) values ('PN1', 'City Insurance')");
        // All three rows belong to one patient. The costs are exact in binary, so the float column
        // adds no rounding to the total: 500.5 + 250 + 1000 = 1750.5.
        for (const auto& [test, cost, precaution] :
             {std::tuple{"Lipid Profile", 500.5, "12 hours fasting"},
              {"Complete Blood Count", 250.0, ""},
              {"Thyroid Profile", 1000.0, "Morning sample"}})
            lab.conn->execute(
                "insert into tmpestimate (name, panel, age, sex, test, cost, precaution) values "
                "('Asha Rao', 'PN1', '34 Years', 'F', ?, ?, ?)",
                {QString::fromLatin1(test), cost, QString::fromLatin1(precaution)});
        // Two heading rows: each line still prints once.
        for (int i = 0; i < 2; ++i)
            lab.conn->execute(
                "insert into estimatehdft (head, foot) values ('{\\rtf1 CITY LABORATORY "
                "ESTIMATE\\par}', '{\\rtf1 Rates valid for 30 days\\par}')");
    }
    void TearDown() override {
        core::ReportSettingsCache().reset();
        LabDatabaseTest::TearDown();
    }
    // Reads the first page only and drops blank items. Sections are appended to the caller's
    // string as text@section|, so pass an empty string for each report.
    static QStringList texts(report::Report& r, QString* sections = nullptr) {
        QStringList t;
        for (const auto& v : r.layout().dumpPage(0)) {
            const QJsonObject o = v.toObject();
            const QString s = o.value("text").toString().trimmed();
            if (s.isEmpty()) continue;
            t << s;
            if (sections) *sections += s + "@" + o.value("section").toString() + "|";
        }
        return t;
    }
    static QJsonObject item(report::Report& r, const QString& text) {
        for (const auto& v : r.layout().dumpPage(0))
            if (v.toObject().value("text").toString().trimmed() == text) return v.toObject();
        // This failure does not stop the test. The empty object returned reads as 0 for every
        // position, so the caller's comparison fails too instead of crashing.
        ADD_FAILURE() << "not placed: " << text.toStdString();
        return {};
    }
};

TEST_P(EstimatePrintTest, TheEstimateItsBlockLinesTotalAndFooting) {
    labreporttest::SetReportSetting("lbchkrcft", "YES");
    std::unique_ptr<report::Report> r = receipts::BuildEstimate("Typed Name");
    QString sections;
    const QStringList t = texts(*r, &sections);
    EXPECT_EQ(t.count("CITY LABORATORY ESTIMATE"), 1);
    // Counted rather than just looked for: three test rows joined to two heading rows would give
    // six lines.
    EXPECT_EQ(t.count("Lipid Profile"), 1);
    EXPECT_EQ(t.count("Thyroid Profile"), 1);
    for (const char* s : {"Asha Rao", "Date", "34 Years", "F", "City Insurance", "Test Name",
                          "Rate", "Precautions", "TOTAL AMOUNT", "1,750.50", "500.50"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(s))) << s;
    // The name passed in differs from the stored one, which shows that the printed patient comes
    // from the table.
    EXPECT_FALSE(t.contains("Typed Name"));
    // Positions on the page include the left margin; taking it off leaves the offset within the
    // report.
    EXPECT_EQ(item(*r, "Asha Rao").value("left").toInt() - r->leftMargin(), 1600);
    EXPECT_EQ(
        item(*r, "City Insurance").value("top").toInt() - item(*r, "Asha Rao").value("top").toInt(),
        800);
    // Rates and precautions end at their columns' right edges.
    const QJsonObject rate = item(*r, "500.50"), care = item(*r, "12 hours fasting");
    // Left plus width gives the right edge, so the check holds however wide the text itself is.
    EXPECT_EQ(rate.value("left").toInt() + rate.value("width").toInt() - r->leftMargin(), 5000);
    EXPECT_EQ(care.value("left").toInt() + care.value("width").toInt() - r->leftMargin(), 10000);
    EXPECT_TRUE(sections.contains("Rates valid for 30 days@PF")) << sections.toStdString();
    // Once after the total without the switch.
    labreporttest::SetReportSetting("lbchkrcft", "N");
    // The report is built again because the footing's section is expected to follow the setting:
    // PF with YES, RF3 with N.
    std::unique_ptr<report::Report> once = receipts::BuildEstimate("");
    QString onceSections;
    texts(*once, &onceSections);
    EXPECT_TRUE(onceSections.contains("Rates valid for 30 days@RF3")) << onceSections.toStdString();
}

TEST_P(EstimatePrintTest, OpenedAsTheEstimateScreenWillAndAFailingReadEndsWithAMessage) {
    bool shown = false;
    // Registered before open, as the checks run while the window is up. The flag proves they ran;
    // without it a window that never appeared would go unnoticed.
    testsupport::whenShown("winrct2", [&](QWidget* w) {
        auto* screen = qobject_cast<receipts::winrct2*>(w);
        shown = true;
        EXPECT_EQ(screen->CRViewer1->zoom(), 70);
        EXPECT_EQ(screen->windowTitle(), "Form2");
        screen->Command2->click();
    });
    EXPECT_TRUE(receipts::winrct2::open("Asha Rao", true));
    EXPECT_TRUE(shown);
    // Removing the table makes the next read fail. Only the start of the message is compared,
    // since the rest may differ between the databases.
    lab.conn->execute("drop table tmpestimate");
    prompts.expectMessageContaining("Unable to print the estimate: ");
    EXPECT_FALSE(receipts::winrct2::open("Asha Rao", false));

    REQUIRE_PRIVATE_CUPS();
    // Created again but left empty: an estimate without rows is still expected to succeed and send
    // one job.
    lab.conn->execute(
        "create table tmpestimate (name varchar(100), panel varchar(100), age varchar(20), "
        "sex varchar(10), test varchar(50), cost float, precaution text)");
    auto& cups = testsupport::PrivateCups::instance();
    // The backend's number in the name gives each run its own queue, so the job count is not mixed
    // with the other run's.
    const QString queue = QStringLiteral("estimate%1").arg(int(GetParam()));
    ASSERT_TRUE(cups.addPageQueue(queue)) << cups.reason().toStdString();
    // The first printer is blank and the second names the queue, so the job counted below has to
    // come through printer2.
    lab.conn->execute("insert into printset (printer1, printer2) values ('', ?)", {queue});
    EXPECT_TRUE(receipts::winrct2::open("Asha Rao", false));
    EXPECT_EQ(cups.jobs(queue, 1).size(), size_t(1));
}

TEST_P(EstimatePrintTest, TheReceiptViewerShowsItsSampleRows) {
    receipts::frmreceiptviewnew w;
    EXPECT_EQ(w.windowTitle(), "Receipt Viewer");
    int quantities = 0;
    QStringList shown;
    for (const auto& v : w.sampleReport().layout().dumpPage(0)) {
        const QJsonObject o = v.toObject();
        shown << o.value("text").toString().trimmed();
        // Only an item of section D2 reading exactly 2 counts, so the font and colour checks leave
        // the other items alone.
        if (o.value("section").toString() == "D2" && o.value("text").toString() == "2") {
            ++quantities;
            EXPECT_EQ(o.value("font").toString(), "Courier New");
            EXPECT_EQ(o.value("colour").toDouble(), 200);
        }
    }
    EXPECT_EQ(quantities, 4);
    EXPECT_EQ(shown.count("1"), 4);
    EXPECT_TRUE(shown.contains("ahhahaha"));
    EXPECT_TRUE(shown.contains("THIS IS STATIC FOOTER"));
}

INSTANTIATE_TEST_SUITE_P(Databases, EstimatePrintTest,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
