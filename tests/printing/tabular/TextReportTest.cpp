// The text report through the text page printer: the bytes it writes for grouped
// jobs, checked against golden files, and the pitch, summary, wrap and index rules.
#include <QFile>
#include <QProcess>

#include "TabularFixture.h"
#include "app/core/ProgramValues.h"
#include "app/printing/printclass.h"
#include "platform/ui/ProgramPrinter.h"
#include "support/PrivateCups.h"

using namespace tabulartest;
using printing::AddReportColumn;
using printing::ColumnOptions;

namespace {

// The control bytes shown, so that a failure reads.
std::string shown(const QByteArray& bytes) {
    std::string out;
    for (char c : bytes) {
        // Without the cast, where char is signed, a byte such as 0xE9 would be negative and print
        // as FFFFFFE9, cut short by the eight characters of hex.
        const auto u = static_cast<unsigned char>(c);
        if (u == '\r') continue;
        // The newline passes as it is, so the dump keeps the report's lines; other control bytes
        // and those above 126 turn into their number, so escape followed by M reads <1B>M.
        if ((u < 32 && u != '\n') || u > 126) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

// Runs text reports without dialogs: SetUp puts lambdas in the place of the options dialog and the
// preview, and these answer from, and record into, the members below.
class TextReport : public TabularTest {
protected:
    // The answer of the replaced options dialog. The lambda reads it at each call, so a test may
    // still change it after SetUp, as the raw queue test does.
    std::optional<printing::TextPrintOptions> options = printing::TextPrintOptions{};
    int asked = 0;
    QStringList previewed;
    // The real asker and shower, which are global to the program and so have to outlive each
    // test's replacements.
    printing::TextPrintOptionsAsker keepAsker;
    printing::TextPreviewShower keepShower;
    void SetUp() override {
        // The program's own dialogs come back after the test, for the next one.
        keepAsker = printing::textPrintOptionsAsker();
        // Both are saved before the base SetUp, because TearDown runs even after a skip and would
        // otherwise put empty functions back.
        keepShower = printing::textPreviewShower();
        TabularTest::SetUp();
        // A skip inside the base SetUp returns from that function alone, so it has to be asked for
        // here before the settings are written to a database that is not open.
        if (IsSkipped()) return;
        lab.setSetting(QStringLiteral("sypg12inch"), QStringLiteral("N"));
        lab.setSetting(QStringLiteral("syreprundat"), QStringLiteral("N"));
        lab.setSetting(QStringLiteral("syleft"), QStringLiteral("0"));
        // Two header lines are filled and two left empty; the golden files depend on these texts
        // and on the settings above.
        core::programValues().ReportHeaderLines = {
            QStringLiteral("CITY LAB"), QStringLiteral("Main Road"), QString(), QString()};
        // output() and expectGolden() look for this same name in the laboratory's folder, so the
        // three have to agree.
        options->filname = QStringLiteral("out.txt");
        printing::textPrintOptionsAsker() = [this]() -> std::optional<printing::TextPrintOptions> {
            ++asked;
            return options;
        };
        printing::textPreviewShower() = [this](const QString& file) { previewed << file; };
    }
    void TearDown() override {
        // The lambdas hold this, so they are taken out before the fixture goes away.
        printing::textPrintOptionsAsker() = keepAsker;
        printing::textPreviewShower() = keepShower;
        // The program values are global too; a fresh object removes the header lines for the tests
        // that follow.
        core::programValues() = core::ProgramValues{};
        TabularTest::TearDown();
    }
    QByteArray output(const QString& name = QStringLiteral("out.txt")) const {
        QFile f(lab.folder.file(name));
        // A file that cannot be opened gives a marker text instead of empty bytes, so that a
        // failure message shows the reason.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Compares out.txt byte for byte with the golden file. With CORV_WRITE_GOLDEN set to 1 the
    // run's output first becomes the golden file, so the comparison then holds by itself and the
    // new file has to be read by a person.
    void expectGolden(const char* name) {
        const QString golden = QStringLiteral(CORV_TABULAR_GOLDEN "/") + QLatin1String(name);
        const QString made = lab.folder.file(QStringLiteral("out.txt"));
        if (qEnvironmentVariable("CORV_WRITE_GOLDEN") == QLatin1String("1")) {
            // QFile::copy does not overwrite, so the old golden file has to go first.
            QFile::remove(golden);
            QFile::copy(made, golden);
        }
        QProcess cmp;
        cmp.start(QStringLiteral("cmp"), {golden, made});
        cmp.waitForFinished();
        EXPECT_EQ(cmp.exitCode(), 0) << name << "\n" << shown(output());
    }
    // Bookings in two consultants' groups, the first split by referral; texts of
    // three lines, a bold cell, a date before 1900 and an amount too wide.
    void bookings() {
        // G and H are not hexadecimal digits, so each \x escape ends after 1b and the letter stays
        // a character of its own.
        const QString bold = QStringLiteral("\x1bGUrgent\x1bH Rao");
        booking(QStringLiteral("L1"), QStringLiteral("01/Mar/2026"), QStringLiteral("Asha"), 100.5);
        booking(QStringLiteral("L2"), QStringLiteral("01/Mar/2026"),
                QStringLiteral("Ravi\r\nKumar\r\nSingh"), 20);
        booking(QStringLiteral("L3"), QStringLiteral("02/Mar/2026"), bold, 12345678);
        // Thirteen digits before any decimals, against the 12 characters of the Amount column.
        booking(QStringLiteral("L4"), QStringLiteral("03/Mar/2026"), QStringLiteral("Old"),
                1234567890123.0);
        conn->execute(QStringLiteral("update labm set tdate = ? where labno = 'L4'"),
                      {*base::DateTime::parse(QStringLiteral("30/Dec/1899"))});
        // The doubled quote is SQL's way to write one, so the stored name is O'Brien. The referral
        // codes replace the C1 that booking() gives by default.
        conn->execute(
            QStringLiteral("update labm set consname = 'O''Brien', refcon = 'R1' "
                           "where labno in ('L1', 'L2')"));
        conn->execute(
            QStringLiteral("update labm set consname = 'O''Brien', refcon = 'R2' "
                           "where labno = 'L3'"));
        conn->execute(
            QStringLiteral("update labm set consname = 'Mehta', refcon = 'R1' "
                           "where labno = 'L4'"));
    }
    // The widths 4 + 8 + 9 + 12 + 12 make 45, and one blank a column makes 50, the rule length
    // that the pitch test counts on. A changed width alters that test and the golden files.
    printing::ReportColumns columns(bool newpage = false) {
        printing::ReportColumns cols;
        ColumnOptions g;
        g.group = QStringLiteral("consname");
        g.newpage = newpage;
        g.addhead = QStringLiteral("consname");
        AddReportColumn(cols, QStringLiteral("No"), QStringLiteral("(SNO)"), 4, g);
        // The group heading is given with the first column and cleared before the others are
        // added.
        g.addhead.clear();
        AddReportColumn(cols, QStringLiteral("Lab No"), QStringLiteral("labno"), 8, g);
        AddReportColumn(cols, QStringLiteral("Date"), QStringLiteral("tdate"), 9, g);
        AddReportColumn(cols, QStringLiteral("Patient Name Here"), QStringLiteral("patname"), 12,
                        g);
        ColumnOptions t = g;
        t.totals = true;
        t.showdecimal = true;
        AddReportColumn(cols, QStringLiteral("Amount"), QStringLiteral("amt"), 12, t);
        return cols;
    }
    // The job comes by value, so the pointer to the local recordset set below never reaches the
    // caller's job, which tests use for several runs.
    void run(const printing::ReportColumns& cols, printing::ReportJob job,
             int kind = qorDraftPrint) {
        db::Recordset rs;
        core::OpenRecordset(rs, QStringLiteral("select * from labm order by labno"));
        job.rs = &rs;
        printing::RunTabularReport(kind, cols, job);
    }
};

TEST_P(TextReport, AGroupedReportWithSubGroupsTotalsAndAnIndexGivesTheGoldenBytes) {
    bookings();
    printing::ReportJob job;
    job.titles[0] = QStringLiteral("Collection");
    job.titles[1] = QStringLiteral("March 2026");
    // A second level below consname: L1 and L2 fall under R1 and L3 under R2 within O'Brien, while
    // Mehta's L4 has R1 again in a new group.
    job.group = QStringLiteral("refcon");
    job.printpageno = true;
    job.reportID = QStringLiteral("R5");
    job.footers[0] = QStringLiteral("Signed");
    run(columns(), job);
    EXPECT_EQ(asked, 1);
    expectGolden("grouped.txt");
    EXPECT_FALSE(conn->tableExists(QStringLiteral("xttmppageno")));
    // The prefix is looked for in any case, so a work table with a suffix to its name would be
    // found as well.
    for (const QString& t : conn->tables())
        EXPECT_FALSE(t.startsWith(QLatin1String("xttmppageno"), Qt::CaseInsensitive))
            << t.toStdString();
}

TEST_P(TextReport, NewPageGroupsStartOnTheirOwnPageWithTheirHeadingAndAllAreIndexed) {
    bookings();
    printing::ReportJob job;
    // The closing blank separates the title from the group name that follows it, as in "By
    // consultant Mehta".
    job.titles[0] = QStringLiteral("By consultant ");
    job.printpageno = true;
    run(columns(true), job);
    expectGolden("newpage.txt");
    const QByteArray out = output();
    EXPECT_TRUE(out.contains("By consultant Mehta"));
    // The apostrophe of the stored name comes out as a backquote in the text report.
    EXPECT_TRUE(out.contains("O`Brien"));
}

TEST_P(TextReport, PitchSummaryAndWrapFollowTheJob) {
    bookings();
    struct Case {
        int syleft;
        const char* pitch;  // "" none
        bool closing;
    };
    // Total width 50 (five columns and their blanks); 28 + 50 = 78, 44 + 50 = 94.
    for (const Case& c : {Case{28, "", false}, Case{44, "\x1bM", false}, Case{45, "\x0f", true}}) {
        lab.setSetting(QStringLiteral("syleft"), QString::number(c.syleft));
        run(columns(), {});
        const QByteArray out = output();
        // The order counts: margin blanks first, then the pitch code, then the dashes.
        const QByteArray rule = QByteArray(c.syleft, ' ') + c.pitch + QByteArray(50, '-');
        EXPECT_TRUE(out.contains(rule)) << c.syleft << "\n" << shown(out);
        EXPECT_EQ(out.contains("\x12"), c.closing) << c.syleft;
        // With an empty pitch the rule above would not reveal a code elsewhere in the output, so
        // the absence is checked apart.
        if (!*c.pitch) {
            EXPECT_FALSE(out.contains("\x1bM") || out.contains("\x0f"));
        }
    }
    lab.setSetting(QStringLiteral("syleft"), QStringLiteral("0"));

    printing::ReportJob job;
    // Without wrapping, a cell keeps the first of its lines: Ravi stays, Kumar goes.
    job.WRAPREPORT = false;
    run(columns(), job);
    EXPECT_TRUE(output().contains("Ravi"));
    EXPECT_FALSE(output().contains("Kumar"));

    job.WRAPREPORT = true;
    job.forcedSumOnly = true;
    run(columns(), job);
    const QByteArray summary = output();
    EXPECT_FALSE(summary.contains("L1"));
    // O'Brien's total: 100.50 + 20 + 12345678 = 12345798.50, accepted with or without digit
    // grouping.
    EXPECT_TRUE(summary.contains("1,23,45,798.50") || summary.contains("12345798.50"))
        << shown(summary);
}

TEST_P(TextReport, DraftPreviewGoesToThePreviewWithoutAskingForAPort) {
    bookings();
    printing::ReportJob job;  // no title at all: the first title line is the margin alone
    printing::ReportColumns cols = columns();
    for (printing::prnclass& c : cols) c.addhead.clear();
    run(cols, job, qorFile);
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(previewed.size(), 1);
    QFile f(previewed[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Splitting at \n leaves the \r at the end of each line, hence its place in the expected
    // lines.
    const QList<QByteArray> lines = f.readAll().split('\n');
    const int first = int(lines.indexOf(QByteArray(" \r")));
    ASSERT_GE(first, 0);
    EXPECT_EQ(lines.value(first + 1), QByteArray("\r"));
}

TEST_P(TextReport, TheRunDateIsTheServersUnlessTheJobHidesIt) {
    bookings();
    // SetUp turned the run date off, so it is turned on here for both halves of the test.
    lab.setSetting(QStringLiteral("syreprundat"), QStringLiteral("Y"));
    printing::ReportJob job;
    job.reportID = QStringLiteral("R7");
    run(columns(), job);
    const QString day = core::ServerNow().format(QStringLiteral("dd/MMM/yyyy"));
    EXPECT_TRUE(output().contains(("Report ID R7    Run Date : " + day).toLatin1()))
        << shown(output());
    job.hideRundate = true;
    run(columns(), job);
    // The hidden date leaves the four blanks after the report ID, directly before the line end.
    EXPECT_TRUE(output().contains("Report ID R7    \r\n"));
    EXPECT_FALSE(output().contains("Run Date"));
}

TEST_P(TextReport, DraftPrintFromTheFrameReachesTheRawQueueAsTheGoldenBytes) {
    REQUIRE_PRIVATE_CUPS();
    auto& cups = testsupport::PrivateCups::instance();
    ASSERT_TRUE(cups.addRawQueue(QStringLiteral("corvtabular"))) << cups.reason().toStdString();
    ui::ProgramPrinter::select(QStringLiteral("corvtabular"));
    bookings();
    options->alternatefile = true;
    TestReportScreen screen;
    screen.defineColumns = [this](printing::ReportColumns& cols) { cols = columns(); };
    // The job repeats that of the grouped test, because both are held against grouped.txt.
    screen.job.titles[0] = QStringLiteral("Collection");
    screen.job.titles[1] = QStringLiteral("March 2026");
    screen.job.group = QStringLiteral("refcon");
    screen.job.printpageno = true;
    screen.job.reportID = QStringLiteral("R5");
    screen.job.footers[0] = QStringLiteral("Signed");
    screen.click("cmdDosPrint");
    const auto jobs = cups.jobs(QStringLiteral("corvtabular"), 1);
    // The printer choice is global, so it is undone before the assertion below can leave the test
    // early.
    ui::ProgramPrinter::followDefault();
    ASSERT_EQ(jobs.size(), 1u);
    QFile golden(QStringLiteral(CORV_TABULAR_GOLDEN "/grouped.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(jobs[0].bytes, golden.readAll()) << shown(jobs[0].bytes);
}

// Each test runs once on each database, and both runs share the golden files, so the output may
// not depend on the backend.
INSTANTIATE_TEST_SUITE_P(Backends, TextReport,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
