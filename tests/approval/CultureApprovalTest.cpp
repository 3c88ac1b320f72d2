// A culture's findings are its values: a microbiology report whose only test is a
// culture is approved from result entry's F9 like any other, and every check of
// the approvals, the report and the lists that asks whether a result is there
// answers by one rule.
#include <QPushButton>

#include "ApprovalFixture.h"
#include "app/approval/frmLabApprovalDetail.h"
#include "app/booking/BookingRegister.h"
#include "app/labreport/ReportRowsInput.h"

using namespace approvaltest;

namespace {

class CultureApproval : public ApprovalTest {
protected:
    void SetUp() override {
        ApprovalTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        completeReportApprovalBy("chief");
        report->head("MICRO", "MICROBIOLOGY", 3);
        report->test("URC", "Urine Culture", "MICRO", 1, "CULTURE");
        report->test("DIFF", "Differential Count", "HAEM", 2, "SUB HEADING");
        report->antibiotic("AMP", "Ampicillin", "PEN");
        // LB1 becomes a culture alone, as result entry stores one: the findings in
        // its culture rows, the test row performed and without a value.
        exec("delete from labtest where labno = 'LB1'");
        culture("LB1");
    }
    void culture(const QString& labno) {
        report->result(labno, "URC", 3, "");
        exec("update labtest set tval = null where labno = ? and tcode = 'URC'", {labno});
        report->cultureLine(labno, "URC", 0, "SPEC", "Urine");
        report->cultureLine(labno, "URC", 3, "ORG", "Escherichia coli");
        report->cultureLine(labno, "URC", 7, "MED", "S", "AMP");
    }
};

TEST_P(CultureApproval, ACultureOnlyLabNumberIsApprovedFromF9) {
    EXPECT_EQ(printed(), std::make_pair(true, QString()));
    loginAs("chief");
    bool opened = false;
    pressF9({{"frmLabApprovalDetail", [&](QWidget* d) {
                  opened = true;
                  prompts.expectMessage("Approval Saved");
                  click(d, "cmdapprove");
              }}});
    EXPECT_TRUE(opened) << "F9 refused the culture as holding no value";
    EXPECT_EQ(one("select ApprovedBy from labm where labno = 'LB1'"), "CHIEF");
    EXPECT_EQ(printed(), std::make_pair(false, QString("Approved By DR. CHIEF PATHOLOGIST")));
}

// Each check that asks whether a lab number's test row holds a result, over the
// kinds of row a page leaves: the register's approval key and F9, the tests the
// approver is asked about, the report's "no results", the register's colours.
TEST_P(CultureApproval, EveryCheckOfAResultGoesByOneRule) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> rows;
        bool holds;
        QStringList without;  // the tests the approver is asked about
        bool performed, partly;
    };
    const std::vector<Case> cases{
        {"a culture's findings alone",
         [&](const QString& l) { culture(l); },
         true,
         {},
         true,
         false},
        {"a value",
         [&](const QString& l) { report->result(l, "T1", 1, "13"); },
         true,
         {},
         true,
         false},
        {"a sub heading performed, nothing else",
         [&](const QString& l) {
             report->result(l, "DIFF", 1, "");
             report->result(l, "T1", 2, "", false);
         },
         false,
         {"Haemoglobin"},
         false,
         false},
        {"a sub heading and a value",
         [&](const QString& l) {
             report->result(l, "DIFF", 1, "");
             report->result(l, "T1", 2, "13");
         },
         true,
         {},
         true,
         false},
        {"a value and a culture not done",
         [&](const QString& l) {
             report->result(l, "T1", 1, "13");
             report->result(l, "URC", 2, "", false);
         },
         true,
         {"Urine Culture"},
         false,
         true},
        {"nothing performed",
         [&](const QString& l) { report->result(l, "T2", 1, "", false); },
         false,
         {"Glucose"},
         false,
         false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString labno = QStringLiteral("LR%1").arg(++n);
        report->booking(labno, "P1", "Meera Iyer");
        c.rows(labno);
        EXPECT_EQ(booking::LabHasResults(labno), c.holds);
        EXPECT_EQ(labreport::CountPerformedTests(labno, *lab.conn) > 0, c.holds);
        EXPECT_EQ(booking::BookedTestsWithoutResult(labno), c.without);
        EXPECT_EQ(booking::IsLabPartlyPerformed(labno), c.partly);
        booking::RegisterCriteria all;
        all.dates = booking::SearchDates::DontRemember;
        for (const booking::RegisterRow& r : booking::SearchBookingRegister(all))
            if (r.labno.trimmed() == labno) {
                EXPECT_EQ(r.performed, c.performed);
                EXPECT_EQ(r.partlyPerformed, c.partly);
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, CultureApproval, bothDatabases(), testsupport::labBackendName);

}  // namespace
