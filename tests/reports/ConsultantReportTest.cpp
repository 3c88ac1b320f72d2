// The consultant report: the master's consultants in the grid, and the print of
// what the grid shows, on both databases.
#include <QCheckBox>
#include <QMdiSubWindow>

#include "ReportsFixture.h"
#include "app/reports/frmConsReport.h"
#include "platform/ui/Grid.h"

using namespace reportstest;
using testsupport::whenShown;

namespace {

// Seeds four consultants whose addresses and phone numbers have gaps, works the report screen as a
// user would, and compares its grid and its print jobs. The refresh button fills the grid from the
// master, and the preview prints whatever the grid then holds, so a test refreshes before it
// expects data in a job. A tick box chooses between all consultants and a range of codes typed in
// two boxes. Both tests run on a local database file and on MariaDB.
class ConsultantReport : public ReportScreens {
protected:
    void SetUp() override {
        ReportScreens::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const char* rows[][8] = {
            {"C1", "Dr Asha", "12 Main Rd", "Sector 4", "Pune", "020-111", "020-222", "98000"},
            {"C2", "Dr Ravi", "", "", "Nashik", "", "", "97000"},
            {"C'3", "Dr O'Neil", "Hill View", "", "", "020-333", "", ""},
            {"D1", "Dr Mehta", "Park St", "", "", "1234567890123456", "2234567890123456",
             "3234567890123456"}};
        for (const auto& r : rows)
            lab.conn->execute(
                "insert into consmast (code, name, addr1, addr2, addr3, phone1, phone2, cell) "
                "values (?, ?, ?, ?, ?, ?, ?, ?)",
                {r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]});
    }
    // Starts at row 1 because row 0 of the grid holds the captions.
    static QStringList column(const ui::Grid* g, int col) {
        QStringList out;
        for (int r = 1; r < g->rows(); ++r) out << g->textMatrix(r, col);
        return out;
    }
    // With no job recorded it returns an empty one, so a failed print shows as a failed
    // comparison. Otherwise the reference points into jobs: read it before the next print adds to
    // them.
    const Job& printed(reports::ReportScreen* s) {
        press(s, "cmdPreview");
        static const Job none;
        return jobs.empty() ? none : jobs.back();
    }
};

}  // namespace

TEST_P(ConsultantReport, ConsultantReportListsTheMasterAndPrintsTheGrid) {
    auto* s = open<reports::frmConsReport>("mnuConsRepo");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->windowTitle(), "Consultant Report");
    auto* window = qobject_cast<QMdiSubWindow*>(s->parentWidget());
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isMaximized());
    EXPECT_TRUE(s->Check1->isChecked());
    EXPECT_FALSE(s->txtCons1->isEnabled());
    EXPECT_FALSE(s->zvDate1->isVisible());
    ui::Grid* g = s->MSHFlexGrid1;
    // One caption row and three empty ones, which is why the print before a refresh has three
    // lines.
    EXPECT_EQ(g->rows(), 4);
    const char* captions[] = {"Code", "Name", "Address", "Contact No"};
    const int widths[] = {990, 3700, 5000, 1900};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(g->textMatrix(0, c), captions[c]);
        EXPECT_DOUBLE_EQ(g->colWidth(c), widths[c]);
    }
    // Before a refresh: the grid's three empty rows.
    const Job& first = printed(s);
    EXPECT_EQ(first.title, "Consultant Report");
    EXPECT_EQ(first.captions, (QStringList{"Code", "Name", "Address", "Contact Nos."}));
    EXPECT_EQ(first.widths, (std::vector<int>{10, 10, 10, 10}));
    EXPECT_EQ(first.rows.size(), 3u);
    EXPECT_EQ(first.column("Name"), (QStringList{"", "", ""}));

    s->cmdok->click();
    // The apostrophe sorts before the digits, so C'3 comes first although it was inserted third.
    // The row heights below follow this order: row 1 is C'3, row 2 is C1 and row 3 is C2.
    EXPECT_EQ(column(g, 0), (QStringList{"C'3", "C1", "C2", "D1"}));
    // A later address part brings its line break only when it is filled, even after an empty first
    // part: C2 has only the third part and gets one break, not two.
    EXPECT_EQ(column(g, 2), (QStringList{"Hill View", "12 Main Rd\r\nSector 4\r\nPune",
                                         "\r\nNashik", "Park St"}));
    // Three numbers of sixteen characters and their separators, kept whole.
    EXPECT_EQ(column(g, 3), (QStringList{"020-333", "020-111, 020-222, 98000", ", 97000",
                                         "1234567890123456, 2234567890123456, 3234567890123456"}));
    const double normal = g->rowHeight(1);
    // A row grows by one and a half normal heights for each line break in its address: C1 has two
    // breaks and gets three heights, C2 has one and gets one and a half.
    EXPECT_DOUBLE_EQ(g->rowHeight(2), std::round(normal * 2 * 1.5));
    EXPECT_DOUBLE_EQ(g->rowHeight(3), std::round(normal * 1.5));
    EXPECT_EQ(g->cellAlignment(2, 2), Qt::AlignLeft | Qt::AlignVCenter);
    s->zvTextBox3->setText("0");
    // A width of 0 for the address takes that column out of the print; the grid is not refreshed
    // in between.
    const Job& all = printed(s);
    EXPECT_EQ(all.captions, (QStringList{"Code", "Name", "Contact Nos."}));
    EXPECT_EQ(all.column("Contact Nos.").last(),
              "1234567890123456, 2234567890123456, 3234567890123456");
}

TEST_P(ConsultantReport, ConsultantReportRangeOfCodes) {
    auto* s = open<reports::frmConsReport>("mnuConsRepo");
    key(s->Check1, Qt::Key_Space);
    EXPECT_FALSE(s->Check1->isChecked());
    EXPECT_TRUE(s->txtCons1->isEnabled());
    EXPECT_TRUE(s->txtCons2->isEnabled());
    // Both ends included, a quoted code as typed.
    type(s->txtCons1, "C'3");
    // Leaving the box is what checks the typed code, so each code is typed and left before the
    // refresh.
    leave(s->txtCons1);
    type(s->txtCons2, "C2");
    leave(s->txtCons2);
    s->cmdok->click();
    EXPECT_EQ(column(s->MSHFlexGrid1, 0), (QStringList{"C'3", "C1", "C2"}));
    // From after To: one empty row, printed as one empty line.
    type(s->txtCons1, "D1");
    leave(s->txtCons1);
    type(s->txtCons2, "C1");
    leave(s->txtCons2);
    s->cmdok->click();
    EXPECT_EQ(column(s->MSHFlexGrid1, 0), (QStringList{""}));
    EXPECT_EQ(printed(s).rows.size(), 1u);
    // An unknown or empty code opens the list; Esc leaves the box empty.
    QString caption;
    // The handler is set before the box is left, because the list opens while leave is still
    // running; by the time it returns, caption is filled.
    whenShown("lISTfORM", [&](QWidget* list) {
        caption = list->windowTitle();
        QTest::keyClick(list->findChild<QTableView*>("DataGrid1"), Qt::Key_Escape);
    });
    type(s->txtCons1, "ZZ");
    leave(s->txtCons1);
    EXPECT_EQ(caption, "Search Consultant");
    EXPECT_EQ(s->txtCons1->text(), "");
    // Ticked again: both boxes emptied and off.
    s->txtCons2->setFocus();
    key(s->Check1, Qt::Key_Space);
    EXPECT_EQ(s->txtCons2->text(), "");
    EXPECT_FALSE(s->txtCons2->isEnabled());
    // Unticked once more so that the tick found after reopening is the screen's default and not
    // the state it was closed in.
    key(s->Check1, Qt::Key_Space);
    // Esc does nothing; reopened, "All Consultant" is ticked again.
    key(s->Check1, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(frame->findChild<reports::frmConsReport*>());
    s->close();
    settle();
    s = open<reports::frmConsReport>("mnuConsRepo");
    EXPECT_TRUE(s->Check1->isChecked());
    EXPECT_FALSE(s->txtCons1->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Backends, ConsultantReport,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
