/*
 * Checks how order lists are read by OfferOrders and how the list window behaves with them: its
 * buttons, column widths, starting row, searches, help and remembered layout. The fixture sorts
 * the opening rows with the same OfferOrders that the tests check, so the rows agree with the
 * order the window is told. A window takes its rows, orders and tag as plain members, which must
 * be set before show() or load(). The tests then work its child controls by object name and read
 * the result from the grid and labels. Messages must be announced to a ScriptedPrompter before the
 * step that raises them.
 */
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "ListOrders.h"
#include "PickListTesting.h"
#include "lISTfORM.h"
#include "platform/ui/Twips.h"

using namespace picktest;
using masters::lISTfORM;

namespace {

// The local database holds five patients. By name Amit Shah comes first and Emma Stone last, with
// Blair Hunt before Blake Rowe; by code P001 comes first. The expected rows in the tests follow
// from this.
class ListWindowTest : public LocalPatients {
protected:
    // A list window over the patients, shown (not modally), as a caller sets it up.
    std::unique_ptr<lISTfORM> open(const QString& ordstr, const QString& corder,
                                   const QString& start = {}, const QString& tag = {}) {
        auto w = std::make_unique<lISTfORM>();
        auto rs = std::make_shared<db::Recordset>(conn->query(
            "select code, name, rate from patient order by " + orderExpression(ordstr, corder)));
        w->RS1 = rs;
        // The query is given without an order, so that the window can read the same rows again in
        // whichever order is chosen.
        w->sqlquery = "select code, name, rate from patient";
        w->ordstr = ordstr;
        w->corder = corder;
        w->prevvalue = start;
        w->TAGNAME = tag;
        w->inchkfl = true;
        // Showing comes last, since the window sets itself up from the members above.
        w->show();
        return w;
    }
    // Turns the order's name into what the database sorts by: with "code`both||name, code" the
    // order "both" gives "name, code". When no order is current, as with an empty corder, it falls
    // back to code.
    static QString orderExpression(const QString& ordstr, const QString& corder) {
        const masters::OrderOffer o = masters::OfferOrders(ordstr, corder, true);
        return o.currentOrder() ? o.currentOrder()->expression : "code";
    }
    // Column 0 is the code, 1 the name and 2 the rate, as in the query.
    static QString current(lISTfORM& w, int column = 1) {
        return w.grid()->model()->index(w.currentRow(), column).data().toString();
    }
    // The buttons are numbered from 1 and the loop stops at the first number that has none, so a
    // gap would hide the buttons after it.
    static QStringList buttons(lISTfORM& w) {
        QStringList b;
        for (int i = 1; auto* p = w.findChild<QPushButton*>(QString("Command0(%1)").arg(i)); ++i)
            b << p->text();
        return b;
    }
};

}  // namespace

TEST(OfferOrders, NamesExpressionsAndTheCurrentOrder) {
    struct Case {
        const char* ordstr;
        const char* corder;
        // Tells which side of "||" is the name: "rctno||Receipt" read with false gives the name
        // Receipt and the expression rctno.
        bool nameFirst;
        QStringList names;
        QStringList expressions;
        // The index of the current order among the entries, or -1 when there is none.
        int current;
    };
    // Entries are parted by a backquote. A current order that is not in the list is added at its
    // end, so rate becomes entry 2 after code and name. Empty and repeated entries are dropped,
    // which leaves a single code from "`code``code". Names are matched without regard to case.
    const std::array<Case, 6> cases = {{
        {"code`name", "code", true, {"code", "name"}, {"code", "name"}, 0},
        {"code`name", "rate", true, {"code", "name", "rate"}, {"code", "name", "rate"}, 2},
        {"Patname||PatientName", "Patname", true, {"Patname"}, {"PatientName"}, 0},
        // An order named by its expression is that entry, so it keeps its expression.
        {"Patname||PatientName", "patientname", true, {"Patname"}, {"PatientName"}, 0},
        {"rctno||Receipt`name", "Receipt", false, {"Receipt", "name"}, {"rctno", "name"}, 0},
        {"`code``code", "", true, {"code"}, {"code"}, -1},
    }};
    for (const Case& c : cases) {
        const masters::OrderOffer o = masters::OfferOrders(c.ordstr, c.corder, c.nameFirst);
        QStringList names, expressions;
        for (const auto& e : o.entries) {
            names << e.name;
            expressions << e.expression;
        }
        EXPECT_EQ(names, c.names) << c.ordstr;
        EXPECT_EQ(expressions, c.expressions) << c.ordstr;
        EXPECT_EQ(o.current, c.current) << c.ordstr;
    }
}

TEST_F(ListWindowTest, OrderButtonsAndTheOrderLabel) {
    auto w = open("code`name", "code");
    EXPECT_EQ(buttons(*w), QStringList({"&code", "&name"}));
    EXPECT_EQ(w->findChild<QPushButton*>("Command0(1)")->x(), ui::twipsToPixels(100));
    EXPECT_EQ(w->findChild<QPushButton*>("Command0(2)")->x(), ui::twipsToPixels(1435));
    // The label has two blanks before the order when the window opens and one after a button was
    // pressed.
    EXPECT_EQ(w->findChild<QLabel*>("Label3")->text(), "Current Order  code");
    EXPECT_EQ(w->findChild<QLabel*>("lblreccount")->text(), "Total Entries: 5");
    EXPECT_FALSE(w->findChild<QPushButton*>("addnew")->isVisible());
    // The box nothing reads stays out of sight, with or without an Add New hook.
    EXPECT_FALSE(w->findChild<QLineEdit*>("newval")->isVisible());

    w->findChild<QPushButton*>("Command0(2)")->click();
    EXPECT_EQ(w->findChild<QLabel*>("Label3")->text(), "Current Order name");
    EXPECT_EQ(current(*w), "Amit Shah");
    // The direction takes effect at once, within the order already chosen, so the last name comes
    // to the top.
    w->findChild<QRadioButton*>("opdesc")->click();
    EXPECT_EQ(current(*w), "Emma Stone");

    // An order missing from the list still gets a button, after the listed ones.
    auto third = open("code`name", "rate");
    EXPECT_EQ(buttons(*third), QStringList({"&code", "&name", "&rate"}));
}

TEST_F(ListWindowTest, AnOrderNamedByItsExpressionStillReOrders) {
    auto w = open("code`Patname||name", "name");
    // The window keeps the entry's name, not the expression it was opened with.
    EXPECT_EQ(w->corder, "Patname");
    // Going to code first makes the second click a real change back to the order under test.
    w->findChild<QPushButton*>("Command0(1)")->click();
    w->findChild<QPushButton*>("Command0(2)")->click();
    EXPECT_EQ(w->findChild<QLabel*>("Label3")->text(), "Current Order Patname");
    EXPECT_EQ(current(*w), "Amit Shah");
}

// The new order must be read successfully before anything is replaced: after the message the
// order, the five rows and the current row are the old ones.
TEST_F(ListWindowTest, AnOrderTheDatabaseRefusesLeavesTheListAsItWas) {
    testsupport::ScriptedPrompter prompter;
    prompter.expectMessage("no such column: nosuchcolumn");
    auto w = open("code`Broken||nosuchcolumn", "code");
    w->findChild<QPushButton*>("Command0(2)")->click();
    EXPECT_EQ(w->corder, "code");
    EXPECT_EQ(w->grid()->model()->rowCount(), 5);
    EXPECT_EQ(current(*w, 0), "P001");
}

TEST_F(ListWindowTest, ColumnWidthsFollowDefinedSizesAndTheWidthList) {
    conn->execute(
        "create table widths (a varchar(40), b varchar(41), c varchar(3), d varchar(10))");
    // The table is empty and its captions are single letters, so neither data nor captions widen a
    // column, and only the defined sizes and the width list count.
    lISTfORM w;
    w.RS1 = std::make_shared<db::Recordset>(conn->query("select * from widths"));
    // After the leading 2 come two pairs of column and width. Column 3 gets 5000 in place of the
    // 1200 its size would give, and -1 names no column, so 900 appears nowhere.
    w.deflens = "2~3~5000~-1~900";
    w.load();
    // Sizes up to 40 take 120 twips a letter, so 40 gives 4800. Size 41 gets 4500, and size 3 gets
    // 400 where 120 a letter would give 360.
    EXPECT_EQ(w.grid()->columnWidth(0), ui::twipsToPixels(4800));
    EXPECT_EQ(w.grid()->columnWidth(1), ui::twipsToPixels(4500));
    EXPECT_EQ(w.grid()->columnWidth(2), ui::twipsToPixels(400));
    EXPECT_EQ(w.grid()->columnWidth(3), ui::twipsToPixels(5000));
    EXPECT_EQ(w.findChild<QListWidget*>("List1")->count(), 4);
}

TEST_F(ListWindowTest, AColumnNarrowerThanItsCaptionWidensToShowItWhole) {
    conn->execute("create table captions (medicinegroupname varchar(5), code varchar(30))");
    lISTfORM w;
    w.RS1 = std::make_shared<db::Recordset>(conn->query("select * from captions"));
    w.load();
    QHeaderView* header = w.grid()->horizontalHeader();
    EXPECT_GT(w.grid()->columnWidth(0),
              header->fontMetrics().horizontalAdvance("medicinegroupname"));
    // The header's own size hint also counts the room around the caption text.
    EXPECT_GE(w.grid()->columnWidth(0), header->sectionSizeHint(0));
    // A column wide enough for its caption keeps the width of its size.
    EXPECT_EQ(w.grid()->columnWidth(1), ui::twipsToPixels(3600));
}

// A panel's fifty-letter name, longer than the widest a column takes by rule, shows
// whole while the list has room to spare beside its other columns.
TEST_F(ListWindowTest, ALongNameTakesTheRoomTheListHasToSpare) {
    conn->execute("create table panels (code varchar(10), name varchar(50))");
    const QString name = "CITY INSURANCE CORPORATION LIMITED BRANCH OFFICE N";
    conn->execute("insert into panels values ('INS1', ?)", {name});
    lISTfORM w;
    w.RS1 = std::make_shared<db::Recordset>(conn->query("select * from panels"));
    // Read before it is shown, as the pick list does.
    w.load();
    w.show();
    QTableView* grid = w.grid();
    EXPECT_GT(grid->columnWidth(1), grid->fontMetrics().horizontalAdvance(name));
    // The long name may use spare room only: the two columns together must still fit the visible
    // width.
    EXPECT_LE(grid->columnWidth(0) + grid->columnWidth(1), grid->viewport()->width());
}

TEST_F(ListWindowTest, StartingTextPositionsTheListOrLeavesItOnTop) {
    auto found = open("code`name", "name", "bl");
    // Both Blair and Blake begin with "bl", and the first in name order becomes current.
    EXPECT_EQ(current(*found), "Blair Hunt");
    EXPECT_EQ(found->findChild<QLabel*>("Label1")->text(), "bl");
    // No name begins with "zq", so the starting text is dropped and the label is empty.
    auto none = open("code`name", "name", "zq");
    EXPECT_EQ(current(*none), "Amit Shah");
    EXPECT_EQ(none->findChild<QLabel*>("Label1")->text(), "");
}

TEST_F(ListWindowTest, TypedLettersDoNothingOnAnOrderOfSeveralColumns) {
    auto w = open("code`both||name, code", "both");
    QTest::keyClicks(w->grid(), "c");
    EXPECT_EQ(w->prkey, "");
    EXPECT_EQ(current(*w), "Amit Shah");
}

TEST_F(ListWindowTest, FindAndNextSearchAColumn) {
    testsupport::ScriptedPrompter prompter;
    auto w = open("code`name", "name");
    auto* list = w->findChild<QListWidget*>("List1");
    auto* text = w->findChild<QLineEdit*>("Text1");
    list->setCurrentRow(1);  // name
    QTest::keyClicks(text, "bL");
    w->findChild<QPushButton*>("seek")->click();
    EXPECT_EQ(current(*w), "Blair Hunt");
    // Next searches from the row after the current one. When nothing more is found, the current
    // row stays.
    w->findChild<QPushButton*>("cmdnext")->click();
    EXPECT_EQ(current(*w), "Blake Rowe");
    prompter.expectMessage("Value not found");
    w->findChild<QPushButton*>("cmdnext")->click();
    EXPECT_EQ(current(*w), "Blake Rowe");

    list->setCurrentRow(2);  // rate: a number compares equal
    text->setText("150.0");
    // The row sought is already current, so this search cannot begin after the current row as Next
    // does.
    w->findChild<QPushButton*>("seek")->click();
    EXPECT_EQ(current(*w), "Blake Rowe");
    text->setText("O'Neil");  // a quote is only a letter to look for
    prompter.expectMessage("Value not found");
    list->setCurrentRow(1);
    w->findChild<QPushButton*>("seek")->click();
}

TEST_F(ListWindowTest, HelpKeyShowsTheTips) {
    testsupport::ScriptedPrompter prompter;
    prompter.expectMessage(
        "You can search for the required data in this screen \nSome Tips for using\nThere are few "
        "buttons at the bottom end of this screen showing the available orders in which you can "
        "search in this screen, and the currently selected order is also displayed in pink colour "
        "ahead of current order. For eg:\nIf you have the list of client and you want to search "
        "according to Name, Please press the Name button (if available) at the bottom\nNow start "
        "entering the first few alphbets in name(For eg if you want to search name Amit start "
        "typing A then M etc.. as sson as you start typing\nyou will see that in the list shown "
        "above a cursor moves to the position indicating the currently typed alphabets\n\n\nPress "
        "Esc oe Enter to come out of this screen\n");
    auto w = open("code`name", "name");
    // The tips must appear without closing the list.
    QTest::keyClick(w->grid(), Qt::Key_F1);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(ListWindowTest, LayoutTagRemembersTheOrderAndTheWidths) {
    conn->execute("create table tagmemo (tagname varchar(100), tagval varchar(255))");
    {
        // The block destroys the first window before the second opens, so what the second shows
        // can come only from the table.
        auto w = open("code`name", "code", {}, "PATLIST");
        w->findChild<QPushButton*>("Command0(2)")->click();
        w->grid()->setColumnWidth(1, 200);
        QTest::keyClick(w->grid(), Qt::Key_Return);
        EXPECT_EQ(w->result(), QDialog::Accepted);
    }
    // The caller asks for code and open() sorts the rows by code. The stored name order wins, so
    // the window has to order the rows again.
    auto again = open("code`name", "code", {}, "PATLIST");
    EXPECT_EQ(again->corder, "name");
    EXPECT_EQ(again->findChild<QLabel*>("Label3")->text(), "Current Order name");
    EXPECT_EQ(current(*again), "Amit Shah");
    EXPECT_EQ(again->grid()->columnWidth(1), 200);

    // A stored order that the list does not offer is not taken.
    conn->execute(
        "update tagmemo set tagval = 'name; drop table patient' where tagname = 'PATLIST'");
    // The stored text is only compared with the offered orders. It matches none, so the caller's
    // order stands.
    auto third = open("code`name", "code", {}, "PATLIST");
    EXPECT_EQ(third->corder, "code");
    EXPECT_EQ(current(*third, 0), "P001");

    // Without a tag nothing is read or written.
    const auto rows = conn->query("select count(*) from tagmemo").value(0).toInteger();
    auto untagged = open("code`name", "name");
    untagged->reject();
    EXPECT_EQ(conn->query("select count(*) from tagmemo").value(0).toInteger(), rows);
}
