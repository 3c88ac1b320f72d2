// The material bill screen as the store keeper uses it, opened through the main
// menu's entries as the program registers them.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/core/Formatting.h"
#include "app/core/Logs.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "app/stock/frmtransactionbill.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/Grid.h"
#include "support/LabDatabase.h"
#include "support/WhenShown.h"

using stock::frmtransactionbill;
using testsupport::LabBackend;

namespace {

// Runs the bill screen inside a real main window, on a database with two items and one vendor. The
// tests count from the seeded figures: TUBE at rate 4 with 100 in stock, SLIDE at rate 2.5 with
// 10.
class MaterialBillScreen : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::CreateDeclaredTables({"LabBill", "LabVendor", "tagmemo"});
        // The windows are registered before any menu entry is run, since open() relies on the
        // entries to create screens.
        shell::RegisterShellWindows();
        // Turned off so that totals are grouped as 12,34,612.50. The setting outlives a test, so
        // TearDown turns it on again.
        core::SetMillionCommaStyle(false);
        lab.conn->execute(
            "insert into labitemmast (code, name, prate, balance) values ('TUBE', 'Tubes', 4, "
            "100)");
        lab.conn->execute(
            "insert into labitemmast (code, name, prate, balance) values ('SLIDE', 'Slides', "
            "2.5, 10)");
        lab.conn->execute("insert into labvendor (code, name) values ('V1', 'Medi Supply')");
        main = std::make_unique<shell::MDIForm1>();
        main->show();
    }
    void TearDown() override {
        // The screens are children of the main window and go with it, before the base class takes
        // down what they work on.
        main.reset();
        core::SetMillionCommaStyle(true);
        LabDatabaseTest::TearDown();
    }

    // Finds the new screen by comparing the main window's children before and after the menu entry
    // ran, because several screens of this class can be open at once. If none appeared it records
    // a failure and returns null, so callers assert on the result before using it.
    frmtransactionbill* open(const char* entry) {
        const auto before = main->findChildren<frmtransactionbill*>();
        main->runMenu(entry);
        for (frmtransactionbill* s : main->findChildren<frmtransactionbill*>())
            if (!before.contains(s)) {
                // Keyboard focus follows the active window, and the typing helpers look up the
                // focused widget.
                QApplication::setActiveWindow(s->window());
                return s;
            }
        ADD_FAILURE() << "no screen for " << entry;
        return nullptr;
    }
    // Types into the grid's current cell as the user does: the first key starts
    // the editor, Enter leaves it and moves on.
    static void typeCell(frmtransactionbill* s, const QString& text) {
        // The window a list left behind is the active one again, as for the user.
        QApplication::setActiveWindow(s->window());
        s->fg1->setFocus();
        // Only the first character goes to the grid; the rest goes to the editor that it opened.
        // "12.5" is sent as "1" and then "2.5", while a text of one character leaves just Enter
        // for the editor.
        QTest::keyClicks(s->fg1, text.left(1));
        QWidget* editor = QApplication::focusWidget();
        // A code is edited in ticode and a number inside txtnum; any other focus means that the
        // grid did not open an editor. The assertion leaves only this helper, so the calling test
        // goes on.
        ASSERT_TRUE(editor == s->ticode || s->txtnum->isAncestorOf(editor))
            << (editor ? editor->objectName().toStdString() : "none");
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    // Types over what a cell holds: a double click opens the editor on its text.
    static void retypeCell(frmtransactionbill* s, const QString& text) {
        QApplication::setActiveWindow(s->window());
        s->fg1->setFocus();
        doubleClick(s);
        QWidget* editor = QApplication::focusWidget();
        auto* box = qobject_cast<QLineEdit*>(editor);
        ASSERT_NE(box, nullptr);
        // With the old text selected, the first key typed replaces it instead of adding to it.
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    static void doubleClick(frmtransactionbill* s) {
        // Pending layout and scrolling are settled first, so that the point computed next lies on
        // the current cell.
        QApplication::processEvents();
        const QPoint at =
            s->fg1->cellGeometry(s->fg1->row(), s->fg1->col(), s->fg1->viewport()).center();
        // The press comes first, as with a real mouse, so the double click lands on a cell that
        // was already pressed.
        QTest::mousePress(s->fg1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(s->fg1->viewport(), Qt::LeftButton, {}, at);
    }
    // Joins the six captioned columns with bars, so an empty row reads "|||||".
    static QString row(const frmtransactionbill* s, int r) {
        QStringList cells;
        for (int c = 0; c < 6; ++c) cells << s->fg1->textMatrix(r, c);
        return cells.join('|');
    }
    // The row is in x and the column in y, the reverse of screen coordinates: QPoint(1, 3) is row
    // 1, column 3.
    static QPoint cursor(const frmtransactionbill* s) { return {s->fg1->row(), s->fg1->col()}; }

    // Held by pointer so that TearDown can destroy the window at a chosen moment.
    std::unique_ptr<shell::MDIForm1> main;
};

}  // namespace

TEST_P(MaterialBillScreen, MaterialBillScreensOpenFromTheMenuWithTheirControls) {
    frmtransactionbill* pu = open("mnutrbill");
    // Both entries open the same class; tc alone tells a purchase from a use of material, and the
    // columns and fields shown depend on it.
    frmtransactionbill* is = open("mnugoodsused");
    ASSERT_TRUE(pu && is);
    EXPECT_NE(pu, is);
    EXPECT_EQ(pu->tc, "PU");
    EXPECT_EQ(is->tc, "IS");
    EXPECT_EQ(pu->windowTitle(), "welcome");
    struct B {
        QPushButton* b;
        const char *caption, *tip;
    };
    for (const B& b :
         {B{pu->cmdadd, "&Add", "Add a new record"},
          B{pu->cmddelete, "&Delete", "Delete the current record"},
          B{pu->cmdexit, "E&xit", "Closes this screen"},
          B{pu->cmdlist, "&List", "List all the records"},
          B{pu->cmdedit, "&Edit", "Edit the existing record"},
          B{pu->cmdnext, "&Next", "Get the Next Record"},
          B{pu->cmdback, "&Back", "Get the previous record"},
          B{pu->cmdok, "&OK", "Save the changes"}, B{pu->cmdcancel, "&Cancel", "Cancel changes"}}) {
        EXPECT_EQ(b.b->text(), b.caption);
        EXPECT_EQ(b.b->toolTip(), b.tip);
    }
    // View state: the buttons, not the OK panel; nothing to type into.
    EXPECT_TRUE(pu->Frame1->isVisible());
    EXPECT_FALSE(pu->Frame2->isVisible());
    EXPECT_FALSE(pu->fg1->isEnabled());
    EXPECT_FALSE(pu->txtsno->isEnabled());
    // The caption row and one empty row.
    EXPECT_EQ(pu->fg1->rows(), 2);
    QStringList headings;
    QList<double> widths, isWidths;
    for (int c = 0; c < 6; ++c) {
        headings << pu->fg1->textMatrix(0, c);
        widths << pu->fg1->colWidth(c);
        isWidths << is->fg1->colWidth(c);
    }
    EXPECT_EQ(headings, QStringList({"Item Code", "Name", "Rate", "Qty", "Disc%", "Amount"}));
    EXPECT_EQ(widths, QList<double>({1500, 3000, 1500, 1500, 1500, 1500}));
    // Rate, discount and amount are hidden by a width of 0 on the used-material screen. They keep
    // their column numbers, so the quantity is column 3 on both screens.
    EXPECT_EQ(isWidths, QList<double>({1500, 3000, 0, 1500, 0, 0}));
    EXPECT_TRUE(pu->txtvname->isVisible());
    EXPECT_FALSE(is->txtvname->isVisible());
    EXPECT_FALSE(is->txtvsno->isVisible());
    EXPECT_FALSE(is->lbltotal->isVisible());
    EXPECT_TRUE(is->lblqty->isVisible());
}

TEST_P(MaterialBillScreen, MaterialBillTypedSavedAndReadBack) {
    frmtransactionbill* s = open("mnutrbill");
    ASSERT_TRUE(s);
    QTest::mouseClick(s->cmdadd, Qt::LeftButton);
    // With no bill stored, the numbering starts at b00001. The field stays locked, so the user
    // cannot choose a number.
    EXPECT_EQ(s->txtsno->text(), "b00001");
    EXPECT_FALSE(s->txtsno->isEnabled());
    EXPECT_TRUE(s->Frame2->isVisible());
    s->DTPicker1->setValue(base::DateTime::fromParts(2024, 5, 1));
    // The vendor is looked up when focus leaves this field, so the field must have the focus first
    // and lose it before the name can be checked.
    s->txtvname->setFocus();
    s->txtvname->setText("V1");
    s->txtvsno->setFocus();
    EXPECT_EQ(s->LblName->text(), "Medi Supply");
    s->txtvsno->setText("INV-7");
    s->txtrem->setText("monthly");

    s->fg1->setCurrent(1, 0);
    typeCell(s, "TUBE");
    // The code brings the name and the rate 4; without a quantity the amount is 0. The cursor
    // passes over the name to the rate, and a fresh empty row is added below.
    EXPECT_EQ(row(s, 1), "TUBE|Tubes|4|||0");
    EXPECT_EQ(cursor(s), QPoint(1, 2));
    EXPECT_EQ(s->fg1->rows(), 3);
    typeCell(s, "12.5");
    EXPECT_EQ(cursor(s), QPoint(1, 3));
    typeCell(s, "4");
    EXPECT_EQ(cursor(s), QPoint(1, 4));
    typeCell(s, "10");
    EXPECT_EQ(cursor(s), QPoint(2, 0));
    // 12.5 x 4 = 50, less 10 percent = 45.
    EXPECT_EQ(row(s, 1), "TUBE|Tubes|12.5|4|10|45");
    // The same item again keeps the typed rate; another one takes its own.
    s->fg1->setCurrent(1, 0);
    retypeCell(s, "TUBE");
    // The item's own rate is 4, so 12.5 shows that entering the same code again did not fetch it
    // anew.
    EXPECT_EQ(s->fg1->textMatrix(1, 2), "12.5");
    // A quantity of 0 makes the amount 0.
    s->fg1->setCurrent(1, 3);
    retypeCell(s, "0");
    EXPECT_EQ(s->fg1->textMatrix(1, 5), "0");
    s->fg1->setCurrent(1, 3);
    // Back to 4, because the totals and the stored line checked below count on the amount of 45.
    retypeCell(s, "4");
    // An unknown code lists the items; Esc empties the row's name and rate.
    s->fg1->setCurrent(2, 0);
    QString caption;
    testsupport::whenShown("lISTfORM", [&](QWidget* w) {
        caption = w->windowTitle();
        QTest::keyClick(w->findChild<QTableView*>("DataGrid1"), Qt::Key_Escape);
    });
    // The Enter at the end of this opens the list, so its callback had to be set up before.
    typeCell(s, "ZZ");
    EXPECT_EQ(caption, "Select Item...");
    EXPECT_EQ(row(s, 2), "|||||");
    s->fg1->setCurrent(2, 0);
    typeCell(s, "SLIDE");
    EXPECT_EQ(s->fg1->textMatrix(2, 2), "2.5");
    typeCell(s, "1234567.5");  // rate
    typeCell(s, "1");
    // 45 + 1234567.5 x 1 = 1234612.50, and the quantities make 4 + 1 = 5.
    EXPECT_EQ(s->lbltotal->text(), "12,34,612.50");
    EXPECT_EQ(s->lblqty->text(), "5");

    prompts.expectMessage("Record has been saved ");
    QTest::mouseClick(s->cmdok, Qt::LeftButton);
    EXPECT_TRUE(s->Frame1->isVisible());
    EXPECT_EQ(lab.rowsOf("select billno, tc, acode, vendorbillno, remks from labbill"),
              QStringList{"b00001|PU|V1|INV-7|monthly"});
    // The discount left empty on the SLIDE line is stored as 0, and each line carries the vendor
    // of the header.
    EXPECT_EQ(lab.rowsOf("select icode, rate, qty, discp, amt, ri, acode from labbilltr order by "
                         "icode"),
              QStringList({"SLIDE|1234567.5|1|0|1234567.5|R|V1", "TUBE|12.5|4|10|45|R|V1"}));
    // Receiving adds to the stock: 10 + 1 = 11 and 100 + 4 = 104.
    EXPECT_EQ(lab.rowsOf("select code, balance from labitemmast order by code"),
              QStringList({"SLIDE|11", "TUBE|104"}));

    // Another screen reads it back whole.
    frmtransactionbill* again = open("mnutrbill");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->txtsno->text(), "b00001");
    EXPECT_EQ(again->txtvname->text().trimmed(), "V1");
    EXPECT_EQ(again->LblName->text(), "Medi Supply");
    EXPECT_EQ(again->txtvsno->text(), "INV-7");
    EXPECT_EQ(again->DTPicker1->value(), base::DateTime::fromParts(2024, 5, 1));
    EXPECT_EQ(again->lbltotal->text(), "12,34,612.50");
    // Captions, two lines and the empty row for the next entry.
    EXPECT_EQ(again->fg1->rows(), 4);

    // Cleared vendor fields are cleared in the header too.
    QTest::mouseClick(again->cmdedit, Qt::LeftButton);
    again->txtvname->setFocus();
    // No vendor has this code, so leaving the field opens the list. Closing the list with Esc
    // empties both the code and the name.
    again->txtvname->setText("ZZ9");
    testsupport::whenShown("lISTfORM", [&](QWidget* w) {
        QTest::keyClick(w->findChild<QTableView*>("DataGrid1"), Qt::Key_Escape);
    });
    again->txtvsno->setFocus();
    EXPECT_EQ(again->txtvname->text(), "");
    EXPECT_EQ(again->LblName->text(), "");
    again->txtvsno->setText("");
    prompts.expectMessage("Record has been saved ");
    QTest::mouseClick(again->cmdok, Qt::LeftButton);
    // coalesce makes null and empty text read alike, so the check holds whichever of them the save
    // writes.
    EXPECT_EQ(lab.rowsOf("select coalesce(acode, ''), coalesce(vendorbillno, '') from labbill"),
              QStringList{"|"});
}

TEST_P(MaterialBillScreen, MaterialUsedBillRunsCodeQtyNextRowAndStoresNoAmounts) {
    frmtransactionbill* s = open("mnugoodsused");
    ASSERT_TRUE(s);
    // The stored bill is a purchase, yet the next number for used material is b00005: both kinds
    // share one series. The row is added after the screen opened, so the number must be worked out
    // when Add is pressed.
    lab.conn->execute(
        "insert into labbill (billno, tc, bdate) values ('b00004', 'PU', '2024-05-01')");
    QTest::mouseClick(s->cmdadd, Qt::LeftButton);
    EXPECT_EQ(s->txtsno->text(), "b00005");
    s->fg1->setCurrent(1, 0);
    typeCell(s, "TUBE");
    // The hidden rate is skipped, so the cursor goes from the code straight to the quantity, and
    // after that to the next row.
    EXPECT_EQ(cursor(s), QPoint(1, 3));
    typeCell(s, "3");
    EXPECT_EQ(cursor(s), QPoint(2, 0));
    prompts.expectMessage("Record has been saved ");
    QTest::mouseClick(s->cmdok, Qt::LeftButton);
    // Rate, discount and amount are stored as 0, although the item has a rate of 4. The line is
    // marked I, and the stock falls from 100 to 97.
    EXPECT_EQ(lab.rowsOf("select billno, tc, icode, rate, qty, discp, amt, ri from labbilltr"),
              QStringList{"b00005|IS|TUBE|0|3|0|0|I"});
    EXPECT_EQ(lab.number("select balance from labitemmast where code = 'TUBE'"), 97);
}

// A bill the database refuses to store or to delete is told in the laboratory's
// words, the database's own going to the error log; nothing changes, and the bill
// stays on the screen.
TEST_P(MaterialBillScreen, MaterialBillTheDatabaseRefusesIsToldInPlainWords) {
    const QString told =
        "The database did not take it; nothing of it was stored. The details "
        "are in the error log " +
        core::ErrorLogPath() + ".";
    lab.conn->execute(
        "insert into labbill (billno, tc, bdate) values ('b00001', 'PU', '2024-05-01')");
    lab.conn->execute(
        "insert into labbilltr (billno, tc, icode, rate, qty, discp, amt, ri, labno, bdate) "
        "values ('b00001', 'PU', 'TUBE', 2, 3, 0, 6, 'R', ' ', '2024-05-01')");
    const QStringList before = lab.rowsOf("select billno, icode, qty from labbilltr");
    // Set only after the starting rows are in, since from here on the database turns down inserts
    // and deletes on the lines.
    lab.failOn("labbilltr", "insert");
    lab.failOn("labbilltr", "delete");
    const auto nothingChanged = [&] {
        // One header means that the header of the refused bill was not kept without its lines. The
        // balance is still the seeded 100, because the rows above were written directly and moved
        // no stock.
        EXPECT_EQ(lab.rows("labbill"), 1);
        EXPECT_EQ(lab.rowsOf("select billno, icode, qty from labbilltr"), before);
        EXPECT_EQ(lab.number("select balance from labitemmast where code = 'TUBE'"), 100);
    };

    frmtransactionbill* s = open("mnugoodsused");
    ASSERT_TRUE(s);
    QTest::mouseClick(s->cmdadd, Qt::LeftButton);
    s->fg1->setCurrent(1, 0);
    typeCell(s, "TUBE");
    typeCell(s, "3");
    prompts.expectMessage("The bill is not saved. " + told);
    QTest::mouseClick(s->cmdok, Qt::LeftButton);
    // The screen stays in editing with the typed line in place, so the user need not enter it
    // again.
    EXPECT_TRUE(s->Frame2->isVisible());
    EXPECT_EQ(s->fg1->textMatrix(1, 0), "TUBE");
    nothingChanged();
    QFile log(core::ErrorLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("refused"));

    frmtransactionbill* stored = open("mnutrbill");
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->txtsno->text(), "b00001");
    // The two messages are expected in this order: the question answered with Yes, then the
    // refusal.
    prompts.expectMessage("Are you sure you want to delete this record", ui::Yes)
        .expectMessage("The bill is not deleted. " + told);
    QTest::mouseClick(stored->cmddelete, Qt::LeftButton);
    EXPECT_EQ(stored->txtsno->text(), "b00001");
    nothingChanged();
}

// Three bills, of which only b00002 has a line, so totals and stock show which bill is being
// handled.
TEST_P(MaterialBillScreen, MaterialBillBrowsingEditingAndDeleting) {
    for (const char* b : {"b00001", "b00002", "b00003"})
        lab.conn->execute(
            "insert into labbill (billno, tc, bdate, remks) values (?, 'PU', '2024-05-01', ?)",
            {b, QString("bill ") + b});
    lab.conn->execute(
        "insert into labbilltr (billno, tc, icode, rate, qty, discp, amt, ri, labno, bdate) "
        "values ('b00002', 'PU', 'TUBE', 2, 3, 0, 6, 'R', ' ', '2024-05-01')");
    frmtransactionbill* s = open("mnutrbill");
    ASSERT_TRUE(s);
    // A bill without lines shows its header.
    EXPECT_EQ(s->txtsno->text(), "b00001");
    EXPECT_EQ(s->txtrem->text(), "bill b00001");
    prompts.expectMessage("This is the first record ");
    QTest::mouseClick(s->cmdback, Qt::LeftButton);
    QTest::mouseClick(s->cmdnext, Qt::LeftButton);
    EXPECT_EQ(s->txtsno->text(), "b00002");
    // 3 tubes at 2, as the stored amount says.
    EXPECT_EQ(s->lbltotal->text(), "6.00");
    QTest::mouseClick(s->cmdnext, Qt::LeftButton);
    prompts.expectMessage("This is the last record");
    QTest::mouseClick(s->cmdnext, Qt::LeftButton);
    // Cancel shows the lowest bill with its totals.
    QTest::mouseClick(s->cmdedit, Qt::LeftButton);
    QTest::mouseClick(s->cmdcancel, Qt::LeftButton);
    // The edit began on b00003, the last bill, so Cancel does not return to the bill that was
    // being edited.
    EXPECT_EQ(s->txtsno->text(), "b00001");
    EXPECT_EQ(s->lbltotal->text(), "0.00");
    // List.
    testsupport::whenShown("lISTfORM", [&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Search form");
        testsupport::chooseInList(w, "b00002");
    });
    QTest::mouseClick(s->cmdlist, Qt::LeftButton);
    EXPECT_EQ(s->txtsno->text(), "b00002");
    // Deleting shows the next bill, then the one before, then nothing.
    prompts.expectMessage("Are you sure you want to delete this record", ui::Yes)
        .expectMessage("Record deleted ");
    QTest::mouseClick(s->cmddelete, Qt::LeftButton);
    EXPECT_EQ(s->txtsno->text(), "b00003");
    // Deleting a purchase takes its 3 tubes out again: 100 - 3 = 97. The starting row never added
    // them, so the result is below the seeded balance.
    EXPECT_EQ(lab.number("select balance from labitemmast where code = 'TUBE'"), 97);
    prompts.expectMessage("Are you sure you want to delete this record", ui::Yes)
        .expectMessage("Record deleted ");
    QTest::mouseClick(s->cmddelete, Qt::LeftButton);
    // b00003 was the last bill, so there is no next one and the one before it is shown.
    EXPECT_EQ(s->txtsno->text(), "b00001");
    prompts.expectMessage("Are you sure you want to delete this record", ui::Yes)
        .expectMessage("Record deleted ");
    QTest::mouseClick(s->cmddelete, Qt::LeftButton);
    EXPECT_EQ(s->txtsno->text().trimmed(), "");
    EXPECT_EQ(s->txtrem->text(), "");
    EXPECT_EQ(lab.rows("labbill"), 0);
    // Nothing stored is shown: Edit and Delete do nothing.
    QTest::mouseClick(s->cmdedit, Qt::LeftButton);
    EXPECT_FALSE(s->Frame2->isVisible());
    // No question is expected here, as there is no record to delete.
    QTest::mouseClick(s->cmddelete, Qt::LeftButton);
}

// Two screens press Add before either saves: both bills are stored, each under
// the number its screen then shows.
TEST_P(MaterialBillScreen, MaterialBillTwoScreensAddingAtOnceGetTwoNumbers) {
    // The second screen saves as another workstation would, on a connection of its own.
    db::ConnectionPtr other = lab.maria ? lab.maria->openAnother() : [&] {
        // For the local file, a second connection is opened on the same file; for MariaDB the
        // laboratory supplies one.
        auto c = std::make_shared<db::Connection>();
        c->openLocalFile(lab.conn->localFilePath(), false);
        return c;
    }();
    // Kept so that the shared connection can be put back after the second screen's save.
    const db::ConnectionPtr own = core::app().sharedConnection;
    frmtransactionbill* a = open("mnutrbill");
    frmtransactionbill* b = open("mnugoodsused");
    ASSERT_TRUE(a && b);
    QTest::mouseClick(a->cmdadd, Qt::LeftButton);
    QTest::mouseClick(b->cmdadd, Qt::LeftButton);
    EXPECT_EQ(a->txtsno->text(), "b00001");
    // Pressing Add reserves nothing: both screens show the same number until one of them saves.
    EXPECT_EQ(b->txtsno->text(), "b00001");
    for (frmtransactionbill* s : {a, b}) {
        QApplication::setActiveWindow(s->window());
        s->fg1->setCurrent(1, 0);
        typeCell(s, "TUBE");
        // The two kinds take different keys. The purchase gets rate 1, quantity 5 and discount 0,
        // while the used-material screen goes from the code straight to the quantity 2.
        typeCell(s, s == a ? "1" : "2");
        if (s == a) {
            typeCell(s, "5");
            typeCell(s, "0");
        }
        prompts.expectMessage("Record has been saved ");
        // The connection is switched for the click on OK alone; everything else runs on the
        // screen's usual one.
        core::app().sharedConnection = s == a ? own : other;
        QTest::mouseClick(s->cmdok, Qt::LeftButton);
        core::app().sharedConnection = own;
    }
    EXPECT_EQ(a->txtsno->text(), "b00001");
    // The second save finds b00001 taken, stores under the next number and shows that number on
    // the screen.
    EXPECT_EQ(b->txtsno->text(), "b00002");
    // The join goes by number alone, so two bills under one number would show up here as extra
    // rows with mixed kinds.
    EXPECT_EQ(lab.rowsOf("select l.billno, l.tc, h.tc, l.qty from labbilltr l inner join labbill "
                         "h on h.billno = l.billno order by l.billno"),
              QStringList({"b00001|PU|PU|5", "b00002|IS|IS|2"}));
}

// One bill edited on two desks: the second save finds the bill changed since it
// showed it and stores nothing over the first desk's lines; shown again, it edits.
TEST_P(MaterialBillScreen, MaterialBillEditedOnTwoDesksKeepsTheFirstSave) {
    lab.conn->execute(
        "insert into labbill (billno, tc, bdate, remks) values ('b00001', 'PU', '2024-05-01', "
        "'')");
    lab.conn->execute(
        "insert into labbilltr (billno, tc, icode, rate, qty, discp, amt, ri, labno, bdate) "
        "values ('b00001', 'PU', 'TUBE', 4, 10, 0, 40, 'R', ' ', '2024-05-01')");
    // The rows above were written directly, so the 10 tubes received are added to the seeded 100
    // by hand.
    lab.conn->execute("update labitemmast set balance = 110 where code = 'TUBE'");
    const db::ConnectionPtr own = core::app().sharedConnection, other = lab.openDesk();
    frmtransactionbill* a = open("mnutrbill");
    frmtransactionbill* b = open("mnutrbill");
    ASSERT_TRUE(a && b);
    // Both screens enter editing before either saves, so each holds the line of 10 tubes.
    for (frmtransactionbill* s : {a, b}) QTest::mouseClick(s->cmdedit, Qt::LeftButton);
    // The other desk makes it 12 tubes and saves first.
    QApplication::setActiveWindow(b->window());
    b->fg1->setCurrent(1, 3);
    retypeCell(b, "12");
    prompts.expectMessage("Record has been saved ");
    // The second desk's save goes through its own connection, as it would from another machine.
    core::app().sharedConnection = other;
    QTest::mouseClick(b->cmdok, Qt::LeftButton);
    core::app().sharedConnection = own;
    // This desk changes only the remark: its lines of 10 tubes would undo that.
    a->txtrem->setText("checked");
    prompts.expectMessage(
        "The bill b00001 was changed at another desk since it was shown here (the items); "
        "nothing was saved. Open it again to see what it holds now.");
    QTest::mouseClick(a->cmdok, Qt::LeftButton);
    EXPECT_TRUE(a->Frame2->isVisible()) << "the entry stays as typed";
    EXPECT_EQ(lab.rowsOf("select icode, qty from labbilltr"), QStringList{"TUBE|12"});
    EXPECT_EQ(lab.text("select remks from labbill"), "");
    // 110 - 10 + 12 = 112 from the first save; the refused one must not move the stock.
    EXPECT_EQ(lab.number("select balance from labitemmast where code = 'TUBE'"), 112);
    // Shown again, the bill is edited over what it holds now.
    QTest::mouseClick(a->cmdcancel, Qt::LeftButton);
    QTest::mouseClick(a->cmdedit, Qt::LeftButton);
    // 4 x 12 = 48. The discount reads 0 rather than empty, because the row now comes from the
    // database and not from typing.
    EXPECT_EQ(row(a, 1), "TUBE|Tubes|4|12|0|48");
    a->txtrem->setText("checked");
    prompts.expectMessage("Record has been saved ");
    QTest::mouseClick(a->cmdok, Qt::LeftButton);
    EXPECT_EQ(lab.text("select remks from labbill"), "checked");
    // Saving a bill with unchanged lines leaves the stock where it was.
    EXPECT_EQ(lab.number("select balance from labitemmast where code = 'TUBE'"), 112);
}

// The test that follows runs on both databases too: GoogleTest pairs tests with their values when
// the program starts, not by their order in the source.
INSTANTIATE_TEST_SUITE_P(Databases, MaterialBillScreen,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

// Typed fast, as a store keeper types: Enter takes the rate the item brought and
// moves on, BackSpace takes off one character, and a line without a quantity is
// refused by its line.
TEST_P(MaterialBillScreen, MaterialBillKeepsWhatIsTypedFastAndRefusesALineWithoutQuantity) {
    frmtransactionbill* s = open("mnutrbill");
    ASSERT_TRUE(s);
    QTest::mouseClick(s->cmdadd, Qt::LeftButton);
    s->fg1->setCurrent(1, 0);
    typeCell(s, "TUBE");
    EXPECT_EQ(cursor(s), QPoint(1, 2));
    // Sent to the grid itself with no editor open, so the rate of 4 that came with the item is
    // kept.
    QTest::keyClick(s->fg1, Qt::Key_Return);
    EXPECT_EQ(cursor(s), QPoint(1, 3)) << "Enter on the rate moves to the quantity";
    typeCell(s, "100");
    EXPECT_EQ(row(s, 1), "TUBE|Tubes|4|100||400");

    // "12.5", two BackSpaces and ".75" make 12.75 (the first BackSpace deletes too).
    s->fg1->setCurrent(1, 2);
    s->fg1->setTextMatrix(1, 2, "12.5");
    s->fg1->setFocus();
    // The first BackSpace goes to the grid and opens the editor on "12.", the second leaves "12",
    // and ".75" completes 12.75.
    QTest::keyClick(s->fg1, Qt::Key_Backspace);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(s->txtnum->isAncestorOf(editor));
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, ".75");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(s->fg1->textMatrix(1, 2), "12.75");

    // A double click opens the cell as it is; Esc leaves it so.
    s->fg1->setCurrent(1, 3);
    doubleClick(s);
    editor = QApplication::focusWidget();
    ASSERT_TRUE(s->txtnum->isAncestorOf(editor));
    // Unlike a typed key, which starts the cell anew, the double click keeps the 100, and Esc then
    // closes the editor without changing it.
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor)->text(), "100");
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(s->fg1->textMatrix(1, 3), "100");

    s->fg1->setCurrent(2, 0);
    typeCell(s, "SLIDE");
    prompts.expectMessage(
        "Line 2 (SLIDE Slides) has no quantity. Enter its quantity before saving.");
    QTest::mouseClick(s->cmdok, Qt::LeftButton);
    // One line without a quantity stops the whole bill: neither the header nor the complete TUBE
    // line is stored.
    EXPECT_EQ(lab.number("select count(*) from labbill"), 0);
    EXPECT_EQ(lab.number("select count(*) from labbilltr"), 0);
    // The refusal puts the cursor on the missing quantity, so the 3 typed next goes there without
    // any further move.
    EXPECT_EQ(cursor(s), QPoint(2, 3));
    EXPECT_TRUE(s->Frame2->isVisible()) << "still editing, nothing lost";
    typeCell(s, "3");
    prompts.expectMessage("Record has been saved ");
    QTest::mouseClick(s->cmdok, Qt::LeftButton);
    // 2.5 x 3 = 7.5 and 12.75 x 100 = 1275, so the amount follows the corrected rate and not the
    // 400 shown earlier.
    EXPECT_EQ(lab.rowsOf("select icode, rate, qty, amt from labbilltr order by icode"),
              QStringList({"SLIDE|2.5|3|7.5", "TUBE|12.75|100|1275"}));
}
