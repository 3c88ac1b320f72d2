/*
 * Builds laboratory reports from bookings in a test database and checks the resulting rows: their
 * order, which tests are chosen, the normal ranges, the report texts and the approval state. A
 * test writes bookings and settings through ReportDatabase and LabDatabase, calls BuildReport or
 * LabReport::build(), and reads the rows, state and warnings of the report object. Settings are
 * changed between builds within one test, so a build has to pick up the current values. The suites
 * run on the local file and on MariaDB, which must give the same results.
 */
#include <gtest/gtest.h>

#include "LabReportFixture.h"
#include "app/core/RowSave.h"
#include "app/core/TableDeclarations.h"

using namespace labreport;
using labreporttest::ReportDatabase;

namespace {

// The booking used by most tests is LB0000001, filled by fullBooking(); printed() builds that one.
class LabReportBuild : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        testsupport::LabDatabaseTest::SetUp();
        // A skip in the base class returns from the base's SetUp only, so the missing connection
        // has to be checked here before it is used.
        if (!lab.conn) return;
        db = std::make_unique<ReportDatabase>(lab);
    }
    void TearDown() override {
        // Dropped while the database is still open; the base class closes it next.
        db.reset();
        testsupport::LabDatabaseTest::TearDown();
    }
    // Gives the test codes in print order, so one comparison covers both the selection and the
    // order.
    QStringList printed(LabReportRequest req = {}) {
        return labreporttest::BuildReport("LB0000001", req)->printedTests();
    }
    std::unique_ptr<ReportDatabase> db;
};

TEST_P(LabReportBuild, HeadsByTheirSerialAndTestsByLibraryOrderWhateverTheBooking) {
    db->fullBooking();
    auto report = labreporttest::BuildReport("LB0000001");
    // The sub heading with nothing of its head under it is dropped.
    EXPECT_EQ(report->printedTests(), QStringList({"HB", "DIFF", "NEUT", "WIDAL", "PS", "DLC",
                                                   "SMEAR", "GLU", "CREAT", "URC"}));
    const QStringList names = labreporttest::RowNames(*report);
    // The culture ends the report with eight rows: three with a name and five without.
    EXPECT_EQ(names.mid(names.indexOf("URC:Specimen")),
              QStringList({"URC:Specimen", "URC:Organism Isolated", "URC:Colony Count",
                           "URC:", "URC:", "URC:", "URC:", "URC:"}));
    // The comments of the culture come last.
    EXPECT_EQ(report->rows.back().text(Col::INTP), "Repeat after treatment.");
    for (const LabReportRow& row : report->rows) EXPECT_EQ(row.number(Col::booksno), 1);

    // Takes effect at the next build without a new booking. The two BIO tests now come first with
    // CREAT before GLU, and EMPTYSH, dropped before, is printed, so there are eleven codes instead
    // of ten.
    lab.setSetting("sylmAllordT", "Y");
    EXPECT_EQ(printed(), QStringList({"CREAT", "GLU", "HB", "DIFF", "NEUT", "WIDAL", "EMPTYSH",
                                      "PS", "DLC", "SMEAR", "URC"}));
}

TEST_P(LabReportBuild, TheOrderInMemoryIsTheDatabasesOrder) {
    // The report's five keys, declared as the table always declared them.
    core::EnsureTable({"codepk,codepk integer not null primary key", "booksno,booksno float null",
                       "hcodepos,hcodepos varchar(50) null", "sno,sno float null",
                       "testcode,testcode varchar(20) null", "cultsno,cultsno integer null"},
                      "sortcheck");
    // One row's sort keys in the order they are compared. An absent cultsno stands for NULL in the
    // table and for an unset column in memory.
    struct Keys {
        double booksno;
        const char* hcodepos;
        double sno;
        const char* testcode;
        std::optional<int> cultsno;
    };
    // The rows are chosen to differ in one key at a time: letter case, blank padding, a missing
    // cultsno, a cultsno of 2 against 1000, and a fractional booksno. Their position, counted from
    // 1, is their codepk and is what the expected order refers to.
    const Keys keys[] = {
        {1, " 12BIOCHEMISTRY", 2, "CREAT", {}},  {1, " 12biochemistry", 1, "GLU", {}},
        {1, "  7HAEMATOLOGY", 1, "HB", {}},      {1, "  7HAEMATOLOGY 3URC", 3, "URC", 1000},
        {1, "  7HAEMATOLOGY 3URC", 3, "URC", 2}, {1, "  7HAEMATOLOGY 3URC", 3, "URC", {}},
        {1, "  7HAEMATOLOGY", 1, "ha", {}},      {1, "  7HAEMATOLOGY", 1, "HC", {}},
        {1, ":      1000OTHER", 1, "X", {}},     {1, "999LAST", 1, "Y", {}},
        {0.5, "  7HAEMATOLOGY", 9, "Z", {}},     {1, "  7Haematology", 2, "ESR", {}}};
    LabReportRows rows;
    int pk = 0;
    for (const Keys& k : keys) {
        LabReportRow row;
        row.set(Col::codepk, ++pk);
        row.set(Col::booksno, k.booksno);
        row.set(Col::hcodepos, QString(k.hcodepos));
        row.set(Col::sno, k.sno);
        row.set(Col::testcode, QString(k.testcode));
        lab.conn->execute(
            "insert into sortcheck (codepk, booksno, hcodepos, sno, testcode, cultsno) values (?, "
            "?, ?, ?, ?, ?)",
            {pk, k.booksno, QString(k.hcodepos), k.sno, QString(k.testcode),
             k.cultsno ? base::Value(*k.cultsno) : base::Value::null()});
        // Left unset when absent, not set to 0, so that the sort meets a truly empty value as the
        // database does.
        if (k.cultsno) row.set(Col::cultsno, *k.cultsno);
        rows.push_back(row);
    }
    // Row 11 leads with booksno 0.5. "  7" comes before " 12" because the numbers are padded with
    // blanks on the left; unpadded, "12" would come before "7". Within the URC group the order is
    // empty, 2, 1000, that is rows 6, 5, 4. "999LAST" precedes the key starting with ":", a
    // character that follows 9.
    SortForPrinting(rows);
    QList<int> inMemory, inDatabase;
    for (const LabReportRow& r : rows) inMemory << int(r.number(Col::codepk));
    db::Recordset rs = lab.conn->query(
        "select codepk from sortcheck order by booksno,hcodepos,sno,testcode, cultsno");
    for (; !rs.eof(); rs.moveNext()) inDatabase << int(core::ToDbl(rs.value(0)));
    EXPECT_EQ(inMemory, inDatabase);
    // Letter case aside, and an empty culture line first.
    EXPECT_EQ(inMemory, QList<int>({11, 7, 3, 8, 12, 6, 5, 4, 2, 1, 10, 9}));
}

TEST_P(LabReportBuild, DepartmentAndSelectionLimitTheReport) {
    db->fullBooking();
    LabReportRequest codes;
    // Matched without regard to letter case or surrounding blanks. SelectiveTests makes these test
    // codes; the next request leaves it alone and its code is taken as a head.
    codes.retStr = {"glu", " HB "};
    codes.SelectiveTests = true;
    // The report's own order holds, not that of the request, which named GLU first.
    EXPECT_EQ(printed(codes), QStringList({"HB", "GLU"}));
    LabReportRequest heads;
    heads.retStr = {"BIO"};
    EXPECT_EQ(printed(heads), QStringList({"GLU", "CREAT"}));

    LabReportRequest other;
    other.labno = "LB0000001";
    // The booking has results but none in this department, which is a different outcome from
    // having no results at all.
    other.DNO = "RAD";
    LabReport report(other);
    EXPECT_EQ(report.build(), LabReport::Outcome::NoMatchingTest);
    EXPECT_EQ(report.NoMatchingTestMessage(),
              "Lab no LB0000001 has no performed test in the chosen department or tests.");

    db->booking("LB0000002", "P1");
    // The false marks a result that does not count for printing, so the booking ends as NoResults
    // although a value of 14 is stored.
    db->result("LB0000002", "HB", 1, "14", false);
    LabReportRequest none;
    none.labno = "LB0000002";
    EXPECT_EQ(LabReport(none).build(), LabReport::Outcome::NoResults);
}

TEST_P(LabReportBuild, TheRangeAndMarkAreThePatientsBySexAndAge) {
    db->fullBooking();
    // Haemoglobin of women up to 60 years: 12 to 15; the default stays 13 to 17.
    db->set("testlib", "HB", "AgeA", 60);
    db->set("testlib", "HB", "lboundfA", "12");
    db->set("testlib", "HB", "UboundfA", "15");
    // Returns a copy because the report passed in below is a temporary that is gone after the
    // statement. A code that is not found gives a blank row, so the text comparisons fail instead
    // of reading past the end.
    auto rowOf = [](const LabReport& r, const QString& code) {
        for (const LabReportRow& row : r.rows)
            if (row.text(Col::testcode) == code) return row;
        return LabReportRow();
    };
    // The patient is still a man here, so the women's bounds just stored must have no effect: 15.2
    // lies within 13 to 17.
    const LabReportRow man = rowOf(*labreporttest::BuildReport("LB0000001"), "HB");
    EXPECT_EQ(man.text(Col::NORANGE), "(13-17)");
    EXPECT_EQ(man.text(Col::abnormal), "N");

    // Nothing but the sex changes between the two builds; the same value moves from normal to
    // abnormal because the upper bound is now 15.
    lab.conn->execute("update patient set sex = 'F' where code = 'P1'");
    const LabReportRow woman = rowOf(*labreporttest::BuildReport("LB0000001"), "HB");
    EXPECT_EQ(woman.text(Col::NORANGE), "(12-15)");
    EXPECT_EQ(woman.text(Col::abnormal), "Y");  // 15.2 lies above her range
}

TEST_P(LabReportBuild, EveryRowCarriesTheReportTextsAndThePanelLine) {
    db->fullBooking();
    lab.conn->execute("insert into rformat (repwnhd, repwnft, repwnadhd) values (?, ?, ?)",
                      {QString("City Lab"), QString("Thank you"), QString("Extra")});
    lab.conn->execute("insert into panel (code, name, panelline) values ('P01', 'Care', ?)",
                      {QString("Patient's panel: Care Insurance")});
    // The panel line reaches the report through the booking: labm names the panel and the panel
    // holds the text.
    lab.conn->execute("update labm set panel = 'P01' where labno = 'LB0000001'");
    auto report = labreporttest::BuildReport("LB0000001");
    for (const LabReportRow& row : report->rows) {
        EXPECT_EQ(row.text(Col::REPWNHD), "City Lab");
        EXPECT_EQ(row.text(Col::REPWNFT), "Thank you");
        EXPECT_EQ(row.text(Col::REPWNADHD), "Extra");
        EXPECT_EQ(row.text(Col::PanelRemark), "Patient's panel: Care Insurance");
    }
    EXPECT_EQ(report->state.reportPanelLine, "Patient's panel: Care Insurance");
    // The warnings must be empty before the department setting is switched on, so that the one
    // found below is known to come from it.
    EXPECT_TRUE(report->warnings().isEmpty()) << report->warnings().join("\n").toStdString();

    // A department with its own header that is blank says so once, and builds.
    lab.conn->execute(
        "update dept set hasspecifysetting = 1, hasheader = ?, hasfooter = 'F' "
        "where code = 'LAB'",
        {QString("{\\rtf1\\ansi \\par \\par}")});
    auto own = labreporttest::BuildReport("LB0000001");
    // The department's footer replaces the general one, while the additional header, which the
    // department does not define, still comes from rformat.
    EXPECT_EQ(own->rows.front().text(Col::REPWNFT), "F");
    EXPECT_EQ(own->rows.front().text(Col::REPWNADHD), "Extra");
    // One entry although the report has many rows: the warning belongs to the build and not to the
    // row.
    EXPECT_EQ(own->warnings(),
              QStringList(" Department Wise header Sepecific Setting Is On ,But Header is Not "
                          "Defined For Department :LAB ,Check IN department Master"));
}

TEST_P(LabReportBuild, TwoWorkstationsAtOnceNeverShareRowsAndLeaveNoTables) {
    db->fullBooking();
    db->patient("P2", "Sita Devi", 40, "F");
    db->booking("LB0000002", "P2", "Sita Devi");
    db->result("LB0000002", "GLU", 1, "88");
    // A second connection to the same data: another session on the server, or the same local file
    // opened again. It lets the two builds run as two workstations would.
    db::ConnectionPtr other = lab.maria ? lab.maria->openAnother() : [&] {
        auto c = std::make_shared<db::Connection>();
        c->openLocalFile(lab.conn->localFilePath(), false);
        return c;
    }();
    // Taken after both connections are open and before the first build, so a table left behind by
    // either build would show up in the last comparison.
    const QStringList tablesBefore = lab.conn->tables();
    LabReportRequest first, second;
    first.labno = "LB0000001";
    second.labno = "LB0000002";
    // Both built within the same second, one on each workstation's connection.
    LabReport a(first), b(second);
    // The connection is passed in explicitly, since the two reports must not share one. Both
    // report objects then stay alive together, so the second build could disturb the rows of the
    // first if they were shared.
    ASSERT_EQ(a.build(lab.conn.get()), LabReport::Outcome::Built);
    ASSERT_EQ(b.build(other.get()), LabReport::Outcome::Built);
    EXPECT_EQ(b.printedTests(), QStringList{"GLU"});
    EXPECT_EQ(b.rows.front().text(Col::tval), "88");
    // The same ten tests as when this booking is built alone.
    EXPECT_EQ(a.printedTests().size(), 10);
    for (const LabReportRow& row : a.rows) EXPECT_EQ(row.text(Col::labno), "LB0000001");
    EXPECT_EQ(lab.conn->tables(), tablesBefore);
}

// One arrangement of settings and approvals with the result it must give. compapprove and
// theadapprove switch on approval of the complete report and approval by head; details feed the
// first and requests the second. selectedUsers is how many approvers are registered for the
// complete scheme.
struct ApprovalCase {
    const char* name;
    const char* compapprove;
    const char* theadapprove;
    std::vector<std::array<const char*, 3>> details;   // user, status, description
    std::vector<std::array<const char*, 3>> requests;  // user, status, description
    int selectedUsers;
    bool approved;
    // The names expected on the report, in order and in capitals: the user's description, or the
    // user name where the description is blank.
    QStringList approvers;
};

// Built once, on the first call. Some rules the cases fix: one approval among 22 selected users is
// enough, an approval by a user who is not selected counts for nothing, a single pending head
// keeps the report unapproved, and a user who approved two heads is named once. With both schemes
// on, approvals by head suffice without any for the complete report.
const std::vector<ApprovalCase>& ApprovalCases() {
    static const std::vector<ApprovalCase> cases{
        {"NotRequired", "N", "N", {}, {}, 0, true, {}},
        {"CompleteWithoutApproval", "Y", "N", {}, {}, 2, false, {}},
        {"CompleteApproved",
         "Y",
         "N",
         {{"asha", "Y", "Dr. Asha"}, {"ravi", "Y", ""}},
         {},
         2,
         true,
         {"DR. ASHA", "RAVI"}},
        // Only the selected approvers count, however many are selected.
        {"TwentyTwoSelected", "Y", "N", {{"user21", "Y", ""}}, {}, 22, true, {"USER21"}},
        {"NoneSelected", "Y", "N", {{"asha", "Y", ""}}, {}, 0, false, {}},
        {"HeadWisePending",
         "N",
         "Y",
         {},
         {{"asha", "Y", "Dr. Asha"}, {"ravi", "N", ""}},
         0,
         false,
         {"DR. ASHA"}},
        {"HeadWiseApproved",
         "N",
         "Y",
         {},
         {{"asha", "Y", ""}, {"asha", "Y", ""}},
         0,
         true,
         {"ASHA"}},
        {"BothSchemesHeadWiseDecides", "Y", "Y", {}, {{"ravi", "Y", ""}}, 2, true, {"RAVI"}},
        {"RequiredButNoScheme", "N", "N", {}, {}, 0, false, {}},
    };
    return cases;
}

class ApprovalState : public testsupport::LabDatabaseTest {};

TEST_P(ApprovalState, FollowsTheSchemesSwitchedOn) {
    ReportDatabase db(lab);
    db.fullBooking();
    for (const ApprovalCase& c : ApprovalCases()) {
        // The cases share one database, so the approvals, selections and users of the previous
        // case are cleared first.
        lab.conn->execute("delete from Lab_Approval_Selection_Details");
        lab.conn->execute("delete from Lab_Approval_SelectedUsers");
        lab.conn->execute("delete from Lab_Approval_Request");
        lab.conn->execute("delete from userrole");
        // Approval is required in all cases but the first, which is recognised by its name;
        // renaming that case would change what it tests.
        lab.setSetting("reqaproval", QString(c.name) == "NotRequired" ? "N" : "Y");
        lab.setSetting("compapprove", c.compapprove);
        lab.setSetting("theadapprove", c.theadapprove);
        for (int i = 0; i < c.selectedUsers; ++i) {
            // The first name is in capitals while the details use lower case, so the match must
            // ignore case. Numbering starts at 0, so with 22 users the last one is user21, the one
            // who approves in that case.
            const QString user = i == 0 ? "ASHA" : i == 1 ? "ravi" : QString("user%1").arg(i);
            lab.conn->execute("insert into Lab_Approval_SelectedUsers (approvaluser) values (?)",
                              {user});
        }
        for (const auto& d : c.details) {
            lab.conn->execute(
                "insert into Lab_Approval_Selection_Details (labno, approvaluser, "
                "status) values ('LB0000001', ?, ?)",
                {QString(d[0]), QString(d[1])});
            lab.conn->execute("insert into userrole (username, description) values (?, ?)",
                              {QString(d[0]), QString(d[2])});
        }
        for (const auto& r : c.requests) {
            lab.conn->execute(
                "insert into Lab_Approval_Request (labno, approvaluser, status, appreqd, "
                "testlibcode) values ('LB0000001', ?, ?, 1, 'HAEM')",
                {QString(r[0]), QString(r[1])});
            // A user may have several requests in one case; a second userrole row for the same
            // name is avoided.
            if (lab.number("select count(*) from userrole where username = ?", {QString(r[0])}) ==
                0)
                lab.conn->execute("insert into userrole (username, description) values (?, ?)",
                                  {QString(r[0]), QString(r[2])});
        }
        auto report = labreporttest::BuildReport("LB0000001");
        QStringList shown;
        for (const Approver& a : report->state.approvers) shown << a.displayName;
        EXPECT_EQ(report->state.reportApproved, c.approved) << c.name;
        // Compared as a list, so the order of the approvers counts as well as their names.
        EXPECT_EQ(shown, c.approvers) << c.name;
        // The factory setting lets an unapproved report print.
        EXPECT_TRUE(report->state.outputAllowed) << c.name;
    }
    // Works on what the last case left behind, approval required with no scheme switched on. That
    // report is unapproved, so this setting now blocks its output; a new case added at the end has
    // to be unapproved too.
    lab.setSetting("apprepprit", "N");
    auto report = labreporttest::BuildReport("LB0000001");
    EXPECT_FALSE(report->state.reportApproved);
    EXPECT_FALSE(report->state.outputAllowed);
}

INSTANTIATE_TEST_SUITE_P(Backends, ApprovalState,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
INSTANTIATE_TEST_SUITE_P(Backends, LabReportBuild,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
