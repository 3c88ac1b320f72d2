/*
 * Checks the patient block numbered 4, a grid of captions and values whose cells are rows of
 * labcustomreportsetting, and the two helpers that collect and draw header cells. A grid test
 * stores its cells and settings first and then builds the report, which reads them while it is
 * built. Drawn lines are compared as strings of the form text@left,top,width in twips, with the
 * lines starting at section 6 of the page header. The grid tests run once for each database
 * backend; the HeaderCells tests need no database and run once.
 */
#include <gtest/gtest.h>

#include "PatientBlockFixture.h"
#include "app/core/Statements.h"
#include "app/labreport/CustomPatientGrid.h"
#include "app/labreport/HeaderCells.h"
#include "app/labreport/PatientBlocks.h"
#include "app/labreport/PatientParticulars.h"
#include "platform/base/Error.h"

using namespace labreport;
using labreporttest::ReportDatabase;
using labreporttest::SectionTexts;
using labreporttest::SetReportSetting;

namespace {

class CustomGrid : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        testsupport::LabDatabaseTest::SetUp();
        // Without a connection there is nothing to build on, so db stays null.
        if (!lab.conn) return;
        db = std::make_unique<ReportDatabase>(lab);
        // cell() writes to the first of these tables, so it has to exist before a test stores its
        // cells.
        testsupport::CreateDeclaredTables(
            {"LABCustomReportSetting", "LAB_Sample_type", "LAB_Blood_Source"});
        labreporttest::RichBooking(*db);
        // A page wide enough for the factory columns: every cell at its own width.
        SetReportSetting("lbpgwd", "9");
    }
    void TearDown() override {
        db.reset();
        testsupport::LabDatabaseTest::TearDown();
    }
    // Adds a row without replacing an earlier one, so one position can hold several items. Call it
    // before the report is built.
    void cell(int row, int col, int item) {
        db->conn().execute(
            "insert into labcustomreportsetting (rowsno, colsno, valuetoprint) values (?, ?, ?)",
            {row, col, item});
    }
    // The grid's lines: the texts of each page-header section after the empty fifth.
    std::vector<QStringList> lines(LabReport& r) {
        // Sections count from 1, so element 0 of the result is section 6. A grid without lines
        // gives an empty vector.
        std::vector<QStringList> all;
        for (int s = 6; s <= r.labReport().pageHeader().count(); ++s)
            all.push_back(SectionTexts(r, s));
        return all;
    }
    std::unique_ptr<ReportDatabase> db;
};

// The left side keeps items 4, 7 and 2, the right side 6 and 36. Each side closes its gaps
// separately, so the date stored in row 1, column 7 lands on the second line beside the panel,
// although the empty item 15 stood in that row on the left.
TEST_P(CustomGrid, EachSideIsPackedOnItsOwnAndALoneValueTakesTheLine) {
    cell(0, 0, 4);   // Name
    cell(1, 0, 15);  // Patient No. of the hospital: empty, leaves no gap
    cell(2, 0, 7);   // Panel
    cell(3, 0, 2);   // LAB No., no right pair beside it
    cell(0, 1, 6);   // Age
    cell(1, 7, 36);  // Date: any column but 0 is the right side
    auto r = labreporttest::ReportWithBlock(*db, 4);
    report::Area& ph = r->labReport().pageHeader();
    // The header's four sections, the empty fifth, then one section per line.
    ASSERT_EQ(ph.count(), 8);
    EXPECT_EQ(ph.section(5).objectCount(), 0);
    EXPECT_EQ(ph.section(5).height(), 0);
    // The section is lower than the 350-twip texts in it and has to stretch when the page is laid
    // out; the PDF test below measures the 350.
    EXPECT_EQ(ph.section(6).height(), 250);
    const auto l = lines(*r);
    EXPECT_EQ(l[0], QStringList({"Name@100,0,1200", "Mr. Ram Kumar@1700,0,4000",
                                 "Age / Sex@6000,0,1200", "35Yrs   / M@7200,0,4000"}));
    EXPECT_EQ(l[1], QStringList({"PANEL@100,0,1200", "Star Health@1700,0,4000", "Date@6000,0,1200",
                                 "17/Dec/2026@7200,0,4000"}));
    // 4000 + 1200 + 4000 twips: the whole rest of the line.
    EXPECT_EQ(l[2], QStringList({"LAB No.@100,0,1200", "LB1@1700,0,9200"}));
    for (int s = 6; s <= 8; ++s) {
        const report::ReportObject& o = ph.section(s).object(1);
        EXPECT_EQ(o.height(), 350);
        EXPECT_TRUE(o.canGrow());
    }

    // On the factory 8-inch page (printable 9792 twips) no cell runs past the frame.
    SetReportSetting("lbpgwd", "8");
    // The setting is read when a report is built, so the page width needs a new report; the first
    // one keeps its own cells.
    auto factory = labreporttest::ReportWithBlock(*db, 4);
    const auto f = lines(*factory);
    // Widths are cut at the printable edge: 9792 - 7200 = 2592 here, and 9792 - 1700 = 8092 for
    // the value that has the line to itself.
    EXPECT_EQ(f[0][3], "35Yrs   / M@7200,0,2592");
    EXPECT_EQ(f[2][1], "LB1@1700,0,8092");
}

TEST_P(CustomGrid, TheGridReadsBackFromThePdf) {
    if (GetParam() != testsupport::LabBackend::LocalFile) GTEST_SKIP() << "the page is the same";
    cell(0, 0, 4);
    cell(1, 0, 7);
    cell(2, 0, 37);
    cell(0, 1, 6);
    cell(1, 1, 36);
    // The text has to be wider than 4000 twips, or the last check of this test could not tell a
    // widened cell from an ordinary one.
    db->conn().execute(
        "update labm set investigation = 'Fever workup with liver and kidney function before "
        "surgery'");
    auto r = labreporttest::ReportWithBlock(*db, 4);
    const QString path = lab.folder.file("grid.pdf");
    ASSERT_TRUE(report::exportPdf(r->labReport(), path).done());
    const auto words = testsupport::pdfWords(path);
    const auto at = [&](const char* text) { return testsupport::expectWord(words, text, 1); };
    using labreporttest::PointsFromMargin;
    EXPECT_NEAR(at("Name").xMin, PointsFromMargin(100), 0.6);
    EXPECT_NEAR(at("Mr.").xMin, PointsFromMargin(1700), 0.6);
    EXPECT_NEAR(at("Age").xMin, PointsFromMargin(6000), 0.6);
    EXPECT_NEAR(at("35Yrs").xMin, PointsFromMargin(7200), 0.6);
    EXPECT_NEAR(at("PANEL").xMin, PointsFromMargin(100), 0.6);
    EXPECT_NEAR(at("17/Dec/2026").xMin, PointsFromMargin(7200), 0.6);
    // One section per line, each as high as its 350-twip texts.
    EXPECT_NEAR(at("PANEL").yMin - at("Name").yMin, 17.5, 0.3);
    EXPECT_NEAR(at("Fever").yMin - at("PANEL").yMin, 17.5, 0.3);
    EXPECT_NEAR(at("Date").yMin, at("PANEL").yMin, 0.3);
    // The line of the investigation has no right pair: its value runs on past
    // column 3 on one line instead of wrapping at 4000 twips.
    EXPECT_NEAR(at("surgery").yMin, at("Fever").yMin, 0.3);
    EXPECT_GT(at("surgery").xMax, PointsFromMargin(1700 + 4000));
}

// One item on the left meets three on the right. The first left value has a pair beside it and
// keeps its 4000 twips, and right pairs without a left neighbour stay at 6000 and 7200 instead of
// moving to the margin.
TEST_P(CustomGrid, ALongerRightSideKeepsItsColumns) {
    cell(0, 0, 2);
    cell(0, 1, 9);
    cell(1, 1, 18);
    cell(2, 1, 16);
    auto r = labreporttest::ReportWithBlock(*db, 4);
    const auto l = lines(*r);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0], QStringList({"LAB No.@100,0,1200", "LB1@1700,0,4000", "Image No.@6000,0,1200",
                                 "IMG-4@7200,0,4000"}));
    EXPECT_EQ(l[1], QStringList({"Room No.@6000,0,1200", "204@7200,0,4000"}));
    EXPECT_EQ(l[2], QStringList({"Status@6000,0,1200", "CASH@7200,0,4000"}));
}

TEST_P(CustomGrid, UnlistedItemsPrintNothingAndAnItemInTwoCellsPrintsTwice) {
    // All these numbers go into the same cell and none of them prints, not even as an empty line.
    for (int item : {1, 19, 24, 25, 26, 27, 28, 29, 0, 38, -3}) cell(0, 0, item);
    // Item 9 is stored in row 1 on the left and row 2 on the right. As nothing else prints, both
    // move up and meet on the first line.
    cell(1, 0, 9);
    cell(2, 1, 9);
    auto r = labreporttest::ReportWithBlock(*db, 4);
    const auto l = lines(*r);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0], QStringList({"Image No.@100,0,1200", "IMG-4@1700,0,4000",
                                 "Image No.@6000,0,1200", "IMG-4@7200,0,4000"}));
}

TEST_P(CustomGrid, TheItemsOfTheList) {
    lab.setSetting("lbpreRefby", "Dr.");
    lab.setSetting("isRepTime", "N");
    db->conn().execute("update consmast set addtext = 'MD Pathology' where code = 'D1'");
    // SGOT is entered as part of LFT, and LFT is marked with ispf = 'Y'; together they give item
    // 34 its text.
    db->test("LFT", "Liver Function", "LAB", 9);
    db->conn().execute("update testlib set ispf = 'Y' where code = 'LFT'");
    db->result("LB1", "SGOT", 2, "30", true, "LAB", "LFT");
    auto r = labreporttest::ReportWithBlock(*db, 4);
    // The particulars are a snapshot, so they are read after the changes above and then serve
    // every item of the list.
    const PatientParticulars p = ReadPatientParticulars("LB1", db->conn());
    // The expected date is taken from the same connection through ServerNow, since item 3 changes
    // from day to day.
    const QString today = core::ServerNow(&db->conn()).format("dd/mm/yyyy");
    struct Item {
        int number;
        QString caption, value;
    };
    const Item items[] = {
        {2, "LAB No.", "LB1"},
        {3, "Show Printed Date", today},
        {4, "Name", "Mr. Ram Kumar"},
        {5, "Reffered By", "Dr. Mehta\r\nMD Pathology"},
        {6, "Age / Sex", "35Yrs   / M"},
        {7, "PANEL", "Star Health"},  // the booking's panel, not the patient's
        {8, "Contact No", "0471-220 , 98470"},
        {9, "Image No.", "IMG-4"},
        {10, "Report At", "5 PM"},
        {11, "Sample By", "Nurse Mary"},
        {12, "IP", "M-77"},
        {13, "Rect. No.", "R0000009"},
        {14, "Father's/Husband's Name", "Shyam Kumar"},
        {15, "Patient No.", ""},
        {16, "Status", "CASH"},
        {17, "Perf. By", "Iyer"},
        {18, "Room No.", "204"},
        {20, "Address", "12 MG Road  Kochi"},
        {21, "Patient No.", "P1"},
        {22, "Type Of Sample", "Serum"},
        {23, "Blood Source", "Venous"},
        {30, "Collect.Center", "CC1"},  // the centre, not who took the sample
        {31, "DateOfBirth", "04/May/1990"},
        {32, "Nationality", "Indian"},
        {33, "Sample Coll Date", "16/12/2026"},
        {34, "Profile", "Liver Function"},
        {35, "Total No Of Tests", "2"},
        {36, "Date", "17/Dec/2026"},
        {37, "Investigation", "Fever workup"},
    };
    // The items are asked for directly, without drawing, so an item with an empty value, such as
    // 15, can still have its caption checked. The number is added to each message to show which
    // entry failed.
    for (const Item& it : items) {
        const CustomGridItem got = CustomGridItemOf(*r, p, it.number);
        EXPECT_EQ(got.caption, it.caption) << it.number;
        EXPECT_EQ(got.value, it.value) << it.number;
    }
    // 0 and 38 lie just outside the numbers that have a value; they give an empty text instead of
    // an error.
    for (int nothing : {1, 19, 24, 29, 0, 38})
        EXPECT_EQ(CustomGridItemOf(*r, p, nothing).value, "") << nothing;
}

TEST_P(CustomGrid, EmptyParticularsLeaveTheirItemsOut) {
    db->conn().execute(
        "update patient set age = 0, mons = 0, days = 0, sex = 'F', dob = null, phone1 = '', "
        "mobile = '98470'");
    // The word Free has blanks around it and a panel is set as well, yet item 7 has to come out
    // empty.
    db->conn().execute("update labm set tdate = null, cashval = ' Free ', panel = 'PN1'");
    SetReportSetting("lbasaddres", "Residence");
    auto r = labreporttest::ReportWithBlock(*db, 4);
    const PatientParticulars p = ReadPatientParticulars("LB1", db->conn());
    // 30/12/1899 is day zero of OLE Automation dates, which a null date would show if it were
    // formatted as a number.
    EXPECT_EQ(CustomGridItemOf(*r, p, 31).value, "");  // never 30/12/1899
    EXPECT_EQ(CustomGridItemOf(*r, p, 36).value, "");
    EXPECT_EQ(CustomGridItemOf(*r, p, 7).value, "");  // a free booking shows no panel
    EXPECT_EQ(CustomGridItemOf(*r, p, 8).value, "98470");
    const CustomGridItem age = CustomGridItemOf(*r, p, 6);
    // With years, months and days all 0 the age drops out of both caption and value; the two
    // blanks before the F remain.
    EXPECT_EQ(age.caption, "Sex");
    EXPECT_EQ(age.value, "  F");
    EXPECT_EQ(CustomGridItemOf(*r, p, 20).caption, "Residence");
    db->conn().execute("update patient set phone1 = '0471-220', mobile = null");
    // Only the telephone: no dangling separator.
    EXPECT_EQ(CustomGridItemOf(*r, ReadPatientParticulars("LB1", db->conn()), 8).value, "0471-220");
}

// The box is placed in section 4, above the grid, and must end in whatever section comes last: the
// seventh with two lines, the fifth with none. Two similar names are at work: lbrqbrd switches the
// frame on, while lbrqbrdsha goes with its shadow.
TEST_P(CustomGrid, TheBorderFramesTheBlockDownToItsLastLine) {
    cell(0, 0, 4);
    cell(1, 0, 2);
    SetReportSetting("lbrqbrdsha", "yes");
    auto r = labreporttest::ReportWithBlock(*db, 4);
    report::Area& ph = r->labReport().pageHeader();
    ASSERT_EQ(ph.count(), 7);
    EXPECT_EQ(ph.section(4).height(), 50);
    ASSERT_EQ(ph.section(4).objectCount(), 1);
    const report::ReportObject& box = ph.section(4).object(1);
    EXPECT_EQ(box.kind(), report::ObjectKind::Box);
    EXPECT_EQ(box.endSection(), &ph.section(7));
    // The frame's right edge is the body width that the report worked out for itself, so this
    // check holds for other page widths too.
    EXPECT_EQ(box.right(), int(r->state.bodyWidth));
    EXPECT_EQ(box.lineThickness(), 30);
    EXPECT_TRUE(box.extendToBottom());
    EXPECT_TRUE(box.dropShadow());
    EXPECT_EQ(report::rgbNumberOf(box.lineColour()), 9736828);
    for (int s = 1; s <= ph.count(); ++s) EXPECT_FALSE(ph.section(s).suppressIfBlank()) << s;

    // Only exactly "Y" draws it; an empty grid still gets its frame.
    SetReportSetting("lbrqbrd", "y");
    auto lower = labreporttest::ReportWithBlock(*db, 4);
    EXPECT_EQ(lower->labReport().pageHeader().section(4).objectCount(), 0);
    SetReportSetting("lbrqbrd", "Y");
    db->conn().execute("delete from labcustomreportsetting");
    auto empty = labreporttest::ReportWithBlock(*db, 4);
    report::Area& eph = empty->labReport().pageHeader();
    // An empty grid still adds the fifth section, which gives the box a section to end in.
    ASSERT_EQ(eph.count(), 5);
    EXPECT_EQ(eph.section(4).object(1).endSection(), &eph.section(5));
}

TEST_P(CustomGrid, AReportWhosePatientCannotBeReadStops) {
    cell(0, 0, 4);
    db->conn().execute("update labm set pcode = 'P404'");
    LabReportRequest req;
    req.labno = "LB1";
    // The report is created here and passed to BuildWithBlock, so it outlives the exception and
    // its page header can be examined afterwards.
    LabReport r(req);
    labreporttest::BookOneTest(*db);
    EXPECT_THROW(labreporttest::BuildWithBlock(*db, r, 4), base::Error);
    // Nothing of the grid was drawn.
    EXPECT_EQ(r.labReport().pageHeader().count(), 4);
}

INSTANTIATE_TEST_SUITE_P(Backends, CustomGrid,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);

TEST(HeaderCells, CellsGoToTheListOfTheirPosition) {
    CustomHeaderCells cells;
    // Positions 5 and -1 belong to no list; such a cell is dropped without an error and the other
    // lists stay untouched.
    addtoCollection(cells, 5, "lost", 0, "Arial", 10, false, 0, 0, 0);
    addtoCollection(cells, -1, "lost", 0, "Arial", 10, false, 0, 0, 0);
    for (const auto& list : cells.columns) EXPECT_TRUE(list.empty());
    // The last argument is the width, checked as wid below. Cells of one position keep the order
    // in which they were added.
    addtoCollection(cells, 0, "first", 255, "Arial", 12, true, 1, 2, 3);
    addtoCollection(cells, 0, "second", 0, "Arial", 10, false, 0, 0, 0);
    addtoCollection(cells, 1, "value", 0, "Arial", 10, false, 0, 0, 0);
    ASSERT_EQ(cells.columns[0].size(), 2u);
    EXPECT_EQ(cells.columns[0][0].capval, "first");
    EXPECT_EQ(cells.columns[0][0].capcolor, 255);
    EXPECT_EQ(cells.columns[0][0].capfontsize, 12);
    EXPECT_TRUE(cells.columns[0][0].capfontbold);
    EXPECT_EQ(cells.columns[0][0].wid, 3);
    EXPECT_EQ(cells.columns[0][1].capval, "second");
    EXPECT_EQ(cells.columns[1].size(), 1u);
    EXPECT_TRUE(cells.columns[2].empty());
}

TEST(HeaderCells, ALineGetsOneSectionOfItsOwn) {
    report::Report r;
    report::Area& ph = r.pageHeader();
    CustomHeaderCells cells;
    // rowSection names the page-header section that the next cells go into. A new report has one
    // section, so 2 is the next free number and the first cell creates it.
    cells.rowSection = 2;
    // The colour is passed as a fraction and is read back below as the whole number 255. The
    // returned reference is used again after a second cell was drawn, so adding objects must not
    // move earlier ones.
    report::ReportObject& first =
        DrawTextBoxinHeaderPartNew(r, cells, "Name", 255.4, "Arial", 11, true, 100, 0, 1200);
    ASSERT_EQ(ph.count(), 2);
    EXPECT_EQ(ph.section(2).height(), 250);
    DrawTextBoxinHeaderPartNew(r, cells, "Ram", 0, "Arial", 11, false, 1700, 0, 4000);
    EXPECT_EQ(ph.count(), 2);  // the second cell of the line adds no section
    EXPECT_EQ(ph.section(2).objectCount(), 2);
    EXPECT_EQ(first.left(), 100);
    EXPECT_EQ(first.width(), 1200);
    EXPECT_EQ(first.height(), 350);
    EXPECT_TRUE(first.canGrow());
    EXPECT_EQ(report::rgbNumberOf(first.textColour()), 255);
    EXPECT_EQ(first.font().name, "Arial");
    EXPECT_EQ(first.font().size, 11);
    EXPECT_TRUE(first.font().bold);
    // A line the page header has already goes into it.
    cells.rowSection = 1;
    DrawTextBoxinHeaderPartNew(r, cells, "Top", 0, "Arial", 10, false, 0, 0, 100);
    EXPECT_EQ(ph.count(), 2);
    EXPECT_EQ(ph.section(1).objectCount(), 1);
    // A line two past the last section is an error of the report engine.
    cells.rowSection = 4;
    // A plain EXPECT_THROW could not look at the error number, so the exception is caught by hand;
    // reaching the line after the call means that nothing was thrown.
    try {
        DrawTextBoxinHeaderPartNew(r, cells, "x", 0, "Arial", 10, false, 0, 0, 100);
        ADD_FAILURE() << "drawn";
    } catch (const base::Error& e) {
        EXPECT_EQ(e.number(), 9);
    }
}

}  // namespace
