// Every way a lab report leaves the window marks the tests it printed, with the
// time it left, so that the desk knows what was sent and a correction after it
// asks first: printed, written to a PDF file, mailed (once the mail left).
#include <gtest/gtest.h>

#include "LabReportFixture.h"
#include "app/labreport/LabReportServices.h"
#include "app/labreport/PrintTest.h"
#include "app/shell/LabReportMenus.h"
#include "support/PdfTools.h"

using namespace labreport;
using labreporttest::ReportDatabase;
using labreporttest::SetReportSetting;

namespace {

class ReportLeaves : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        testsupport::LabDatabaseTest::SetUp();
        if (!lab.conn) return;
        db = std::make_unique<ReportDatabase>(lab);
        db->fullBooking();
        shell::RegisterLabReportMenuActions();
        SetReportSetting("lbrqhd", "Y");  // a header: the mail asks nothing about it
    }
    void TearDown() override {
        labReportServices().showEmailDialog = nullptr;
        db.reset();
        testsupport::LabDatabaseTest::TearDown();
    }
    QString printed(const QString& tcode) {
        return lab.text("select isprnt from labtest where labno = 'LB0000001' and tcode = ?",
                        {tcode});
    }
    bool printedOnKnown(const QString& tcode) {
        return lab.number(
                   "select count(*) from labtest where labno = 'LB0000001' and tcode = ? "
                   "and PrintedOn is not null",
                   {tcode}) == 1;
    }
    void unprint() { lab.conn->execute("update labtest set isprnt = 'N', PrintedOn = null"); }

    std::unique_ptr<ReportDatabase> db;
};

TEST_P(ReportLeaves, ThePdfAndAMailThatLeftMarkThePrintedTestsWithTheirTime) {
    PrintTest w;
    w.labno = "LB0000001";
    ASSERT_TRUE(w.load());
    const QString file = lab.folder.file("LabReport_LB0000001_Ram_Kumar.pdf");
    prompts.expectMessage("Report Exported to file " + file);
    ASSERT_TRUE(w.exportPdf());
    EXPECT_TRUE(testsupport::qpdfCheck(file));
    EXPECT_EQ(printed("HB"), "Y");
    EXPECT_TRUE(printedOnKnown("HB"));
    EXPECT_EQ(printed("URC"), "Y");
    // Only what the report printed: the sub heading with nothing under it did not.
    EXPECT_EQ(printed("EMPTYSH"), "N");
    EXPECT_FALSE(printedOnKnown("EMPTYSH"));

    // A mail closed unsent sent nothing; one that left marks the report.
    unprint();
    bool sends = false;
    int shown = 0;
    labReportServices().showEmailDialog = [&](const EmailReport&, QWidget*) {
        ++shown;
        return sends;
    };
    w.email();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(printed("HB"), "N");
    sends = true;
    w.email();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(printed("HB"), "Y");
    EXPECT_TRUE(printedOnKnown("GLU"));
}

INSTANTIATE_TEST_SUITE_P(Backends, ReportLeaves,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
