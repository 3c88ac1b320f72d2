// The worksheet's prints: the test-wise worksheet in blocks of seven tests and the
// patient-wise worksheet with its PDF.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "ResultsFixture.h"
#include "app/core/Logs.h"
#include "app/core/ReportValues.h"
#include "app/results/WorksheetPrints.h"
#include "app/results/frmgridperform.h"
#include "controls/datepicker/zvDate.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/Grid.h"
#include "support/PdfTools.h"
#include "support/ReadOnlyPath.h"

using namespace resultstest;
using results::frmgridperform;

namespace {

// Parametrised tests that drive the worksheet's prints from booked data to the finished PDF. The
// fixture seeds one head and two patients, a test adds tests and bookings, and shown() opens a
// worksheet on 5 March 2024 and builds its grid. The rows are then read straight from that screen,
// or Cmdprint is clicked and the window it opens is looked up by object name and checked. The PDF
// tests measure words and pixels, and two of them build the report from hand-made lines without a
// worksheet. Messages have to be queued in prompts before the click that raises them.
class WorksheetPrint : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function, so it is asked about
        // here; otherwise the seeding would go on with a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure()) return;
        head("H1", "Haematology", 1);
        patient("P1", 30, "M");
        patient("P2", 40, "F");
    }
    void TearDown() override {
        // The settings cache is reached through a global function and outlives a test. One test
        // here puts its own PDF folder into it, which the next test would otherwise read.
        core::ReportSettingsCache().reset();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<frmgridperform*>(w)) {
                // A worksheet with changed fields asks before it closes. Clearing the marks first
                // keeps such a question from coming up while the windows are taken down.
                for (const auto& f : s->COllTest) f->inWorksheetViewisUpdated = false;
                s->cmdsave->setEnabled(false);
            }
        ResultsTest::TearDown();
    }
    // n tests T01 .. of head H1; the kinds of the first ones as given.
    QStringList tests(int n, const QStringList& kinds = {}) {
        QStringList codes;
        for (int i = 1; i <= n; ++i) {
            // The number is padded to two digits, so 8 gives T08 and 15 gives T15, the codes the
            // tests write out by hand.
            const QString code = QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0'));
            // i counts from 1 and kinds from 0. With four kinds given, T04 takes kinds[3] and T05
            // onwards are Normal. The last plain argument, i, is the order of the test within its
            // head.
            test(code, QStringLiteral("Test %1").arg(i), "H1", i,
                 {{"TestType", i <= kinds.size() ? kinds[i - 1] : QString("Normal")}});
            codes << code;
        }
        return codes;
    }
    // Opens a worksheet for one day and builds its grid. Dates, layout and pair count are set
    // before cmdShow is clicked, because the build reads them. The caller gets a window that still
    // belongs to itself.
    frmgridperform* shown(bool patientWise = false, int pairs = 4) {
        auto* w = new frmgridperform;
        // The window deletes itself once closed, so a test must not use the pointer after close().
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        QApplication::setActiveWindow(w);
        w->zvfdate->setValue(base::DateTime::fromParts(2024, 3, 5));
        w->zvtdate->setValue(base::DateTime::fromParts(2024, 3, 5));
        if (patientWise) {
            // setChecked is no mouse click, so the column box is enabled by hand here before the
            // pair count is picked.
            w->optpatient->setChecked(true);
            w->cmbcolselect->setEnabled(true);
            w->cmbcolselect->setCurrentText(QString::number(pairs));
        }
        click(w, "cmdShow");
        return w;
    }
    // Finds a visible top-level window by object name and type, or gives null. Two print windows
    // can bear the same name, so except passes over the one already in hand; without it the search
    // could return the first window again.
    template <class W>
    W* openedWindow(const char* name, QWidget* except = nullptr) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name) && w != except && w->isVisible())
                if (auto* t = qobject_cast<W*>(w)) return t;
        return nullptr;
    }
};

// Eight tests make a block of seven and a block of one, and each block repeats both lab numbers,
// so the rows run L1, L2, L1, L2.
TEST_P(WorksheetPrint, TestWiseRowsComeInBlocksOfSevenColumns) {
    const QStringList codes = tests(8, {"TABLE", "Normal", "Normal", "Normal"});
    booking("L1", "P1", codes);
    booking("L2", "P2", {"T02", "T08"});
    exec("update labtest set tval = '12' where labno = 'L1' and tcode = 'T02'");
    exec("update labtest set tval = '   ' where labno = 'L1' and tcode = 'T03'");
    // T01 is the TABLE test and gets a value on purpose: its empty cell below then follows from
    // the kind of test and not from a missing result.
    exec("update labtest set tval = 'a, b' where labno = 'L1' and tcode = 'T01'");
    frmgridperform* w = shown();
    const std::vector<results::TestWiseRow> rows = results::TestWiseRows(*w);
    ASSERT_EQ(rows.size(), 4u);  // two blocks, each with both lab numbers
    EXPECT_EQ(rows[0].Patname, "Patient P1(L1)");
    EXPECT_EQ(rows[1].Patname, "Patient P2(L2)");
    for (size_t i = 0; i < 4; ++i) {
        // grp is the number of the block from 1, while sno runs on through the blocks: 1 and 2 in
        // the first, 3 and 4 in the second.
        EXPECT_EQ(rows[i].grp, i < 2 ? 1 : 2);
        EXPECT_EQ(rows[i].sno, int(i) + 1);
    }
    EXPECT_EQ(rows[0].headcap[0], "Test 1");
    EXPECT_EQ(rows[0].headcap[6], "Test 7");
    EXPECT_EQ(rows[2].headcap[0], "Test 8");
    // The second block holds Test 8 alone; its other captions are empty strings.
    EXPECT_EQ(rows[2].headcap[1], "");
    EXPECT_EQ(rows[0].headval[0], "");  // a table test prints empty
    EXPECT_EQ(rows[0].headval[1], "12");
    EXPECT_EQ(rows[0].headval[2], "");   // blanks print empty
    EXPECT_EQ(rows[1].headval[0], "X");  // not booked
    // L2 has T02 booked without a result. That prints empty, so it can be told from the X of a
    // test that was not booked; the same holds for T08 in the second block.
    EXPECT_EQ(rows[1].headval[1], "");
    EXPECT_EQ(rows[3].headval[0], "");

    struct Case {
        int columns;
        int blocks;
    };
    // The edges of the block size: seven tests fill one block and must not start an empty second
    // one, and fifteen need three (7 + 7 + 1).
    for (const Case c : {Case{7, 1}, Case{15, 3}}) {
        // The loop books L1 and the codes from T01 again, so the rows of the round before have to
        // go first.
        exec("delete from labtest");
        exec("delete from labm");
        exec("delete from testlib");
        booking("L1", "P1", tests(c.columns));
        frmgridperform* s = shown();
        const auto r = results::TestWiseRows(*s);
        // back() on an empty vector is undefined, hence a check that ends the test.
        ASSERT_FALSE(r.empty());
        EXPECT_EQ(r.back().grp, c.blocks) << c.columns;
        s->close();
    }
}

TEST_P(WorksheetPrint, TheTitlesFollowTheDatesTheHeadAndTheSelection) {
    booking("L1", "P1", tests(2));
    // The flags are named for their effect on the title: dates goes to chkhead and status to
    // chklabdept.
    struct Case {
        bool dates;
        const char* head;
        bool selected;
        bool status;
        const char* testWise;
        const char* patientWise;
    };
    // The last two cases differ in status alone. The selection reaches the patient-wise heading
    // only with chklabdept checked, and the test-wise title in neither case.
    const Case cases[] = {
        {false, "", false, false, "WorkSheet", "WorkSheet"},
        {true, "", false, false, "WorkSheet  from 05/Mar/24 to 05/Mar/24",
         "WorkSheet  from 05/Mar/24 to 05/Mar/24"},
        {false, "H1", false, true, "WorkSheet for Haematology(H1)",
         "WorkSheet for Haematology(H1)"},
        {false, "", true, true, "WorkSheet", "WorkSheet for Selected Labs"},
        {false, "", true, false, "WorkSheet", "WorkSheet"},
    };
    // cmdShow is not clicked here, so the titles come from the controls alone. A new window for
    // each case keeps one case's settings out of the next.
    for (const Case& c : cases) {
        auto* w = new frmgridperform;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        w->zvfdate->setValue(base::DateTime::fromParts(2024, 3, 5));
        w->zvtdate->setValue(base::DateTime::fromParts(2024, 3, 5));
        w->chkhead->setChecked(c.dates);
        w->chklabdept->setChecked(c.status);
        w->txthead->setText(c.head);
        if (QString(c.head) == "H1") w->lblheadername->setText("Haematology");
        w->optLabSelected->setChecked(c.selected);
        w->printheadtext.clear();
        // The text brings its own leading blank, as it goes straight behind "WorkSheet".
        if (QString(c.head) == "H1") w->printheadtext = " for Haematology(H1)";
        EXPECT_EQ(results::TestWiseTitle(*w), c.testWise);
        EXPECT_EQ(results::PatientWiseHeading(*w), c.patientWise);
        w->close();
    }
}

TEST_P(WorksheetPrint, PrintSavesThenOpensTheTestWiseWindowWhosePrintIsTheWorksheet) {
    const QStringList codes = tests(8);
    booking("L1", "P1", codes);
    booking("L2", "P2", {"T01"});
    // Set before the print, as the design file test.rpt is looked for in this folder afterwards.
    base::ProgramFolder::setPath(lab.folder.path());
    frmgridperform* w = shown();
    EXPECT_TRUE(w->Cmdprint->isEnabled());
    prompts.expectMessage("Data Saved");
    click(w, "Cmdprint");
    auto* view = openedWindow<report::PreviewWindow>("frmViewWorkSheet");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), "WorkSheet");
    EXPECT_FALSE(view->isModal());
    // The save that goes before the print has put the worksheet back to its state before Show,
    // where printing is off.
    EXPECT_FALSE(w->Cmdprint->isEnabled());
    EXPECT_TRUE(QFile::exists(lab.folder.file("test.rpt")));

    ui::PrintChoice toFile;
    // An output file in the print choice sends the pages to a PDF the test can read instead of to
    // a printer.
    toFile.outputFile = lab.folder.file("worksheet.pdf");
    prompts.expectPrintSetup(toFile);
    ASSERT_TRUE(view->print());
    const testsupport::PdfInfo info = testsupport::pdfInfo(toFile.outputFile);
    EXPECT_EQ(info.pages, 2);  // the block of one test on a page of its own
    // 842 by 595 points is A4 on its side.
    EXPECT_NEAR(info.width, 842, 1);
    EXPECT_NEAR(info.height, 595, 1);
    const QStringList pages = testsupport::pdfPageTexts(toFile.outputFile);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("WorkSheet"));
    EXPECT_TRUE(pages[0].contains("Test 7"));
    EXPECT_FALSE(pages[0].contains("Test 8"));
    EXPECT_TRUE(pages[0].contains("Patient P1(L1)"));
    // L2 has only T01 booked, so its cells for T02 to T07 on this page are marked.
    EXPECT_TRUE(pages[0].contains("X"));
    EXPECT_TRUE(pages[1].contains("Test 8"));
    // L2 has no test in the second block but still gets its row there.
    EXPECT_TRUE(pages[1].contains("Patient P2(L2)"));
}

// Cmdprint saves first, and a save that fails must stop the print: no preview opens and the grid
// stays up for another try.
TEST_P(WorksheetPrint, AFailedSavePrintsNothing) {
    booking("L1", "P1", tests(2));
    frmgridperform* w = shown();
    w->COllTest.front()->CURRVAL = "5";
    // The field is changed and marked directly, without typing, so that there is a result to save.
    w->COllTest.front()->inWorksheetViewisUpdated = true;
    lab.failOn("labm", "update");
    prompts.expectMessageContaining("The results were not saved");
    click(w, "Cmdprint");
    EXPECT_EQ(openedWindow<report::PreviewWindow>("frmViewWorkSheet"), nullptr);
    EXPECT_TRUE(w->fg1->isVisible());
}

// The printed line holds four tests whatever the pair count of the grid. Seven tests of L1 give
// lines of four and three, and L2 adds one of its own, which makes three lines.
TEST_P(WorksheetPrint, PatientWiseLinesHoldFourTestsOfOneLabNumber) {
    booking("L1", "P1", tests(7));
    booking("L2", "P1", {"T01"});
    frmgridperform* w = shown(true, 3);
    // L1: three grid rows (3, 3, 1 pairs), printed as four and three.
    const auto lines = results::PatientWiseLines(*w);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Patname, "Patient P1(L1)");
    EXPECT_EQ(lines[0].LabNo, "L1");
    EXPECT_EQ(*lines[0].test[3], "Test 4");
    EXPECT_EQ(*lines[1].test[0], "Test 5");
    EXPECT_EQ(*lines[1].test[2], "Test 7");
    // A place that is not filled holds no value at all, which is different from an empty text; the
    // test must not be dereferenced there.
    EXPECT_FALSE(lines[1].test[3].has_value());
    EXPECT_EQ(lines[2].Patname, "Patient P1(L2)");  // the same patient, a group of its own
    // A pair without a name is skipped even with a value; a name without a value is kept.
    const int row = w->COllTest.front()->inWorksheetViewRowno;
    // Columns 4 and 5 are the name and value of the first pair, 6 and 7 those of the second. The
    // lines are read from the grid as it stands, so with the first name gone Test 2 moves up to
    // place 0. Its value keeps its blanks.
    w->fg1->setTextMatrix(row, 4, "");
    w->fg1->setTextMatrix(row, 5, "stray");
    w->fg1->setTextMatrix(row, 7, "  1.5 ");
    const auto edited = results::PatientWiseLines(*w);
    EXPECT_EQ(*edited[0].test[0], "Test 2");
    EXPECT_EQ(*edited[0].value[0], "  1.5 ");
    EXPECT_EQ(*edited[0].value[1], "");
}

// Follows a print from the PDF folder setting through the window's export to the measured page,
// and then repeats the export into a folder that refuses it.
TEST_P(WorksheetPrint, PatientWisePdfIsLaidOutAsDesignedAndWrittenWhereTheSettingSays) {
    booking("L1", "P1", tests(5));
    const QString pdfFolder = lab.folder.file("pdf");
    QDir().mkpath(pdfFolder);
    auto settings = std::make_shared<base::Collection>();
    auto v = std::make_shared<core::clsrepoValue>();
    v->code = "pdflocapat";
    v->codevalue = pdfFolder;
    settings->add(base::Value(v), "pdflocapat");
    // The setting is in the cache before the worksheet opens and prints; TearDown takes it out
    // again.
    core::ReportSettingsCache() = settings;
    frmgridperform* w = shown(true, 3);
    // Checked before the print, since the print window takes the choice over as
    // ExtraSpaceinDetail.
    w->Chkextraspace->setChecked(true);
    prompts.expectMessage("Data Saved");
    click(w, "Cmdprint");
    auto* view = openedWindow<results::frmpatientwiseworksheet>("frmpatientwiseworksheet");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), "Patient Wise Work Sheet");
    EXPECT_TRUE(view->ExtraSpaceinDetail);
    const QString pdf = pdfFolder + "/PatientWiseWorkSheet.pdf";
    EXPECT_EQ(view->pdfPath(), pdf);
    prompts.expectMessage("Report Exported to file " + pdf);
    click(view, "cmdPDF");
    EXPECT_EQ(prompts.messages().last(), "Report Exported to file " + pdf);
    EXPECT_TRUE(testsupport::qpdfCheck(pdf));
    const testsupport::PdfInfo info = testsupport::pdfInfo(pdf);
    EXPECT_NEAR(info.width, 842, 1);
    EXPECT_NEAR(info.height, 595, 1);
    const auto words = testsupport::pdfWords(pdf);
    // The first caption at 100 twips from the left margin of 500: 30 points.
    const testsupport::PdfWord first = testsupport::expectWord(words, "Test", 1);
    int captions = 0, values = 0;
    for (const auto& word : words) {
        // Only words on the caption line of page 1 count, within one point of height. The test
        // names further down also contain the word "Test".
        if (word.page != 1 || std::abs(word.yMin - first.yMin) > 1) continue;
        if (word.text == "Test") ++captions;
        if (word.text == "Value") ++values;
    }
    EXPECT_EQ(values, 4);
    EXPECT_EQ(captions, 8);  // "Test" and the "Test" of "Test Value", four times each
    // Twenty twips make a point, so (500 + 100) / 20 is 30 points; two points are allowed for the
    // glyph's own edge.
    EXPECT_NEAR(first.xMin, (500 + 100) / 20.0, 2);
    const testsupport::PdfWord name = testsupport::expectWord(words, "P1(L1)", 1);
    // yMin grows down the page, so a greater value means the name lies below the captions.
    EXPECT_GT(name.yMin, first.yMin);

    // A folder that cannot be written: the message, the window stays.
    testsupport::ReadOnlyPath locked(pdfFolder);
    // The system's reason, in its own words, follows.
    prompts.expectMessageContaining("Unable to create File " + pdf + "\nError has occured ");
    click(view, "cmdPDF");
    EXPECT_TRUE(view->isVisible());
}

// A print window owns the rows it was opened with: printing a second worksheet must leave the
// lines and the built report of the first as they were.
TEST_P(WorksheetPrint, TwoPrintsKeepTheirOwnRows) {
    booking("L1", "P1", tests(2));
    booking("L2", "P2", {"T01"});
    // L2 moves to the next day, so the first worksheet sees L1 alone and the second, once set to 6
    // March, L2 alone.
    exec("update labm set tdate = ? where labno = 'L2'", {base::DateTime::fromParts(2024, 3, 6)});
    frmgridperform* first = shown(true, 3);
    prompts.expectMessage("Data Saved").expectMessage("Data Saved");
    click(first, "Cmdprint");
    auto* one = openedWindow<results::frmpatientwiseworksheet>("frmpatientwiseworksheet");
    ASSERT_NE(one, nullptr);
    frmgridperform* second = shown(true, 3);
    second->zvfdate->setValue(base::DateTime::fromParts(2024, 3, 6));
    second->zvtdate->setValue(base::DateTime::fromParts(2024, 3, 6));
    // shown() has already built the grid for 5 March and a build switches cmdShow off. Command1
    // gives the inputs back, so the next click can build for the new dates.
    click(second, "Command1");
    click(second, "cmdShow");
    click(second, "Cmdprint");
    auto* two = openedWindow<results::frmpatientwiseworksheet>("frmpatientwiseworksheet", one);
    ASSERT_NE(two, nullptr);
    ASSERT_EQ(one->lines.size(), 1u);
    EXPECT_EQ(one->lines[0].Patname, "Patient P1(L1)");
    ASSERT_EQ(two->lines.size(), 1u);
    EXPECT_EQ(two->lines[0].Patname, "Patient P2(L2)");
    EXPECT_EQ(one->builtReport()->data().rowCount(), 1);
}

// Nothing is booked, so there is nothing to print, yet the save and the window come as usual and
// the report has a page without rows.
TEST_P(WorksheetPrint, AWorksheetWithoutRecordsPrintsAnEmptyReport) {
    frmgridperform* w = shown(true, 3);
    EXPECT_TRUE(w->COllTest.empty());
    prompts.expectMessage("Data Saved");
    click(w, "Cmdprint");
    auto* view = openedWindow<results::frmpatientwiseworksheet>("frmpatientwiseworksheet");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->builtReport()->data().rowCount(), 0);
    EXPECT_GE(view->builtReport()->pageCount(), 1);
}

// Runs each test of the suite once per database. Those written below this line take part too,
// because googletest expands the parameters when it registers the tests at the start.
INSTANTIATE_TEST_SUITE_P(BothDatabases, WorksheetPrint, bothDatabases(),
                         testsupport::labBackendName);

}  // namespace

TEST_P(WorksheetPrint, ExtraSpaceLeavesATallerGapAfterEachLine) {
    auto lineGap = [this](bool extra) {
        // Both lines belong to one lab number, so no new group comes between them and the distance
        // is that of two neighbouring lines.
        std::vector<results::PatientLine> lines(2);
        lines[0].LabNo = lines[1].LabNo = "L1";
        lines[0].Patname = lines[1].Patname = "P1(L1)";
        lines[0].test[0] = QString("Alpha");
        lines[1].test[0] = QString("Beta");
        auto r = results::BuildPatientWiseReport(lines, "Heading", extra);
        const QString pdf = lab.folder.file(extra ? "extra.pdf" : "plain.pdf");
        EXPECT_TRUE(report::exportPdf(*r, pdf).done());
        const auto words = testsupport::pdfWords(pdf);
        return testsupport::expectWord(words, "Beta", 1).yMin -
               testsupport::expectWord(words, "Alpha", 1).yMin;
    };
    // Taking the plain distance from the wide one removes the height of the line itself. What is
    // left is 395 twips, or 19.75 points.
    const double plain = lineGap(false);
    const double extra = lineGap(true);
    // The second details section grows from 5 to 400 twips.
    EXPECT_NEAR(extra - plain, 395 / 20.0, 1);
}

// Checks the drawn page by its pixels, as bands and rules leave no text to look for. Words from
// the same PDF tell at which height to probe.
TEST_P(WorksheetPrint, PatientWisePagesShowTheGreyBandsAndTheRules) {
    std::vector<results::PatientLine> lines(2);
    lines[0].LabNo = lines[1].LabNo = "L1";
    lines[0].Patname = lines[1].Patname = "P1(L1)";
    lines[0].test[0] = QString("Alpha");
    lines[1].test[0] = QString("Beta");
    auto r = results::BuildPatientWiseReport(lines, "Heading", true);
    const QString pdf = lab.folder.file("bands.pdf");
    ASSERT_TRUE(report::exportPdf(*r, pdf).done());
    const auto words = testsupport::pdfWords(pdf);
    const QImage page = testsupport::pdfPageImage(pdf, 1, 144);  // 10 twips a pixel
    ASSERT_FALSE(page.isNull());
    // Twips from the left margin to pixels: 1500 gives (500 + 1500) / 10 = 200. Heights come in
    // points and need only doubling at 144 dots an inch.
    auto px = [](double twipsFromMargin) { return int((500 + twipsFromMargin) / 10); };
    auto py = [](double points) { return int(points * 2); };
    auto isGrey = [&](int x, int y) { return page.pixelColor(x, y) == QColor(212, 208, 200); };
    // A thin rule can land a pixel or two beside the computed place, so five pixels across are
    // tried.
    auto darkNear = [&](int x, int y) {
        for (int dx = -2; dx <= 2; ++dx)
            if (qGray(page.pixel(x + dx, y)) < 128) return true;
        return false;
    };
    const testsupport::PdfWord caption = testsupport::expectWord(words, "Test", 1);
    const int captionY = py((caption.yMin + caption.yMax) / 2);
    EXPECT_TRUE(isGrey(px(1500), captionY));
    // The two probes lie near either end of the band, which shows that it runs across the page and
    // not just behind a caption.
    EXPECT_TRUE(isGrey(px(14500), captionY));
    const testsupport::PdfWord name = testsupport::expectWord(words, "P1(L1)", 1);
    EXPECT_TRUE(isGrey(px(9000), py((name.yMin + name.yMax) / 2)));

    // In the 400-twip gap after the first line: the column rules and the borders cross it.
    const testsupport::PdfWord beta = testsupport::expectWord(words, "Beta", 1);
    // Ten points above Beta are 200 twips, about the middle of the gap.
    const int gapY = py(beta.yMin - 10);
    for (double x : {0.0, 2180.0, 3780.0, 5880.0, 7480.0, 9580.0, 11180.0, 13280.0, 14850.0})
        EXPECT_TRUE(darkNear(px(x), gapY)) << x;
    // Places between the rules have to be light, or a dark area would pass the check above as
    // well.
    for (double x : {1000.0, 3000.0, 4500.0, 6500.0, 8500.0, 10500.0, 12500.0, 14000.0})
        EXPECT_FALSE(darkNear(px(x), gapY)) << x;
}

TEST_P(WorksheetPrint, ThePatientWiseDesignIsWrittenOnlyWhileQueryAnalysisIsOn) {
    booking("L1", "P1", tests(2));
    const QString design = lab.folder.file("PatientWiseWorkSheet.rpt");
    // A file left there earlier would spoil the check that nothing is written while the switch is
    // off.
    QFile::remove(design);
    frmgridperform* w = shown(true, 3);
    prompts.expectMessage("Data Saved");
    click(w, "Cmdprint");
    ASSERT_NE(openedWindow<results::frmpatientwiseworksheet>("frmpatientwiseworksheet"), nullptr);
    EXPECT_FALSE(QFile::exists(design));

    core::SetQueryAnalysisWindowHook([] {});
    // The toggle flips the switch and does not set it, so the starting state has to be known.
    ASSERT_FALSE(core::QueryAnalysisOn());
    core::ToggleQueryAnalysis();
    frmgridperform* again = shown(true, 3);
    prompts.expectMessage("Data Saved");
    click(again, "Cmdprint");
    const bool written = QFile::exists(design);
    // The switch goes back before the assertion is made: a failing ASSERT leaves the test at once
    // and would leave the switch on for the tests after it.
    core::ToggleQueryAnalysis();
    EXPECT_FALSE(core::QueryAnalysisOn());
    ASSERT_TRUE(written);
    QFile f(design);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Test Value"));
}
