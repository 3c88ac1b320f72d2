/*
 * Drives the panel rate screen through its own widgets against a seeded database, then checks what
 * the grid shows and what the PanelRate table holds. The fixture seeds testlib and PanelRate, and
 * a case that needs the list calls refresh before it reads or types into the grid. Messages are
 * answered by a ScriptedPrompter, which has to know the answer before the click that raises the
 * question. Modal list windows are handled by a polling timer, also armed before the click,
 * because that click does not return until the window closes.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include "DepartmentFixture.h"
#include "app/testlib/FrmPanelRate.h"
#include "app/testlib/PanelRates.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/Grid.h"

namespace {

using testlib::FrmPanelRate;
using testlibtest::DepartmentTest;
using testsupport::ScriptedPrompter;

// Acts on the first list window once it shows.
void whenListShows(std::function<void(QWidget*)> action) {
    // The timer has no parent and removes itself once it has acted. It polls every 10 ms because
    // the list runs its own modal event loop, and a timer tick is what reaches into that loop
    // while the test is still inside the click.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        if (QWidget* w = QApplication::activeModalWidget(); w && w->objectName() == "lISTfORM") {
            // Stopped before the action runs: the action may spin the event loop, and another tick
            // would act on the same window twice. The delete is deferred because this code runs
            // inside the timer's own signal.
            timer->stop();
            timer->deleteLater();
            action(w);
        }
    });
    timer->start(10);
}

// Rows count from 0 in the list's model, unlike the rate grid, whose first test stands in row 2.
// The row is made current first because OK takes no row of its own.
void chooseRow(QWidget* list, int row) {
    auto* grid = list->findChild<QTableView*>("DataGrid1");
    grid->setCurrentIndex(grid->model()->index(row, 0));
    list->findChild<QPushButton*>("OK")->click();
}

class PanelRates : public DepartmentTest {
protected:
    void SetUp() override {
        // Runs first because the inserts below use conn, which this class does not set itself.
        DepartmentTest::SetUp();
        conn->execute("insert into panel (code, name) values ('CGHS', 'Government')");
        conn->execute("insert into panel (code, name) values ('NEW', 'New panel')");
        struct Test {
            const char *code, *name, *head, *main, *pf, *pkg, *grp;
            double sno, rate;
        };
        // The seed order differs from the listing order on purpose of the checks: T2 has serial 1
        // and T1 serial 2 under the same head H1, so T2 must be listed first. T4 is no main test
        // and must stay out of the list. P1, K1 and G1 carry one flag each, for profile, package
        // and group.
        const Test tests[] = {
            {"T1", "Bilirubin", "H1", "Y", "N", "N", "N", 2, 100},
            {"T2", "blood sugar", "H1", "Y", "N", "N", "N", 1, 200},
            {"T3", "Albumin", "H2", "Y", "N", "N", "N", 1, 50},
            {"T4", "Sub test", "H2", "N", "N", "N", "N", 2, 10},
            {"P1", "Liver profile", "H2", "Y", "Y", "N", "N", 5, 900},
            {"K1", "Health check", "H3", "Y", "N", "Y", "N", 1, 1500},
            {"G1", "Lipid group", "H3", "Y", "N", "N", "Y", 2, 700},
        };
        for (const Test& t : tests)
            conn->execute(
                "insert into testlib (code, name, Lcode, ismain, ispf, ispkg, isgrp, sno, rate, "
                "dcode) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 'BIO')",
                {t.code, t.name, t.head, t.main, t.pf, t.pkg, t.grp, t.sno, t.rate});
        conn->execute(
            "insert into PanelRate (tcode, Panel, Rate, ptestcode, descr) values "
            "('T1', 'CGHS', 80, 'C-T1', 'note')");
        // The CGHS rows cover the kinds of stored rate: 80 is a plain rate, -1 stands for no rate
        // and shows blank, 0 is a real rate and shows as 0. P1, K1 and G1 have no row at all.
        conn->execute("insert into PanelRate (tcode, Panel, Rate) values ('T2', 'CGHS', -1)");
        conn->execute("insert into PanelRate (tcode, Panel, Rate) values ('T3', 'CGHS', 0)");
        // T4 is not listed on the screen, so this row shows whether a save for NEW leaves alone
        // what the grid never held.
        conn->execute("insert into PanelRate (tcode, Panel, Rate) values ('T4', 'NEW', 5)");
    }

    static QLineEdit* box(QWidget* w, const char* name) { return child<QLineEdit>(w, name); }
    // The grid's rows from the first test on: code and panel rate, up to the
    // first empty row.
    static QStringList listed(FrmPanelRate& s) {
        QStringList rows;
        ui::Grid* g = s.grid();
        // Row 0 holds the captions and row 1 the sort row, so the tests start at row 2. A blank
        // rate gives an entry such as "T2=".
        for (int r = 2; r < g->rows() && !g->textMatrix(r, 0).isEmpty(); ++r)
            rows << g->textMatrix(r, 0) + "=" + g->textMatrix(r, 3);
        return rows;
    }
    // Gives -1 when the code is not listed. The callers pass the result straight on to the grid,
    // so ask for codes the current list holds.
    static int rowOf(FrmPanelRate& s, const QString& code) {
        for (int r = 2; r < s.grid()->rows(); ++r)
            if (s.grid()->textMatrix(r, 0) == code) return r;
        return -1;
    }
    // Works once per screen as a user would do it, since listing disables Text1; a later listing
    // is taken by clicking Command1 alone.
    static void refresh(FrmPanelRate& s, const char* panel) {
        box(&s, "Text1")->setText(panel);
        child<QPushButton>(&s, "Command1")->click();
    }
};

TEST_F(PanelRates, ListsTheBookableTestsWithThePanelsOwnRates) {
    ScriptedPrompter prompts;
    FrmPanelRate s;
    s.show();
    EXPECT_EQ(s.windowTitle(), "Panel Wise Service Rates");
    EXPECT_EQ(s.grid()->textMatrix(0, 3), "Panel Rate");
    refresh(s, "CGHS");
    EXPECT_EQ(listed(s), QStringList({"T2=", "T1=80", "T3=0", "P1=", "K1=", "G1="}))
        << "by head and serial; -1 and a missing row show no rate, 0 is a rate";
    const int t1 = rowOf(s, "T1");
    EXPECT_EQ(s.grid()->textMatrix(t1, 2), "100");
    EXPECT_EQ(s.grid()->textMatrix(t1, 4), "C-T1");
    EXPECT_EQ(s.grid()->textMatrix(t1, 5), "note");
    EXPECT_EQ(s.grid()->textMatrix(rowOf(s, "T3"), 4), "") << "no code after a test that has one";
    EXPECT_EQ(s.orderText(), "lcode,sno");
    EXPECT_FALSE(box(&s, "Text1")->isEnabled()) << "the panel cannot change once listed";

    child<QCheckBox>(&s, "chkshowpf")->setChecked(true);
    EXPECT_FALSE(box(&s, "Text2")->isEnabled());
    child<QPushButton>(&s, "Command1")->click();
    EXPECT_EQ(listed(s), QStringList({"P1=", "K1="})) << "main profiles and packages, no groups";
    // The shorter list fills rows 2 and 3. Row 4 held T3 in the list before, so a grid that was
    // not cleared would still show it here.
    EXPECT_EQ(s.grid()->textMatrix(4, 0), "") << "rows of the longer list before stay empty";
    child<QCheckBox>(&s, "chkshowpf")->setChecked(false);
    EXPECT_TRUE(box(&s, "Text2")->isEnabled());
    // The screen is destroyed before prompts, being declared after it, so a question raised while
    // it goes is still answered, with No.
    prompts.allowAnyMessage(ui::No);
}

TEST_F(PanelRates, SaveWritesTheTestsTypedAndKeepsTheOthers) {
    ScriptedPrompter prompts;
    auto* s = new FrmPanelRate;
    // A save closes the screen and closing deletes it, so it lives on the heap, and the QPointer
    // tells whether it still exists.
    s->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<FrmPanelRate> alive = s;
    s->show();
    refresh(*s, "NEW");
    ui::Grid* g = s->grid();
    g->setFocus();
    g->setCurrent(rowOf(*s, "T1"), 3);
    // The 7 opens the editor and becomes its first character. The 5 then goes to the editor's
    // inner box, and Return puts 75 into the cell.
    QTest::keyClicks(g, "7");
    auto* editor = child<zvTextBox>(s, "txtnum");
    ASSERT_TRUE(editor->isVisible()) << "a digit typed on the cell opens its editor";
    QTest::keyClicks(editor->textBox(), "5");
    QTest::keyClick(editor->textBox(), Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(g->textMatrix(rowOf(*s, "T1"), 3), "75");
    g->setCurrent(rowOf(*s, "T3"), 4);
    QTest::keyClicks(g, "X");
    QTest::keyClicks(child<QLineEdit>(s, "txtedit"), "-9");
    // A click on another cell leaves the edited one with what was typed.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->cellGeometry(rowOf(*s, "T2"), 4, g->viewport()).center());
    EXPECT_EQ(g->textMatrix(rowOf(*s, "T3"), 4), "X-9");

    prompts.expectMessage("Are You sure You Want to save the Data", ui::No);
    child<QPushButton>(s, "Command2")->click();
    EXPECT_EQ(count("select count(*) from PanelRate where Panel = 'NEW'"), 1);
    prompts.expectMessage("Are You sure You Want to save the Data", ui::Yes);
    child<QPushButton>(s, "Command2")->click();
    QApplication::processEvents();
    // The deletion may wait for a later turn of the event loop, so a hidden screen counts as
    // closed too. From here on s and g may point to nothing, and the checks read the database
    // alone.
    EXPECT_TRUE(alive.isNull() || !alive->isVisible()) << "the screen closes after a save";
    EXPECT_EQ(count("select count(*) from PanelRate where Panel = 'NEW'"), 3)
        << "the two tests typed get their rows, the other test keeps its own";
    EXPECT_EQ(value("select Rate from PanelRate where Panel = 'NEW' and tcode = 'T1'"), "75");
    EXPECT_EQ(count("select count(*) from PanelRate where Panel = 'NEW' and tcode = 'T2'"), 0)
        << "a test left alone is not written";
    EXPECT_EQ(value("select ptestcode from PanelRate where Panel = 'NEW' and tcode = 'T3'"), "X-9");
    EXPECT_EQ(value("select Rate from PanelRate where Panel = 'NEW' and tcode = 'T3'"), "-1")
        << "a new row of a code alone has no rate of its own";
    EXPECT_EQ(value("select Rate from PanelRate where Panel = 'NEW' and tcode = 'T4'"), "5");
    EXPECT_EQ(count("select count(*) from PanelRate where Panel = 'CGHS'"), 3);
}

TEST_F(PanelRates, ImportTakesAnotherPanelsRatesWithoutInventingPrices) {
    ScriptedPrompter prompts;
    FrmPanelRate s;
    s.show();
    refresh(s, "NEW");
    // The 9 serves twice: it must survive Esc, and it must go blank once CGHS, which has no row
    // for P1, is imported.
    s.grid()->setTextMatrix(rowOf(s, "P1"), 3, "9");
    whenListShows([](QWidget* w) {
        QTest::keyClick(w->findChild<QTableView*>("DataGrid1"), Qt::Key_Escape);
    });
    child<QPushButton>(&s, "Command6")->click();
    EXPECT_EQ(s.grid()->textMatrix(rowOf(s, "P1"), 3), "9") << "Esc changes nothing";
    whenListShows([](QWidget* w) { chooseRow(w, 0); });  // CGHS, before NEW
    child<QPushButton>(&s, "Command6")->click();
    EXPECT_EQ(listed(s), QStringList({"T2=", "T1=80", "T3=0", "P1=", "K1=", "G1="}))
        << "a test the other panel has no rate for gets none, not 0";
    prompts.allowAnyMessage(ui::No);
}

TEST_F(PanelRates, SortingByAColumnLetsTheListBeSearched) {
    ScriptedPrompter prompts;
    FrmPanelRate s;
    s.show();
    {
        // Before anything is listed there is no column to search.
        bool details = false;
        auto* timer = new QTimer;
        // This timer waits for the error's detail window instead of the list. It holds details by
        // reference, so it has to fire before the block ends, which the check on details confirms.
        QObject::connect(timer, &QTimer::timeout, timer, [timer, &details] {
            if (QWidget* w = QApplication::activeModalWidget();
                w && w->objectName() == "frmDetailError") {
                details = true;
                w->close();
                timer->deleteLater();
            }
        });
        timer->start(10);
        prompts.expectMessage(
            "Item cannot be found in the collection corresponding to the requested name or "
            "ordinal.");
        child<QPushButton>(&s, "Command5")->click();
        EXPECT_EQ(prompts.asked().back().title, "Error While Searching");
        EXPECT_TRUE(details);
    }
    refresh(s, "CGHS");
    prompts.expectMessage("Dbl Click the column and then find");
    child<QPushButton>(&s, "Command5")->click();
    s.grid()->setCurrent(1, 1);
    // The key handler is given no position and works on the current cell, so the cell in row 1,
    // column 1 has to be made current first.
    s.RateGridKey(32);  // a double-click on the Name caption's sort row
    EXPECT_EQ(s.orderText(), "Name");
    EXPECT_EQ(listed(s).first(), "T3=0") << "Albumin first";
    box(&s, "FndTxt")->setText("BL");
    child<QPushButton>(&s, "Command5")->click();
    // By name the list runs Albumin, Bilirubin, blood sugar. "BL" passes over Bilirubin, and the
    // hit is shown by making its row the current one.
    EXPECT_EQ(s.grid()->textMatrix(s.grid()->row(), 0), "T2") << "blood sugar, in any letter case";
    box(&s, "FndTxt")->setText("zz");
    prompts.expectMessage("Value Not found");
    child<QPushButton>(&s, "Command5")->click();
    prompts.allowAnyMessage(ui::No);
}

TEST_F(PanelRates, ClosingAsksToSaveAndAPanelIsNeeded) {
    ScriptedPrompter prompts;
    auto* s = new FrmPanelRate;
    s->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<FrmPanelRate> alive = s;
    s->show();
    // Yes starts a save, the save stops for want of a panel code, and the screen still closes
    // without writing.
    prompts.expectMessage("Do You want to save the current Data", ui::Yes)
        .expectMessage("First of all select the panel code");
    s->activateWindow();
    // The focus set next needs an active window, and without the focus the Esc key would not
    // arrive as a user's key press in that box.
    ASSERT_TRUE(QTest::qWaitForWindowActive(s));
    box(s, "Text1")->setFocus();
    QTest::keyClick(box(s, "Text1"), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
    EXPECT_EQ(prompts.asked().front().title, "Save Data");
    // Four rows are what SetUp wrote: three for CGHS and one for NEW.
    EXPECT_EQ(count("select count(*) from PanelRate"), 4);
}

}  // namespace
