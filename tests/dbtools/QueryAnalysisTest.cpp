// The query timing view over what the query analysis recorded, on both databases.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "app/core/AppState.h"
#include "app/core/Logs.h"
#include "app/core/ProgramValues.h"
#include "app/core/Settings.h"
#include "app/core/Statements.h"
#include "app/dbtools/frmQryAnalyse.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/printclass.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "controls/printframe/PrintFrame.h"
#include "platform/ui/DeleteWindows.h"
#include "platform/ui/Grid.h"
#include "support/LabDatabase.h"
#include "support/ScriptedPrompter.h"

namespace {

using testsupport::LabBackend;

class QueryTiming : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        shell::RegisterShellWindows();
        // record() and the row counts below need the table even in tests that never switch the
        // analysis on.
        core::EnsureTable(core::QueryAnalysisDeclarations(), "qorQueryAnalyse");
    }
    void TearDown() override {
        // A view opened from the menu is not owned by the test, so it is found by its object name
        // and deleted while the database is still there.
        ui::DeleteWindowsWhere([](QWidget* w) { return w->objectName() == "frmQryAnalyse"; });
        LabDatabaseTest::TearDown();
    }
    // Kind 0 is listed in fg1 as a statement, kind 1 in fg2 as a settings read. The id also sets
    // the end time, so a higher id is newer: id 3 ends at 09:30:03 with timer 34203.5. It must
    // stay below 60 to be a valid second.
    void record(int id, const QString& text, double seconds, int kind) {
        lab.conn->execute(
            "insert into qorQueryAnalyse (qryId, qry, qrytime, qorcmdtype, "
            "qorQueryEndTime, qorQueryTimer) values (?, ?, ?, ?, ?, ?)",
            {id, text, seconds, kind, base::DateTime::fromParts(2026, 12, 18, 9, 30, id),
             34200.5 + id});
    }
    // Null when no view is open, so callers check it before use.
    static dbtools::frmQryAnalyse* openView() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<dbtools::frmQryAnalyse*>(w)) return v;
        return nullptr;
    }
};

TEST_P(QueryTiming, QueryAnalyzeTwiceShowsWhatRanAndTheSettingsReadsOnce) {
    shell::MDIForm1 main;
    prompts.expectMessage(
        "Query analysis is on: every statement is recorded until you choose Query Analyze again.");
    main.runMenu("mnuqryanaly");
    // Matches no booking: the statement is recorded for having run, whatever it changed.
    core::ExecuteSql("update labm set patname = 'x' where labno = 'none'");
    // Stored first, so that the read after it finds a value.
    lab.setSetting("sytest", "1");
    core::GetSetting("sytest");
    prompts.expectMessage("Query analysis is off.");
    main.runMenu("mnuqryanaly");
    // It is the second choice of the menu entry, the one that ends the recording, that opens the
    // view.
    dbtools::frmQryAnalyse* view = openView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->windowTitle(), "Analyse Query");
    QStringList statements;
    // Row 0 of both grids is the heading, so the data starts at 1.
    for (int r = 1; r < view->fg1->rows(); ++r) statements << view->fg1->textMatrix(r, 1);
    EXPECT_TRUE(statements.contains("update labm set patname = 'x' where labno = 'none'"));
    QStringList reads;
    for (int r = 1; r < view->fg2->rows(); ++r) reads << view->fg2->textMatrix(r, 1);
    EXPECT_EQ(reads.filter("sytest").size(), 1) << reads.join('\n').toStdString();
    EXPECT_TRUE(reads.filter("sytest").first().startsWith("Tunning sytest"));
    // The statement takes most of the grid, once the window has its size and when it is widened.
    QApplication::processEvents();
    // The width is right only after the pending resize events have been handled, hence
    // processEvents before each of the two checks.
    EXPECT_GT(view->fg1->columnWidth(1), view->fg1->viewport()->width() / 2);
    view->resize(view->width() + 300, view->height());
    QApplication::processEvents();
    EXPECT_GT(view->fg1->columnWidth(1), view->fg1->viewport()->width() / 2);
}

TEST_P(QueryTiming, SlowStatementsAreRedNewestFirstAndTheExitClearsTheRecording) {
    // The times lie on both sides of the limit: 2.5 is shown red and exactly 2 is not. The ids
    // rise, so the view has to turn the order round.
    record(1, "update a set b = 1", 2.5, 0);
    record(2, "update a set b = 2", 2, 0);
    record(3, "select * from missing", 333333, 0);
    record(4, "insert into a (b) values (3)", 0, 0);
    record(5, "Tunning sytest Test  value 1", 0, 1);
    dbtools::frmQryAnalyse view;
    view.show();
    const QColor red(255, 0, 0);
    struct Row {
        const char* statement;
        const char* time;
        bool red;
    };
    // Ids 4 to 1, newest first. The large time shows the digit grouping, three digits at the end
    // and then twos: 333333 becomes 3,33,333.00.
    const Row rows[] = {{"insert into a (b) values (3)", "0.00", false},
                        {"select * from missing", "3,33,333.00", true},
                        {"update a set b = 2", "2.00", false},
                        {"update a set b = 1", "2.50", true}};
    // Four statements and the heading; the fifth record is a settings read and goes to fg2.
    ASSERT_EQ(view.fg1->rows(), 5);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(rows[i].statement);
        EXPECT_EQ(view.fg1->textMatrix(i + 1, 1), rows[i].statement);
        EXPECT_EQ(view.fg1->textMatrix(i + 1, 2), rows[i].time);
        EXPECT_EQ(view.fg1->cellForeColor(i + 1, 1) == red, rows[i].red);
        // The colour covers the whole entry, so the first column is checked besides the statement.
        EXPECT_EQ(view.fg1->cellForeColor(i + 1, 0) == red, rows[i].red);
    }
    EXPECT_EQ(view.fg2->rows(), 2);
    EXPECT_EQ(view.fg2->textMatrix(1, 1), "Tunning sytest Test  value 1");
    EXPECT_EQ(view.fg2->textMatrix(0, 1), "Tunning Variable");

    // A double-click shows the whole cell; Hide hides it. F5 shows the width box.
    const QRect cell = view.fg1->visualRect(view.fg1->model()->index(2, 1));
    // Row 2 of the model is row 2 of the grid with the heading counted as 0, which is the select
    // expected in the text box.
    QTest::mouseMove(view.fg1->viewport(), cell.center());
    QTest::mouseClick(view.fg1->viewport(), Qt::RightButton, {}, cell.center());
    QTest::mouseDClick(view.fg1->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(view.frameDetailedQuery->isVisible());
    EXPECT_EQ(view.txtQry->toPlainText(), "select * from missing");
    QTest::mouseClick(view.findChild<QPushButton*>("cmdHide"), Qt::LeftButton);
    EXPECT_FALSE(view.frameDetailedQuery->isVisible());
    QTest::keyClick(&view, Qt::Key_F5);
    EXPECT_TRUE(view.frameWidth->isVisible());
    QTest::mouseClick(view.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    EXPECT_FALSE(view.frameWidth->isVisible());

    // Esc keeps the rows; the output frame's exit deletes them.
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(view.isVisible());
    // All five records, the settings read among them; the exit below removes both kinds.
    EXPECT_EQ(lab.rows("qorQueryAnalyse"), 5);
    dbtools::frmQryAnalyse again;
    again.show();
    QTest::mouseClick(again.PrintFrame1->button("cmdExit"), Qt::LeftButton);
    EXPECT_EQ(lab.rows("qorQueryAnalyse"), 0);
    EXPECT_FALSE(again.isVisible());
}

TEST_P(QueryTiming, TheWorkingDetailPrintsStatementsBeforeSettingsReads) {
    if (GetParam() == LabBackend::MariaDb) GTEST_SKIP() << "one text output is enough";
    // Start-up fills the printer codes, so the text carries them as the program prints it.
    printing::InitPrinterControlCodes();
    // This statement has 65 characters, more than the 40 entered in txtdesc before printing.
    record(1, "update a set b = 1 where c = 'a rather long statement that wraps'", 2.5, 0);
    record(2, "select code from labm", 0.25, 0);
    record(3, "Tunning sytest Test  value 1", 0, 1);
    // Fixed here because the output is compared with a stored file, and other settings could
    // change the layout.
    lab.setSetting("sypg12inch", "N");
    lab.setSetting("syreprundat", "N");
    lab.setSetting("syleft", "0");
    core::programValues().ReportHeaderLines = {"CITY LAB", "Main Road", QString(), QString()};
    // Both hooks are shared by the whole program. They are kept here and put back before the first
    // ASSERT, as a failure there returns at once and would leave lambdas behind that refer to
    // locals of this test.
    auto keepAsker = printing::textPrintOptionsAsker();
    auto keepShower = printing::textPreviewShower();
    printing::TextPrintOptions options;
    options.filname = lab.folder.file("out.txt");
    // Takes the place of the options dialog, and the shower below that of the preview: it just
    // notes which file would be shown.
    printing::textPrintOptionsAsker() = [&]() -> std::optional<printing::TextPrintOptions> {
        return options;
    };
    QString previewed;
    printing::textPreviewShower() = [&](const QString& file) { previewed = file; };
    dbtools::frmQryAnalyse view;
    view.show();
    view.txtdesc->setText("40");
    view.printDetail(qorFile);
    printing::textPrintOptionsAsker() = keepAsker;
    printing::textPreviewShower() = keepShower;
    // The header lines are program-wide as well and must not reach later tests.
    core::programValues() = core::ProgramValues{};
    const QString golden = QStringLiteral(CORV_DBTOOLS_GOLDEN "/working_detail.txt");
    // Without a preview there is no file name to compare, so the test ends here.
    ASSERT_FALSE(previewed.isEmpty());
    const QString made = previewed;
    if (qEnvironmentVariable("CORV_WRITE_GOLDEN") == "1") {
        // QFile::copy does not overwrite an existing file, so the old one has to go first.
        QFile::remove(golden);
        QFile::copy(made, golden);
    }
    QProcess diff;
    diff.start("diff", {"-u", golden, made});
    ASSERT_TRUE(diff.waitForFinished(10000));
    // diff exits with 0 only when the files are equal; otherwise its listing of the differing
    // lines becomes the failure message.
    EXPECT_EQ(diff.exitCode(), 0) << diff.readAllStandardOutput().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, QueryTiming,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

TEST(QueryTimingColumn, SqlServerCutsTheLongText) {
    // Compared to the letter, blanks included. The alias gives the cast expression the column's
    // name again, while the other database type uses the bare column.
    EXPECT_EQ(dbtools::QueryAnalysisColumn("SQL"), "Rtrim(Cast (qry as varchar(8000) ))  Qry");
    EXPECT_EQ(dbtools::QueryAnalysisColumn("ACCESS"), "qry");
}

}  // namespace
