// The cut editors: what each screen lists and what its save leaves in the cut
// tables, on both databases.
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

#include "ReportsFixture.h"
#include "app/core/schema/ListIndexes.h"
#include "app/reports/DeptCutEditor.h"
#include "app/reports/frmconscut.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"

using namespace reportstest;
using testsupport::whenShown;

namespace {

class CutEditors : public ReportScreens {
protected:
    void SetUp() override {
        ReportScreens::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::CreateDeclaredTables({"Conscut", "TestCut", "refbycut", "perfbycut", "dept"});
        core::EnsureListIndexes();
        for (const char* sql : {"insert into consmast (code, name) values ('DR1', 'Dr One')",
                                "insert into consmast (code, name) values ('DR2', 'Anil Shah')",
                                "insert into consmast (code, name) values ('DR3', 'Sunil Rao')",
                                "insert into dept (code, name) values ('BIO', 'Biochemistry')",
                                "insert into dept (code, name) values ('HAEM', 'Haematology')",
                                "insert into dept (code, name) values ('ALG', 'Allergy')"})
            lab.conn->execute(QString::fromLatin1(sql));
    }
    QStringList rows(const QString& sql) {
        QStringList out;
        db::Recordset rs = lab.conn->query(sql);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int c = 0; c < rs.fieldCount(); ++c) cells << core::ToStr(rs.value(c)).trimmed();
            out << cells.join('|');
        }
        return out;
    }
    static QStringList column(const ui::Grid* g, int col) {
        QStringList out;
        for (int r = g->fixedRows(); r < g->rows(); ++r) out << g->textMatrix(r, col);
        return out;
    }
    // Types into a cell of the grid: the editor opens with the first key.
    static void typeInCell(ui::Grid* g, int row, int col, const QString& text) {
        QApplication::setActiveWindow(g->window());
        EXPECT_TRUE(QTest::qWaitForWindowActive(g->window()));
        g->setFocus();
        g->setCurrent(row, col);
        QTest::keyClicks(g, text.left(1));
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != g) << "no cell editor opened";
        QTest::keyClicks(editor, text.mid(1));
    }
    static int rowOf(const ui::Grid* g, const QString& code) {
        for (int r = 0; r < g->rows(); ++r)
            if (g->textMatrix(r, 0).trimmed() == code) return r;
        return -1;
    }
    void denyMasters() {
        lab.conn->execute(
            "insert into userperm (username, actcode, allowview) values ('tech', 'MA', 'N')");
        core::app().currentUserName = "tech";
        core::app().currentUserRole = "USER";
    }
};

}  // namespace

TEST_P(CutEditors, DepartmentCutsListEveryConsultantAndSaveOneRowEach) {
    auto* s = open<reports::frmconscut>("mnuconscut");
    ASSERT_TRUE(s);
    // A department that does not exist opens the list, ordered by name.
    QString caption;
    whenShown("lISTfORM", [&](QWidget* list) {
        caption = list->windowTitle();
        testsupport::chooseInList(list, "BIO");
    });
    type(s->tdept, "XX");
    leave(s->tdept);
    EXPECT_EQ(caption, "Select DepartMent");
    EXPECT_EQ(s->tdept->text(), "BIO");
    EXPECT_FALSE(s->tdept->isEnabled());
    ui::Grid* g = s->fg1;
    EXPECT_EQ(column(g, 1), (QStringList{"Anil Shah", "Dr One", "Sunil Rao"}));
    EXPECT_EQ(column(g, 2), (QStringList{"0", "0", "0"}));
    EXPECT_EQ(g->textMatrix(0, 2), "Cut (%)");
    EXPECT_DOUBLE_EQ(g->colWidth(1), 3000);

    // 150 is held at 100 on leaving; an amount has no limit; 25 still being
    // typed when Save is pressed is taken.
    typeInCell(g, rowOf(g, "DR1"), 2, "150");
    typeInCell(g, rowOf(g, "DR1"), 3, "750");
    EXPECT_EQ(g->textMatrix(rowOf(g, "DR1"), 2), "100");
    typeInCell(g, rowOf(g, "DR3"), 2, "25");
    prompts.expectMessage("Are You Sure You Want To Save The Data ", ui::No);
    s->SaveBtn->click();
    EXPECT_TRUE(rows("select * from conscut").isEmpty());
    prompts.expectMessage("Are You Sure You Want To Save The Data ", ui::Yes);
    s->SaveBtn->click();
    settle();
    EXPECT_FALSE(frame->findChild<reports::frmconscut*>());
    const QStringList saved{"DR1|BIO|100|750", "DR2|BIO|0|0", "DR3|BIO|25|0"};
    EXPECT_EQ(rows("select cons, dcode, cutp, cuta from conscut order by cons"), saved);

    // Reopened, the department shows what was stored; saving again adds no row.
    s = open<reports::frmconscut>("mnuconscut");
    type(s->tdept, "BIO");
    leave(s->tdept);
    EXPECT_EQ(column(s->fg1, 2), (QStringList{"0", "100", "25"}));
    EXPECT_EQ(column(s->fg1, 3), (QStringList{"0", "750", "0"}));
    prompts.expectMessage("Are You Sure You Want To Save The Data ", ui::Yes);
    s->SaveBtn->click();
    settle();
    EXPECT_EQ(rows("select cons, dcode, cutp, cuta from conscut order by cons"), saved);
}

TEST_P(CutEditors, DepartmentCutsEscInTheListLeavesNothingToSave) {
    auto* s = open<reports::frmconscut>("mnuconscut");
    whenShown("lISTfORM", [](QWidget* list) {
        QTest::keyClick(list->findChild<QTableView*>("DataGrid1"), Qt::Key_Escape);
    });
    type(s->tdept, "XX");
    leave(s->tdept);
    EXPECT_EQ(s->tdept->text(), "");
    EXPECT_TRUE(s->tdept->isEnabled());
    EXPECT_EQ(s->fg1->rows(), 1);
    prompts.expectMessage("Are You Sure You Want To Save The Data ", ui::Yes);
    s->SaveBtn->click();
    settle();
    EXPECT_TRUE(rows("select * from conscut").isEmpty());
}

TEST_P(CutEditors, DepartmentCutsCancelStartsAfreshAndEscCloses) {
    auto* s = open<reports::frmconscut>("mnuconscut");
    type(s->tdept, "HAEM");
    leave(s->tdept);
    EXPECT_EQ(s->fg1->rows(), 4);
    s->cancelbtn->click();
    EXPECT_TRUE(s->tdept->isEnabled());
    EXPECT_EQ(s->tdept->text(), "");
    EXPECT_EQ(s->fg1->rows(), 1);
    // The one window is brought forward, not opened twice.
    frame->runMenu("mnuconscut");
    EXPECT_EQ(frame->findChildren<reports::frmconscut*>().size(), 1);
    key(s->tdept, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(frame->findChild<reports::frmconscut*>());
    EXPECT_TRUE(rows("select * from conscut").isEmpty());

    denyMasters();
    prompts.expectMessage("Sorry, You Don't Have The Power To View Referred By Consultant Cuts");
    frame->runMenu("mnuconscut");
    EXPECT_FALSE(frame->findChild<reports::frmconscut*>());
}

// The Refer Cut and Perform Cut editors are one screen over two tables.
class DepartmentCutEditors : public CutEditors {
protected:
    std::unique_ptr<reports::DeptCutEditor> editor(bool refer) {
        std::unique_ptr<reports::DeptCutEditor> e;
        if (refer)
            e = std::make_unique<reports::CONSCUTREFER>("DR1", "Dr One");
        else
            e = std::make_unique<reports::conscutperform>("DR1", "Dr One");
        e->show();
        QApplication::setActiveWindow(e.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(e.get()));
        return e;
    }
};

TEST_P(DepartmentCutEditors, DepartmentCutsEditAndReplaceAll) {
    for (bool refer : {true, false}) {
        SCOPED_TRACE(refer ? "refer" : "perform");
        const QString table = refer ? "refbycut" : "perfbycut";
        lab.conn->execute("insert into " + table + " (ccode, dept, cut) values ('DR2', 'BIO', 7)");
        auto e = editor(refer);
        EXPECT_EQ(e->windowTitle(), refer ? "Refer Cut" : "Perform Cut");
        EXPECT_EQ(e->lblHead->text(),
                  refer ? "Refered by Cut Of Dr. Dr One" : "Performed by Cut Of Dr. Dr One");
        ui::Grid* g = e->fg1;
        EXPECT_EQ(column(g, 0), (QStringList{"ALG", "BIO", "HAEM"}));
        EXPECT_EQ(column(g, 2), (QStringList{"", "", ""}));
        EXPECT_EQ(g->textMatrix(0, 2), "Cut(%)");
        EXPECT_DOUBLE_EQ(g->colWidth(1), 4500);

        typeInCell(g, 1, 2, "150");
        g->setFocus();
        EXPECT_EQ(g->textMatrix(1, 2), "100");
        typeInCell(g, 2, 2, "12.5");
        g->setFocus();
        g->setCurrent(3, 0);
        QTest::keyClick(g, Qt::Key_F2);
        EXPECT_EQ(g->textMatrix(3, 2), "NA");
        // An "NA" cell opens its editor empty.
        g->setCurrent(3, 2);
        QTest::keyClick(g, Qt::Key_Space);
        EXPECT_TRUE(e->txtflex->isVisible());
        EXPECT_EQ(e->txtflex->text(), "");
        g->setFocus();
        g->setCurrent(3, 0);
        EXPECT_EQ(g->textMatrix(3, 2), "");
        QTest::keyClick(g, Qt::Key_F2);

        prompts.expectMessage("Record Saved.");
        e->cmdsave->click();
        // 12.5 is kept as a whole 13 on both databases; "NA" stores no row.
        EXPECT_EQ(rows("select ccode, dept, cut from " + table + " order by ccode, dept"),
                  (QStringList{"DR1|ALG|100", "DR1|BIO|13", "DR2|BIO|7"}));
        EXPECT_EQ(column(g, 2), (QStringList{"100", "12.5", "NA"}));

        // By name, reloaded from the table: the edits made since are gone.
        typeInCell(g, 1, 2, "5");
        g->setCurrent(2, 0);
        e->optname->setChecked(true);
        EXPECT_EQ(column(g, 1), (QStringList{"Allergy", "Biochemistry", "Haematology"}));
        EXPECT_EQ(column(g, 2), (QStringList{"100", "13", ""}));

        // F5 shows the replace frame where it belongs and hides it again.
        key(g, Qt::Key_F5);
        EXPECT_TRUE(e->framereplace->isVisible());
        EXPECT_EQ(e->framereplace->pos(), QPoint(ui::controlPixels(3400), ui::controlPixels(2100)));
        key(g, Qt::Key_F5);
        EXPECT_FALSE(e->framereplace->isVisible());
        key(g, Qt::Key_F5);
        e->txtper->setText("0");
        e->cmdreppercent->click();
        EXPECT_EQ(column(g, 2), (QStringList{"0", "0", "0"}));
        EXPECT_FALSE(e->framereplace->isVisible());
        key(g, Qt::Key_F5);
        e->chkNA->setChecked(true);
        EXPECT_TRUE(e->cmdreplace->isVisible());
        EXPECT_FALSE(e->cmdreppercent->isEnabled());
        e->cmdreplace->click();
        EXPECT_EQ(column(g, 2), (QStringList{"NA", "NA", "NA"}));
        e->chkNA->setChecked(false);
        key(g, Qt::Key_F5);
        e->txtper->setText("");
        e->cmdreppercent->click();
        EXPECT_EQ(column(g, 2), (QStringList{"", "", ""}));
        prompts.expectMessage("Record Saved.");
        e->cmdsave->click();
        EXPECT_EQ(rows("select ccode, dept, cut from " + table + " order by ccode, dept"),
                  (QStringList{"DR2|BIO|7"}));
        e->optcode->setChecked(true);
        e->close();
    }
}

TEST_P(DepartmentCutEditors, DepartmentCutsSearchAndAFailedSaveKeepsTheEarlierRows) {
    for (bool refer : {true, false}) {
        SCOPED_TRACE(refer ? "refer" : "perform");
        const QString table = refer ? "refbycut" : "perfbycut";
        if (refer)
            lab.conn->execute("insert into dept (code, name) values ('BAC', 'Bacteriology')");
        auto e = editor(refer);
        ui::Grid* g = e->fg1;
        // The key search: Refer Cut starts below the current row, Perform Cut on it.
        g->setFocus();
        g->setCurrent(2, 0);  // BAC
        QTest::keyClicks(g, "b");
        EXPECT_EQ(g->row(), refer ? 3 : 2);
        QTest::keyClicks(g, "a");
        EXPECT_EQ(g->row(), 1);
        EXPECT_EQ(g->cellBackColor(1, 0), QColor(255, 255, 0));
        // The button searches the typed beginning in the current column.
        g->setCurrent(1, 1);
        e->txtsearch->setText("haem");
        e->cmdsearch->click();
        EXPECT_EQ(g->row(), 4);
        e->txtsearch->setFocus();
        EXPECT_EQ(e->lblsearch->text(), "Search For Department Name");

        typeInCell(g, 1, 2, "20");
        g->setFocus();
        prompts.expectMessage("Record Saved.");
        e->cmdsave->click();
        // A failure after the delete leaves the earlier rows as they were.
        lab.failOn(table, "insert", "new.dept = 'HAEM'");
        typeInCell(g, 2, 2, "30");
        typeInCell(g, 4, 2, "40");
        g->setFocus();
        prompts.expectMessageContaining("refused");
        ui::guarded(e.get(), [&] { e->cmdsave_Click(); });
        EXPECT_EQ(rows("select ccode, dept, cut from " + table + " order by dept"),
                  (QStringList{"DR1|ALG|20"}));
        e->close();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, CutEditors,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
INSTANTIATE_TEST_SUITE_P(Backends, DepartmentCutEditors,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
