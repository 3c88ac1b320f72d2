// The history report as it prints: its PDF export read back by qpdf, pdftotext and
// pdftoppm, the columns, rules, patient block, header and footer where the page
// settings put them.
#include <gtest/gtest.h>

#include <QImage>

#include "LabReportFixture.h"
#include "app/labreport/history/frmViewHistory.h"
#include "platform/report/ReportEngine.h"
#include "support/PdfTools.h"
#include "support/ScriptedPrompter.h"

using labreport::BuildHistoryReport;
using labreport::HistoryGridText;
using labreport::HistoryReportInput;
using labreporttest::ReportDatabase;

namespace {

QString Rtf(const char* text) {
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 %1\\par}")
        .arg(QLatin1String(text));
}

class HistoryReport : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lab.open(testsupport::LabBackend::LocalFile));
        db = std::make_unique<ReportDatabase>(lab);
        testsupport::CreateDeclaredTables({"historypageset"});
        db->patient("P1", "Asha Rani", 0, "F");
        lab.conn->execute("update patient set mons = 4, days = 12 where code = 'P1'");
        db->booking("LB-0000007", "P1");
    }
    void TearDown() override {
        db.reset();
        lab.close();
    }
    void settings(double left, double top, int verline, int horline, int showlabno) {
        lab.conn->execute(
            "insert into historypageset (hdr, ftr, lmargin, tmargin, namewidth, reswidth, "
            "showlabno, horline, verline) values (?, ?, ?, ?, 0, 0, ?, ?, ?)",
            {Rtf("HISTORYHEAD"), Rtf("HISTORYFOOT"), left, top, showlabno, horline, verline});
    }
    // A grid of `columns` lab numbers, newest (LB-0000007) first, and tests with
    // a result in every column.
    static HistoryReportInput input(int columns, int tests, bool samePages) {
        HistoryGridText g;
        for (int c = 0; c < columns; ++c) {
            g.heads << QString("0%1/01/2024").arg(7 - c);
            g.labs << QString("LB-000000%1").arg(7 - c);
        }
        for (int t = 0; t < tests; ++t) {
            g.names.push_back(QString("Test%1").arg(t + 1));
            std::vector<QString> cells;
            for (int c = 0; c < columns; ++c)
                cells.push_back(QString("R%1x%2").arg(t + 1).arg(c + 1));
            g.cells.push_back(cells);
        }
        HistoryReportInput in;
        in.rows = labreport::HistoryPrintTable(g);
        in.lcoll = g.labs;
        in.groupsOnSamePages = samePages;
        in.noofcols = columns;
        return in;
    }
    QString pdf(const HistoryReportInput& in, const char* name) {
        auto r = BuildHistoryReport(in);
        const QString path = lab.folder.file(QLatin1String(name));
        EXPECT_TRUE(report::exportPdf(*r, path).done());
        QString why;
        EXPECT_TRUE(testsupport::qpdfCheck(path, &why)) << why.toStdString();
        return path;
    }

    testsupport::ScriptedPrompter prompts;
    testsupport::LabDatabase lab;
    std::unique_ptr<ReportDatabase> db;
};

// Points from the page's left edge of a place in twips from the report's margin.
double Points(double twips, double marginTwips) {
    return (twips + marginTwips) / 20.0;
}

TEST_F(HistoryReport, FiveColumnsStandWhereTheSettingsPutThemWithRulesAndThePatientBlock) {
    settings(0.5, 1, 1, 1, 1);
    const QString path = pdf(input(7, 3, false), "five.pdf");
    const auto words = testsupport::pdfWords(path);
    auto at = [&](const char* text, int page = 1) {
        return testsupport::expectWord(words, text, page);
    };
    const double margin = 720;  // 0.5 inch
    const double lefts[] = {2700, 4300, 5900, 7500, 9100};
    const char* labs[] = {"LB-0000007", "LB-0000006", "LB-0000005", "LB-0000004", "LB-0000003"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(at(labs[i]).xMin, Points(lefts[i], margin), 1) << labs[i];
        EXPECT_NEAR(at(QString("R1x%1").arg(i + 1).toLatin1()).xMin, Points(lefts[i], margin), 1);
    }
    EXPECT_NEAR(at("Test").xMin, Points(50, margin), 1);
    EXPECT_NEAR(at("Test1").xMin, Points(50, margin), 1);
    // The header's top at the top margin (1 inch).
    EXPECT_NEAR(at("HISTORYHEAD").yMin, 72, 3);
    // The patient block.
    EXPECT_NEAR(at("Name").xMin, Points(50, margin), 1);
    EXPECT_NEAR(at("Asha").xMin, Points(1550, margin), 1);
    EXPECT_NEAR(at("Age/Sex").xMin, Points(7550, margin), 1);
    EXPECT_NEAR(at("4Mn").xMin, Points(9050, margin), 8);  // after a leading blank
    EXPECT_TRUE(testsupport::findWord(words, "12Dy", 1));
    EXPECT_NEAR(at("Consultant").xMin, Points(50, margin), 1);
    EXPECT_NEAR(at("MRD").xMin, Points(7550, margin), 1);
    // The second group on a page of its own, with the header again; the footer once
    // at the end.
    const testsupport::PdfInfo info = testsupport::pdfInfo(path);
    ASSERT_EQ(info.pages, 2);
    EXPECT_TRUE(testsupport::findWord(words, "HISTORYHEAD", 2));
    EXPECT_NEAR(at("LB-0000002", 2).xMin, Points(2700, margin), 1);
    EXPECT_EQ(testsupport::findWord(words, "LB-0000002", 1), nullptr);
    EXPECT_EQ(testsupport::findWord(words, "HISTORYFOOT", 1), nullptr);
    EXPECT_TRUE(testsupport::findWord(words, "HISTORYFOOT", 2));

    // The rules in grey (200, 200, 200): a vertical one at 2650 twips from the
    // margin, between the first and the second test row.
    const QImage page = testsupport::pdfPageImage(path, 1, 144);  // 10 twips a pixel
    const int x = int((2650 + margin) / 10);
    const int y = int((at("Test1").yMax + at("Test2").yMin) / 2 * 2);
    bool grey = false;
    for (int dx = -1; dx <= 1; ++dx)
        grey = grey || QColor(page.pixel(x + dx, y)) == QColor(200, 200, 200);
    EXPECT_TRUE(grey);
}

TEST_F(HistoryReport, ThreeColumnsShareTheWidthAndGroupsMayFollowOnOnePage) {
    settings(0, 0, 0, 0, 1);
    const QString path = pdf(input(8, 2, true), "three.pdf");
    const auto words = testsupport::pdfWords(path);
    // Eight columns print five a group; the second group's three lab numbers
    // follow on the first page.
    EXPECT_EQ(testsupport::pdfInfo(path).pages, 1);
    EXPECT_NEAR(testsupport::expectWord(words, "LB-0000002", 1).xMin, Points(2700, 0), 1);
    auto three = input(3, 2, true);
    const QString path3 = pdf(three, "three-only.pdf");
    const auto w3 = testsupport::pdfWords(path3);
    const double lefts[] = {2700, 5367, 8033};
    const char* labs[] = {"LB-0000007", "LB-0000006", "LB-0000005"};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(testsupport::expectWord(w3, labs[i], 1).xMin, Points(lefts[i], 0), 1);
}

TEST_F(HistoryReport, WithoutASettingsRowTheReportStillPrints) {
    const QString path = pdf(input(2, 2, false), "plain.pdf");
    const auto words = testsupport::pdfWords(path);
    EXPECT_TRUE(testsupport::findWord(words, "Test1", 1));
    EXPECT_TRUE(testsupport::findWord(words, "R2x2", 1));
    EXPECT_EQ(testsupport::findWord(words, "LB-0000007", 1), nullptr);  // no row of lab numbers
    EXPECT_EQ(testsupport::findWord(words, "HISTORYHEAD", 1), nullptr);
}

}  // namespace
