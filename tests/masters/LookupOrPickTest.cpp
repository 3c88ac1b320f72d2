/*
 * Checks LookupOrPick through its return value and the request it writes back to. A code that
 * exists comes back directly; otherwise a list window opens, and the row taken there supplies the
 * result. Each window script is handed to whenShown before the call, because it has to run while
 * LookupOrPick is still waiting on the window; what it captures is compared after the return. The
 * last suite repeats the lookup with quotes and backslashes on two databases.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "HookRegistry.h"
#include "LookupOrPick.h"
#include "MULSEL.h"
#include "PickListTesting.h"
#include "lISTfORM.h"
#include "support/MariaDb.h"

using namespace picktest;
using masters::LookupOrPick;
using masters::PickRequest;

namespace {

// Leaves conn, direction and keyType unset, so the tests can see what the call fills in itself.
// The orderable columns are one string split at the backtick.
PickRequest patientRequest(const QString& code) {
    PickRequest r;
    r.code = code;
    r.keyColumn = "code";
    r.table = "patient";
    r.listQuery = "select code, name, rate from patient";
    r.orderColumn = "name";
    r.orderableColumns = "code`name";
    return r;
}

// Column 1 is the name only because the list query selects code, name, rate in that order.
QString currentName(QWidget* w) {
    auto* grid = w->findChild<QTableView*>("DataGrid1");
    return grid->model()->index(grid->currentIndex().row(), 1).data().toString();
}

class LookupOrPickTest : public LocalPatients {};

}  // namespace

// The key is matched without case, but the result is the stored spelling: "p003" gives "P003". The
// request named no connection, and afterwards it holds the shared one.
TEST_F(LookupOrPickTest, ExistingCodeComesBackAsStoredWithoutAWindow) {
    NoWindow guard("lISTfORM");
    PickRequest r = patientRequest("p003");
    EXPECT_EQ(LookupOrPick(r), "P003");
    EXPECT_EQ(r.conn, conn.get());
}

// Label1 shows the search text built up key by key, and the current row follows it. A key that
// would leave no matching name is dropped from the text, so the search goes on from the last text
// that matched.
TEST_F(LookupOrPickTest, TypingInTheListFindsTheNameAndEnterTakesIt) {
    QString shownOrder, typed;
    int rows = 0;
    whenShown("lISTfORM", [&](QWidget* w) {
        rows = w->findChild<QTableView*>("DataGrid1")->model()->rowCount();
        shownOrder = w->findChild<QLabel*>("Label3")->text();
        auto* grid = w->findChild<QTableView*>("DataGrid1");
        // Both Blair Hunt and Blake Rowe begin with "bla"; Blair is first in name order, so the
        // list stops there.
        QTest::keyClicks(grid, "bla");
        typed = w->findChild<QLabel*>("Label1")->text();
        EXPECT_EQ(currentName(w), "Blair Hunt");
        QTest::keyClick(grid, Qt::Key_Backspace);
        EXPECT_EQ(w->findChild<QLabel*>("Label1")->text(), "bl");
        QTest::keyClick(grid, 'x');  // no name goes on with "blx": nothing moves
        EXPECT_EQ(w->findChild<QLabel*>("Label1")->text(), "bl");
        EXPECT_EQ(currentName(w), "Blair Hunt");
        // The refused "x" was not kept, so "bl" plus "ak" gives "blak", which only Blake Rowe
        // matches.
        QTest::keyClicks(grid, "ak");
        EXPECT_EQ(currentName(w), "Blake Rowe");
        QTest::keyClick(grid, Qt::Key_Return);
    });
    PickRequest r = patientRequest("nobody");
    EXPECT_EQ(LookupOrPick(r), "P001");
    EXPECT_EQ(rows, 5);
    // The opening caption has two spaces before the column; after an order button is pressed it
    // has one. Both texts are compared exactly.
    EXPECT_EQ(shownOrder, "Current Order  name");
    EXPECT_EQ(typed, "bla");
    EXPECT_EQ(r.direction, " ASC ");
    EXPECT_FALSE(r.escapePressed);
}

// Moving to a row is not choosing it: Escape returns an empty code even with a row current, and
// escapePressed tells the caller why.
TEST_F(LookupOrPickTest, EscapeChoosesNothing) {
    whenShown("lISTfORM", [](QWidget* w) {
        auto* grid = w->findChild<QTableView*>("DataGrid1");
        QTest::keyClicks(grid, "c");  // the list is on Carl Binns now
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    PickRequest r = patientRequest("zz");
    EXPECT_EQ(LookupOrPick(r), "");
    EXPECT_TRUE(r.escapePressed);
}

TEST_F(LookupOrPickTest, TheClosingBoxChoosesNothingEither) {
    whenShown("lISTfORM", [](QWidget* w) { w->close(); });
    PickRequest r = patientRequest("zz");
    EXPECT_EQ(LookupOrPick(r), "");
    EXPECT_TRUE(r.escapePressed);
}

// A code that is not found becomes the starting search text. It is matched against the order
// column, here the name, so "Bl" lands on Blair Hunt although no code begins that way.
TEST_F(LookupOrPickTest, ListOpensOnTheRowTheTypedCodeBegins) {
    QString label;
    whenShown("lISTfORM", [&](QWidget* w) {
        label = w->findChild<QLabel*>("Label1")->text();
        w->findChild<QPushButton*>("OK")->click();
    });
    PickRequest r = patientRequest("Bl");
    EXPECT_EQ(LookupOrPick(r), "P002");  // Blair Hunt comes before Blake Rowe
    EXPECT_EQ(label, "Bl");
}

TEST_F(LookupOrPickTest, OrderButtonsReSortTheList) {
    QStringList captions;
    QString after;
    whenShown("lISTfORM", [&](QWidget* w) {
        // Buttons are numbered from 1 without gaps; findChild returns null for the first missing
        // number, and that ends the loop.
        for (int i = 1; auto* b = w->findChild<QPushButton*>(QString("Command0(%1)").arg(i)); ++i)
            captions << b->text();
        // Sorting by code puts the current row back at the top, P001. One step down is therefore
        // P002, the code expected below.
        w->findChild<QPushButton*>("Command0(1)")->click();
        after = w->findChild<QLabel*>("Label3")->text();
        EXPECT_EQ(currentName(w), "Blake Rowe");  // P001 comes first by code
        QTest::keyClick(w->findChild<QTableView*>("DataGrid1"), Qt::Key_Down);
        // Key_Enter is the keypad key; the other tests send Key_Return, and the list must accept
        // both.
        QTest::keyClick(w->findChild<QTableView*>("DataGrid1"), Qt::Key_Enter);
    });
    PickRequest r = patientRequest("zz");
    EXPECT_EQ(LookupOrPick(r), "P002");
    EXPECT_EQ(captions, QStringList({"&code", "&name"}));
    EXPECT_EQ(after, "Current Order code");
}

// In "rate||Fee" the part before the bars is what gets sorted and the part after is what gets
// shown. The call overwrites orderColumn with "Fee", so the expression is gone from the request
// afterwards.
TEST_F(LookupOrPickTest, OrderColumnWithANameOrdersByItsExpression) {
    QString label;
    whenShown("lISTfORM", [&](QWidget* w) {
        label = w->findChild<QLabel*>("Label3")->text();
        QTest::keyClick(w->findChild<QTableView*>("DataGrid1"), Qt::Key_Return);
    });
    PickRequest r = patientRequest("zz");
    r.orderColumn = "rate||Fee";
    r.direction = "desc";
    EXPECT_EQ(LookupOrPick(r), "P002");  // the highest rate first
    EXPECT_EQ(r.orderColumn, "Fee");
    EXPECT_EQ(label, "Current Order  Fee");
}

// The names wanted go in through fieldCollection and the values come back as one item added after
// them: one name puts the result at item 2, four names at item 5.
TEST_F(LookupOrPickTest, ReturnFieldsOfAnExistingCodeAndOfAChosenRow) {
    PickRequest one = patientRequest("p001");
    one.returnFields = true;
    one.fieldCollection = std::make_shared<base::Collection>();
    one.fieldCollection->add(QString("name"));
    EXPECT_EQ(LookupOrPick(one), "P001");
    ASSERT_EQ(one.fieldCollection->count(), 2);
    EXPECT_EQ(one.fieldCollection->item(2), base::Value("Blake Rowe"));  // the raw value

    PickRequest two = patientRequest("p001");
    two.returnFields = true;
    two.fieldCollection = std::make_shared<base::Collection>();
    for (const char* n : {"code", "code", "passwd", "nosuch"}) two.fieldCollection->add(QString(n));
    LookupOrPick(two);
    // With several names each value is preceded by a backtick. The two codes give "`P001`P001",
    // and passwd and nosuch each add a bare backtick with nothing behind it.
    EXPECT_EQ(two.fieldCollection->item(5), base::Value("`P001`P001``"));

    whenShown("lISTfORM", [](QWidget* w) {
        QTest::keyClicks(w->findChild<QTableView*>("DataGrid1"), "amit");
        QTest::keyClick(w->findChild<QTableView*>("DataGrid1"), Qt::Key_Return);
    });
    PickRequest listed = patientRequest("zz");
    listed.returnFields = true;
    listed.fieldCollection = std::make_shared<base::Collection>();
    listed.fieldCollection->add(QString("name"));
    EXPECT_EQ(LookupOrPick(listed), "P003");
    // From a list even a single field carries the leading backtick, unlike the raw value an
    // existing code gives above.
    EXPECT_EQ(listed.fieldCollection->item(2), base::Value("`Amit Shah"));
}

TEST_F(LookupOrPickTest, NumericKeyComparesNumbersAndNeverPastesText) {
    conn->execute("create table panel (pno integer, name varchar(20))");
    conn->execute("insert into panel values (7, 'Seven')");
    PickRequest r;
    r.keyType = "n";
    r.keyColumn = "pno";
    r.table = "panel";
    r.listQuery = "select pno, name from panel";
    r.orderColumn = "pno";
    r.code = "7";
    EXPECT_EQ(LookupOrPick(r), "7");
    EXPECT_EQ(r.keyType, "N");
    // Not a number: it exists nowhere, so the list opens; nothing reaches SQL.
    whenShown("lISTfORM", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    // Pasted into the statement, this text would match panel 7 and the result would be "7" rather
    // than empty.
    r.code = "7 or 1=1";
    EXPECT_EQ(LookupOrPick(r), "");
}

// P001 exists, but its rate fails the condition, so the list opens. The list runs its own query,
// which is why the condition is repeated there. A condition of blanks counts as none.
TEST_F(LookupOrPickTest, ExtraConditionLimitsTheExistenceTest) {
    whenShown("lISTfORM", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    PickRequest r = patientRequest("P001");
    r.extraCondition = "rate > 200";
    r.listQuery = "select code, name, rate from patient where rate > 200";
    EXPECT_EQ(LookupOrPick(r), "");
    PickRequest blank = patientRequest("P001");
    blank.extraCondition = "   ";
    EXPECT_EQ(LookupOrPick(blank), "P001");
}

// With no rows to list, the add hook runs, and the code it stored is then looked up and returned:
// "d9" comes back as "D9". A hook name that is unknown or empty gives an empty code.
TEST_F(LookupOrPickTest, EmptyListCallsTheHookAndChecksTheAddedCode) {
    conn->execute("create table dept (code varchar(10), name varchar(20))");
    QLineEdit field;
    field.setText("D9");
    int calls = 0;
    masters::HookRegistry::commfunc().add("AddDept", [&](masters::HookArgs& a) {
        ++calls;
        EXPECT_EQ(a.control.data(), &field);
        EXPECT_EQ(a.form.data(), nullptr);
        conn->execute("insert into dept values ('D9', 'Ninth')");
        return true;
    });
    PickRequest r;
    r.code = "d9";
    r.keyColumn = "code";
    r.table = "dept";
    r.listQuery = "select * from dept";
    r.orderColumn = "code";
    r.addNewHook = "adddept";  // names match without case, in either table
    r.callingControl = &field;
    EXPECT_EQ(LookupOrPick(r), "D9");
    EXPECT_EQ(calls, 1);
    // The hook captures locals of this test by reference, so it must leave the registry before
    // they go out of scope.
    masters::HookRegistry::commfunc().remove("AddDept");

    // D9 would otherwise be found at once and the hook name would not matter.
    conn->execute("delete from dept");
    r.addNewHook = "NoSuchHook";
    EXPECT_EQ(LookupOrPick(r), "");
    r.addNewHook = "";
    EXPECT_EQ(LookupOrPick(r), "");
}

TEST_F(LookupOrPickTest, AddNewInTheListAddsAndTheNewCodeIsTaken) {
    QLineEdit field;
    field.setText("P009");
    bool buttonShown = false;
    masters::HookRegistry::globalfn().add("newPatient", [&](masters::HookArgs& a) {
        EXPECT_NE(a.listWindow.data(), nullptr);
        conn->execute("insert into patient (code, name, rate) values ('P009', 'New One', 10)");
        // The hook closes the list itself, after the insert. The result is then the new code, not
        // the row the list stood on.
        qobject_cast<QDialog*>(a.listWindow.data())->accept();
        return true;
    });
    whenShown("lISTfORM", [&](QWidget* w) {
        auto* add = w->findChild<QPushButton*>("addnew");
        // Read before the click, because the click runs the hook that closes the window.
        buttonShown = add->isVisible();
        add->click();
    });
    PickRequest r = patientRequest("P009");
    r.addNewHook = "newPatient";
    r.callingControl = &field;
    EXPECT_EQ(LookupOrPick(r), "P009");
    EXPECT_TRUE(buttonShown);
    masters::HookRegistry::globalfn().remove("newPatient");
}

TEST_F(LookupOrPickTest, MultiSelectReturnsTheFirstTickedAndKeepsTheRest) {
    whenShown("MULSEL", [](QWidget* w) {
        auto* grid = w->findChild<QTableView*>("MSHFlexGrid1");
        grid->setFocus();
        // Ordered by name: Amit, Blair, Blake, Carl, Emma. Enter ticks and moves on.
        QTest::keyClick(grid, Qt::Key_Return);
        // The first Enter ticked Amit and moved to Blair. Down passes Blair by, so the next two
        // Enters tick Blake and Carl.
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(w->findChild<QLabel*>("LBLSELECTED")->text(),
                  "Amit Shah , Blake Rowe , Carl Binns");
        QTest::keyClick(grid, Qt::Key_F5);
    });
    PickRequest r = patientRequest("zz");
    r.multiSelect = true;
    EXPECT_EQ(LookupOrPick(r), "P003");
    ASSERT_EQ(r.chosen->count(), 2);
    EXPECT_EQ(r.chosen->item(1), base::Value("P001"));
    EXPECT_EQ(r.chosen->item(2), base::Value("P004"));

    // The next call drains the collection one code at a time, without a list.
    EXPECT_EQ(LookupOrPick(r), "P001");
    EXPECT_EQ(r.chosen->count(), 1);
}

// The ticked row must not stay in chosen: the next call with this request would hand it out as a
// code without opening a list.
TEST_F(LookupOrPickTest, MultiSelectLeftWithEscapeChoosesNothing) {
    whenShown("MULSEL", [](QWidget* w) {
        auto* grid = w->findChild<QTableView*>("MSHFlexGrid1");
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    PickRequest r = patientRequest("zz");
    r.multiSelect = true;
    EXPECT_EQ(LookupOrPick(r), "");
    EXPECT_EQ(r.chosen->count(), 0);
    EXPECT_TRUE(r.escapePressed);
}

// Typed codes with quotes and backslashes are found as typed, and a code made to
// change the statement finds nothing, on the local file and on MariaDB.
class TypedCodeIsOnlyAValue : public ::testing::TestWithParam<bool> {
protected:
    // Without a MariaDB server this returns early and conn stays null; the test body and TearDown
    // both depend on that.
    void SetUp() override {
        if (GetParam()) {
            if (!mariadb.available()) return;
            conn = mariadb.connection();
        } else {
            conn = folder.openLocalDatabase();
        }
        previous = core::app().sharedConnection;
        // The requests name no connection, so LookupOrPick works on the shared one; the old one is
        // saved first for TearDown to put back.
        core::app().sharedConnection = conn;
        createPatients(
            *conn, {{"O'Brien", "Quote", 1}, {"back\\slash", "Backslash", 2}, {"P1", "Plain", 3}});
    }
    void TearDown() override {
        // A null conn means SetUp changed nothing, and previous would then be null as well.
        if (conn) core::app().sharedConnection = previous;
    }
    // Members are destroyed in reverse order, so the connections declared below are released
    // before the folder and the database they belong to.
    testsupport::TempProgramFolder folder;
    testsupport::MariaDbDatabase mariadb;
    db::ConnectionPtr conn, previous;
};

TEST_P(TypedCodeIsOnlyAValue, QuotesAndBackslashesReachSqlAsValues) {
    // Has to come before any use of conn, which may be null here.
    if (GetParam()) REQUIRE_MARIADB(mariadb);
    for (const char* code : {"O'Brien", "o'brien", "back\\slash"}) {
        PickRequest r = patientRequest(code);
        // This compare is case-sensitive, so only the lower-case spelling expects a different
        // result, the stored "O'Brien"; the other two come back as typed.
        EXPECT_EQ(LookupOrPick(r), QString(code).compare("o'brien") == 0 ? "O'Brien" : code)
            << code;
    }
    PickRequest fields = patientRequest("O'Brien");
    fields.returnFields = true;
    fields.fieldCollection = std::make_shared<base::Collection>();
    fields.fieldCollection->add(QString("code"));
    fields.fieldCollection->add(QString("name"));
    LookupOrPick(fields);
    EXPECT_EQ(fields.fieldCollection->item(3), base::Value("`O'Brien`Quote"));

    // A quote ends a text literal in SQL, and by default MariaDB also reads a backslash as
    // escaping the quote after it. The second text covers that case, where doubling quotes would
    // not be enough.
    for (const char* attack : {"x' or '1'='1", "x\\' or 1=1 -- ", "'; drop table patient; --"}) {
        QString startText;
        whenShown("lISTfORM", [&](QWidget* w) {
            startText = w->findChild<QLabel*>("Label1")->text();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        PickRequest r = patientRequest(attack);
        EXPECT_EQ(LookupOrPick(r), "") << attack;
        EXPECT_TRUE(r.escapePressed);
    }
    // Still three rows: the table was neither dropped nor changed by the texts above.
    EXPECT_EQ(conn->query("select count(*) from patient").value(0).toInteger(), 3);
}

INSTANTIATE_TEST_SUITE_P(Backends, TypedCodeIsOnlyAValue, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "MariaDb" : "LocalFile"; });
