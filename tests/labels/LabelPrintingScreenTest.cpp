// The label printing screen as the designer's Print shows it: the statement it
// builds from its boxes, the names it accepts, the record selection, the quantity
// grid, printing through the queue, and a stored query that is more than a select.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "app/core/UpdatableRows.h"
#include "app/core/frmcmdupdt.h"
#include "app/labels/LabelSheet.h"
#include "app/labels/newlprn.h"
#include "app/masters/MULSEL.h"
#include "platform/ui/ProgramPrinter.h"
#include "platform/ui/Twips.h"
#include "support/LabDatabase.h"
#include "support/PrivateCups.h"
#include "support/ScriptedPrompter.h"
#include "support/WhenShown.h"
#include "zvTextBox.h"

using testsupport::LabBackend;

namespace {
const QString kScreenQueue = QStringLiteral("labelscreen");
}

// SetUp builds the tables on a database opened for the test and TearDown closes it, so no test
// relies on rows another one left. The parameter picks the backend, and the suite at the end of
// the file runs these tests on both.
class LabelPrintingScreen : public testing::TestWithParam<LabBackend> {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, yet googletest still
        // calls TearDown. That is why TearDown has to cope with a database that did not open.
        if (!db.open(GetParam())) GTEST_SKIP() << "MariaDB test server not running";
        testsupport::CreateDeclaredTables({"labelmast", "minilabel", "tagmemo"});
        exec(
            "create table labstock (code varchar(10) not null primary key, name varchar(40), "
            "barcode varchar(20), barqty integer, balance double precision)");
        exec("create table labplain (labno varchar(10), name varchar(40))");
        // The three rows differ where the tests need it: S2 has quantity 0 and balance 0, so the
        // zero balance option drops it, while S1 and S3 stay. The name in S3 carries a quote,
        // doubled here as SQL requires.
        exec("insert into labstock values ('S1', 'Alpha', 'BC1', 2, 5)");
        exec("insert into labstock values ('S2', 'Beta', 'BC2', 0, 0)");
        exec("insert into labstock values ('S3', 'O''Neil', 'BC3', 1, 3)");
        exec("insert into labplain values ('P1', 'First')");
        exec("insert into labplain values ('P2', 'Second')");
        // 2 across and 2 down; one text item, the record's name.
        exec(
            "insert into labelmast (code, name, width, height, horzlnum, vertlnum, topmargin, "
            "leftmargin, horzdiff, vertdiff, tablename) values ('STK', 'Stock', 2, 1, 2, 2, 0, 0, "
            "0, 0, 'labstock')");
        exec(
            "insert into minilabel (code, mcode, tag, scaption, type, nochar, fontsize, fontname) "
            "values ('M1', 'STK', 'name', 'name', 'L', 30, 10, 'Arial')");
    }
    void TearDown() override {
        // A screen or dialog still open after a failed check is closed here, and the pending
        // events run before db.close(), so what they set off still finds the connection open.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        QApplication::processEvents();
        // The chosen printer is static state of ProgramPrinter and outlives the test. It goes back
        // to the default here, or the next test would start with the queue this one selected.
        if (!IsSkipped()) ui::ProgramPrinter::followDefault();
        db.close();
    }
    void exec(const QString& sql, const db::Params& params = {}) { db.conn->execute(sql, params); }
    // Gives the first column of the first row as text. No row gives an empty string, the same as
    // an empty value, so the callers ask for rows they know to exist or for a count.
    QString one(const QString& sql) {
        db::Recordset rs = db.conn->query(sql);
        return rs.eof() ? QString() : rs.value(0).toText();
    }

    // The screen as the designer's Print shows it, on the table and field given.
    std::unique_ptr<labels::newlprn> open(const QString& table = "labstock",
                                          const QString& field = "code",
                                          const QString& order = "name") {
        // The window is shown and made active before a box is filled, because hasFocus() holds
        // only in an active window. ttabnameLeft() is called by hand: setEditText() moves no
        // focus, so nothing would leave the table box by itself.
        auto s = std::make_unique<labels::newlprn>();
        s->show();
        QApplication::setActiveWindow(s.get());
        s->ttabname->setEditText(table);
        s->ttabnameLeft();
        s->tfield->setEditText(field);
        s->torderby->setEditText(order);
        return s;
    }
    // Ticks every listed row (or leaves the list with Esc) when "Select from list" opens.
    static void pickAll(bool escape = false) {
        // Arm this before the click that opens the list. The flag is captured by value, since the
        // handler runs after pickAll has returned. The cast below is unchecked and relies on the
        // name "MULSEL" belonging to that class.
        testsupport::whenShown("MULSEL", [escape](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), "Select from list");
            if (escape) {
                QTest::keyClick(w, Qt::Key_Escape);
                return;
            }
            static_cast<masters::MULSEL*>(w)->selectAll();
            w->close();
        });
    }

    testsupport::LabDatabase db;
};

TEST(LabelQueryCheck, OnlyOneSelectRuns) {
    struct Case {
        const char* sql;
        bool single;
    };
    const Case cases[] = {
        {"select * from patient", true},
        {"  SELECT code from patient where name = 'a;b' ;  ", true},
        {"select * from patient where name = 'it''s; delete from patient'", true},
        {"select * from patient; delete from patient", false},
        {"delete from patient", false},
        {"selectx from patient", false},
        {"select * from patient -- comment", false},
        {"select * from patient # '\n; delete from patient", false},
        {"select * from patient /*! ; delete from patient */", false},
        {"select * from patient where name = 'open", false},
    };
    for (const Case& c : cases) EXPECT_EQ(labels::IsSingleSelect(c.sql), c.single) << c.sql;
}

TEST_P(LabelPrintingScreen, TheStatementTakesTheRangeTheSelectionAndTheOrder) {
    auto s = open();
    EXPECT_EQ(s->windowTitle(), "LAbel Printing Form");
    EXPECT_EQ(s->BtnSelrecords->text(), "Select Records");
    EXPECT_EQ(s->Command4->text(), "Edit Qty");
    EXPECT_EQ(s->Command3->text(), "&Show Printer");
    EXPECT_EQ(s->Command1->text(), "&Print");
    EXPECT_EQ(s->Command2->text(), "&Preview");
    EXPECT_EQ(s->cmdexit->text(), "&Exit");
    EXPECT_GE(s->ttabname->findText("labstock", Qt::MatchFixedString), 0);
    EXPECT_EQ(s->tfield->count(), 5);  // the table's columns
    struct Case {
        const char* from;
        const char* to;
        const char* statement;
    };
    // An empty box adds no condition, and two filled boxes are joined by "and". In the last row
    // the text O' has its quote doubled and is then enclosed, which gives 'O'''.
    const Case cases[] = {
        {"S2", "", "select * from labstock where code >= 'S2' order by name"},
        {"", "S2", "select * from labstock where code <= 'S2' order by name"},
        {"S1", "S2", "select * from labstock where code >= 'S1' and code <= 'S2' order by name"},
        {"", "", "select * from labstock order by name"},
        {"O'", "", "select * from labstock where code >= 'O''' order by name"},
    };
    for (const Case& c : cases) {
        s->tfldfrom->setText(c.from);
        s->tfldto->setText(c.to);
        EXPECT_EQ(s->getquery({}), c.statement);
        // The text comparison above does not show that a backend accepts the statement, so it is
        // also run on the one under test.
        EXPECT_NO_THROW(db.conn->query(s->getquery({})));
    }
    s->tfldfrom->clear();
    s->tfldto->clear();
    // Decided: no order column, no order clause.
    s->torderby->setEditText("");
    // The argument of getquery replaces the star and keeps its spelling, as the capitals of CODE
    // show. An empty argument, as in the cases above, means all columns.
    EXPECT_EQ(s->getquery("CODE,barqty"), "select CODE,barqty from labstock");
    s->torderby->setEditText("name");

    // A selection alone, then a selection within a range.
    pickAll();
    s->BtnSelrecords_Click();
    EXPECT_EQ(s->getquery({}),
              "select * from labstock where code in ('S1','S2','S3') order by name");
    // The range limits the list as well as the statement. pickAll ticks whatever is listed, and
    // with From at S2 the selection comes back as S2 and S3, without S1.
    s->tfldfrom->setText("S2");
    pickAll();
    s->BtnSelrecords_Click();
    EXPECT_EQ(s->getquery({}),
              "select * from labstock where code >= 'S2' and code in ('S2','S3') order by name");
    EXPECT_EQ(db.conn->query(s->getquery({})).recordCount(), 2);

    // Zero balance only: the list leaves S2 out.
    s->tfldfrom->clear();
    // The small "y" is enough to switch the option on.
    s->txtzerobalance->setText("y");
    pickAll();
    s->BtnSelrecords_Click();
    EXPECT_EQ(s->recordSelection(), "code in ('S1','S3')");

    // Esc chooses nothing: the selection matches no record.
    pickAll(true);
    s->BtnSelrecords_Click();
    EXPECT_EQ(s->recordSelection(), "code in ('')");
    EXPECT_EQ(db.conn->query(s->getquery({})).recordCount(), 0);

    // A list with no row: no list, no selection, never an empty "in ()".
    testsupport::ScriptedPrompter prompter;
    prompter.expectMessage("No records found");
    // No code is at or above 'ZZ', so the list would be empty. The selection left by Esc just
    // before is dropped too: the statement that follows holds the range and no "in" clause.
    s->tfldfrom->setText("ZZ");
    s->BtnSelrecords_Click();
    EXPECT_EQ(s->recordSelection(), "");
    EXPECT_EQ(s->getquery({}), "select * from labstock where code >= 'ZZ' order by name");
}

TEST_P(LabelPrintingScreen, NamesOutsideTheCatalogueAreRefusedBeforeAnyStatement) {
    auto s = open("labstock", "");
    testsupport::ScriptedPrompter prompter;
    prompter.expectMessage("Please select field name");
    s->Command1_Click();
    EXPECT_TRUE(s->tfield->hasFocus());

    // The unknown table costs two messages on one click: with no valid table, "code" is not a
    // column of it either. Print, Preview, Select Records and Edit Qty are each tried with a bad
    // name in this test, and the row count at the end shows that no delete ran.
    s->ttabname->setEditText("labstock; delete from labstock");
    s->ttabnameLeft();
    s->tfield->setEditText("code");
    prompter.expectMessage("Please select table name");
    prompter.expectMessage("Please select field name");
    s->Command2_Click();
    s->ttabname->setEditText("labstock");
    s->ttabnameLeft();
    s->tfield->setEditText("code; delete from labstock");
    prompter.expectMessage("Please select field name");
    s->BtnSelrecords_Click();
    s->tfield->setEditText("code");
    // The order column is checked like the field and is refused with the same message, so a
    // direction such as "desc" typed after the name does not pass.
    s->torderby->setEditText("name desc; delete from labstock");
    prompter.expectMessage("Please select field name");
    s->Command4_Click();
    EXPECT_EQ(one("select count(*) from labstock"), "3");

    // Entering From before a table is chosen.
    s->ttabname->setEditText("");
    prompter.expectMessage("Please select table name");
    s->tfldfrom->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(s->ttabname->hasFocus());
}

TEST_P(LabelPrintingScreen, EditQtyStoresTheChangedQuantityOnlyOnATableWithCodeAndBarqty) {
    auto s = open();
    bool seen = false;
    testsupport::whenShown("frmcmdupdt", [&](QWidget* w) {
        seen = true;
        auto* grid = static_cast<core::frmcmdupdt*>(w);
        // Columns are numbered from 0. With 0 and 1 locked, column 2 of the three is left for the
        // quantity, which is the one written below.
        EXPECT_EQ(grid->colsdisable, QStringList({"0", "1"}));
        QAbstractItemModel* m = grid->DataGrid1->model();
        EXPECT_EQ(m->columnCount(), 3);
        EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
        // The row is looked up by its code, so the test does not depend on the order of the grid;
        // -1 stands for not found and stops the handler before it writes.
        int row = -1;
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == "S1") row = r;
        ASSERT_GE(row, 0);
        EXPECT_TRUE(m->setData(m->index(row, 2), 7));
        grid->Command1->click();
    });
    s->Command4_Click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(one("select barqty from labstock where code = 'S1'"), "7");

    // No BARQTY: nothing opens.
    s->ttabname->setEditText("labplain");
    s->ttabnameLeft();
    s->tfield->setEditText("labno");
    s->torderby->setEditText("labno");
    QTimer guard;
    bool opened = false;
    // If the grid did open, Command4_Click might not return until it is closed. The timer closes
    // it and notes the fact, so the test fails instead of hanging.
    QObject::connect(&guard, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmcmdupdt" && w->isVisible()) {
                opened = true;
                w->close();
            }
    });
    guard.start(10);
    s->Command4_Click();
    QApplication::processEvents();
    EXPECT_FALSE(opened);
}

TEST_P(LabelPrintingScreen, PrintStoresTheStatementAndTheNextPrintStartsAtTheFirstCell) {
    REQUIRE_PRIVATE_CUPS();
    testsupport::PrivateCups& cups = testsupport::PrivateCups::instance();
    ASSERT_TRUE(cups.addPageQueue(kScreenQueue));
    ui::ProgramPrinter::select(kScreenQueue);
    auto s = open("labplain", "labno", "labno");
    s->labsel->setText("STK");
    s->tnoitem->setText("1");
    s->twaitpage->setText("0");
    s->tstartrow->setText("2");
    s->tstartcol->setText("2");
    // Leaving the boxes corrects them: a wait of 0 pages becomes 1. The 10 typed next is above the
    // two pages this run needs.
    s->startLeft();  // as leaving the boxes does
    EXPECT_EQ(s->twaitpage->text(), "1");
    s->twaitpage->setText("10");
    s->startLeft();
    s->Command1_Click();
    // Two records from the last cell of a 2 x 2 sheet: two pages.
    EXPECT_EQ(cups.jobs(kScreenQueue, 2).size(), 2u);
    EXPECT_EQ(one("select lquery from labelmast where code = 'STK'"),
              "select * from labplain order by labno");
    cups.forgetJobs(kScreenQueue);
    // "No. of labels per item" 2: four labels, from the first cell: one page.
    s->tnoitem->setText("2");
    s->Command1_Click();
    EXPECT_EQ(cups.jobs(kScreenQueue, 1).size(), 1u);
    // The count covers the latest printing alone: the two pages of the first run are not added.
    EXPECT_EQ(s->pagesSent(), 1);
}

TEST_P(LabelPrintingScreen, F6PlacesTheOptionsAndExitRemembersWhatEscForgets) {
    auto s = open();
    EXPECT_FALSE(s->Frame1->isVisible());
    s->labsel->setFocus();
    QTest::keyClick(s->labsel, Qt::Key_F6);
    EXPECT_TRUE(s->Frame1->isVisible());
    // The frame is placed in twips, 1440 to the inch. At 96 dots per inch that is 15 twips a
    // pixel, so the position would be (224, 312).
    EXPECT_EQ(s->Frame1->pos(), QPoint(ui::twipsToPixels(3360), ui::twipsToPixels(4680)));
    QTest::keyClick(s->labsel, Qt::Key_F6);
    EXPECT_FALSE(s->Frame1->isVisible());

    s->labsel->setText("STK");
    s->cmdexit->click();
    EXPECT_FALSE(s->isVisible());
    auto again = open();
    EXPECT_EQ(again->labsel->text(), "STK");
    again->labsel->setText("OTHER");
    again->labsel->setFocus();
    QTest::keyClick(again->labsel, Qt::Key_Escape);
    EXPECT_FALSE(again->isVisible());
    // The remembered values are read on construction, as this screen is not shown. Esc closed the
    // second screen holding "OTHER", yet "STK" from the earlier Exit is what comes back.
    labels::newlprn third;
    EXPECT_EQ(third.labsel->text(), "STK");
    EXPECT_EQ(third.ttabname->currentText(), "labstock");
}

TEST_P(LabelPrintingScreen, AStoredQueryThatIsMoreThanOneSelectIsRefused) {
    // Here the screen class serves as the print engine, filled through its members and not shown.
    // STK is an existing label, so the query is what Load refuses, and it does so before either
    // statement runs.
    labels::newlprn engine;
    engine.labname = "STK";
    engine.labquery = "select * from labstock; delete from labstock";
    engine.forPreview = true;
    testsupport::ScriptedPrompter prompter;
    prompter.expectMessage("The label's query must be a single select statement");
    EXPECT_FALSE(engine.Load());
    EXPECT_EQ(one("select count(*) from labstock"), "3");
}

INSTANTIATE_TEST_SUITE_P(Backends, LabelPrintingScreen,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
