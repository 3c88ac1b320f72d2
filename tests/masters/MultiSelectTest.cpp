/*
 * Drives the MULSEL pick-list window against a small patient table, mostly through mouse clicks,
 * key presses and its named buttons. A test sets the window's public fields, calls formuse to
 * build it, acts on it, and then reads back the current row, the labels, the column widths or the
 * shared collection of chosen codes. The fields must be filled before formuse, which is why tests
 * with special settings build the window by hand instead of through open. The patients come from
 * the fixture in code order P005, P001, P003, P002, P004, so a row number means something only
 * together with the query's order.
 */
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include "HookRegistry.h"
#include "MULSEL.h"
#include "MultiSelectModel.h"
#include "PickListTesting.h"
#include "frmShortList.h"
#include "platform/ui/Twips.h"

using namespace picktest;
using masters::MULSEL;

namespace {

class MultiSelectTest : public LocalPatients {
protected:
    // Returns a window already shown with its grid focused, so that a test can send keys at once.
    // The code argument names the column that identifies a row, and it must be one of the query's
    // column names.
    std::unique_ptr<MULSEL> open(const QString& query = "select code, name, rate from patient",
                                 const QString& order = "name", const QString& code = "code") {
        auto w = std::make_unique<MULSEL>();
        // The recordset gets the sorted query, while Query keeps the text without its order by, so
        // another order can be applied to it later.
        w->rs2 = std::make_shared<db::Recordset>(conn->query(query + " order by " + order));
        w->Query = query;
        w->currord = order;
        // The orders on offer, parted by a backtick. With the defaults this is code`name, and the
        // button Command0(1) picks the first, code.
        w->ordstr = code + "`name";
        w->CODEFLD = code;
        // A plain pointer: the fixture keeps the connection, and the window, local to a test body,
        // is gone before the fixture is.
        w->tmpConn = conn.get();
        // The window writes its choice into the fixture's own collection, so a test can read it
        // without asking the window.
        w->RETCOLL = chosen;
        w->formuse();
        w->show();
        grid(*w)->setFocus();
        return w;
    }
    static QTableView* grid(MULSEL& w) { return w.findChild<QTableView*>("MSHFlexGrid1"); }
    static QStringList codes(const base::Collection& c) {
        QStringList l;
        for (const base::Value& v : c) l << v.toText();
        return l;
    }
    // Codes of the rows showing a star, in row order. codes() gives the order of choosing instead,
    // so the two lists can differ for the same choice.
    static QStringList marked(MULSEL& w) {
        QStringList l;
        for (int r = 0; r < w.model()->rowCount(); ++r)
            if (w.model()->cellText(r, w.model()->markColumn()) == "*") l << w.model()->code(r);
        return l;
    }
    // New for each test, since the fixture is built anew. A test that opens a second window has to
    // clear it itself.
    base::CollectionPtr chosen = std::make_shared<base::Collection>();
};

}  // namespace

TEST_F(MultiSelectTest, ClickTicksAndUnticksAndMovesOn) {
    auto w = open();
    QTableView* g = grid(*w);
    // Ordered by name: Amit P003, Blair P002, Blake P001, Carl P004, Emma P005.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(0, 0)).center());
    // The click both ticked row 0 and moved the current row on to the next.
    EXPECT_EQ(w->currentRow(), 1);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(4, 0)).center());
    EXPECT_EQ(w->currentRow(), 4);  // the last row stays current
    EXPECT_EQ(codes(*chosen), QStringList({"P003", "P005"}));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(0, 0)).center());
    // A second click on the ticked row 0 takes P003 out again and leaves P005 where it was.
    EXPECT_EQ(codes(*chosen), QStringList({"P005"}));
    // Row 4 is still ticked, and its name cell is drawn in the colour for that.
    EXPECT_EQ(w->model()->data(w->model()->index(4, 1), Qt::ForegroundRole).value<QColor>(),
              QColor(243, 133, 191));
    EXPECT_EQ(w->findChild<QLabel*>("LBLSELECTED")->text(), "Emma Stone");
}

TEST_F(MultiSelectTest, SelectAllTakesEachCodeOnceAndUnselectAllNone) {
    // With these two rows the list has seven, but one code comes twice and one is blank, so five
    // codes remain to choose.
    conn->execute("insert into patient (code, name, rate) values ('P001', 'Blake Again', 1)");
    conn->execute("insert into patient (code, name, rate) values ('  ', 'No Code', 1)");
    auto w = open("select code, name, rate from patient", "code");
    w->findChild<QPushButton*>("Command2")->click();
    EXPECT_EQ(codes(*chosen), QStringList({"P001", "P002", "P003", "P004", "P005"}));
    // Of the two rows with P001 just one carries the star.
    EXPECT_EQ(marked(*w).size(), 5);
    w->findChild<QPushButton*>("Command3")->click();
    EXPECT_TRUE(chosen->isEmpty());
    EXPECT_TRUE(marked(*w).isEmpty());
    EXPECT_EQ(w->findChild<QLabel*>("LBLSELECTED")->text(), "");
}

TEST_F(MultiSelectTest, ReOrderingKeepsTheChosenCodesInTheirOrder) {
    auto w = open();
    // Down goes from row 0 to Blair in row 1. Return ticks that row and moves on, so the second
    // Return falls on Blake in row 2.
    QTest::keyClick(grid(*w), Qt::Key_Down);
    QTest::keyClick(grid(*w), Qt::Key_Return);  // Blair P002
    QTest::keyClick(grid(*w), Qt::Key_Return);  // Blake P001
    w->findChild<QPushButton*>("Command0(1)")->click();
    EXPECT_EQ(w->corder, "code");
    EXPECT_EQ(w->findChild<QLabel*>("Label3")->text(), "Current Order code");
    EXPECT_EQ(codes(*chosen), QStringList({"P002", "P001"}));
    // The rows now run by code, so the stars read P001, P002 while the collection still holds P002
    // first.
    EXPECT_EQ(marked(*w), QStringList({"P001", "P002"}));
}

TEST_F(MultiSelectTest, FindGoesRoundAndTestsTheCurrentRowLast) {
    testsupport::ScriptedPrompter prompter;
    auto w = open();
    w->findChild<QComboBox*>("cmbSearchon")->setCurrentIndex(1);  // name
    auto* text = w->findChild<QLineEdit*>("txtSearchText");
    // The search starts at the row after the current one and wraps, so Carl is reached again after
    // rows 4, 0, 1 and 2.
    w->setCurrentRow(3);  // Carl Binns, the only name with "binn"
    text->setText("BINN");
    w->findChild<QPushButton*>("cmdsearch")->click();
    EXPECT_EQ(w->currentRow(), 3);
    text->setText("a");  // Amit, Blair, Blake, Carl, Emma: the next after Carl is Emma
    QTest::keyClick(grid(*w), Qt::Key_F3);
    EXPECT_EQ(w->currentRow(), 4);
    // From Emma in the last row the search wraps to Amit in row 0.
    QTest::keyClick(grid(*w), Qt::Key_F3);
    EXPECT_EQ(w->currentRow(), 0);
    // Set before the search, because the message comes up while find is still running.
    prompter.expectMessage("Not found");
    text->setText("zz");
    w->find();
    EXPECT_EQ(w->currentRow(), 0);
}

TEST_F(MultiSelectTest, TypingInTheFindBoxLeavesTheGridAlone) {
    auto w = open();
    auto* text = w->findChild<QLineEdit*>("txtSearchText");
    text->setFocus();
    QTest::keyClicks(text, "emma");
    EXPECT_EQ(text->text(), "emma");
    // Had the grid taken these keys as its own type-ahead, the current row would be 4 and prkey
    // would hold the typed text.
    EXPECT_EQ(w->currentRow(), 0);
    EXPECT_EQ(w->prkey, "");
    grid(*w)->setFocus();
    // Typed into the grid, the same kind of keys jump to the first name starting with them, here
    // Carl in row 3.
    QTest::keyClicks(grid(*w), "ca");
    EXPECT_EQ(w->currentRow(), 3);
    EXPECT_EQ(w->findChild<QLabel*>("Label1")->text(), "ca");
}

TEST_F(MultiSelectTest, ShortListComparesNumbersAsNumbers) {
    // Has to be set up before F6, since the key click does not return until the dialog it opens
    // has closed.
    whenShown("frmShortList", [](QWidget* d) {
        child<QComboBox>(d, "txtfld")->setEditText("RATE");
        child<QComboBox>(d, "txoperator")->setEditText(">");
        child<QLineEdit>(d, "txval")->setText("100");
        child<QPushButton>(d, "Command1")->click();
    });
    auto w = open();
    QTest::keyClick(grid(*w), Qt::Key_F6);
    // Compared as text, 75 would come after 100 and let Carl in. As numbers 120, 450, 150 and 300
    // pass, listed in row order.
    EXPECT_EQ(codes(*chosen), QStringList({"P003", "P002", "P001", "P005"}));  // not Carl at 75

    whenShown("frmShortList", [](QWidget* d) { child<QPushButton>(d, "Command2")->click(); });
    // Empties the earlier choice first, so that an empty collection at the end shows that leaving
    // the dialog by Command2 chose nothing.
    w->findChild<QPushButton*>("Command3")->click();
    w->shortList();
    EXPECT_TRUE(chosen->isEmpty());
}

// Needs no window or database: meets is static and gets the cell, the operator and the value as
// text.
TEST(ShortListCondition, MeetsAsTheOperatorSays) {
    struct Case {
        const char* cell;
        const char* op;
        const char* value;
        bool meets;
    };
    // The size has to match the number of rows. With a larger one the spare entries would hold
    // null pointers. The row 10 > 5 is the telling one for numbers, as text would put 10 before 5.
    const std::array<Case, 12> cases = {{
        {"Abcde", "=", "ab", true},  // the start of the cell, any case
        {"Abcde", "=", "", true},    // an empty value meets = >= <=
        {"Abcde", ">=", "", true},
        {"Abcde", ">", "", false},
        {"Abcde", "<", "", false},
        {"10", ">", "5", true},  // numbers compare as numbers
        {"7", ">", "5", true},
        {"4.5", "<=", "4.50", true},
        {"b", ">", "a", true},
        {"ab", "=", "abc", false},  // a longer value compares the whole cell
        {"Abc", " =", "a", false},  // an operator with blanks meets nothing
        {"Abc", "<>", "x", false},
    }};
    for (const Case& c : cases)
        EXPECT_EQ(masters::frmShortList::meets(c.cell, c.op, c.value), c.meets)
            << c.cell << " " << c.op << " " << c.value;
}

TEST_F(MultiSelectTest, ChosenLineMovesToTheScrollingBoxPast330Characters) {
    auto w = open();
    auto* label = w->findChild<QLabel*>("LBLSELECTED");
    auto* box = w->findChild<QPlainTextEdit*>("TXTLIST");
    // A name of 330 characters that belongs to no row. selectAll drops it, so the line holds the
    // five short names and stays in the label.
    w->NAMECOLL.add(QString(330, 'x'), "a");
    w->selectAll();  // rebuilds the line from the rows' names
    EXPECT_TRUE(label->isVisibleTo(w.get()));
    conn->execute("update patient set name = 'n'");
    w->REDRAWGRID();
    // Names of 11 characters for 0 to 9 and 12 for 10 to 39 make 110 + 360 = 470, past 330 even
    // without separators.
    for (int i = 0; i < 40; ++i)
        conn->execute("insert into patient (code, name) values (?, ?)",
                      {QString("Q%1").arg(i), "Long name " + QString::number(i)});
    // Reads the new rows into the list, so that selectAll finds them.
    w->REDRAWGRID();
    w->selectAll();
    EXPECT_GT(w->chosenLine().size(), 330);
    EXPECT_TRUE(box->isVisibleTo(w.get()));
    EXPECT_FALSE(label->isVisibleTo(w.get()));
}

TEST_F(MultiSelectTest, WidthListCountsColumnsFromOneAndCodesChosenBeforeShowChosen) {
    auto w = std::make_unique<MULSEL>();
    w->rs2 = std::make_shared<db::Recordset>(
        conn->query("select code, name from patient order by code"));
    w->currord = "code";
    // Differs in case from the query's column code, and the rows' codes are found all the same.
    w->CODEFLD = "CODE";
    // The pair 1~5000 sets the grid's column 0, so the list's column 1 is the first one of the
    // query.
    w->deflens = "2~0~900~1~5000";
    w->RETCOLL = chosen;
    w->coll_AlreadySelectedItemsinCaseofMultiple = std::make_shared<base::Collection>();
    // Matches P004 in spite of the blanks and the small letter, and the choice then holds the code
    // as the row spells it. The entry nobody matches no row and is left out.
    w->coll_AlreadySelectedItemsinCaseofMultiple->add(QString(" p004 "));
    w->coll_AlreadySelectedItemsinCaseofMultiple->add(QString("nobody"));
    w->formuse();
    EXPECT_EQ(grid(*w)->columnWidth(0), ui::twipsToPixels(5000));
    EXPECT_EQ(grid(*w)->columnWidth(2), ui::twipsToPixels(300));  // the mark column
    EXPECT_EQ(codes(*chosen), QStringList({"P004"}));
    EXPECT_EQ(w->findChild<QLabel*>("LBLSELECTED")->text(), "Carl Binns");
}

TEST_F(MultiSelectTest, EditColumnValuesComeBackForTheChosenCodes) {
    auto w = std::make_unique<MULSEL>();
    w->rs2 = std::make_shared<db::Recordset>(
        conn->query("select code, name from patient order by code"));
    w->currord = "code";
    w->CODEFLD = "code";
    w->RETCOLL = chosen;
    // Giving a collection here adds a column to type in after the query's two, hence index 2
    // below.
    w->EDITCOL = std::make_shared<base::Collection>();
    w->formuse();
    w->show();
    const int edit = w->model()->editColumn();
    ASSERT_EQ(edit, 2);
    QTableView* g = grid(*w);
    g->setFocus();
    g->setCurrentIndex(g->model()->index(1, edit));  // P002
    QTest::keyClick(g, '1');                         // a digit opens the editor holding it
    // The editor is a child of the grid while a cell is being edited, so it can be looked up only
    // after the digit has opened it.
    QLineEdit* editor = g->findChild<QLineEdit*>("ZVTEXT");
    ASSERT_NE(editor, nullptr);
    // The editor already holds 1 and refuses the letter, which leaves 123.
    QTest::keyClicks(editor, "2a3");  // digits only
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the view commits the editor's text once back in its loop
    EXPECT_EQ(g->model()->index(1, edit).data().toString(), "123");
    // Back to an ordinary column, where Return ticks the row.
    g->setCurrentIndex(g->model()->index(1, 0));
    QTest::keyClick(g, Qt::Key_Return);  // chooses P002
    QTest::keyClick(g, Qt::Key_F5);
    EXPECT_EQ(w->result(), QDialog::Accepted);
    ASSERT_EQ(w->EDITCOL->count(), 1);
    // The typed value is stored under its row's code.
    EXPECT_EQ(w->EDITCOL->item("P002"), base::Value("123"));
}

TEST_F(MultiSelectTest, ClosingBoxKeepsTheChoiceAndEscapeDropsIt) {
    {
        auto w = open();
        QTest::keyClick(grid(*w), Qt::Key_Return);
        w->close();
        EXPECT_FALSE(w->wasCancelled());
        EXPECT_EQ(codes(*chosen), QStringList({"P003"}));
    }
    // The first window left P003 in the shared collection, which would spoil the check after
    // Escape.
    chosen->clear();
    auto w = open();
    QTest::keyClick(grid(*w), Qt::Key_Return);
    QTest::keyClick(grid(*w), Qt::Key_Escape);
    EXPECT_TRUE(w->wasCancelled());
    EXPECT_TRUE(chosen->isEmpty());
}

TEST_F(MultiSelectTest, RemembersWidthsAndAnOfferedOrderOnly) {
    // The fixture makes the patient table alone, and the window keeps its remembered settings in
    // this one.
    conn->execute("create table tagmemo (tagname varchar(100), tagval varchar(255))");
    {
        auto w = std::make_unique<MULSEL>();
        w->rs2 = std::make_shared<db::Recordset>(
            conn->query("select code, name from patient order by name"));
        w->Query = "select code, name from patient";
        w->currord = "name";
        w->ordstr = "code`name";
        w->TAGNAME = "MULPAT";
        w->formuse();
        w->findChild<QPushButton*>("Command0(1)")->click();
        grid(*w)->setColumnWidth(0, 150);
        w->accept();
    }
    // Opens with name as the order again, so a corder of code can come only from what the first
    // window stored.
    auto reopen = [&] {
        auto w = std::make_unique<MULSEL>();
        w->rs2 = std::make_shared<db::Recordset>(
            conn->query("select code, name from patient order by name"));
        w->Query = "select code, name from patient";
        w->currord = "name";
        w->ordstr = "code`name";
        w->TAGNAME = "MULPAT";
        w->formuse();
        return w;
    };
    auto w = reopen();
    EXPECT_EQ(w->corder, "code");
    // The recordset handed in was sorted by name, with P003 on top. P001 in row 0 shows that the
    // rows were read again in the remembered order.
    EXPECT_EQ(w->model()->code(0), "P001");
    EXPECT_EQ(grid(*w)->columnWidth(0), 150);
    w->reject();
    // This text is neither of the two orders in ordstr, so the window passes over it and keeps
    // currord.
    conn->execute("update tagmemo set tagval = 'code desc, (select 1)' where tagname = 'MULPAT'");
    auto guarded = reopen();
    EXPECT_EQ(guarded->corder, "name");
}

TEST_F(MultiSelectTest, AddRunsTheGlobalHookAndReReadsTheList) {
    int calls = 0;
    masters::HookRegistry::globalfn().add("addPatient", [&](masters::HookArgs& a) {
        ++calls;
        EXPECT_NE(a.listWindow.data(), nullptr);
        conn->execute("insert into patient (code, name, rate) values ('P006', 'Fresh Entry', 5)");
        return true;
    });
    masters::HookRegistry::commfunc().add("onlyInCommfunc", [&](masters::HookArgs&) {
        ADD_FAILURE() << "the multi-select list tries Globalfn only";
        return true;
    });
    auto w = std::make_unique<MULSEL>();
    w->rs2 = std::make_shared<db::Recordset>(
        conn->query("select code, name from patient order by code"));
    w->Query = "select code, name from patient";
    w->currord = "code";
    // Differs in case from the registered addPatient, and the hook is found nonetheless.
    w->addfunc = "ADDPATIENT";
    w->formuse();
    w->show();
    auto* add = w->findChild<QPushButton*>("CMDADD");
    EXPECT_TRUE(add->isVisible());
    add->click();
    EXPECT_EQ(calls, 1);
    // Five patients plus the one the hook inserted: the list was read again after the hook
    // returned.
    EXPECT_EQ(w->model()->rowCount(), 6);
    w->addfunc = "onlyInCommfunc";
    add->click();
    // The registries outlive this test, while the hooks hold references to its local variables, so
    // they have to be taken out before it ends.
    masters::HookRegistry::globalfn().remove("addPatient");
    masters::HookRegistry::commfunc().remove("onlyInCommfunc");
}

TEST_F(MultiSelectTest, AColumnNarrowerThanItsCaptionWidensToShowItWhole) {
    auto w = open("select code, name, rate as MedicineGroupOfTheRate from patient");
    QTableView* g = grid(*w);
    EXPECT_GT(g->columnWidth(2),
              g->horizontalHeader()->fontMetrics().horizontalAdvance("MedicineGroupOfTheRate"));
    EXPECT_EQ(g->columnWidth(0), ui::twipsToPixels(1200));
    EXPECT_EQ(g->columnWidth(w->model()->markColumn()), ui::twipsToPixels(300));
}

TEST_F(MultiSelectTest, AColumnNarrowerThanItsValuesWidensToShowThemWhole) {
    auto w = open("select 'LB-0000000' || code as labno, name, rate from patient", "name", "labno");
    QTableView* g = grid(*w);
    const int code = g->fontMetrics().horizontalAdvance("LB-0000000P001");
    // Makes sure the values really are wider than the usual 1200 twips. Otherwise the next check
    // could pass without any widening.
    EXPECT_GT(code, ui::twipsToPixels(1200));
    EXPECT_GT(g->columnWidth(0), code);
    // A column whose values fit keeps the width of its rule.
    EXPECT_EQ(g->columnWidth(2), ui::twipsToPixels(1200));
}

TEST_F(MultiSelectTest, ATickedRowsValuesShowWholeInTheirBoldFont) {
    auto w = open("select 'LB-0000000' || code as labno, name, rate from patient", "name", "labno");
    QTableView* g = grid(*w);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(0, 1)).center());
    ASSERT_TRUE(w->model()->isMarked(0));
    // The font the row is drawn in now, as the view resolves it.
    const QFont drawn =
        w->model()->data(w->model()->index(0, 0), Qt::FontRole).value<QFont>().resolve(g->font());
    ASSERT_TRUE(drawn.bold());
    // The room the style leaves beside a cell's text, on both sides: its focus frame margin plus
    // one pixel.
    const int margins = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
    for (int c : {0, 1}) {
        const QString text = w->model()->cellText(0, c);
        SCOPED_TRACE(text.toStdString());
        EXPECT_GE(g->columnWidth(c), QFontMetrics(drawn).horizontalAdvance(text) + margins);
    }
}

TEST_F(MultiSelectTest, EveryHintShowsItsTextWhole) {
    auto w = open();
    for (QLabel* l : w->findChildren<QLabel*>()) {
        // Hidden, wrapped and empty labels need not be as wide as their text on one line.
        if (!l->isVisible() || l->wordWrap() || l->text().isEmpty()) continue;
        SCOPED_TRACE(l->objectName().toStdString() + ": " + l->text().toStdString());
        EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()));
    }
}
