/*
 * Builds lab reports from bookings in a test database, exports them to PDF and checks where the
 * texts, grids and pictures of the body stand and how they look. A test first fills the database
 * and changes settings, then calls pdf(), because the report is built from what is stored at that
 * moment. The outcome is read in two ways: items() gives the layout's own numbers in twips, while
 * word() gives positions in points from the written file. pdf() replaces path and words, so checks
 * on the file concern the latest report.
 */
#include <gtest/gtest.h>

#include <QJsonArray>

#include "LabReportFixture.h"
#include "support/PdfTools.h"

using namespace labreport;
using labreporttest::ReportDatabase;
using labreporttest::SetReportSetting;
using testsupport::findWord;

namespace {

constexpr double kLeftMargin = 1440;  // factory: 1 inch

// Twenty twips make a point. PDF words are measured from the page edge, so the margin is added
// first: 100 gives (1440 + 100) / 20 = 77 points.
double Points(double twipsFromMargin) {
    return (kLeftMargin + twipsFromMargin) / 20.0;
}

class BodyLayout : public testing::Test {
protected:
    void SetUp() override {
        // The fatal assertion leaves SetUp at once, so db is not created on a database that failed
        // to open.
        ASSERT_TRUE(lab.open(testsupport::LabBackend::LocalFile));
        db = std::make_unique<ReportDatabase>(lab);
    }
    // This runs after a failed SetUp too; db is then still null and reset() does nothing.
    // Otherwise db has to go before lab is closed, because it was built on it.
    void TearDown() override {
        db.reset();
        lab.close();
    }
    // Builds the lab number's report and writes its PDF.
    std::unique_ptr<LabReport> pdf(const QString& labno = "LB0000001") {
        auto report = labreporttest::BuildReport(labno);
        // The counter gives the exports of one test separate names, body1.pdf, body2.pdf and so
        // on, so a second report does not overwrite the first.
        path = lab.folder.file(QString("body%1.pdf").arg(++n));
        const report::OutputResult out = report::exportPdf(report->labReport(), path);
        // A failed export is recorded with its error text but does not stop here, so checks that
        // follow may fail as a consequence.
        EXPECT_TRUE(out.done()) << out.error.toStdString();
        words = testsupport::pdfWords(path);
        // A caller that uses items() must keep this report. One that looks only at the file may
        // drop it, since path and words stay in the fixture.
        return report;
    }
    testsupport::PdfWord word(const QString& text, int page = 0) {
        return testsupport::expectWord(words, text, page);
    }
    // Placed items of every page, from the layout (twips).
    std::vector<QJsonObject> items(LabReport& r, const QString& kind = {}) {
        std::vector<QJsonObject> all;
        const report::Layout& layout = r.labReport().layout();
        for (int p = 0; p < layout.pageCount(); ++p)
            for (const QJsonValue& v : layout.dumpPage(p)) {
                QJsonObject o = v.toObject();
                // dumpPage() counts pages from 0, while the stored number starts at 1, like the
                // page passed to word().
                o["page"] = p + 1;
                // An empty kind, the default, keeps every item; otherwise the match is exact.
                if (kind.isEmpty() || o["kind"].toString() == kind) all.push_back(o);
            }
        return all;
    }

    testsupport::ScriptedPrompter prompts;
    testsupport::LabDatabase lab;
    std::unique_ptr<ReportDatabase> db;
    QString path;
    std::vector<testsupport::PdfWord> words;
    int n = 0;
};

TEST_F(BodyLayout, CaptionsAndResultRowsStandInTheirColumns) {
    db->fullBooking();
    pdf();
    EXPECT_TRUE(testsupport::qpdfCheck(path));
    // 100, 3195, 4735 and 5642 twips from the margin.
    const double columns[] = {Points(100), Points(3195), Points(4735), Points(5642)};
    const char* captions[] = {"Test", "Result", "Units", "Normal"};
    const char* row[] = {"Haemoglobin", "15.2", "g/dl", "(13-17)"};
    for (int c = 0; c < 4; ++c) {
        // Captions and values are checked against the same left edge. The tolerance of 0.6 points
        // equals 12 twips.
        EXPECT_NEAR(word(captions[c], 1).xMin, columns[c], 0.6) << captions[c];
        EXPECT_NEAR(word(row[c], 1).xMin, columns[c], 0.6) << row[c];
    }
    // These two lines pin the conversion itself to fixed numbers, so an error in Points() cannot
    // shift both sides of the checks above: (1440 + 5642) / 20 = 354.1.
    EXPECT_NEAR(Points(100), 77, 0.01);
    EXPECT_NEAR(Points(5642), 354.1, 0.01);
    // The method line starts at 100 too: the caption directly followed by the method.
    EXPECT_NEAR(word("MethodGOD-POD").xMin, Points(100), 0.6);
    // The head name is centred across the printable width.
    const auto& head = word("HAEMATOLOGY", 1);
    // The middle of the word is compared, not its left edge, so the check does not depend on the
    // font's width: (1440 + 4896) / 20 = 316.8 points.
    EXPECT_NEAR((head.xMin + head.xMax) / 2, Points(9792 / 2.0), 1.0);
    EXPECT_TRUE(testsupport::pdfFonts(path).join("\n").contains("ComicNeue"))
        << testsupport::pdfFonts(path).join("\n").toStdString();
}

TEST_F(BodyLayout, TheTableGridOfATableTestFollowsItsOwnSettings) {
    db->fullBooking();
    auto report = pdf();
    // Caption width and column width 0: 2995 and 700 twips; three columns.
    std::map<QString, QJsonObject> lines;
    for (const QJsonObject& o : items(*report))
        if (o["name"].toString().startsWith("GRID")) lines[o["name"].toString()] = o;
    // This must be fatal and come before the lookups, because operator[] on the map would insert
    // an empty item whose numbers read as 0.
    ASSERT_TRUE(lines.count("GRIDFRAME"));
    EXPECT_EQ(lines["GRIDFRAME"]["left"].toInt(), 1440 + 100);
    EXPECT_EQ(lines["GRIDFRAME"]["left"].toInt() + lines["GRIDFRAME"]["width"].toInt(),
              1440 + 5595);
    // The columns are 700 wide with gaps of 100, so they start at 150 + 2995 + 100 = 3245, then
    // 4045 and 4845. Each vertical line stands 20 twips before its column, and the frame ends 50
    // after the last one: 4845 + 700 + 50 = 5595.
    EXPECT_EQ(lines["GRIDCOLUMN1"]["left"].toInt(), 1440 + 3225);
    EXPECT_EQ(lines["GRIDCOLUMN2"]["left"].toInt(), 1440 + 4025);
    EXPECT_EQ(lines["GRIDCOLUMN3"]["left"].toInt(), 1440 + 4825);
    EXPECT_FALSE(lines.count("GRIDCOLUMN4"));
    // Captions centred over their columns (L1 3245, L2 4045), values under them.
    EXPECT_NEAR((word("Percent").xMin + word("Percent").xMax) / 2, Points(3245 + 350), 0.6);
    EXPECT_NEAR((word("3600").xMin + word("3600").xMax) / 2, Points(4045 + 350), 0.6);
    EXPECT_NEAR(word("Monocytes").xMin, Points(150), 0.6);
    // "Reference" is wider than its 700 twips: it goes on over a second line inside
    // the frame, and the row under it starts below it.
    std::map<QString, QJsonObject> texts;
    // Items with the same text share one key and the last one wins, so the texts looked up below
    // should be unique on the report.
    for (const QJsonObject& o : items(*report, "text")) texts[o["text"].toString()] = o;
    const QJsonObject& reference = texts["Reference"];
    // One twip of slack is allowed on the height of two lines.
    EXPECT_GE(reference["height"].toInt(), 2 * texts["Percent"]["height"].toInt() - 1);
    EXPECT_LE(reference["top"].toInt() + reference["height"].toInt(), texts["60"]["top"].toInt());
    // Both lines are drawn, not clipped at the field's one line.
    EXPECT_TRUE(findWord(words, "Refere") && findWord(words, "nce"));

    // A second table test with wider settings of its own draws its own grid.
    db->test("LFT", "Liver Panel", "HAEM", 8, "TABLE");
    db->set("testlib", "LFT", "definetab", "Bilirubin``````A`B`C`D`E`");
    // Both widths are in inches: 1.0 gives 1440 twips and 0.5 gives 720. The first table keeps its
    // zeros and so its 2995 and 700.
    db->set("testlib", "LFT", "tablecaptionwidth", 1.0);
    db->set("testlib", "LFT", "tablecolwidth", 0.5);
    db->result("LB0000001", "LFT", 12, "1`2`3`4`5");
    auto two = pdf();
    std::vector<int> frames;
    for (const QJsonObject& o : items(*two))
        if (o["name"].toString() == "GRIDFRAME")
            frames.push_back(o["left"].toInt() + o["width"].toInt());
    // 150 + 1440 + 100, then five columns of 720 with their gaps, and 50.
    EXPECT_EQ(frames, std::vector<int>({1440 + 5595, 1440 + 1690 + 4 * 820 + 720 + 50}));
}

TEST_F(BodyLayout, NothingRunsPastThePrintableWidthAndPicturesKeepInsideIt) {
    db->fullBooking();
    // A picture far wider than the page.
    QImage wide(2000, 100, QImage::Format_RGB32);
    wide.fill(Qt::darkGreen);
    const QString widePath = lab.folder.file("wide.png");
    wide.save(widePath);
    db->test("XRAY", "Chest X-Ray", "HAEM", 8, "IMAGE");
    db->result("LB0000001", "XRAY", 12, "");
    db->testColumn("LB0000001", "XRAY", "imageaddress", widePath);
    // The phrase repeated twelve times is far longer than one line, so the text has to wrap to
    // stay inside the right edge.
    db->set("testlib", "HB", "details",
            QString("A long interpretation that goes on and on ").repeated(12));
    lab.setSetting("shwsdc", "Y");
    lab.setSetting("shwuh", "Upper heading of the culture findings");
    lab.setSetting("shwhd2", "Second heading");
    auto report = pdf();
    const int right = 1440 + 9792;
    int pictures = 0;
    for (const QJsonObject& o : items(*report)) {
        if (o["kind"].toString() == "picture") {
            ++pictures;
            // Above 3000 twips only the wide test picture is meant; it must be scaled to exactly
            // the printable width. Smaller pictures need only pass the edge check below.
            if (o["width"].toInt() > 3000) {
                EXPECT_EQ(o["width"].toInt(), 9792);
            }
        }
        // Blank texts draw nothing visible, so their boxes may reach past the edge.
        if (o["kind"].toString() == "text" && o["text"].toString().trimmed().isEmpty()) continue;
        EXPECT_LE(o["left"].toInt() + o["width"].toInt(), right)
            << o["section"].toString().toStdString() << " " << o["text"].toString().toStdString();
    }
    // Without this count the loop would also pass if a picture were missing.
    EXPECT_EQ(pictures, 2);
}

TEST_F(BodyLayout, AbnormalResultsRedBoldAndUnderlinedNormalOnesBlack) {
    db->fullBooking();
    auto report = pdf();
    for (const QJsonObject& o : items(*report, "text")) {
        if (o["name"].toString() != "DETRESULT") continue;
        const QString text = o["text"].toString();
        if (text == "145") {
            // The colour number 255 is pure red, its red part being in the lowest byte; 0 is
            // black.
            EXPECT_EQ(o["colour"].toDouble(), 255);
            EXPECT_TRUE(o["bold"].toBool());
            EXPECT_TRUE(o["underline"].toBool());
        }
        if (text == "15.2") {
            EXPECT_EQ(o["colour"].toDouble(), 0);
            EXPECT_FALSE(o["bold"].toBool());
        }
    }
    const auto& high = word("145");
    const auto& low = word("0.9");
    // Only one page is rendered, so both words must lie on it before their pixels can be compared.
    ASSERT_EQ(high.page, low.page);
    const QImage page = testsupport::pdfPageImage(path, high.page, 150);
    // Counts clearly red and clearly black pixels inside a word's box. The image has 150 pixels to
    // the inch and the PDF 72 points, so a point at 72 lies at pixel 150. Blended edge pixels that
    // meet neither threshold are left out.
    auto inks = [&](const testsupport::PdfWord& w) {
        int red = 0, black = 0;
        for (int y = int(w.yMin * 150 / 72); y <= int(w.yMax * 150 / 72); ++y)
            for (int x = int(w.xMin * 150 / 72); x <= int(w.xMax * 150 / 72); ++x) {
                const QColor c = page.pixelColor(x, y);
                if (c.red() > 180 && c.green() < 90 && c.blue() < 90) ++red;
                if (c.red() < 80 && c.green() < 80 && c.blue() < 80) ++black;
            }
        return std::pair(red, black);
    };
    const auto abnormal = inks(high);
    const auto normal = inks(low);
    EXPECT_GT(abnormal.first, 20);
    EXPECT_EQ(normal.first, 0);
    EXPECT_GT(normal.second, 10);
}

TEST_F(BodyLayout, ASubHeadingSpansNameAndResultAndKeepsItsStyleToItself) {
    db->fullBooking();
    // The size is raised for the sub-heading only; the last check of the test shows that the row
    // after it stays below 12.
    SetReportSetting("lbszeSh", "12");
    auto report = pdf();
    QJsonObject sub, next;
    for (const QJsonObject& o : items(*report, "text")) {
        if (o["name"].toString() != "DETTNAME") continue;
        if (o["text"].toString() == "Differential Count") sub = o;
        if (o["text"].toString() == "Neutrophils") next = o;
    }
    // The sub-heading covers the name column and the 1440 twips of the result beside it. If an
    // item was not found, its object is empty, its width reads 0 and the check fails.
    EXPECT_EQ(sub["width"].toInt(), 2995 + 1440);
    EXPECT_TRUE(sub["bold"].toBool());
    EXPECT_EQ(next["width"].toInt(), 2995);
    EXPECT_FALSE(next["bold"].toBool());
    EXPECT_LT(next["size"].toDouble(), 12);
}

}  // namespace
namespace {

// A culture whose result entry filled every kind of line.
void FullCulture(ReportDatabase& db) {
    db.dept("LAB");
    db.head("MICRO", "MICROBIOLOGY", 20);
    db.test("URC", "Urine Culture", "MICRO", 1, "CULTURE");
    db.patient("P1", "Ram Kumar", 30, "M", "ram@example.org");
    db.booking("LB0000001", "P1", "Ram Kumar");
    db.result("LB0000001", "URC", 11, "");
    db.cultureLine("LB0000001", "URC", 0, "SPEC", "Urine");
    db.cultureLine("LB0000001", "URC", 3, "ORG", "Escherichia coli");
    db.cultureLine("LB0000001", "URC", 4, "CC", "More than 10^5 CFU/ml");
    db.cultureLine("LB0000001", "URC", 5, "MED", "H", "AMP");
    db.cultureLine("LB0000001", "URC", 6, "MED", "R", "CIP");
    db.cultureLine("LB0000001", "URC", 1000, "AD", "Repeat after treatment.");
    db.cultureLine("LB0000001", "URC", 2000, "GS", "Gram negative bacilli seen");
    db.cultureLine("LB0000001", "URC", 3000, "CR", "Significant growth of E. coli");
    db.antibiotic("AMP", "Ampicillin", "PEN");
    db.antibiotic("CIP", "Ciprofloxacin", "QUI");
    db.medicineGroup("PEN", "Penicillins");
    db.medicineGroup("QUI", "Quinolones");
}

}  // namespace

// The antibiotic table of its own prints bare letters: a line under it says, in the
// words of the Culture Settings, what each of them stands for.
TEST_F(BodyLayout, TheAntibioticTableSaysWhatItsLettersStandFor) {
    FullCulture(*db);
    SetReportSetting("lbshowhias", "Highly susceptible");
    SetReportSetting("lshowresas", "Resistant (do not use)");
    lab.setSetting("shwsdc", "Y");
    pdf();
    // simplified() turns line breaks and runs of blanks into single spaces, so a phrase is found
    // even where it wraps.
    QString text = testsupport::pdfPageTexts(path).join("\n").simplified();
    EXPECT_TRUE(text.contains("H: Highly susceptible R: Resistant (do not use)"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("M: ")) << "no moderately sensitive result in the table";
    EXPECT_GT(text.indexOf("H: Highly susceptible"), text.indexOf("Ciprofloxacin"))
        << "under the table";
    // In rows of names the classes head their names already: no legend.
    lab.setSetting("shwsdc", "N");
    pdf();
    text = testsupport::pdfPageTexts(path).join("\n").simplified();
    EXPECT_FALSE(text.contains("H: Highly susceptible")) << text.toStdString();
    // The same words must still appear, now as the heading of a class, without the letter before
    // them.
    EXPECT_TRUE(text.contains("Highly susceptible"));
}

// The Gram's stain and the culture report typed in result entry print in either
// layout of the sensitivities: once, captioned, in their order among the findings.
TEST_F(BodyLayout, TheGramStainAndTheCultureReportPrintInEitherLayout) {
    FullCulture(*db);
    for (const char* separate : {"N", "Y"}) {
        SCOPED_TRACE(separate);
        lab.setSetting("shwsdc", separate);
        pdf();
        const QString text = testsupport::pdfPageTexts(path).join("\n").simplified();
        // Caption and text are matched as one string and counted, so a missing caption and a
        // second printing both fail.
        EXPECT_EQ(text.count("GRAM'S STAIN Gram negative bacilli seen"), 1) << text.toStdString();
        EXPECT_EQ(text.count("CULTURE REPORT Significant growth of E. coli"), 1);
        const qsizetype colonies = text.indexOf("More than 10^5");
        const qsizetype stain = text.indexOf("GRAM'S STAIN");
        const qsizetype report = text.indexOf("CULTURE REPORT");
        const qsizetype antibiotics = text.indexOf("Ampicillin");
        // indexOf() gives -1 for a missing text, hence the check on the colonies. The order
        // compared is stain, report, antibiotics.
        EXPECT_TRUE(colonies >= 0 && antibiotics > report && report > stain) << text.toStdString();
    }
}
