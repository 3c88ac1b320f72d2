// The PDF report: the page by the columns' width, the columns' places in
// centimetres, groups and totals, the closing line, and the file opened or mailed;
// read back with qpdf and poppler.
#include <QFile>

#include "TabularFixture.h"
#include "app/core/ProgramValues.h"
#include "app/printing/WordDocuments.h"
#include "app/printing/tabular/TabularReportServices.h"
#include "app/printing/tabular/clsReportWriter.h"
#include "platform/base/Error.h"
#include "support/PdfTools.h"

using namespace tabulartest;
using printing::AddReportColumn;
using printing::ColumnOptions;
using testsupport::expectWord;

namespace {

// A PDF point is 1/72 inch and an inch is 2.54 cm, so one centimetre is about 28.35 points. The
// readers report places in points, so each expected centimetre is multiplied by this. The double
// divisor keeps the division from being an integer one.
constexpr double ptPerCm = 72 / 2.54;

// Records what would be opened or mailed instead of starting a viewer.
struct OpenedFiles {
    QStringList opened;
    // Copied while the members are initialised, before the constructor's body puts the recorder in
    // place. Saving it later would store the recorder itself, and the destructor would then leave
    // a dead pointer behind.
    printing::DocumentOpener saved = printing::documentOpener();
    OpenedFiles() {
        // The lambda holds this object's address, so the object must stay where it is until its
        // destructor has put the old opener back. Returning true reports the file as opened.
        printing::documentOpener() = [this](const QString& p) {
            opened << p;
            return true;
        };
    }
    // The mail handler is cleared here although the constructor never sets it: a test may install
    // one that refers to its own locals, and that must not survive into the next test.
    ~OpenedFiles() {
        printing::documentOpener() = saved;
        printing::tabularReportServices().mailReport = nullptr;
    }
};

}  // namespace

class PdfReport : public TabularTest {
protected:
    // As a fixture member it is built anew for every test, so the list of opened files starts
    // empty and no test launches a viewer.
    OpenedFiles files;
    void SetUp() override {
        TabularTest::SetUp();
        // A skip in the base SetUp only leaves that function, so the state is checked again here
        // before the settings are written.
        if (IsSkipped()) return;
        // The tests below reckon the left margin as 5 * 0.18 = 0.9 cm, so this value and their
        // sums must change together.
        lab.setSetting(QStringLiteral("syleft"), QStringLiteral("5"));
        lab.setSetting(QStringLiteral("sytop"), QStringLiteral("0"));
        lab.setSetting(QStringLiteral("syreprundat"), QStringLiteral("N"));
        // Two of the four heading lines are empty. The tests look for "City Pathology" and "Main
        // Road" in this order.
        core::programValues().ReportHeaderLines = {QStringLiteral("City Pathology"), QString(),
                                                   QStringLiteral("Main Road"), QString()};
    }
    void TearDown() override {
        // The program values are global, so the heading lines set above would otherwise show up in
        // later tests.
        core::programValues() = core::ProgramValues{};
        TabularTest::TearDown();
    }
    // Each run writes to this one name in the test's folder, so a test must read a report back
    // before it starts the next run.
    QString reportFile() const { return lab.folder.file(QStringLiteral("Report.pdf")); }
    // Runs the PDF report of the columns over the rows of the select.
    void run(const printing::ReportColumns& cols, const QString& select,
             printing::ReportJob job = {}) {
        // The recordset lives only as long as this call, and the job is taken by value so the
        // pointer to it never reaches the caller's job. The final false has the report opened
        // rather than mailed.
        db::Recordset rs;
        core::OpenRecordset(rs, select);
        job.rs = &rs;
        printing::RunPdfReport(cols, job, false);
    }
};

// The widths add up to 100, 130 and 170, and each sum must give another page: about 21 by 29.7 cm,
// 27.5 by 20 cm, and 34 by 28 cm.
TEST_P(PdfReport, ThePageFollowsTheColumnsWidth) {
    booking(QStringLiteral("L1"), QStringLiteral("01/Mar/2026"), QStringLiteral("Asha"), 100);
    struct Case {
        std::vector<int> widths;
        double width, height;  // points
    };
    for (const Case& c : {Case{{50, 50}, 595.2, 842}, Case{{40, 40, 50}, 779.528, 566.929},
                          Case{{50, 60, 60}, 34 * ptPerCm, 28 * ptPerCm}}) {
        printing::ReportColumns cols;
        for (int w : c.widths)
            AddReportColumn(cols, QStringLiteral("Name"), QStringLiteral("patname"), w);
        run(cols, QStringLiteral("select * from labm"));
        QString check;
        EXPECT_TRUE(testsupport::qpdfCheck(reportFile(), &check)) << check.toStdString();
        const testsupport::PdfInfo info = testsupport::pdfInfo(reportFile());
        EXPECT_NEAR(info.width, c.width, 0.01) << c.widths.size();
        EXPECT_NEAR(info.height, c.height, 0.01);
        // Titles and the closing line are centred on the page's own width.
        const auto words = testsupport::pdfWords(reportFile());
        const testsupport::PdfWord head = expectWord(words, QStringLiteral("Pathology"));
        // Two columns mark the first case, and a first width of 40 tells the second from the
        // third. These are the widths the centring is reckoned on: 20 cm for the first case,
        // though the page itself measures about 21.
        const double pageCm = c.widths.size() == 2 ? 20 : c.widths[0] == 40 ? 28 : 34;
        const testsupport::PdfWord city = expectWord(words, QStringLiteral("City"));
        // The middle of "City Pathology" lies halfway between the left edge of its first word and
        // the right edge of its last. On the first page that is (10 + 0.9) * 28.35, about 309
        // points, with one point allowed for font metrics.
        EXPECT_NEAR((city.xMin + head.xMax) / 2, (pageCm / 2 + 5 * 0.18) * ptPerCm, 1.0);
    }
    // Three runs must open the report exactly once each, always under the same path.
    EXPECT_EQ(files.opened, QStringList(3, reportFile()));
}

TEST_P(PdfReport, ColumnsRowsAndWrappedTextsStandWhereTheCentimetresSay) {
    // Ten A, ten B and five C, so that each piece shows by its letters where the text was cut.
    booking(QStringLiteral("L1"), QStringLiteral("01/Mar/2026"),
            QStringLiteral("AAAAAAAAAABBBBBBBBBBCCCCC"), 100);
    booking(QStringLiteral("L2"), QStringLiteral("02/Mar/2026"), QStringLiteral("Bina"), 5);
    printing::ReportColumns cols;
    AddReportColumn(cols, QStringLiteral("LabNo"), QStringLiteral("labno"), 10);
    AddReportColumn(cols, QStringLiteral("Patient"), QStringLiteral("patname"), 12);
    run(cols, QStringLiteral("select * from labm order by labno"));
    const auto words = testsupport::pdfWords(reportFile());
    const double left = 5 * 0.18;  // syleft 5
    EXPECT_NEAR(expectWord(words, QStringLiteral("LabNo")).xMin, left * ptPerCm, 0.5);
    // The second column starts 2.3 cm after the first, whose width is 10. With the margin that is
    // 3.2 cm, about 90.7 points.
    EXPECT_NEAR(expectWord(words, QStringLiteral("Patient")).xMin, (left + 2.3) * ptPerCm, 0.5);
    // "Page No. 1" at 17 cm on the 20 cm page, without the left margin.
    EXPECT_NEAR(expectWord(words, QStringLiteral("Page")).xMin, 17 * ptPerCm, 0.5);
    // The 25 characters in pieces of 12 (its width), 0.4 cm apart; the next row
    // starts below the last piece.
    const auto a = expectWord(words, QStringLiteral("AAAAAAAAAABB"));
    // The first piece takes ten A and two B, the second the other eight B and four C, and one C is
    // left for the third.
    const auto b = expectWord(words, QStringLiteral("BBBBBBBBCCCC"));
    const auto c = expectWord(words, QStringLiteral("C"));
    const auto next = expectWord(words, QStringLiteral("L2"));
    // Only distances between lines are compared, so these checks do not depend on the height of
    // the heading above. One step of 0.4 cm is about 11.3 points.
    EXPECT_NEAR(b.yMax - a.yMax, 0.4 * ptPerCm, 0.5);
    EXPECT_NEAR(c.yMax - b.yMax, 0.4 * ptPerCm, 0.5);
    // The second booking follows one step below the third piece, so a row's height comes from its
    // longest wrapped text.
    EXPECT_NEAR(next.yMax - c.yMax, 0.4 * ptPerCm, 0.5);
    EXPECT_NEAR(a.xMin, (left + 2.3) * ptPerCm, 0.5);
    EXPECT_EQ(testsupport::pdfFonts(reportFile()).size(), 5);
}

TEST_P(PdfReport, GroupsTotalsAndTheClosingLineReadInOrder) {
    booking(QStringLiteral("L1"), QStringLiteral("01/Mar/2026"), QStringLiteral("Asha"), 5);
    booking(QStringLiteral("L2"), QStringLiteral("01/Mar/2026"), QStringLiteral("Bina"), 0);
    booking(QStringLiteral("L3"), QStringLiteral("02/Mar/2026"), QStringLiteral("Ravi"), 7);
    // A null amount must add nothing to the sum, yet its row still counts: the grand total below
    // is 5 + 7 = 12 over three rows.
    conn->execute(QStringLiteral("update labm set amt = null where labno = 'L2'"));
    // All rows get the same name, so its second appearance in the expected order comes from the
    // change of day alone. The braces are data and must print as they stand, unlike those of the
    // group caption.
    conn->execute(QStringLiteral("update labm set consname = 'Mehta {labno}'"));
    // Overrides the "N" from SetUp and must come before the run, since the last text looked for is
    // the run date.
    lab.setSetting(QStringLiteral("syreprundat"), QStringLiteral("Y"));
    printing::ReportColumns cols;
    ColumnOptions g;
    g.group = QStringLiteral("tdate");
    AddReportColumn(cols, QStringLiteral("S.No"), QStringLiteral("(SNO)"), 5, g);
    AddReportColumn(cols, QStringLiteral("Lab No"), QStringLiteral("labno"), 10, g);
    // Copied from g before the flag is set, so the amount column shares the grouping and is the
    // only one with totals.
    ColumnOptions t = g;
    t.totals = true;
    AddReportColumn(cols, QStringLiteral("Amount"), QStringLiteral("amt"), 12, t);
    printing::ReportJob job;
    job.titles[0] = QStringLiteral("Daily Collection");
    // This adds a second group field to the tdate set on the columns, and the expected order has
    // the total caption twice at each break.
    job.group = QStringLiteral("consname");
    job.GRPCAP = QStringLiteral("Day {[.tdate]}");
    job.reportID = QStringLiteral("R9");
    run(cols, QStringLiteral("select * from labm order by labno"), job);
    // The pages are joined into one text so that the order can be followed across a page break.
    const QString page = testsupport::pdfPageTexts(reportFile()).join(QStringLiteral("\f"));
    const QStringList order{"City Pathology",
                            "Main Road",
                            "Daily Collection",
                            "Lab No",
                            "Mehta {labno}",
                            "L1",
                            "L2",
                            "Total (2)",
                            "Total (2)",
                            "Mehta {labno}",
                            "L3",
                            "Total (1)",
                            "Total (1)",
                            "G. Total (3)",
                            "12",
                            "Report ID R9",
                            "Run Date : "};
    int at = 0;
    for (const QString& s : order) {
        const int found = page.indexOf(s, at);
        EXPECT_GE(found, 0) << s.toStdString() << " after " << at << "\n" << page.toStdString();
        // The search goes on just behind the start of the last hit, so a text listed twice must
        // really occur twice. After a miss the position stays, and the remaining texts are still
        // looked for from the last one found.
        if (found >= 0) at = found + 1;
    }
    EXPECT_TRUE(page.contains(QStringLiteral("Day ")));
}

TEST_P(PdfReport, MailHandsTheFileOverAndAFailedRunKeepsTheLastGoodFile) {
    booking(QStringLiteral("L1"), QStringLiteral("01/Mar/2026"), QStringLiteral("Asha"), 5);
    printing::ReportColumns cols;
    AddReportColumn(cols, QStringLiteral("Lab No"), QStringLiteral("labno"), 10);
    db::Recordset rs;
    core::OpenRecordset(rs, QStringLiteral("select * from labm"));
    printing::ReportJob job;
    job.rs = &rs;
    // No mail handler is set yet, so the first run must show this message. The file is written all
    // the same, which the next check relies on.
    prompter.expectMessage(QStringLiteral("Not available in this version"));
    printing::RunPdfReport(cols, job, true);
    ASSERT_TRUE(QFile::exists(reportFile()));
    // The lambda is called on the spot, which closes the file again before the next run writes to
    // it.
    const QByteArray good = [&] {
        QFile f(reportFile());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    QStringList mailed;
    printing::tabularReportServices().mailReport = [&](const QString& p) {
        mailed << p;
    };  // MailDialogStandIn
    printing::RunPdfReport(cols, job, true);
    EXPECT_EQ(mailed, QStringList{reportFile()});
    // Mailing takes the place of opening: neither mail run may hand the file to the opener.
    EXPECT_TRUE(files.opened.isEmpty());

    // A heading taller than a page is refused; the file stays the last good one.
    for (int i = 0; i < 12; ++i) job.titles[size_t(i)] = QStringLiteral("Line %1").arg(i);
    // The optional list must hold a value before the loop below reaches into it. With the 12
    // titles the heading comes to 92 lines.
    job.AdditionalHeader = QStringList();
    for (int i = 0; i < 80; ++i) job.AdditionalHeader->append(QStringLiteral("More %1").arg(i));
    try {
        printing::RunPdfReport(cols, job, false);
        // Reached only when nothing was thrown. Without it a run that accepted the heading would
        // pass unnoticed.
        ADD_FAILURE() << "an oversize heading was drawn";
    } catch (const base::Error& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("heading")));
    }
    QFile f(reportFile());
    f.open(QIODevice::ReadOnly);
    // A file cut short or begun anew by the refused run would differ in length from the good one.
    EXPECT_EQ(f.readAll().size(), good.size());
    EXPECT_TRUE(files.opened.isEmpty());
}

TEST_P(PdfReport, ARowThatDoesNotFitStartsTheNextPage) {
    // Enough one-line rows to come near the bottom, then a five-line text.
    for (int i = 1; i <= 60; ++i)
        booking(QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0')),
                QStringLiteral("01/Mar/2026"),
                i == 60 ? QStringLiteral("P1\r\nP2\r\nP3\r\nP4\r\nP5") : QStringLiteral("Row"), 1);
    printing::ReportColumns cols;
    AddReportColumn(cols, QStringLiteral("Lab No"), QStringLiteral("labno"), 10);
    AddReportColumn(cols, QStringLiteral("Patient"), QStringLiteral("patname"), 12);
    run(cols, QStringLiteral("select * from labm order by labno"));
    const auto words = testsupport::pdfWords(reportFile());
    const testsupport::PdfInfo info = testsupport::pdfInfo(reportFile());
    // Places are measured from the top of the page, so a word whose lower edge exceeds the height
    // would run off the paper.
    for (const testsupport::PdfWord& w : words)
        EXPECT_LT(w.yMax, info.height) << w.text.toStdString() << " below the bottom edge";
    const testsupport::PdfWord p1 = expectWord(words, QStringLiteral("P1"));
    const testsupport::PdfWord p5 = expectWord(words, QStringLiteral("P5"));
    // First and last line both on page 2 show that the row moved as a whole. Row 59 still on page
    // 1 shows that the break comes directly before it and not earlier.
    EXPECT_EQ(p1.page, 2);
    EXPECT_EQ(p5.page, 2);
    EXPECT_EQ(expectWord(words, QStringLiteral("L059")).page, 1);
}

// Every test of the suite runs once for each database, so the expected places and texts must hold
// for both.
INSTANTIATE_TEST_SUITE_P(Backends, PdfReport,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
