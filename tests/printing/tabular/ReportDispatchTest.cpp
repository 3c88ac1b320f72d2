// The report print callback, the dispatch and the runners' common opening, on a
// report screen that hosts the output frame.
#include <QLabel>
#include <QTest>

#include "TabularFixture.h"
#include "app/core/TempTables.h"
#include "app/printing/tabular/ReportCells.h"
#include "platform/base/Error.h"
#include "platform/ui/Grid.h"

using namespace tabulartest;
using printing::AddReportColumn;
using printing::ColumnOptions;

namespace {

// A column of width 0 is dropped by AddReportColumn unless this flag is set. The tests use it to
// get such a column into the list.
ColumnOptions forced() {
    ColumnOptions o;
    o.force = true;
    return o;
}

QStringList captionsOf(QWidget* preview) {
    return PreviewCaptions(preview);
}

}  // namespace

// Ties go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4, while 7.49 simply becomes 7.
// Zero is left out unless forced, but a negative width is added without force.
TEST(ReportColumns, WidthsRoundHalfToEvenAndOnlyForceAddsAZeroWidth) {
    struct Case {
        double width;
        bool force;
        // The marker can't be mistaken for a result, as no case has a width near it.
        int added;  // -99: nothing added
    };
    for (const Case& c : {Case{2.5, false, 2}, Case{3.5, false, 4}, Case{0, false, -99},
                          Case{0, true, 0}, Case{-3, false, -3}, Case{7.49, false, 7}}) {
        printing::ReportColumns cols;
        ColumnOptions o;
        o.force = c.force;
        AddReportColumn(cols, QStringLiteral("Amount"), QStringLiteral("amt"), c.width, o);
        if (c.added == -99) {
            EXPECT_TRUE(cols.empty()) << c.width;
            continue;
        }
        // Stops the test here if the column is absent, since the next lines read the first
        // element.
        ASSERT_EQ(cols.size(), 1u) << c.width;
        EXPECT_EQ(cols[0].length, c.added);
        // With no extended width given, the limit takes the rounded width. The column further down
        // sets 40 and keeps it beside a width of 20.
        EXPECT_EQ(cols[0].extendbeyondlimit, c.added);
    }
    printing::ReportColumns cols;
    ColumnOptions totals;
    totals.totals = true;
    totals.extendedWidth = 40;
    // The width may also be passed as text, here "20".
    AddReportColumn(cols, QStringLiteral("Name"), QStringLiteral("patname"), QStringLiteral("20"),
                    totals);
    EXPECT_EQ(cols[0].extendbeyondlimit, 40);
    // One totals option switches on both the group's and the grand total, and joining the two
    // flags checks them together.
    EXPECT_EQ(cols[0].subtotal + cols[0].gtotal, QStringLiteral("YY"));
    // This and the next line pin the values a column gets when the options leave them unset.
    EXPECT_EQ(cols[0].mastfldname, QStringLiteral("code"));
    EXPECT_EQ(cols[0].DECIMALPLACES, -1);
    try {
        // A width this large must raise error 6 instead of leaving a column with a wrapped or
        // clipped width.
        AddReportColumn(cols, QStringLiteral("Wide"), QStringLiteral("x"), 40000);
        ADD_FAILURE() << "no overflow";
    } catch (const base::Error& e) {
        EXPECT_EQ(e.number(), 6);
    }
}

// Four columns cover the choices: a subtotal "Y" alone and a grand total "Y" alone are each
// enough, while a lowercase "y", an "N" or empty flags leave the column out.
TEST(ReportColumns, TotalsAreKeptForExactlyYAndAKeyTwiceIsRefused) {
    printing::ReportColumns cols(4);
    cols[0].varname = QStringLiteral("amt");
    cols[0].subtotal = QStringLiteral("Y");
    cols[1].varname = QStringLiteral("paid");
    cols[1].subtotal = QStringLiteral("y");
    cols[1].gtotal = QStringLiteral("N");
    cols[2].varname = QStringLiteral("patname");
    cols[3].varname = QStringLiteral("bal");
    cols[3].gtotal = QStringLiteral("Y");
    const printing::TotalsCollection t = printing::BuildTotals(cols);
    ASSERT_EQ(t.count(), 2);
    // The kept columns stand in the order of the list, the dropped ones leaving no gap.
    EXPECT_EQ(t.keyAt(0), QStringLiteral("amt"));
    EXPECT_EQ(t.keyAt(1), QStringLiteral("bal"));
    // Keys are found whatever their case, and that is why "Amt" below collides with "amt".
    EXPECT_NE(t.find(QStringLiteral("AMT")), nullptr);
    EXPECT_EQ(t.find(QStringLiteral("paid")), nullptr);
    // This column still has its grand total flag, so it is entered under the new name and meets
    // the key of the first column, which must raise error 457.
    cols[3].varname = QStringLiteral("Amt");
    try {
        printing::BuildTotals(cols);
        ADD_FAILURE() << "a key twice";
    } catch (const base::Error& e) {
        EXPECT_EQ(e.number(), 457);
    }
}

// Adds nothing to the base fixture. The separate type gives these tests a suite of their own,
// which the instantiation at the end runs on both databases.
class ReportDispatch : public TabularTest {};

TEST_P(ReportDispatch, TheFramesButtonsReachTheRunnersWithOnlyThePositiveColumns) {
    booking(QStringLiteral("L1"), QStringLiteral("01/Mar/2026"), QStringLiteral("Asha"), 100);
    TestReportScreen screen;
    // The four widths become 10, 0, -3 and 4. All of them enter the list, but only the two above
    // zero may reach the preview, in their original order.
    screen.defineColumns = [](printing::ReportColumns& cols) {
        AddReportColumn(cols, QStringLiteral("Lab No"), QStringLiteral("labno"), 10);
        AddReportColumn(cols, QStringLiteral("Hidden"), QStringLiteral("pcode"), 0, forced());
        AddReportColumn(cols, QStringLiteral("Gone"), QStringLiteral("pcode"), -3);
        AddReportColumn(cols, QStringLiteral("Name"), QStringLiteral("patname"), 3.5);
    };
    screen.job.titles[0] = QStringLiteral("Bookings");
    screen.click("cmdPreview");
    // Asserted rather than expected, because taking the front of an empty list would be undefined.
    ASSERT_EQ(PreviewWindows().size(), 1u);
    QWidget* preview = PreviewWindows().front();
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Bookings"));
    EXPECT_EQ(captionsOf(preview), (QStringList{"Lab No", "Name"}));
    // The frame keeps the kind of output of the button last pressed.
    EXPECT_EQ(screen.frame->outputtype, qorPreview);
    // Escape leaves the preview.
    QTest::keyClick(preview, Qt::Key_Escape);
    // Lets the events left by the key press run before the windows are counted again.
    QApplication::processEvents();
    EXPECT_TRUE(PreviewWindows().empty());
    ClosePreviews();

    // Kinds outside the table do nothing at all.
    screen.printReport(5);
    screen.printReport(7);
    EXPECT_TRUE(PreviewWindows().empty());
    EXPECT_TRUE(prompter.asked().empty());
}

TEST_P(ReportDispatch, NoColumnsAndFailuresAreShownAndTheNextPressWorks) {
    booking(QStringLiteral("L1"), QStringLiteral("01/Mar/2026"), QStringLiteral("Asha"), 100);
    // No columns are defined on this screen, so both buttons must end in the same message and not
    // in an empty report.
    TestReportScreen screen;
    const QString none = QStringLiteral(
        "Sorry No columns selected. Possible causes Please press F5 and adjust widths");
    // Queued twice, once for each button pressed below.
    prompter.expectMessage(none).expectMessage(none);
    screen.click("cmdPreview");
    screen.click("cmdPrint");
    EXPECT_EQ(prompter.asked().at(0).text, none);
    // The mask keeps only the icon part of the message style, so the check does not depend on
    // which buttons were shown.
    EXPECT_EQ(prompter.asked().at(0).style & 0x70, int(ui::Exclamation));

    // The columns are still undefined here, yet the expected message is the one about the error:
    // the failing select is met before the lack of columns is reported.
    screen.select = QStringLiteral("select * from nosuchtable");
    // Only the fixed beginning is compared, because the text after it may differ between the
    // databases.
    prompter.expectMessageContaining(QStringLiteral("Sorry there is some error "));
    screen.click("cmdPreview");
    EXPECT_TRUE(
        prompter.messages().last().startsWith(QStringLiteral("Sorry there is some error ")));
    // Select and columns are now usable on the same screen, so a preview must open: the failures
    // before may leave nothing behind that blocks it.
    screen.select = QStringLiteral("select * from labm");
    screen.defineColumns = [](printing::ReportColumns& cols) {
        AddReportColumn(cols, QStringLiteral("Lab No"), QStringLiteral("labno"), 10);
    };
    screen.click("cmdPreview");
    EXPECT_EQ(PreviewWindows().size(), 1u);
}

TEST_P(ReportDispatch, ARunChangesNoneOfTheScreensColumnRecords) {
    booking(QStringLiteral("L1"), QStringLiteral("01/Mar/2026"), QStringLiteral("Asha"), 100);
    printing::ReportColumns cols;
    ColumnOptions grouped;
    // Two group fields parted by a backtick. The second must not be written back into the caller's
    // columns, so GrpFld2 is expected to stay empty below.
    grouped.group = QStringLiteral("tdate`refcon");
    AddReportColumn(cols, QStringLiteral("Lab No"), QStringLiteral("labno"), 10, grouped);
    AddReportColumn(cols, QStringLiteral("Name"), QStringLiteral("patname"), 0, forced());
    // A full copy taken before the runs, against which the group fields are compared afterwards.
    const printing::ReportColumns before = cols;
    db::Recordset rs;
    core::OpenRecordset(rs, QStringLiteral("select * from labm"));
    printing::ReportJob job;
    job.rs = &rs;
    // Both switches apply to the whole job. They must take effect for the run without setting
    // sumonly or newpage in the columns passed in.
    job.forcedSumOnly = job.forcedNewPage = true;
    printing::RunTabularReport(qorPreview, cols, job);
    // The same columns and recordset serve twice, as on a screen that is printed again, and each
    // run must open its own window.
    printing::RunTabularReport(qorPreview, cols, job);
    for (size_t i = 0; i < cols.size(); ++i) {
        EXPECT_FALSE(cols[i].sumonly);
        EXPECT_FALSE(cols[i].newpage);
        EXPECT_EQ(cols[i].grpfl, before[i].grpfl);
        EXPECT_EQ(cols[i].GrpFld2, QString());
    }
    EXPECT_EQ(PreviewWindows().size(), 2u);
}

TEST_P(ReportDispatch, ARecordsetReadToItsEndStillPrintsAndAnEmptyOneSaysSo) {
    booking(QStringLiteral("L1"), QStringLiteral("01/Mar/2026"), QStringLiteral("Asha"), 100);
    printing::ReportColumns cols;
    AddReportColumn(cols, QStringLiteral("Lab No"), QStringLiteral("labno"), 10);
    // The recordset is read to its end before it is handed over, so the run has to go back to the
    // first row by itself.
    db::Recordset rs;
    core::OpenRecordset(rs, QStringLiteral("select * from labm"));
    while (!rs.eof()) rs.moveNext();
    printing::ReportJob job;
    job.rs = &rs;
    // Has the run close the caller's recordset when it is done, which the check on isOpen
    // confirms.
    job.CLOSERS = true;
    printing::RunPreviewReport(cols, job, false);
    EXPECT_EQ(PreviewWindows().size(), 1u);
    EXPECT_FALSE(rs.isOpen());

    // The same object is opened again, so the pointer in the job still holds. This select finds no
    // row.
    core::OpenRecordset(rs, QStringLiteral("select * from labm where labno = 'none'"));
    prompter.expectMessage(QStringLiteral("Sorry No data found"));
    printing::RunPreviewReport(cols, job, false);
    EXPECT_EQ(prompter.asked().back().text, QStringLiteral("Sorry No data found"));
    EXPECT_EQ(prompter.asked().back().style & 0x70, int(ui::Exclamation));
    // The one window left is that of the first run; an empty result opens none.
    EXPECT_EQ(PreviewWindows().size(), 1u);
}

TEST_P(ReportDispatch, OnlyAWorkTableOfThisRunIsDropped) {
    booking(QStringLiteral("L1"), QStringLiteral("01/Mar/2026"), QStringLiteral("Asha"), 100);
    // A table name handed out by the program for this run, the only one of the four names below
    // that may be dropped.
    const QString work = core::PageNoTempTable();
    // Created by a plain statement, so the program has no record of it as a work table of this
    // run.
    conn->execute(QStringLiteral("create table xtpermanent (a integer)"));
    printing::ReportColumns cols;
    AddReportColumn(cols, QStringLiteral("Lab No"), QStringLiteral("labno"), 10);
    // A table of real data, an unregistered table, a name of blanks only, and the run's own work
    // table. Naming a table in the job must not be enough to have it dropped.
    for (const QString& name :
         {QStringLiteral("labm"), QStringLiteral("xtpermanent"), QStringLiteral("  "), work}) {
        // Recordset and job end with each turn of the loop, while the preview windows stay open
        // until they are closed below.
        db::Recordset rs;
        core::OpenRecordset(rs, QStringLiteral("select * from labm"));
        printing::ReportJob job;
        job.rs = &rs;
        job.DELTABNAME = name;
        printing::RunPreviewReport(cols, job, false);
    }
    // The preview ends its work table when it closes.
    for (QWidget* w : PreviewWindows()) w->close();
    EXPECT_TRUE(conn->tableExists(QStringLiteral("labm")));
    EXPECT_TRUE(conn->tableExists(QStringLiteral("xtpermanent")));
    EXPECT_FALSE(conn->tableExists(work));
    EXPECT_FALSE(core::DropRunTable(work));  // forgotten once dropped
}

TEST_P(ReportDispatch, ColumnKindsComeFromTheDeclarationOrTheValuesAlikeOnBothDatabases) {
    conn->execute(
        QStringLiteral("create table rptkinds (n integer, d decimal(12,2), "
                       "f float, dt date, t varchar(20))"));
    // This row yields no value in any plain column, so a kind can't be settled by looking at one
    // row alone.
    conn->execute(QStringLiteral("insert into rptkinds values (null, null, null, null, null)"));
    // The date is bound as a parameter, so no date literal has to suit both databases.
    conn->execute(QStringLiteral("insert into rptkinds values (3, 1234.5, 2.25, ?, 'x')"),
                  {*base::DateTime::parse(QStringLiteral("01/Mar/2026"))});
    db::Recordset rs;
    // The last four columns are expressions rather than table fields, so they exercise the case
    // where the kind has to come from the values.
    core::OpenRecordset(
        rs, QStringLiteral("select n, d, f, dt, t, n + 1 as n1, sum(d) as sd, count(*) as c, "
                           "max(dt) as mdt from rptkinds group by n, d, f, dt, t "
                           "order by n"));
    using K = printing::ColumnKind;
    // In the order of the select. Decimal and float both count as Float; n + 1 and the count stay
    // Number, the sum of a decimal is Float, and the latest date remains a Date.
    const std::vector<K> expected{K::Number, K::Float, K::Float,  K::Date, K::Text,
                                  K::Number, K::Float, K::Number, K::Date};
    for (int i = 0; i < int(expected.size()); ++i)
        EXPECT_EQ(printing::ResolveColumnKind(rs, i), expected[size_t(i)])
            << rs.field(i).name.toStdString() << " " << rs.field(i).declaredType.toStdString();
}

// Only the ReportDispatch tests run once per database. The ReportColumns tests above are plain
// ones and run a single time.
INSTANTIATE_TEST_SUITE_P(Backends, ReportDispatch,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
