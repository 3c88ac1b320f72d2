/*
 * Prints the report of one booking to PDF and checks on which page its heads, tests and comments
 * land as the page settings change. A test fills the database through the fixture, calls build(),
 * then asks pageOf() and count() about the text of the printed pages. build() replaces that text,
 * so a test that changes a setting has to build again before it looks. Two checks go beyond the
 * page text: the band of the antibiotic table is looked up in the report's layout, and font sizes
 * are measured from the height of printed words.
 */
#include <gtest/gtest.h>

#include <QJsonArray>

#include "LabReportFixture.h"
#include "app/core/SettingCatalogues.h"
#include "app/core/Settings.h"
#include "support/PdfTools.h"

using namespace labreport;
using labreporttest::ReportDatabase;
using labreporttest::SetReportSetting;

namespace {

class PageFlow : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lab.open(testsupport::LabBackend::LocalFile));
        db = std::make_unique<ReportDatabase>(lab);
        db->dept("LAB");
        db->patient("P1", "Ram Kumar", 30, "M");
        db->booking("LB1", "P1", "Ram Kumar");
    }
    // The database helper is built on lab, so it is dropped before lab closes.
    void TearDown() override {
        db.reset();
        lab.close();
    }
    // `count` tests of a head, each with a result.
    void tests(const QString& head, const QString& name, double sno, int count, int firstBook,
               const QString& dept = "LAB") {
        // Codes are the head's code with a number and names contain the head's name, so HAEM gives
        // HAEM1, "HAEMATOLOGY test 1". firstBook shifts the booking numbers of a second head: 100
        // gives 101 to 108, clear of the 1 to 25 of the first.
        db->head(head, name, sno, dept);
        for (int i = 1; i <= count; ++i) {
            const QString code = QString("%1%2").arg(head).arg(i);
            db->test(code, QString("%1 test %2").arg(name).arg(i), head, i, {}, "u", "1", "9",
                     dept);
            db->result("LB1", code, firstBook + i, "5", true, dept);
        }
    }
    // Writes a new file on every call (flow1.pdf, flow2.pdf) and leaves its path and page texts in
    // the fixture. The report is returned for a test that wants its layout; the others drop it.
    std::unique_ptr<LabReport> build() {
        auto report = labreporttest::BuildReport("LB1");
        path = lab.folder.file(QString("flow%1.pdf").arg(++n));
        EXPECT_TRUE(report::exportPdf(report->labReport(), path).done());
        pages = testsupport::pdfPageTexts(path);
        return report;
    }
    // The page (1-based) whose text holds the word first; 0 when none.
    int pageOf(const QString& text) const {
        for (int p = 0; p < pages.size(); ++p)
            if (pages[p].contains(text)) return p + 1;
        return 0;
    }
    // value() gives an empty text for a page past the end, so the count there is 0.
    int count(const QString& text, int page) const {
        return int(pages.value(page - 1).count(text));
    }

    testsupport::ScriptedPrompter prompts;
    testsupport::LabDatabase lab;
    std::unique_ptr<ReportDatabase> db;
    QString path;
    QStringList pages;
    int n = 0;
};

TEST_F(PageFlow, AHeadRunningOverAPageRepeatsItsNameAndCaptions) {
    tests("HAEM", "HAEMATOLOGY", 1, 40, 0);
    build();
    ASSERT_GE(pages.size(), 2);
    // The test names hold the head's name too, so the repeated head is the one occurrence that the
    // tests do not account for: 12 tests on page 2 make 13.
    EXPECT_EQ(count("HAEMATOLOGY", 2), 1 + count("HAEMATOLOGY test", 2));
    EXPECT_TRUE(pages[1].contains("Normal Range"));

    SetReportSetting("headrepete", "N");
    build();
    EXPECT_EQ(count("HAEMATOLOGY", 2), count("HAEMATOLOGY test", 2));
    EXPECT_FALSE(pages[1].contains("Normal Range"));
}

TEST_F(PageFlow, AHeadThatDoesNotFitMovesToTheNextPage) {
    // 25 tests leave too little of page 1 for a head of 8, so the second head goes over whole.
    // Once it need not stay together it starts on page 1 and breaks.
    tests("HAEM", "HAEMATOLOGY", 1, 25, 0);
    tests("BIO", "BIOCHEMISTRY", 2, 8, 100);
    build();
    EXPECT_EQ(pageOf("BIOCHEMISTRY test 1"), 2);
    EXPECT_EQ(pageOf("BIOCHEMISTRY test 8"), 2);

    SetReportSetting("lbrqexrp", "y");  // only "Y" keeps a head together
    build();
    EXPECT_EQ(pageOf("BIOCHEMISTRY test 1"), 1);
    EXPECT_EQ(pageOf("BIOCHEMISTRY test 8"), 2);
}

TEST_F(PageFlow, EachHeadOnANewPageWhateverTheCultureSetting) {
    tests("HAEM", "HAEMATOLOGY", 1, 2, 0);
    tests("BIO", "BIOCHEMISTRY", 2, 2, 10);
    // tests() makes plain results, so the culture is entered by hand: its result is empty and its
    // content stands in the culture lines.
    db->head("MICRO", "MICROBIOLOGY", 3);
    db->test("URC", "Urine Culture", "MICRO", 1, "CULTURE");
    db->result("LB1", "URC", 20, "");
    db->cultureLine("LB1", "URC", 0, "SPEC", "Urine");
    db->cultureLine("LB1", "URC", 5, "MED", "S", "AMP");
    db->cultureLine("LB1", "URC", 1000, "AD", "See attached note.");
    db->antibiotic("AMP", "Ampicillin", "PEN");
    SetReportSetting("lbrqhdsppg", "Y");
    lab.setSetting("shwsdc", "Y");
    build();
    // pageOf() gives the first page holding the text, so 2 and 3 also show that neither head began
    // earlier.
    EXPECT_EQ(pageOf("HAEMATOLOGY"), 1);
    EXPECT_EQ(pageOf("BIOCHEMISTRY"), 2);
    EXPECT_EQ(pageOf("Urine Culture"), 3);
}

TEST_F(PageFlow, ATestWithItsCommentsMovesWholeWhenAsked) {
    tests("HAEM", "HAEMATOLOGY", 1, 28, 0);
    // About 1480 characters of comment on the last of 28 tests: the test still fits at the foot of
    // page 1, the whole of its comment does not.
    db->testColumn("LB1", "HAEM28", "comments",
                   QString("Long comment line for the last test. ").repeated(40));
    build();
    // Split: the test on the first page, its comments going on to the second.
    EXPECT_EQ(pageOf("HAEMATOLOGY test 28"), 1);
    EXPECT_EQ(pageOf("Long comment"), 1);
    EXPECT_TRUE(pages.value(1).contains("Long comment"));

    SetReportSetting("Chktestto", "Y");
    build();
    EXPECT_EQ(pageOf("HAEMATOLOGY test 28"), pageOf("Long comment"));
    // Test 27 stays behind, so the head as a whole has not moved.
    EXPECT_EQ(pageOf("HAEMATOLOGY test 27"), 1);
}

TEST_F(PageFlow, XRaysOnPagesOfTheirOwnWithoutEmptyPagesAroundGroups) {
    db->head("RAD", "RADIOLOGY", 1, "RAD");
    for (int i = 1; i <= 3; ++i) {
        const QString code = QString("XR%1").arg(i);
        db->test(code, QString("X-Ray view %1").arg(i), "RAD", i, "PARAGRAPH", {}, {}, {}, "RAD");
        db->result("LB1", code, i, QString("Finding of view %1").arg(i), true, "RAD");
        db->testColumn("LB1", code, "gcode", QString("G%1").arg(i));
    }
    SetReportSetting("lbrqXrPg", "Y");
    build();
    // An empty page before, between or after the three views would make the count 4 or more.
    ASSERT_EQ(pages.size(), 3);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(pageOf(QString("Finding of view %1").arg(i)), i);
}

TEST_F(PageFlow, TheSeparateAntibioticTableListsGroupsDownwardsAndRepeatsTheirBand) {
    // Settings as a new installation defines them.
    core::EnsureSettings(core::GeneralSettingDefinitions());
    core::EnsureSettings(core::PrintSettingDefinitions());
    core::EnsureSettings(core::LabSettingDefinitions());
    core::LoadSettings();
    // Set after the definitions are stored and loaded, so this value holds whatever they give.
    lab.setSetting("shwsdc", "Y");
    db->head("MICRO", "MICROBIOLOGY", 1);
    db->test("URC", "Urine Culture", "MICRO", 1, "CULTURE");
    db->result("LB1", "URC", 1, "");
    db->cultureLine("LB1", "URC", 0, "SPEC", "Urine");
    db->cultureLine("LB1", "URC", 1, "ORG", "Klebsiella");
    db->cultureLine("LB1", "URC", 2000, "GS", "Gram negative rods");
    int line = 10;
    for (const char* group : {"B", "A", "C"}) {
        db->medicineGroup(group, QString("Group %1").arg(group));
        // Group A prints last, so its 90 drugs are the ones that run over the page end.
        const int many = QString(group) == "A" ? 90 : 2;
        for (int i = 1; i <= many; ++i) {
            const QString code = QString("%1%2").arg(group).arg(i);
            db->antibiotic(code, QString("Drug%1").arg(code), group);
            db->cultureLine("LB1", "URC", line++, "MED", "S", code);
        }
    }
    auto report = build();
    const QString all = pages.join("\n");
    for (const char* placeholder : {"Upper header", "MAIN HEADER", "HEADER", "Footer"})
        EXPECT_FALSE(all.contains(placeholder)) << placeholder;
    EXPECT_TRUE(all.contains("GRAM'S STAIN"));
    EXPECT_TRUE(all.contains("MEDICEN"));
    // The groups print as C, B, A: the alphabet backwards, not the order B, A, C in which they are
    // entered.
    EXPECT_LT(all.indexOf("Group C"), all.indexOf("Group B"));
    EXPECT_LT(all.indexOf("Group B"), all.indexOf("Group A"));
    ASSERT_GE(pages.size(), 2);
    // Group A runs onto the next page, under its grey band again.
    EXPECT_TRUE(pages[1].contains("Group A"));
    int bands = 0;
    // JSON keeps numbers as doubles; a box without a fill reads as 0 and is not counted.
    for (const QJsonValue& v : report->labReport().layout().dumpPage(1))
        if (v.toObject()["kind"] == "box" && v.toObject()["fill"].toDouble() == 13160660) ++bands;
    EXPECT_GE(bands, 1);
}

TEST_F(PageFlow, FontSizesBelowSixPrintAtNine) {
    tests("HAEM", "HAEMATOLOGY", 1, 1, 0);
    // The interpretation comes from the test's own record, the comment from the result booked on
    // LB1, and each has its own size setting.
    db->set("testlib", "HAEM1", "details", "Interpretation text");
    db->testColumn("LB1", "HAEM1", "comments", "Comment text");
    for (const char* size : {"0", "4", "9"}) {
        SetReportSetting("lbszeint", size);
        SetReportSetting("lbszecmnt", size);
        auto report = build();
        const auto words = testsupport::pdfWords(path);
        const auto* interpretation = testsupport::findWord(words, "Interpretation");
        const auto* comment = testsupport::findWord(words, "Comment");
        ASSERT_TRUE(interpretation && comment);
        // Static, so that the height measured in round "0" lasts into the next rounds. Rounds "4"
        // and "9" are compared with it, and the last one ties it to a real size of 9.
        static double nine = 0;
        if (QString(size) == "0") nine = interpretation->yMax - interpretation->yMin;
        EXPECT_NEAR(interpretation->yMax - interpretation->yMin, nine, 0.2) << size;
        EXPECT_NEAR(comment->yMax - comment->yMin, nine, 0.2) << size;
    }
}

}  // namespace
