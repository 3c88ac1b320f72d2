// The cut editors: what each screen lists and what its save leaves in the cut
// tables, on both databases.
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <map>

#include "ReportsFixture.h"
#include "app/core/Logs.h"
#include "app/core/ShownRecord.h"
#include "app/core/schema/ListIndexes.h"
#include "app/reports/DeptCutEditor.h"
#include "app/reports/ReferralCutRecords.h"
#include "app/reports/frmTestWiseRefByCut.h"
#include "app/reports/frmconscut.h"
#include "app/reports/frmconslist.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"

using namespace reportstest;
using testsupport::whenShown;

namespace {

// Exercises the screens that edit consultants' cuts, by department, by test and by kind of cut,
// and checks both the grids and the rows their saves leave in the tables. This fixture seeds the
// consultants and departments and supplies the grid helpers; two derived fixtures add the making
// of an editor window and the mouse and colour helpers. Text typed with typeInCell stays in the
// cell editor until the focus or the current cell moves, or Save takes it. Answers to questions
// are queued with expectMessage before the action that asks them.
class CutEditors : public ReportScreens {
protected:
    void SetUp() override {
        ReportScreens::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::CreateDeclaredTables({"Conscut", "TestCut", "refbycut", "perfbycut", "dept"});
        // The indexes are ensured after the tables are created, since they can only be put on
        // tables that exist.
        core::EnsureListIndexes();
        // The consultants sort differently by code (DR1, DR2, DR3) and by name (DR2, DR1, DR3), so
        // the tests can tell which order a list uses.
        for (const char* sql : {"insert into consmast (code, name) values ('DR1', 'Dr One')",
                                "insert into consmast (code, name) values ('DR2', 'Anil Shah')",
                                "insert into consmast (code, name) values ('DR3', 'Sunil Rao')",
                                "insert into dept (code, name) values ('BIO', 'Biochemistry')",
                                "insert into dept (code, name) values ('HAEM', 'Haematology')",
                                "insert into dept (code, name) values ('ALG', 'Allergy')"})
            lab.conn->execute(QString::fromLatin1(sql));
    }
    // A row becomes one string such as "DR1|BIO|100|750". The cells are trimmed, so padding from a
    // database does not matter in the comparison.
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
    // Starts below the fixed rows, so the header is left out. The texts are not trimmed, and an
    // empty cell stays an empty string.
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
        // Only the first character goes to the grid and opens the editor; the rest goes to the
        // widget that then has the focus. For "150" the grid gets "1" and the editor "50".
        QTest::keyClicks(g, text.left(1));
        QWidget* editor = QApplication::focusWidget();
        // If the focus is still on the grid no editor has opened, and the remaining keys must not
        // be sent.
        ASSERT_TRUE(editor && editor != g) << "no cell editor opened";
        QTest::keyClicks(editor, text.mid(1));
    }
    // Finds a row by its code, because row numbers change with the sort order. The result is -1
    // when no row has the code.
    static int rowOf(const ui::Grid* g, const QString& code) {
        for (int r = 0; r < g->rows(); ++r)
            if (g->textMatrix(r, 0).trimmed() == code) return r;
        return -1;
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
    // The department is locked once its cuts are listed, so the grid goes on belonging to the code
    // in the box.
    EXPECT_FALSE(s->tdept->isEnabled());
    ui::Grid* g = s->fg1;
    // Ordered by name, so DR2 comes first and DR1 second.
    EXPECT_EQ(column(g, 1), (QStringList{"Anil Shah", "Dr One", "Sunil Rao"}));
    EXPECT_EQ(column(g, 2), (QStringList{"0", "0", "0"}));
    EXPECT_EQ(g->textMatrix(0, 2), "Cut (%)");
    EXPECT_DOUBLE_EQ(g->colWidth(1), 3000);
    EXPECT_EQ(s->zvtxt->alignment(), 1);  // right-aligned

    // 150 is held at 100 on leaving; an amount has no limit; 25 still being
    // typed when Save is pressed is taken.
    typeInCell(g, rowOf(g, "DR1"), 2, "150");
    typeInCell(g, rowOf(g, "DR1"), 3, "750");
    EXPECT_EQ(g->textMatrix(rowOf(g, "DR1"), 2), "100");
    typeInCell(g, rowOf(g, "DR3"), 2, "25");
    prompts.expectMessage("Are You Sure You Want To Save The Data ", ui::No);
    // click() does not move the focus, so the 25 is still in the cell editor and Save itself has
    // to fetch it.
    s->SaveBtn->click();
    // After No nothing is stored, but the window and the typed values stay; the second Save below
    // needs nothing retyped.
    EXPECT_TRUE(rows("select * from conscut").isEmpty());
    prompts.expectMessage("Are You Sure You Want To Save The Data ", ui::Yes);
    s->SaveBtn->click();
    settle();
    // A completed save closes the window, and settle has let it go before it is looked for.
    EXPECT_FALSE(frame->findChild<reports::frmconscut*>());
    // The consultant left alone gets no row: his cut reads 0 as before.
    const QStringList saved{"DR1|BIO|100|750", "DR3|BIO|25|0"};
    EXPECT_EQ(rows("select cons, dcode, cutp, cuta from conscut order by cons"), saved);

    // Reopened, the department shows what was stored; saving again adds no row.
    s = open<reports::frmconscut>("mnuconscut");
    type(s->tdept, "BIO");
    leave(s->tdept);
    // In name order these are DR2 without a row, DR1 with 100 and DR3 with 25.
    EXPECT_EQ(column(s->fg1, 2), (QStringList{"0", "100", "25"}));
    EXPECT_EQ(column(s->fg1, 3), (QStringList{"0", "750", "0"}));
    prompts.expectMessage("Are You Sure You Want To Save The Data ", ui::Yes);
    s->SaveBtn->click();
    settle();
    EXPECT_EQ(rows("select cons, dcode, cutp, cuta from conscut order by cons"), saved);
}

// Two desks list a record's cuts where none is stored yet, and each saves: a cut is
// one row however many desks store it (inserted by the first save, updated by the
// next), another code's cut is kept beside it, and a desk's cut of the code the
// other desk set since it listed them is refused, not stored beside or over it.
TEST_P(CutEditors, TwoDesksSavingCutsWhereNoneWasStoredKeepOneRowToACode) {
    // Describes one cut table so that the same steps can run on both. `now` maps a code to the
    // percent typed for it, and `save` turns that into the lists its save function takes.
    struct Record {
        const char* table;
        const char* rows;  // code|percent, by code
        std::function<void(const std::map<QString, double>& now, db::Connection* desk)> save;
        const char* refusal;
        const char* secondRow;  // another row of the first code
    };
    const Record records[] = {
        {"testcut", "select tcode, cutp from testcut where ccode = 'DR1' order by tcode",
         [](const std::map<QString, double>& now, db::Connection* desk) {
             std::vector<reports::TestCutLine> shown, typed;
             // The shown cuts are 0 whatever is stored by now: each desk listed them before any
             // was saved. A typed 0 therefore means unchanged, and another figure is a change.
             for (const auto& [code, cut] : now) {
                 shown.push_back({code, code, 100, 0, 0});
                 typed.push_back({code, code, 100, cut, 0});
             }
             reports::SaveTestCuts("DR1", shown, typed, desk);
         },
         "The consultant DR1 was changed at another desk since it was shown here (the cut of "
         "test T1); nothing was saved. Open it again to see what it holds now.",
         "insert into testcut (ccode, tcode, cutp, cutamt) values ('DR1', 'T1', 5, 0)"},
        {"conscut", "select cons, cutp from conscut where dcode = 'BIO' order by cons",
         [](const std::map<QString, double>& now, db::Connection* desk) {
             std::vector<reports::ConsultantCut> shown, typed;
             for (const auto& [code, cut] : now) {
                 shown.push_back({code, code, 0, 0});
                 typed.push_back({code, code, cut, 0});
             }
             reports::SaveConsultantCuts("BIO", shown, typed, desk);
         },
         "The department BIO was changed at another desk since it was shown here (the cut of "
         "consultant T1); nothing was saved. Open it again to see what it holds now.",
         "insert into conscut (cons, dcode, cutp, cuta) values ('T1', 'BIO', 5, 0)"},
    };
    // A second connection to the same database plays the other desk.
    db::ConnectionPtr other = lab.openDesk();
    for (const Record& r : records) {
        SCOPED_TRACE(r.table);
        // The other desk stores T1 at 10; its T2 is unchanged and gets no row.
        r.save({{"T1", 10}, {"T2", 0}}, other.get());
        // This desk changed only T2. Its stale 0 for T1 is not a change, so the stored 10 stays
        // beside the new 20.
        r.save({{"T1", 0}, {"T2", 20}}, lab.conn.get());
        EXPECT_EQ(rows(r.rows), (QStringList{"T1|10", "T2|20"}));
        // Both desks typed the same cut: no change of the other desk's undone.
        r.save({{"T1", 10}, {"T2", 0}}, lab.conn.get());
        EXPECT_EQ(rows(r.rows), (QStringList{"T1|10", "T2|20"}));
        try {
            // T1 was shown as 0, is now stored as 10 and is typed as 30. The three differ, so the
            // save is refused as a whole.
            r.save({{"T1", 30}, {"T2", 0}}, lab.conn.get());
            ADD_FAILURE() << "a save over the other desk's cut stored";
        } catch (const base::Error& e) {
            // Both the error number and the full text are checked; the text names the record and
            // the cut that was changed.
            EXPECT_EQ(e.number(), core::kChangedSinceShown);
            EXPECT_EQ(e.description(), QString::fromUtf8(r.refusal));
        }
        EXPECT_EQ(rows(r.rows), (QStringList{"T1|10", "T2|20"}));
        // What two desks' inserts at one moment would leave is refused by the key.
        EXPECT_THROW(other->execute(QString::fromUtf8(r.secondRow)), base::Error);
        EXPECT_EQ(rows(r.rows), (QStringList{"T1|10", "T2|20"}));
    }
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
    // Only the header is left in the grid, since no department was chosen.
    EXPECT_EQ(s->fg1->rows(), 1);
    prompts.expectMessage("Are You Sure You Want To Save The Data ", ui::Yes);
    // Even after Yes there is nothing to write, and the table stays empty.
    s->SaveBtn->click();
    settle();
    EXPECT_TRUE(rows("select * from conscut").isEmpty());
}

TEST_P(CutEditors, DepartmentCutsCancelStartsAfreshAndEscCloses) {
    auto* s = open<reports::frmconscut>("mnuconscut");
    type(s->tdept, "HAEM");
    leave(s->tdept);
    // The header and three consultants make 4 rows; Cancel brings the grid back to the header
    // alone.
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

    // Without the right to the masters the menu answers with a message and opens no window.
    denyMasters();
    prompts.expectMessage("Sorry, You Don't Have The Power To View Referred By Consultant Cuts");
    frame->runMenu("mnuconscut");
    EXPECT_FALSE(frame->findChild<reports::frmconscut*>());
}

// The Refer Cut and Perform Cut editors are one screen over two tables.
class DepartmentCutEditors : public CutEditors {
protected:
    // Makes the editor directly, without the list or the menu, and the caller owns it. It is shown
    // and made active because the cell editor and the key searches need the keyboard focus.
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
        // DR2's row belongs to another consultant and must outlast every save of DR1 in this test.
        lab.conn->execute("insert into " + table + " (ccode, dept, cut) values ('DR2', 'BIO', 7)");
        auto e = editor(refer);
        EXPECT_EQ(e->windowTitle(), refer ? "Refer Cut" : "Perform Cut");
        EXPECT_EQ(e->lblHead->text(),
                  refer ? "Refered by Cut Of Dr. Dr One" : "Performed by Cut Of Dr. Dr One");
        ui::Grid* g = e->fg1;
        EXPECT_EQ(column(g, 0), (QStringList{"ALG", "BIO", "HAEM"}));
        // A department without a stored row shows an empty cell, not 0.
        EXPECT_EQ(column(g, 2), (QStringList{"", "", ""}));
        EXPECT_EQ(g->textMatrix(0, 2), "Cut(%)");
        EXPECT_DOUBLE_EQ(g->colWidth(1), 4500);

        typeInCell(g, 1, 2, "150");
        // Moving the focus back to the grid ends the editing, and only then is 150 held at 100.
        g->setFocus();
        EXPECT_EQ(g->textMatrix(1, 2), "100");
        typeInCell(g, 2, 2, "12.5");
        g->setFocus();
        g->setCurrent(3, 0);
        // F2 marks the whole department as not applicable, so it works with the code column
        // current and fills the cut column.
        QTest::keyClick(g, Qt::Key_F2);
        EXPECT_EQ(g->textMatrix(3, 2), "NA");
        // An "NA" cell opens its editor empty.
        g->setCurrent(3, 2);
        QTest::keyClick(g, Qt::Key_Space);
        EXPECT_TRUE(e->txtflex->isVisible());
        EXPECT_EQ(e->txtflex->text(), "");
        g->setFocus();
        g->setCurrent(3, 0);
        // Leaving the editor empty has replaced "NA" with an empty cell, so F2 is pressed again to
        // have one "NA" when saving.
        EXPECT_EQ(g->textMatrix(3, 2), "");
        QTest::keyClick(g, Qt::Key_F2);

        prompts.expectMessage("Record Saved.");
        e->cmdsave->click();
        // 12.5 is kept as a whole 13 on both databases; "NA" stores no row.
        EXPECT_EQ(rows("select ccode, dept, cut from " + table + " order by ccode, dept"),
                  (QStringList{"DR1|ALG|100", "DR1|BIO|13", "DR2|BIO|7"}));
        // The grid keeps 12.5 as typed after the save; the stored 13 appears only after a reload.
        EXPECT_EQ(column(g, 2), (QStringList{"100", "12.5", "NA"}));

        // By name, reloaded from the table: the edits made since are gone.
        typeInCell(g, 1, 2, "5");
        g->setCurrent(2, 0);
        // Changing the order reads the table again. The 5 typed into the first row gives way to
        // the stored 100, and "NA" comes back empty because it has no row.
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
        // A replace value of 0 puts "0" in each cell, while the empty value used further down
        // clears them. The two are kept apart.
        EXPECT_EQ(column(g, 2), (QStringList{"0", "0", "0"}));
        EXPECT_FALSE(e->framereplace->isVisible());
        key(g, Qt::Key_F5);
        // Ticking the box swaps the ways to replace: the button for "NA" appears and the one for a
        // percentage is disabled.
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
        // With each cell empty, saving removes DR1's earlier rows and adds none, so just DR2's row
        // is left.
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
        // Added in the first round only, since the row is still there in the second. By code the
        // rows are ALG, BAC, BIO, HAEM, numbered 1 to 4.
        if (refer)
            lab.conn->execute("insert into dept (code, name) values ('BAC', 'Bacteriology')");
        auto e = editor(refer);
        ui::Grid* g = e->fg1;
        // The key search: Refer Cut starts below the current row, Perform Cut on it.
        g->setFocus();
        g->setCurrent(2, 0);  // BAC
        QTest::keyClicks(g, "b");
        // From BAC in row 2, Refer Cut looks on from row 3 and finds BIO, while Perform Cut begins
        // with row 2 and stays on BAC.
        EXPECT_EQ(g->row(), refer ? 3 : 2);
        QTest::keyClicks(g, "a");
        // Each key starts a new search: "a" goes round to ALG in row 1, where "ba" taken together
        // would have meant BAC in row 2.
        EXPECT_EQ(g->row(), 1);
        EXPECT_EQ(g->cellBackColor(1, 0), QColor(255, 255, 0));
        // The button searches the typed beginning in the current column.
        g->setCurrent(1, 1);
        e->txtsearch->setText("haem");
        e->cmdsearch->click();
        // The match ignores case: "haem" finds "Haematology" in the name column, in row 4.
        EXPECT_EQ(g->row(), 4);
        e->txtsearch->setFocus();
        // The label follows the current column, here the department's name.
        EXPECT_EQ(e->lblsearch->text(), "Search For Department Name");

        typeInCell(g, 1, 2, "20");
        g->setFocus();
        prompts.expectMessage("Record Saved.");
        e->cmdsave->click();
        // A failure of one row leaves the earlier rows as they were.
        lab.failOn(table, "insert", "new.dept = 'HAEM'");
        typeInCell(g, 2, 2, "30");
        typeInCell(g, 4, 2, "40");
        g->setFocus();
        prompts.expectMessage("The cuts were not saved. The details are in the error log " +
                              core::ErrorLogPath() + ".");
        e->cmdsave_Click();
        // The row saved before is back with its 20, and neither 30 nor 40 was kept.
        EXPECT_EQ(rows("select ccode, dept, cut from " + table + " order by dept"),
                  (QStringList{"DR1|ALG|20"}));
        e->close();
    }
}

// The consultant list and the test-wise editor.
class CutLists : public CutEditors {
protected:
    static void doubleClick(ui::Grid* g, int row, int col) {
        // The cell is made current and pending events are handled before its place is read, so
        // that any scrolling is done by then. The place is taken relative to the viewport, which
        // receives the mouse events.
        g->setCurrent(row, col);
        QApplication::processEvents();
        const QPoint at = g->cellGeometry(row, col, g->viewport()).center();
        QTest::mousePress(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    }
    // A row counts as marked only if each of its cells is yellow; one cell that lost the colour to
    // a search makes this false.
    static bool rowIsYellow(const ui::Grid* g, int row) {
        for (int c = 0; c < g->cols(); ++c)
            if (g->cellBackColor(row, c) != QColor(255, 255, 0)) return false;
        return true;
    }
};

TEST_P(CutLists, ConsultantListMarksCutsAndOpensTheEditor) {
    // DR1's saved rows hold 0: he is marked, since the mark counts rows.
    lab.conn->execute("insert into perfbycut (ccode, dept, cut) values ('DR1', 'BIO', 0)");
    // This row is in the refer table, so it must leave DR2 unmarked in the perform list.
    lab.conn->execute("insert into refbycut (ccode, dept, cut) values ('DR2', 'BIO', 10)");
    frame->runMenu("perfcut");
    auto* list = frame->findChild<reports::frmconslist*>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), "Consultants List");
    EXPECT_EQ(list->cutfor, "PERFORM");
    EXPECT_EQ(list->txthead->text(), "Performed by Consultants List.");
    ui::Grid* g = list->fg1;
    EXPECT_EQ(column(g, 0), (QStringList{"DR1", "DR2", "DR3"}));
    EXPECT_EQ(g->textMatrix(0, 0), "Consultant Code");
    EXPECT_EQ(g->textMatrix(0, 1), "Consultant Name");
    EXPECT_DOUBLE_EQ(g->colWidth(0), 2000);
    EXPECT_DOUBLE_EQ(g->colWidth(1), 5000);
    EXPECT_FALSE(g->isColumnShown(2));
    EXPECT_TRUE(rowIsYellow(g, 1));
    EXPECT_FALSE(rowIsYellow(g, 2));
    EXPECT_FALSE(rowIsYellow(g, 3));

    list->optname->setChecked(true);
    EXPECT_EQ(column(g, 1), (QStringList{"Anil Shah", "Dr One", "Sunil Rao"}));
    // By name DR1 moves to row 2, and his mark moves with him.
    EXPECT_TRUE(rowIsYellow(g, 2));
    // S on the only consultant starting with S keeps him current, his cell yellow.
    QApplication::setActiveWindow(list->window());
    g->setFocus();
    g->setCurrent(3, 1);
    // The search includes the current row, so the only match is found where it already stands.
    QTest::keyClicks(g, "s");
    EXPECT_EQ(g->row(), 3);
    EXPECT_EQ(g->cellBackColor(3, 1), QColor(255, 255, 0));
    // A marked row loses the colour of the cell a search starts from.
    g->setCurrent(2, 1);
    QTest::keyClicks(g, "a");
    // From row 2 the search goes round to the first row, the only name starting with A.
    EXPECT_EQ(g->row(), 1);
    EXPECT_NE(g->cellBackColor(2, 1), QColor(255, 255, 0));

    // A double-click opens the Perform Cut editor of the row; the list stays.
    doubleClick(g, 3, 1);
    doubleClick(g, 2, 0);
    const auto editors = frame->findChildren<reports::conscutperform*>();
    ASSERT_EQ(editors.size(), 2);
    EXPECT_EQ(editors[0]->conscode, "DR3");
    EXPECT_EQ(editors[0]->Consname, "Sunil Rao");
    EXPECT_EQ(editors[1]->conscode, "DR1");
    EXPECT_TRUE(list->isVisible());
    // DR3 gets rows; DR1's departments all become not applicable: Reload shows it.
    typeInCell(editors[0]->fg1, 1, 2, "5");
    prompts.expectMessage("Record Saved.");
    editors[0]->cmdsave->click();
    editors[1]->fg1->setFocus();
    editors[1]->fg1->setCurrent(2, 0);  // BIO, stored as 0
    // BIO was DR1's only stored row. As "NA" it is not stored again, so saving leaves him without
    // rows and without a mark.
    QTest::keyClick(editors[1]->fg1, Qt::Key_F2);
    prompts.expectMessage("Record Saved.");
    editors[1]->cmdsave->click();
    // The editors are closed and let go here, because a later check expects to find none.
    for (auto* e : editors) e->close();
    settle();
    list->cmdreload->click();
    // The list is still ordered by name: row 2, DR1, has lost its mark and row 3, DR3, has gained
    // one.
    EXPECT_FALSE(rowIsYellow(g, 2));
    EXPECT_TRUE(rowIsYellow(g, 3));

    // A row without a code opens nothing; Esc closes the list.
    lab.conn->execute("delete from consmast");
    list->cmdreload->click();
    // With no consultants left the row double-clicked has no code, so no editor may open.
    doubleClick(g, 1, 0);
    EXPECT_TRUE(frame->findChildren<reports::conscutperform*>().isEmpty());
    key(g, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(frame->findChild<reports::frmconslist*>());

    denyMasters();
    prompts.expectMessage("Sorry, You Don't Have The Power To Performed By Consultants List");
    frame->runMenu("perfcut");
    EXPECT_FALSE(frame->findChild<reports::frmconslist*>());
}

TEST_P(CutLists, ConsultantListReferModeCountsReferredCuts) {
    lab.conn->execute("insert into refbycut (ccode, dept, cut) values ('DR2', 'BIO', 10)");
    // The list is opened by its function instead of the menu, which also lets the Refer kind be
    // chosen.
    QPointer<reports::frmconslist> list =
        reports::OpenConsultantList(reports::DeptCutKind::Refer, {});
    EXPECT_EQ(list->cutfor, "REFER");
    EXPECT_EQ(list->txthead->text(), "Refered by Consultants List.");
    EXPECT_TRUE(rowIsYellow(list->fg1, 2));
    EXPECT_FALSE(rowIsYellow(list->fg1, 1));
    doubleClick(list->fg1, 2, 0);
    QPointer<reports::CONSCUTREFER> editor;
    // The main frame took no part in opening this list, so the editor is looked for among the
    // application's top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<reports::CONSCUTREFER*>(w)) editor = e;
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->conscode, "DR2");
    // Only BIO has a stored cut for DR2; the departments before and after it are empty.
    EXPECT_EQ(column(editor->fg1, 2), (QStringList{"", "10", ""}));
    editor->close();
    list->close();
    settle();
}

TEST_P(CutLists, TestWiseCutsListADepartmentReplaceAndSave) {
    lab.addTest("O'B1", "BH", "BIO", 60);
    // The consultant's cut for the whole department, which appears only in the labels above the
    // grid. GLU's own cut of 5 and 40 appears in its grid row.
    lab.conn->execute(
        "insert into conscut (cons, dcode, cutp, cuta) values ('DR1', 'BIO', 12.5, 30)");
    lab.conn->execute(
        "insert into testcut (ccode, tcode, cutp, cutamt) values ('DR1', 'GLU', 5, 40)");
    auto* s = open<reports::frmTestWiseRefByCut>("mnuTestwiseRefbyCut");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->windowTitle(), "Test wise Referred by Cuts");
    EXPECT_TRUE(s->opttest->isChecked());
    EXPECT_EQ(s->lblCutp->text(), "0");
    for (const zvTextBox* b : {s->txtCutP, s->txtCutAmt, s->zvtxt}) EXPECT_EQ(b->alignment(), 1);
    type(s->txtcons, "DR1");
    leave(s->txtcons);
    EXPECT_EQ(s->lblCons->text(), "Dr One");
    type(s->txtDepart, "BIO");
    leave(s->txtDepart);
    EXPECT_EQ(s->lblDepart->text(), "Biochemistry");
    EXPECT_EQ(s->lblCutp->text(), "12.5");
    EXPECT_EQ(s->lblCutAmt->text(), "30");
    // Once the tests are listed, what they were chosen by is locked until the screen is cancelled
    // or closed.
    for (QWidget* w :
         std::initializer_list<QWidget*>{s->txtcons, s->txtDepart, s->opttest, s->optprofile})
        EXPECT_FALSE(w->isEnabled());
    ui::Grid* g = s->fg1;
    // Row 1 is an empty row of height 0 under the header, so the tests begin at row 2 and each
    // column read below starts with "".
    EXPECT_DOUBLE_EQ(g->rowHeight(1), 0);
    EXPECT_EQ(g->textMatrix(1, 0), "");
    const QStringList names{"", "Composite LFT", "Test ALT", "Test AST", "Test GLU", "Test O'B1"};
    EXPECT_EQ(column(g, 1), names);
    // The department's 12.5 is not filled in for tests without a cut of their own; they show 0.
    EXPECT_EQ(column(g, 3), (QStringList{"", "0", "0", "0", "5", "0"}));
    EXPECT_EQ(column(g, 4), (QStringList{"", "0", "0", "0", "40", "0"}));
    const char* captions[] = {"Test Code", "Test Name", "Rate", "Cut (%)", "Cut Amount"};
    const int widths[] = {1500, 5000, 1500, 1500, 1500};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(g->textMatrix(0, c), captions[c]);
        EXPECT_DOUBLE_EQ(g->colWidth(c), widths[c]);
    }

    // F7 alone asks nothing; Ctrl+F7 asks with No the default.
    s->txtCutP->setText("12.5");
    // No answer is queued for this key, since F7 without Ctrl must not ask.
    key(g, Qt::Key_F7);
    prompts.expectMessage("Do you want to all replace Cut (%) with 12.5?", ui::No);
    QTest::keyClick(g, Qt::Key_F7, Qt::ControlModifier);
    // DefaultButton2 makes the second button, No, the default, so a hasty Enter replaces nothing.
    EXPECT_TRUE(prompts.asked().back().style & ui::DefaultButton2);
    EXPECT_EQ(column(g, 3), (QStringList{"", "0", "0", "0", "5", "0"}));
    prompts.expectMessage("Do you want to all replace Cut (%) with 12.5?", ui::Yes);
    QTest::keyClick(g, Qt::Key_F7, Qt::ControlModifier);
    // The replacement covers the cut already set for GLU too, while the hidden row stays empty.
    EXPECT_EQ(column(g, 3), (QStringList{"", "12.5", "12.5", "12.5", "12.5", "12.5"}));
    s->txtCutAmt->setText("7");
    key(g, Qt::Key_F8);
    prompts.expectMessage("Do you want to all replace Cut amount with 7?", ui::Yes);
    QTest::keyClick(g, Qt::Key_F8, Qt::ControlModifier);
    EXPECT_EQ(column(g, 4), (QStringList{"", "7", "7", "7", "7", "7"}));

    // H in the name column; 150 held at 100; 25 still typed when Save is pressed.
    g->setFocus();
    g->setCurrent(2, 1);
    QTest::keyClicks(g, "t");
    // From "Composite LFT" in row 2 the next name with T is "Test ALT" in row 3; the match ignores
    // case.
    EXPECT_EQ(g->row(), 3);
    typeInCell(g, 2, 3, "150");
    typeInCell(g, 3, 4, "900");
    EXPECT_EQ(g->textMatrix(2, 3), "100");
    typeInCell(g, 5, 3, "25");
    // Two messages are queued in the order in which one Save brings them: the question, then the
    // confirmation.
    prompts.expectMessage("Are You Sure You Want To Save The Data ", ui::Yes);
    prompts.expectMessage("Saved successfully.");
    s->SaveBtn->click();
    settle();
    EXPECT_FALSE(frame->findChild<reports::frmTestWiseRefByCut*>());
    // LFT has 150 held at 100, ALT the amount 900, and GLU the 25 still in the editor when Save
    // was pressed. The other figures come from the replacements, 12.5 and 7.
    const QStringList saved{"DR1|ALT|12.5|900", "DR1|AST|12.5|7", "DR1|GLU|25|7", "DR1|LFT|100|7",
                            "DR1|O'B1|12.5|7"};
    EXPECT_EQ(rows("select ccode, tcode, cutp, cutamt from testcut order by tcode, cutp"), saved);

    // Saved again: nothing changed is written, and no row added (the quoted code
    // included).
    s = open<reports::frmTestWiseRefByCut>("mnuTestwiseRefbyCut");
    type(s->txtcons, "DR1");
    leave(s->txtcons);
    type(s->txtDepart, "BIO");
    leave(s->txtDepart);
    // In name order: the hidden row, then LFT, ALT, AST, GLU and O'B1 with their stored
    // percentages.
    EXPECT_EQ(column(s->fg1, 3), (QStringList{"", "100", "12.5", "12.5", "25", "12.5"}));
    prompts.expectMessage("Are You Sure You Want To Save The Data ", ui::No);
    s->SaveBtn->click();
    prompts.expectMessage("Are You Sure You Want To Save The Data ", ui::Yes);
    prompts.expectMessage("Saved successfully.");
    s->SaveBtn->click();
    settle();
    EXPECT_EQ(rows("select ccode, tcode, cutp, cutamt from testcut order by tcode, cutp"), saved);
}

TEST_P(CutLists, TestWiseCutsProfilesCancelAndGuards) {
    auto* s = open<reports::frmTestWiseRefByCut>("mnuTestwiseRefbyCut");
    // A department before any consultant loads nothing and asks for the consultant.
    type(s->txtDepart, "BIO");
    leave(s->txtDepart);
    // The header and the hidden row are all there is, so no test was loaded.
    EXPECT_EQ(s->fg1->rows(), 2);
    // The focus goes to the missing consultant, while the department already typed is kept.
    EXPECT_EQ(QApplication::focusWidget(), s->txtcons);
    EXPECT_TRUE(s->txtDepart->isEnabled());
    // A code not found opens the list; Esc empties that box only.
    QString caption;
    whenShown("lISTfORM", [&](QWidget* list) {
        caption = list->windowTitle();
        QTest::keyClick(list->findChild<QTableView*>("DataGrid1"), Qt::Key_Escape);
    });
    type(s->txtcons, "ZZ");
    leave(s->txtcons);
    EXPECT_EQ(caption, "Search form");
    EXPECT_EQ(s->txtcons->text(), "");
    EXPECT_EQ(s->txtDepart->text(), "BIO");

    // Profile: the consultant alone loads every main profile, the labels stay.
    s->optprofile->setChecked(true);
    // Profiles are not chosen by department, so that box is emptied and locked.
    EXPECT_FALSE(s->txtDepart->isEnabled());
    EXPECT_EQ(s->txtDepart->text(), "");
    type(s->txtcons, "DR2");
    leave(s->txtcons);
    EXPECT_EQ(column(s->fg1, 0), (QStringList{"", "LFT"}));
    // The label shows the cut for a department, and none is chosen here, so it stays at 0.
    EXPECT_EQ(s->lblCutp->text(), "0");
    EXPECT_FALSE(s->txtcons->isEnabled());

    // Cancel: the start state, the replace values kept.
    s->txtCutP->setText("4");
    s->cancelbtn->click();
    EXPECT_TRUE(s->opttest->isChecked());
    for (QWidget* w :
         std::initializer_list<QWidget*>{s->txtcons, s->txtDepart, s->opttest, s->optprofile})
        EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(s->fg1->rows(), 2);
    // The value for replacing is not part of the chosen record, so it survives Cancel, unlike the
    // consultant's name.
    EXPECT_EQ(s->txtCutP->text(), "4");
    EXPECT_EQ(s->lblCons->text(), "");

    // Exit and Esc close without saving.
    s->xitbtn->click();
    settle();
    EXPECT_FALSE(frame->findChild<reports::frmTestWiseRefByCut*>());
    s = open<reports::frmTestWiseRefByCut>("mnuTestwiseRefbyCut");
    type(s->txtcons, "DR1");
    leave(s->txtcons);
    type(s->txtDepart, "HAEM");
    leave(s->txtDepart);
    // Esc is pressed with a department's tests loaded and asks nothing before closing.
    key(s->fg1, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(frame->findChild<reports::frmTestWiseRefByCut*>());
    EXPECT_TRUE(rows("select * from testcut").isEmpty());

    denyMasters();
    prompts.expectMessage("Sorry, You Don't Have The Power To View Test Wise Refby Cut");
    frame->runMenu("mnuTestwiseRefbyCut");
    EXPECT_FALSE(frame->findChild<reports::frmTestWiseRefByCut*>());
}

// Parameters are given for each suite name, so the two derived fixtures need lines of their own
// below although they inherit everything from this one.
INSTANTIATE_TEST_SUITE_P(Backends, CutEditors,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
INSTANTIATE_TEST_SUITE_P(Backends, DepartmentCutEditors,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
INSTANTIATE_TEST_SUITE_P(Backends, CutLists,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);
