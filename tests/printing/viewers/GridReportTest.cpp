// The grid report viewer and its graph, as output kind 100 opens them.
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "../tabular/TabularFixture.h"
#include "app/printing/viewers/frmQorReportingGrid.h"
#include "app/printing/viewers/frmQorShowGraph.h"

using namespace tabulartest;
using printing::AddReportColumn;
using printing::ColumnOptions;
using printing::frmQorReportingGrid;

namespace {

std::vector<frmQorReportingGrid*> viewers() {
    std::vector<frmQorReportingGrid*> out;
    // The visibility test leaves out viewers that are closed but still exist as widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<frmQorReportingGrid*>(w); v && v->isVisible()) out.push_back(v);
    return out;
}

QStringList rowTexts(const printing::GridReportView& g, int row) {
    QStringList t;
    for (int c = 0; c < g.cols(); ++c) t << g.textMatrix(row, c);
    return t;
}

}  // namespace

// Opens grid reports and finds the window each run made, since RunTabularReport is not asked for
// one here.
class GridReport : public TabularTest {
protected:
    void TearDown() override {
        // topLevelWidgets returns a list of its own, so closing windows inside the loop does not
        // disturb it. Viewers and graphs are closed before the base TearDown closes the database.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmQorReportingGrid*>(w) ||
                qobject_cast<printing::frmQorShowGraph*>(w))
                w->close();
        QApplication::processEvents();
        TabularTest::TearDown();
    }
    // Returns the viewer this run opened, or null if none appeared, so callers assert on it before
    // use. The recordset ends with this method while the viewer stays open, so what the tests read
    // afterwards has to be held by the viewer itself.
    frmQorReportingGrid* run(const printing::ReportColumns& cols, printing::ReportJob job,
                             const QString& select) {
        db::Recordset rs;
        core::OpenRecordset(rs, select);
        job.rs = &rs;
        // Taken before the run: the new viewer is the one missing from this list, which also works
        // with an older viewer still open.
        const auto before = viewers();
        printing::RunTabularReport(printing::GridReportKind, cols, job);
        for (frmQorReportingGrid* v : viewers())
            if (std::find(before.begin(), before.end(), v) == before.end()) return v;
        return nullptr;
    }
};

TEST_P(GridReport, GroupsTotalsColoursAndCaptionTemplates) {
    conn->execute(
        QStringLiteral("create table rptfees (labno varchar(10), tdate date, "
                       "refcon varchar(40), dept varchar(10), fee decimal(12,2), "
                       "n integer)"));
    struct Row {
        const char *labno, *date, *refcon, *dept;
        double fee;
        int n;
    };
    // L2's consultant differs from L1's in case and in a closing blank, yet has to fall in the
    // same group; the quote and braces try the caption template.
    const Row rows[] = {{"L1", "01/Mar/2026", "O'Brien {r_query}", "BIO", 100.25, 1},
                        {"L2", "01/Mar/2026", "o'brien {r_query} ", "BIO", 50.5, 2},
                        {"L3", "02/Mar/2026", "O'Brien {r_query}", "HEM", 10, 3},
                        {"L4", "03/Mar/2026", "Rao", "BIO", 1, 4}};
    for (const Row& r : rows)
        conn->execute(QStringLiteral("insert into rptfees values (?, ?, ?, ?, ?, ?)"),
                      {QLatin1String(r.labno), *base::DateTime::parse(QLatin1String(r.date)),
                       QLatin1String(r.refcon), QLatin1String(r.dept), r.fee, r.n});
    printing::ReportColumns cols;
    ColumnOptions g;
    g.group = QStringLiteral("refcon");
    AddReportColumn(cols, QStringLiteral("S.No"), QStringLiteral("(SNO)"), 4, g);
    AddReportColumn(cols, QStringLiteral("Lab No"), QStringLiteral("labno"), 8, g);
    AddReportColumn(cols, QStringLiteral("Date"), QStringLiteral("tdate"), 9, g);
    ColumnOptions money = g;
    money.totals = true;
    AddReportColumn(cols, QStringLiteral("Fee"), QStringLiteral("fee"), 10, money);
    AddReportColumn(cols, QStringLiteral("Count"), QStringLiteral("n"), 6, money);
    printing::ReportJob job;
    for (int i = 0; i < 7; ++i) job.titles[size_t(i)] = QStringLiteral("Head %1").arg(i + 1);
    // The departments split each consultant's group: O'Brien has BIO and HEM, Rao has BIO alone.
    job.group = QStringLiteral("dept");
    // The bracketed field is read as a value: its quote and braces stay text.
    job.GRPCAP = QStringLiteral("Dr. {[.REFCON]}");
    frmQorReportingGrid* v = run(cols, job, QStringLiteral("select * from rptfees order by labno"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("QOR Report Viewer"));
    EXPECT_EQ(v->findChild<QLabel*>(QStringLiteral("lblmaincap"))->text(),
              QStringLiteral("Head 1"));
    EXPECT_EQ(v->findChild<QLabel*>(QStringLiteral("lblcap5"))->text(), QStringLiteral("Head 5"));
    const printing::GridReportView& grid = *v->grid();
    // Record, record, sub-total BIO, record, sub-total HEM, group total; record,
    // sub-total, group total; grand total.
    ASSERT_EQ(grid.rows(), 1 + 10);
    // Row 0 holds the captions, L1 and L2 are rows 1 and 2, the BIO sub-total 3, L3 row 4, the HEM
    // sub-total 5 and the group total 6; Rao takes rows 7 to 9 and the grand total row 10. The
    // report's own columns start at grid column 5, so Fee, the fourth, is column 8.
    EXPECT_EQ(grid.textMatrix(0, 8), QStringLiteral("Fee"));
    EXPECT_EQ(grid.textMatrix(1, 1), QStringLiteral("Dr. O'Brien {r_query}"));
    EXPECT_EQ(grid.textMatrix(1, 5), QStringLiteral("1"));
    EXPECT_EQ(grid.textMatrix(4, 5), QStringLiteral("3"));  // serials skip total rows
    EXPECT_EQ(grid.textMatrix(1, 7), QStringLiteral("01/Mar/26"));
    EXPECT_EQ(grid.textMatrix(1, 8), QStringLiteral("100.25"));  // a decimal keeps its decimals
    EXPECT_EQ(grid.textMatrix(1, 9), QStringLiteral("1"));
    EXPECT_EQ(grid.textMatrix(3, 3), QStringLiteral("Total"));
    // 100.25 + 50.50 for L1 and L2.
    EXPECT_EQ(grid.textMatrix(3, 8), QStringLiteral("150.75"));
    EXPECT_EQ(grid.textMatrix(6, 1), QStringLiteral("Total"));
    // The sub-total 150.75 plus L3's 10; the sub-totals themselves are not added again.
    EXPECT_EQ(grid.textMatrix(6, 8), QStringLiteral("160.75"));
    // The counts 1 + 2 + 3, without decimals because the field is an integer.
    EXPECT_EQ(grid.textMatrix(6, 9), QStringLiteral("6"));
    EXPECT_EQ(grid.textMatrix(10, 1), QStringLiteral("Grand Total"));
    // O'Brien's 160.75 plus Rao's 1.
    EXPECT_EQ(grid.textMatrix(10, 8), QStringLiteral("161.75"));
    // Sub-totals and group totals are yellow, the grand total green.
    EXPECT_EQ(grid.cellBackColor(3, 6), QColor(255, 255, 0));
    EXPECT_EQ(grid.cellBackColor(6, 4), QColor(255, 255, 0));
    EXPECT_EQ(grid.cellBackColor(10, 6), QColor(0, 255, 0));
    EXPECT_EQ(grid.textMatrix(6, 4), QStringLiteral("Y"));
    // Equal captions down column 1 show as one cell.
    EXPECT_EQ(grid.rowSpan(1, 1), 5);
    EXPECT_TRUE(grid.isColumnShown(1));
    EXPECT_FALSE(grid.isColumnShown(0));

    // The graph of the group totals, one point a group and column.
    ASSERT_EQ(v->report().collGraphData.size(), 4u);
    EXPECT_EQ(v->report().collGraphData[0].grpname, QStringLiteral("Dr. O'Brien {r_query}"));
    v->findChild<QPushButton*>(QStringLiteral("cmdGraph"))->click();
    printing::frmQorShowGraph* graph = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* gw = qobject_cast<printing::frmQorShowGraph*>(w)) graph = gw;
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->windowTitle(), QStringLiteral("Reporting"));
    // The graph shows one column at a time, so the four points give two items, one for each
    // consultant.
    EXPECT_EQ(graph->items().size(), 2u);
    EXPECT_FALSE(graph->chart()->chart()->series().isEmpty());

    // A second viewer beside the first, and Esc closes only its own.
    frmQorReportingGrid* second = run(cols, job, QStringLiteral("select * from rptfees"));
    EXPECT_EQ(viewers().size(), 2u);
    QTest::keyClick(second->grid(), Qt::Key_Escape);
    // Lets pending events finish before the viewers are counted again.
    QApplication::processEvents();
    EXPECT_EQ(viewers().size(), 1u);

    // F3: the grid search over the report's rows; the cell found is current and grey.
    QTest::keyClick(v->grid(), Qt::Key_F3);
    QWidget* search = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmSearchonGrid") && w->isVisible()) search = w;
    ASSERT_NE(search, nullptr);
    auto* columns = search->findChild<QComboBox*>(QStringLiteral("cmbcolumns"));
    columns->setCurrentIndex(columns->findText(QStringLiteral("Lab No")));
    // Typed in lower case, while the cell holds L3: the search ignores case.
    QTest::keyClicks(search->findChild<QLineEdit*>(QStringLiteral("txtfind")),
                     QStringLiteral("l3"));
    search->findChild<QPushButton*>(QStringLiteral("cmdFind"))->click();
    // Row 4 is L3's record, after the BIO sub-total, and column 6 is Lab No, the second report
    // column after S.No in 5.
    EXPECT_EQ(grid.row(), 4);
    EXPECT_EQ(grid.col(), 6);
    EXPECT_EQ(grid.cellBackColor(4, 6), QColor(200, 200, 200));
    // The search window is not among those TearDown closes, so the test closes it.
    search->close();
}

TEST_P(GridReport, AColumnWithoutFieldIsToldAndTheRestShows) {
    booking(QStringLiteral("L1"), QStringLiteral("01/Mar/2026"), QStringLiteral("Asha"), 100);
    printing::ReportColumns cols;
    AddReportColumn(cols, QStringLiteral("Lab No"), QStringLiteral("labno"), 8);
    AddReportColumn(cols, QStringLiteral("Ghost"), QStringLiteral("nosuchfield"), 8);
    ColumnOptions t;
    t.totals = true;
    AddReportColumn(cols, QStringLiteral("Amount"), QStringLiteral("amt"), 10, t);
    // The expected message is registered before the run, since the report gives it while it is
    // being built.
    prompter.expectMessage(
        QStringLiteral("These columns name no field of the report and are left empty: Ghost"));
    frmQorReportingGrid* v = run(cols, {}, QStringLiteral("select * from labm"));
    ASSERT_NE(v, nullptr);
    const printing::GridReportView& grid = *v->grid();
    // The captions, one record and the grand total; without a group there are no total rows
    // between.
    ASSERT_EQ(grid.rows(), 3);
    EXPECT_EQ(grid.textMatrix(1, 5), QStringLiteral("L1"));
    // Without a group the grand total is labelled in a column that shows.
    EXPECT_EQ(grid.textMatrix(2, 5), QStringLiteral("Grand Total"));
    // Amount is the third column, so it stands at 5 + 2 = 7: the Ghost column keeps its place
    // although it has no field.
    EXPECT_EQ(grid.textMatrix(2, 7), QStringLiteral("100.00"));
    // The graph draws group totals, and this report has no group.
    EXPECT_FALSE(v->findChild<QPushButton*>(QStringLiteral("cmdGraph"))->isVisible());
    EXPECT_TRUE(rowTexts(grid, 1).contains(QStringLiteral("100.00")));
}

TEST(GridGraph, TheLargestGroupsOthersAndThousands) {
    std::vector<printing::clsQorGraphData> d;
    for (int i = 1; i <= 7; ++i)
        d.push_back({QStringLiteral("G%1").arg(i), QStringLiteral("Fee"), 100.0 * i});
    // The caption differs in case and blanks, yet its -50 has to count with the Fee entries.
    d.push_back({QStringLiteral("R"), QStringLiteral(" fee "), -50});
    // Starts as true, so the false expected below shows that GraphItems sets the flag itself and
    // does not merely leave it.
    bool k = true;
    // The three largest, 700, 600 and 500, stay as they are and the rest is summed into Others:
    // 1000 - 50 = 950.
    auto items = printing::GraphItems(d, QStringLiteral("FEE"), 3, &k);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].dcode, QStringLiteral("G7"));
    EXPECT_EQ(items[2].dcode, QStringLiteral("G5"));
    EXPECT_EQ(items[3].dcode, QStringLiteral("Others"));
    EXPECT_EQ(items[3].qty, 100 + 200 + 300 + 400 - 50);
    EXPECT_FALSE(k);
    // With a limit of 0 no group stands alone, so everything joins one item: 2800 - 50 = 2750.
    items = printing::GraphItems(d, QStringLiteral("Fee"), 0, &k);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].qty, 2800 - 50);
    d.push_back({QStringLiteral("Big"), QStringLiteral("Fee"), 1000000});
    items = printing::GraphItems(d, QStringLiteral("Fee"), 15, &k);
    EXPECT_TRUE(k);
    // From one million on, the values are shown in thousands: 1000000 / 1000 = 1000.
    EXPECT_EQ(items[0].qty, 1000);
    // Just below the million, so the scale stays off; the flag was true from the call before and
    // has to be cleared.
    d.back().colval = 999999.99;
    printing::GraphItems(d, QStringLiteral("Fee"), 15, &k);
    EXPECT_FALSE(k);
    d.back().colval = -1000000;  // a refund reaches the scale too
    printing::GraphItems(d, QStringLiteral("Fee"), 15, &k);
    EXPECT_TRUE(k);
}

// The graph test above is a plain TEST without a database, so it runs once and not for each
// backend.
INSTANTIATE_TEST_SUITE_P(Backends, GridReport,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
