// The worksheet: many lab numbers on one grid, typed cell by cell and saved together.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "ResultsFixture.h"
#include "app/booking/LabCancellation.h"
#include "app/results/frmgridperform.h"
#include "app/shell/MDIForm1.h"
#include "controls/datepicker/zvDate.h"
#include "platform/rtf/Rtf.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "support/RichTextEditorAnswers.h"

using namespace resultstest;
using results::frmgridperform;

namespace {

// Parametrised tests of the worksheet screen, from choosing labs and tests to what a save leaves
// in the tables. SetUp books two lab numbers that share some tests, so the test-wise grid has both
// filled cells and cells without a record. screen() opens a window with its dates set, shown()
// also builds the grid, and typeInto() types into the cell that cellOf() finds. A typed value
// stays in its editor until a key or a change of cell commits it; from there it reaches the
// field's record and, with cmdsave, the database. Expected messages are queued before the action
// that raises them.
class Worksheet : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        // The base SetUp may have skipped or failed; nothing below can be seeded then.
        if (IsSkipped() || HasFatalFailure()) return;
        head("H1", "Haematology", 1);
        head("H2", "Biochemistry", 2);
        // Haemoglobin is the numeric test with a range, 10 to 12, which the colour, label and
        // number checks lean on.
        test("HB", "Haemoglobin", "H1", 1, {{"lbound", "10"}, {"ubound", "12"}});
        test("PCV", "Packed Cell Volume", "H1", 2);
        // The second option is a blank on purpose: the choice box has to leave it out and offer
        // two entries, not three.
        test("BG", "Blood Group", "H1", 3,
             {{"Option1", "A+"}, {"Option2", " "}, {"Option3", "B+"}});
        // The default of 90 is what a Null result of this test shows.
        test("SUG", "Blood Sugar", "H2", 1, {{"defval", "90"}});
        patient("P1", 30, "M");
        patient("P2", 40, "F");
        booking("L1", "P1", {"HB", "PCV", "BG", "SUG"});
        // L2 goes without PCV and BG, so their cells in its row have no record behind them.
        booking("L2", "P2", {"HB", "SUG"});
    }
    // Takes the marks off and switches off save and cancel before closing, so that no window asks
    // about unsaved results. The windows are deleted here, ahead of the base class's own cleanup.
    void TearDown() override {
        for (frmgridperform* w : open_) {
            // A QPointer turns null when its window was already deleted.
            if (!w) continue;
            for (const auto& f : w->COllTest) f->inWorksheetViewisUpdated = false;
            w->Command1->setEnabled(false);
            w->cmdsave->setEnabled(false);
            w->close();
            delete w;
        }
        ResultsTest::TearDown();
    }
    // Gives an open window with the day set and no grid yet, for tests that choose a head, tests
    // or rights before clicking cmdShow. The window goes on the open_ list, so TearDown closes and
    // deletes it.
    frmgridperform* screen() {
        auto* w = new frmgridperform;
        open_.push_back(w);
        w->show();
        QApplication::setActiveWindow(w);
        w->zvfdate->setValue(base::DateTime::fromParts(2024, 3, 5));
        w->zvtdate->setValue(base::DateTime::fromParts(2024, 3, 5));
        return w;
    }
    frmgridperform* shown(bool patientWise = false, int pairs = 4) {
        frmgridperform* w = screen();
        if (patientWise) {
            // A real click on the option lets the screen react as it does for a user and enable
            // the column box, before a pair count is set.
            QTest::mouseClick(w->optpatient, Qt::LeftButton);
            w->cmbcolselect->setCurrentText(QString::number(pairs));
        }
        click(w, "cmdShow");
        return w;
    }
    // The cell of a lab number and test code in the test-wise layout.
    static QPoint cellOf(frmgridperform* w, const QString& labno, const QString& code) {
        // The positions in the records are filled by the build, so this gives results only after
        // cmdShow. The point is x for the column and y for the row, which is why callers pass y
        // first. Without a record it is (-1, -1).
        for (const auto& f : w->COllTest)
            if (f->labno == labno && f->FLDNAME == code)
                return {f->inWorksheetViewColno, f->inWorksheetViewRowno};
        return {-1, -1};
    }
    // Starts typing a value the way a user does: the first key goes to the grid, which opens the
    // box or the choice list, and the others go to whatever then has the focus. The editor is left
    // open, so the caller commits with Return, Tab or a move to another cell.
    static void typeInto(frmgridperform* w, const QString& labno, const QString& code,
                         const QString& text) {
        const QPoint p = cellOf(w, labno, code);
        w->fg1->setFocus();
        w->fg1->setCurrentCell(p.y(), p.x());
        QTest::keyClicks(w->fg1, text.left(1));
        QWidget* editor = w->txtedit->isVisible() ? static_cast<QWidget*>(w->txtedit)
                                                  : static_cast<QWidget*>(w->cmbedit);
        // With neither editor open the cell refused the edit, and the remaining keys must not go
        // to the grid.
        if (!editor->isVisible()) return;
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    }
    // The windows this test opened through screen(). Guarded pointers, because a window may be
    // gone before TearDown comes to it.
    std::vector<QPointer<frmgridperform>> open_;
};

// Keys depend on the active window and the focus, so both are set first; several worksheets may be
// open at once.
void pressKey(QWidget* w, Qt::Key key) {
    QApplication::setActiveWindow(w->window());
    w->setFocus();
    QTest::keyClick(w, key);
}

// Makes the cell current and lets events run before its place is measured, as the grid may scroll
// to it. The press goes ahead of the double click because a Qt item view takes a double click only
// on the cell it last saw pressed.
void doubleClickCell(ui::Grid* g, int row, int col) {
    g->setCurrent(row, col);
    QApplication::processEvents();
    const QPoint at = g->cellGeometry(row, col, g->viewport()).center();
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
}

TEST_P(Worksheet, OpensFromTheMenuOnceAClickAndRemembersThePrintSettings) {
    shell::MDIForm1 main;
    main.show();
    QAction* menu = main.menuAction("Labtestview");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isEnabled());
    main.runMenu("Labtestview");
    // Each run of the menu opens a window of its own and does not bring the first to the front.
    main.runMenu("Labtestview");
    const auto screens = main.findChildren<frmgridperform*>();
    ASSERT_EQ(screens.size(), 2);
    frmgridperform* w = screens[0];
    EXPECT_EQ(w->windowTitle(), "Worksheet View");
    for (QWidget* c :
         std::initializer_list<QWidget*>{w->zvfdate, w->zvtdate, w->txthead, w->cmdSelecttests,
                                         w->cmdShow, w->opttest, w->optpatient})
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
    // Before a build there is nothing to save, cancel or print, and the pair count belongs to the
    // patient-wise layout, which is not chosen yet.
    for (QWidget* c :
         std::initializer_list<QWidget*>{w->cmdsave, w->Command1, w->Cmdprint, w->cmbcolselect})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_FALSE(w->fg1->isVisible());
    EXPECT_EQ(w->cmbcolselect->count(), 6);
    EXPECT_EQ(w->cmbcolselect->itemText(0), "3");
    EXPECT_EQ(w->cmbcolselect->currentText(), "4");
    EXPECT_TRUE(w->opttest->isChecked());

    // F5 shows the print settings; closing stores them for the next window.
    pressKey(w->opttest, Qt::Key_F5);
    EXPECT_TRUE(w->frameAdjustwidth->isVisible());
    EXPECT_EQ(w->frameAdjustwidth->pos(), QPoint(264, 168));
    w->Chkextraspace->setChecked(true);
    // The same key hides the settings again; the choice made in them stays.
    pressKey(w->opttest, Qt::Key_F5);
    EXPECT_FALSE(w->frameAdjustwidth->isVisible());
    pressKey(w->opttest, Qt::Key_Escape);
    settle();
    main.runMenu("Labtestview");
    // The second window from the start is still open with its own box unchecked, so it is passed
    // over. The first is closed, which leaves the new window to tell whether the setting came
    // back.
    bool restored = false;
    for (frmgridperform* s : main.findChildren<frmgridperform*>())
        if (s != screens[1] && s->isVisible()) restored = s->Chkextraspace->isChecked();
    EXPECT_TRUE(restored);
}

TEST_P(Worksheet, TheControlsAboveTheGridDoNotOverlap) {
    frmgridperform* w = screen();
    QList<QWidget*> shown;
    // Only direct children are compared, as their rectangles share one coordinate system; a nested
    // control always lies within its container.
    for (QWidget* c : w->Frame1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (c->isVisible()) shown << c;
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << shown[i]->objectName().toStdString() << " and "
                << shown[j]->objectName().toStdString();
    // The wrapped caption of the column count is shown whole.
    const QRect need = w->Label9->fontMetrics().boundingRect(QRect(0, 0, w->Label9->width(), 1000),
                                                             Qt::TextWordWrap, w->Label9->text());
    // The wrapped text was measured at the label's own width with plenty of height, so the height
    // needed follows from the line breaks.
    EXPECT_GE(w->Label9->height(), need.height());
}

// Three ways in which cmdShow must refuse. Each leaves the window as before: the button still on,
// nothing to save and no records read.
TEST_P(Worksheet, ShowRefusesWithoutTheRightOrALabOrWithDatesTheWrongWayRound) {
    struct Case {
        const char* what;
        // Brings about the one thing that is wrong, after the window has opened with valid dates.
        std::function<void(frmgridperform*)> arrange;
        const char* message;
    };
    const Case cases[] = {
        {"no view right",
         [this](frmgridperform*) {
             core::app().currentUserRole = "USER";
             insert("userrole", {{"username", "tester"}, {"role", "USER"}});
             insert("userperm", {{"username", "tester"}, {"actcode", "PT"}, {"allowview", "N"}});
         },
         "Sorry You are not authorized to View Work Sheet"},
        {"selected without a lab", [](frmgridperform* w) { w->optLabSelected->setChecked(true); },
         "Please select atleast one Lab"},
        {"from after to",
         [](frmgridperform* w) { w->zvfdate->setValue(base::DateTime::fromParts(2024, 3, 6)); },
         " Please enter correct date Entry "},
    };
    for (const Case& c : cases) {
        // Takes back what the first case did to the user's rights, or its refusal would answer for
        // the later cases as well.
        exec("delete from userperm");
        exec("delete from userrole");
        core::app().currentUserRole = "MANAGER";
        frmgridperform* w = screen();
        c.arrange(w);
        prompts.expectMessage(c.message);
        click(w, "cmdShow");
        EXPECT_EQ(prompts.messages().last(), c.message) << c.what;
        EXPECT_TRUE(w->cmdShow->isEnabled()) << c.what;
        EXPECT_FALSE(w->cmdsave->isEnabled()) << c.what;
        EXPECT_TRUE(w->COllTest.empty()) << c.what;
    }
    // The dates' refusal leaves the grid empty and the focus on the first date.
    EXPECT_EQ(open_.back()->fg1->rows(), 4);
    // The date control may pass the focus on to a part inside it, so either counts. The last
    // window opened is the one of the dates case.
    EXPECT_TRUE(open_.back()->zvfdate->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == open_.back()->zvfdate);
}

TEST_P(Worksheet, TestWiseGridHasAColumnPerTestAndARowPerLabNumber) {
    // A profile row, a test without a library row and a blank ispf never show.
    test("PRF", "Profile", "H1", 9, {{"ispf", "Y"}});
    test("BLK", "Blank", "H1", 8, {{"ispf", ""}});
    // These rows go straight into labtest, so L2 has them although none may become a column. NOLIB
    // has no row in testlib at all.
    insert("labtest", {{"labno", "L2"}, {"tcode", "PRF"}, {"bcode", "PRF"}, {"isperf", "N"}});
    insert("labtest", {{"labno", "L2"}, {"tcode", "BLK"}, {"bcode", "BLK"}, {"isperf", "N"}});
    insert("labtest", {{"labno", "L2"}, {"tcode", "NOLIB"}, {"bcode", "NOLIB"}, {"isperf", "N"}});
    // A booking outside the day gives no row.
    booking("L3", "P1", {"HB"});
    exec("update labm set tdate = ? where labno = 'L3'", {base::DateTime::fromParts(2024, 3, 6)});
    // 12.1 lies over the upper bound of 12 and has to show red; the 11 given to L1 is within the
    // range and stays black.
    exec("update labtest set tval = '12.1' where labno = 'L2' and tcode = 'HB'");
    // Two blanks are a stored value, not a Null: the cell shows them as they are and no default
    // takes their place.
    exec("update labtest set tval = '  ', isperf = 'N' where labno = 'L1' and tcode = 'PCV'");
    exec("update labtest set tval = '11' where labno = 'L1' and tcode = 'HB'");
    exec("update labtest set tval = null where tcode = 'SUG'");

    frmgridperform* w = shown();
    ui::Grid* g = w->fg1;
    EXPECT_TRUE(g->isVisible());
    // The fixed rows carry the head, the code and the name of each test.
    EXPECT_EQ(g->fixedRows(), 3);
    EXPECT_EQ(g->fixedCols(), 2);
    EXPECT_EQ(g->colWidth(1), 2500);
    // Columns 2 and 3 have no width, so the visible tests begin at column 4.
    EXPECT_EQ(g->colWidth(2), 0);
    EXPECT_EQ(g->colWidth(3), 0);
    // Three fixed rows, one empty row and two lab numbers make 6; four leading columns and four
    // tests make 8.
    EXPECT_EQ(g->rows(), 6);
    EXPECT_EQ(g->cols(), 8);
    EXPECT_EQ(g->textMatrix(3, 0), "");
    // Heads in their order, the lab numbers in the order first met.
    const QStringList codes{"HB", "PCV", "BG", "SUG"};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(g->textMatrix(1, 4 + c), codes[c]);
    EXPECT_EQ(g->textMatrix(0, 4), "Haematology");
    EXPECT_EQ(g->textMatrix(0, 7), "Biochemistry");
    EXPECT_EQ(g->textMatrix(2, 5), "Packed Cell Volume");
    // A test column is wide enough for its name.
    EXPECT_GE(ui::twipsToPixels(g->colWidth(5)),
              g->fontMetrics().horizontalAdvance("Packed Cell Volume"));
    // The three Haematology tests share one head cell; Biochemistry with its one test gets a span
    // of 1.
    EXPECT_EQ(g->columnSpan(0, 4), 3);
    // The head shows once over its columns in the frozen header too.
    EXPECT_EQ(g->headerSpan(4), 3);
    EXPECT_EQ(g->headerSpan(7), 1);
    EXPECT_EQ(g->textMatrix(4, 0), "L1");
    EXPECT_EQ(g->textMatrix(4, 1), " Patient P1");
    EXPECT_EQ(g->textMatrix(5, 0), "L2");
    EXPECT_EQ(g->textMatrix(4, 4), "11");
    EXPECT_EQ(g->textMatrix(4, 5), "  ");
    // A Null result shows the default its record holds.
    EXPECT_EQ(g->textMatrix(4, 7), "90");
    EXPECT_EQ(g->textMatrix(5, 5), "");  // not booked: no record
    // A cell of a test that was not booked has no record, so getTestCap gives null and a caller
    // has to check for it.
    EXPECT_EQ(w->getTestCap(5, 5), nullptr);
    // Four records for L1 and two for L2. The rows added for L2 above and the booking of the next
    // day are not among them.
    ASSERT_EQ(w->COllTest.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(w->COllTest[size_t(i)]->no, i + 1);
    const results::TESTCAPS* pcv = w->getTestCap(4, 5);
    ASSERT_NE(pcv, nullptr);
    EXPECT_EQ(pcv->ISPERF, "N");
    EXPECT_EQ(w->getTestCap(4, 7)->ISPERF, "Y");
    EXPECT_EQ(w->getTestCap(4, 7)->CURRVAL, "90");
    // A test with options gets the type C, which is the one edited through the choice box.
    EXPECT_EQ(w->getTestCap(4, 6)->typ, "C");
    EXPECT_EQ(w->getTestCap(4, 4)->LBND, "10");
    // Abnormal red, normal black.
    EXPECT_EQ(g->cellForeColor(5, 4), QColor(255, 0, 0));
    EXPECT_EQ(g->cellForeColor(4, 4), QColor(0, 0, 0));
    EXPECT_EQ(g->cellBackColor(4, 4), QColor(255, 255, 255));
    // The state after a build.
    EXPECT_FALSE(w->cmdShow->isEnabled());
    // The inputs are locked while a grid stands, so the selection on the screen stays the one the
    // grid was built from.
    EXPECT_FALSE(w->txthead->isEnabled());
    EXPECT_TRUE(w->cmdsave->isEnabled());
    EXPECT_TRUE(w->Command1->isEnabled());

    // The detail labels follow the current cell; a cell without a record clears
    // them but the lab number.
    g->setCurrentCell(5, 4);
    EXPECT_EQ(w->lbllabno->text(), "L2");
    EXPECT_EQ(w->lbltestname->text(), "Haemoglobin");
    // The range label is put together from the two bounds.
    EXPECT_EQ(w->lblNormalRange->text(), "10-12");
    g->setCurrentCell(5, 1);
    EXPECT_EQ(w->lbllabno->text(), "L2");
    EXPECT_EQ(w->lbltestname->text(), "");
    EXPECT_EQ(w->lblNormalRange->text(), "");
}

// Head and chosen tests work together: a chosen code is replaced by its members from testlibtr,
// and lab numbers without a test left get no row.
TEST_P(Worksheet, HeadAndChosenTestsNarrowTheSelection) {
    // A chosen profile stands for its members.
    test("CBC", "Blood Count", "H1", 5, {{"ispf", "Y"}});
    insert("testlibtr", {{"mcode", "CBC"}, {"scode", "PCV"}, {"sno", 1}});
    // HB is listed as a member of itself, which is how a single test can be chosen.
    insert("testlibtr", {{"mcode", "HB"}, {"scode", "HB"}, {"sno", 1}});
    struct Case {
        const char* what;
        const char* head;
        QStringList tests;
        int rows;
        int cols;
    };
    // The counts are 4 rows plus the lab numbers and 4 columns plus the tests. CBC stands for PCV,
    // which only L1 has: 5 and 5. HB is booked for both: 6 and 5. BG has no row in testlibtr, so
    // nothing is left: 4 and 4.
    const Case cases[] = {
        {"every head", "", {}, 6, 8},
        {"one head", "H1", {}, 6, 7},
        {"a profile's members", "H1", {"CBC"}, 5, 5},
        {"a test of its own", "H1", {"HB"}, 6, 5},
        {"tests with no members", "H1", {"BG"}, 4, 4},
    };
    for (const Case& c : cases) {
        frmgridperform* w = screen();
        w->txthead->setText(c.head);
        for (const QString& t : c.tests) w->collmaintest->add(t);
        click(w, "cmdShow");
        EXPECT_EQ(w->fg1->rows(), c.rows) << c.what;
        EXPECT_EQ(w->fg1->cols(), c.cols) << c.what;
    }
}

// In this layout a lab number runs over as many rows as its tests need, each with N pairs of name
// and value.
TEST_P(Worksheet, PatientWiseRowsHoldNPairsEachRepeatingTheLabNumber) {
    QStringList seven;
    for (int i = 1; i <= 7; ++i) {
        const QString code = QStringLiteral("T%1").arg(i);
        // Orders 11 to 17 put these tests behind Blood Sugar within the same head.
        test(code, QStringLiteral("Test %1").arg(i), "H2", 10 + i);
        seven << code;
    }
    booking("L9", "P2", seven);
    frmgridperform* w = screen();
    QTest::mouseClick(w->optpatient, Qt::LeftButton);
    EXPECT_TRUE(w->cmbcolselect->isEnabled());
    w->cmbcolselect->setCurrentText("3");
    w->txthead->setText("H2");
    click(w, "cmdShow");
    ui::Grid* g = w->fg1;
    // Four leading columns and three pairs of two make 10.
    EXPECT_EQ(g->cols(), 10);
    EXPECT_TRUE(g->horizontalHeader()->isHidden());
    // The row that holds the codes in the test-wise layout is hidden here.
    EXPECT_TRUE(g->isRowHidden(1));
    // L1 and L2 have one test of the head each, L9 seven: 3, 3, 1.
    ASSERT_EQ(g->rows(), 4 + 1 + 1 + 3);
    EXPECT_EQ(g->textMatrix(6, 0), "L9");
    EXPECT_EQ(g->textMatrix(8, 0), "L9");
    EXPECT_EQ(g->textMatrix(8, 1), " Patient P2");
    EXPECT_EQ(g->textMatrix(6, 4), "Test 1");
    // Names stand in columns 4, 6 and 8, so column 8 of L9's second row is the third pair there:
    // Test 6.
    EXPECT_EQ(g->textMatrix(7, 8), "Test 6");
    EXPECT_EQ(g->textMatrix(8, 4), "Test 7");
    // The last row has one test, and its other pairs stay empty.
    EXPECT_EQ(g->textMatrix(8, 6), "");
    // The lab number is written in each of the three rows but shown as one merged cell.
    EXPECT_EQ(g->rowSpan(6, 0), 3);
    EXPECT_EQ(g->colWidth(4), 3000);
    // A lab number and code that are not on the sheet give column 0, which is no test column.
    EXPECT_EQ(w->getcolnoPatient("X", "X", "", 6), 0);
    // The record hangs on the value cell of a pair; the name cell beside it has none.
    EXPECT_EQ(w->getTestCap(6, 4), nullptr);
    EXPECT_EQ(w->getTestCap(6, 5)->FLDNAME, "T1");
    // Cancel gives back the inputs and the column count.
    click(w, "Command1");
    EXPECT_TRUE(w->cmbcolselect->isEnabled());
    EXPECT_FALSE(w->fg1->isVisible());
}

TEST_P(Worksheet, AMemberOfACompositeShowsItsCompositePatientWise) {
    test("LFT", "Liver Profile", "H2", 9, {{"ispf", "Y"}});
    exec("update testlib set ispf = 'Y' where code = 'LFT'");
    // bcode says under which code a test was booked. Pointing it at the composite makes the sugar
    // test a member of it for L2 only.
    exec("update labtest set bcode = 'LFT' where labno = 'L2' and tcode = 'SUG'");
    insert("testlibtr", {{"mcode", "LFT"}, {"scode", "SUG"}, {"sno", 1}});
    frmgridperform* w = shown(true, 4);
    const QPoint p = cellOf(w, "L2", "SUG");
    // cellOf gives the value cell, so the name is one column to its left. The composite's name
    // follows the test's own in brackets.
    EXPECT_EQ(w->fg1->textMatrix(p.y(), p.x() - 1), "Blood Sugar(Liver Profile)");
}

// Follows typed values from the editor to the record and into the tables, with the marks that
// decide which fields a save looks at.
TEST_P(Worksheet, TypedValuesAreCommittedMarkedAndSavedInOneGo) {
    // Order 0 puts the heading in front of the other tests of its head, so it lies to the left of
    // the cell typed in.
    test("SH", "Differential", "H1", 0, {{"TestType", "SUB HEADING"}});
    insert("labtest",
           {{"labno", "L1"}, {"tcode", "SH"}, {"bcode", "SH"}, {"isperf", "N"}, {"isprnt", "N"}});
    exec("update labtest set tval = '45' where labno = 'L1' and tcode = 'PCV'");
    frmgridperform* w = shown();
    // Typing on a text cell opens the box with the key alone, in place of the value.
    const QPoint pcv = cellOf(w, "L1", "PCV");
    w->fg1->setFocus();
    w->fg1->setCurrentCell(pcv.y(), pcv.x());
    QTest::keyClicks(w->fg1, "6");
    ASSERT_TRUE(w->txtedit->isVisible());
    EXPECT_EQ(w->txtedit->text(), "6");
    // The box holds only the 6 typed, so one BackSpace empties it and 438 is the whole value.
    QTest::keyClick(w->txtedit, Qt::Key_Backspace);
    QTest::keyClicks(w->txtedit, "438");
    QTest::keyClick(w->txtedit, Qt::Key_Return);  // down to L2
    EXPECT_FALSE(w->txtedit->isVisible());
    EXPECT_EQ(w->fg1->textMatrix(pcv.y(), pcv.x()), "438");
    results::TESTCAPS* f = w->getTestCap(pcv.y(), pcv.x());
    EXPECT_EQ(f->CURRVAL, "438");
    EXPECT_TRUE(f->inWorksheetViewisUpdated);
    // Fields of the lab number to the left are marked; those right are not.
    EXPECT_TRUE(w->getTestCap(pcv.y(), cellOf(w, "L1", "SH").x())->inWorksheetViewisUpdated);
    EXPECT_TRUE(w->getTestCap(pcv.y(), cellOf(w, "L1", "HB").x())->inWorksheetViewisUpdated);
    // BG lies to the right of PCV and keeps its mark off, so committing a value does not touch
    // fields the user has yet to reach.
    EXPECT_FALSE(w->getTestCap(pcv.y(), cellOf(w, "L1", "BG").x())->inWorksheetViewisUpdated);

    // A choice cell offers the options that are not blank, and takes any text.
    const QPoint bg = cellOf(w, "L1", "BG");
    w->fg1->setCurrentCell(bg.y(), bg.x());
    QTest::keyClicks(w->fg1, "O");
    ASSERT_TRUE(w->cmbedit->isVisible());
    // A+ and B+ remain of the three options, and B+ moves up to index 1.
    EXPECT_EQ(w->cmbedit->count(), 2);
    EXPECT_EQ(w->cmbedit->itemText(1), "B+");
    // O- is not among the options. The box is left open here, so the save has to commit it.
    w->cmbedit->setCurrentText("O-");

    // A value still open in its editor is saved too.
    prompts.expectMessage("Data Saved");
    click(w, "cmdsave");
    EXPECT_EQ(stored("L1", "PCV", "tval"), "438");
    EXPECT_EQ(stored("L1", "PCV", "isperf"), "Y");
    EXPECT_EQ(stored("L1", "BG", "tval"), "O-");
    // A heading has no result of its own; the mark alone makes it performed, unlike a test without
    // a value.
    EXPECT_EQ(stored("L1", "SH", "isperf"), "Y");
    EXPECT_EQ(stored("L1", "HB", "isperf"), "N");  // marked, but without a value
    EXPECT_EQ(stored("L2", "HB", "isperf"), "N");
    // A save sets isuploaded back to 0 for the lab number.
    EXPECT_EQ(lab.number("select isuploaded from labm where labno = 'L1'"), 0);
    // The reset: the grid hidden, the inputs back, its records kept for the prints.
    EXPECT_FALSE(w->fg1->isVisible());
    EXPECT_TRUE(w->cmdShow->isEnabled());
    EXPECT_FALSE(w->cmdsave->isEnabled());
    EXPECT_FALSE(w->COllTest.empty());
}

// A filled cell edited from the keyboard loses one character a BackSpace, the
// first included; a double click opens a value or a choice as it stands.
TEST_P(Worksheet, BackSpaceDeletesOneCharacterAndADoubleClickOpensTheCellAsItIs) {
    exec("update labtest set tval = '9999' where labno = 'L1' and tcode = 'PCV'");
    exec("update labtest set tval = '11' where labno = 'L1' and tcode = 'HB'");
    exec("update labtest set tval = 'B+' where labno = 'L1' and tcode = 'BG'");
    frmgridperform* w = shown();
    const QPoint pcv = cellOf(w, "L1", "PCV");
    w->fg1->setFocus();
    w->fg1->setCurrentCell(pcv.y(), pcv.x());
    // BackSpace on the grid itself opens the box with the stored value less its last character:
    // 9999 becomes 999.
    QTest::keyClick(w->fg1, Qt::Key_Backspace);
    ASSERT_TRUE(w->txtedit->isVisible());
    EXPECT_EQ(w->txtedit->text(), "999");
    // Three more empty the box, and what is typed next is the whole value.
    for (int i = 0; i < 3; ++i) QTest::keyClick(w->txtedit, Qt::Key_Backspace);
    QTest::keyClicks(w->txtedit, "45");
    QTest::keyClick(w->txtedit, Qt::Key_Return);
    EXPECT_EQ(w->fg1->textMatrix(pcv.y(), pcv.x()), "45");

    const QPoint hb = cellOf(w, "L1", "HB");
    doubleClickCell(w->fg1, hb.y(), hb.x());
    ASSERT_TRUE(w->txtedit->isVisible());
    EXPECT_EQ(w->txtedit->text(), "11");
    // The box opens with the caret behind the value, so .5 makes 11.5 out of 11.
    QTest::keyClicks(w->txtedit, ".5");
    QTest::keyClick(w->txtedit, Qt::Key_Return);
    EXPECT_EQ(w->fg1->textMatrix(hb.y(), hb.x()), "11.5");

    const QPoint bg = cellOf(w, "L1", "BG");
    doubleClickCell(w->fg1, bg.y(), bg.x());
    ASSERT_TRUE(w->cmbedit->isVisible());
    EXPECT_EQ(w->cmbedit->currentText(), "B+");
}

// The save is one unit: when the update of labm fails, no result of either lab number is stored,
// and the typed values stay on the grid to be saved again.
TEST_P(Worksheet, AFailedSaveWritesNothingAndKeepsTheGrid) {
    frmgridperform* w = shown();
    typeInto(w, "L1", "PCV", "40");
    typeInto(w, "L2", "HB", "13");
    // Moving to the name column closes the open editor and commits its value, so both values stand
    // in their records before the save.
    w->fg1->setCurrentCell(4, 1);
    lab.failOn("labm", "update");
    prompts.expectMessageContaining("The results were not saved");
    click(w, "cmdsave");
    EXPECT_EQ(stored("L1", "PCV", "tval"), "");
    EXPECT_EQ(stored("L2", "HB", "tval"), "");
    EXPECT_TRUE(w->fg1->isVisible());
    EXPECT_TRUE(w->cmdsave->isEnabled());
    EXPECT_EQ(w->fg1->textMatrix(cellOf(w, "L1", "PCV").y(), cellOf(w, "L1", "PCV").x()), "40");
}

// A save leaves the lab numbers it may not change and says why, and stores the
// others: one approved by another user, and one another desk cancelled while its
// results stood typed.
TEST_P(Worksheet, ASaveLeavesLabNumbersTheUserMayNotChangeAndSaysWhy) {
    const struct {
        const char* name;
        // Runs after the results are typed and before the save, so the grid was built while L2
        // could still be changed.
        std::function<void()> meanwhile;
        const char* why;
    } cases[] = {
        {"approved by another",
         [&] {
             // The approval is by a user other than the one at the worksheet, which is what bars
             // the change.
             insert("Lab_Approval_Selection_Details",
                    {{"labno", "L2"}, {"ApprovalUser", "chief"}, {"Status", "Y"}});
         },
         "User who approved this Report can only modify it."},
        {"cancelled at another desk",
         [&] {
             // The cancellation goes through a connection of its own, as it would from another
             // desk.
             const db::ConnectionPtr other = lab.openDesk();
             ASSERT_TRUE(booking::CancelLabBooking("L2", "wrong patient", other.get()));
         },
         "This Lab no has been canceled, so it can't be edit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share L1 and L2, so the approval, the cancellation and the stored results of
        // the round before are taken back first.
        exec("delete from Lab_Approval_Selection_Details");
        exec("update labm set CancelLab = 0 where labno = 'L2'");
        exec("update labtest set tval = '', isperf = 'N' where labno in ('L1', 'L2')");
        frmgridperform* w = shown();
        typeInto(w, "L1", "PCV", "40");
        typeInto(w, "L2", "HB", "13");
        w->fg1->setCurrentCell(4, 1);
        c.meanwhile();
        // The refusal is told first, with lab number and reason, and the usual message follows for
        // what was stored.
        prompts.expectMessage(
            QStringLiteral("The results of these lab numbers were not saved:\nL2: ") + c.why);
        prompts.expectMessage("Data Saved");
        click(w, "cmdsave");
        // L1 is saved although L2 in the same save is not.
        EXPECT_EQ(stored("L1", "PCV", "tval"), "40");
        EXPECT_EQ(stored("L2", "HB", "tval"), "");
        w->close();
    }
}

TEST_P(Worksheet, ACancelledLabNumberRefusesEveryEdit) {
    exec("update labm set CancelLab = 1 where labno = 'L2'");
    frmgridperform* w = shown();
    const QPoint hb = cellOf(w, "L2", "HB");
    // A cancelled row is nearly black, so its text has to be light to be read; the lightness is
    // checked rather than one exact colour.
    EXPECT_EQ(w->fg1->cellBackColor(hb.y(), hb.x()), QColor(1, 0, 0));
    EXPECT_GT(w->fg1->cellForeColor(hb.y(), hb.x()).lightness(), 150);
    w->fg1->setFocus();
    w->fg1->setCurrentCell(hb.y(), hb.x());
    const QString refused = "This Lab no has been canceled, so it can't be edit";
    // One message each for the key, the double click and the right button: each of the three ways
    // into an editor has to refuse by itself.
    prompts.expectMessage(refused).expectMessage(refused).expectMessage(refused);
    QTest::keyClicks(w->fg1, "5");
    EXPECT_FALSE(w->txtedit->isVisible());
    doubleClickCell(w->fg1, hb.y(), hb.x());
    QTest::mouseClick(w->fg1->viewport(), Qt::RightButton, {},
                      w->fg1->visualRect(w->fg1->model()->index(hb.y(), hb.x())).center());
    EXPECT_EQ(prompts.messages().count(refused), 3);
    // A refused edit leaves no mark, so the window can be closed without a question.
    EXPECT_FALSE(w->hasUnsavedChanges());
}

// Escape and the window's own close ask the same question. No keeps window and grid, Yes closes
// and drops the typed value.
TEST_P(Worksheet, ClosingWithChangesAsksAndNoKeepsTheWindow) {
    frmgridperform* w = shown();
    typeInto(w, "L1", "PCV", "40");
    // Commits the typed 40; the question is about fields already changed.
    w->fg1->setCurrentCell(4, 1);
    const QString question =
        "The results changed on this screen are not saved. Close it without saving them?";
    prompts.expectMessage(question, ui::No);
    pressKey(w->fg1, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->fg1->isVisible());
    prompts.expectMessage(question, ui::No);
    w->close();
    EXPECT_TRUE(w->isVisible());
    prompts.expectMessage(question, ui::Yes);
    pressKey(w->fg1, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(stored("L1", "PCV", "tval"), "");
}

TEST_P(Worksheet, DoubleClickAndRightButtonOpenTheirEditors) {
    test("REM", "Remarks", "H1", 4, {{"TestType", "PARAGRAPH"}});
    insert("labtest",
           {{"labno", "L2"}, {"tcode", "REM"}, {"bcode", "REM"}, {"isperf", "N"}, {"isprnt", "N"}});
    frmgridperform* w = shown();
    const QPoint rem = cellOf(w, "L2", "REM");
    // A paragraph's text does not fit a cell, so the grid shows a fixed word in its place.
    EXPECT_EQ(w->fg1->textMatrix(rem.y(), rem.x()), "EDIT");
    QStringList editorTitles;
    // The answers are set up before the clicks: the first editor to open gets the first text, the
    // second the other, and their titles are collected in that order.
    testsupport::typeOverInTurn({"Film normal", "Seen by Dr. Rao"}, &editorTitles);
    w->fg1->setCurrentCell(rem.y(), rem.x());
    doubleClickCell(w->fg1, rem.y(), rem.x());
    EXPECT_EQ(editorTitles, QStringList{"Editing Remarks for  L2"});
    // Without a position the click lands in the middle of the grid, most likely on another cell
    // than the current one.
    QTest::mouseClick(w->fg1->viewport(), Qt::RightButton);
    EXPECT_EQ(editorTitles, (QStringList{"Editing Remarks for  L2", "COMMENTS"}));
    // The comments went to the current cell's field, whatever the pointer is over.
    results::TESTCAPS* f = w->getTestCap(rem.y(), rem.x());
    EXPECT_EQ(rtf::toPlainText(f->CURRVAL), "Film normal");
    EXPECT_EQ(rtf::toPlainText(f->comments), "Seen by Dr. Rao");
    // The marking of fields to the left applies to text written in the editor window too.
    EXPECT_TRUE(w->getTestCap(rem.y(), cellOf(w, "L2", "HB").x())->inWorksheetViewisUpdated);
    prompts.expectMessage("Data Saved");
    click(w, "cmdsave");
    // Both texts are stored as RTF, so they are compared after conversion to plain text.
    EXPECT_EQ(rtf::toPlainText(stored("L2", "REM", "tval")), "Film normal");
    EXPECT_EQ(rtf::toPlainText(stored("L2", "REM", "comments")), "Seen by Dr. Rao");
}

// Another bench saved a cell's test since the worksheet was shown: the save
// stores the other cells, says which it left, and the grid stays with that cell
// showing what is stored.
TEST_P(Worksheet, ACellAnotherBenchSavedMeanwhileIsLeftAndShownAsStored) {
    frmgridperform* w = shown();
    const db::ConnectionPtr other = lab.openDesk();
    // Written through a second connection after the grid was built, so the worksheet still holds
    // the value from before.
    other->execute(
        "update labtest set tval = '11', isperf = 'Y' where labno = 'L1' and "
        "tcode = 'HB'");
    typeInto(w, "L1", "HB", "15");
    typeInto(w, "L1", "PCV", "41");
    // Only the test's name is listed as left; PCV of the same lab number is saved.
    prompts
        .expectMessage("Of these lab numbers the other results were saved:\nL1: " +
                       results::LeftCellsText({"Haemoglobin"}))
        .expectMessage("Data Saved");
    click(w, "cmdsave");
    EXPECT_EQ(stored("L1", "HB", "tval"), "11");
    EXPECT_EQ(stored("L1", "PCV", "tval"), "41");
    EXPECT_TRUE(w->fg1->isVisible()) << "the grid stays";
    const QPoint hb = cellOf(w, "L1", "HB");
    // The typed 15 has given way to the stored 11, and the cell no longer counts as changed.
    EXPECT_EQ(w->fg1->textMatrix(hb.y(), hb.x()), "11");
    EXPECT_FALSE(w->hasUnsavedChanges());
}

// A value typed on a filled cell replaces it (0.1 typed over with 0.2 is 0.2, not
// "0.10.2"); F2 or a double click edits within the value; a numeric test takes a
// number by result entry's rule, keys as the window system delivers them.
TEST_P(Worksheet, ACellTypedOverIsReplacedAndANumericTestTakesANumber) {
    exec("update labtest set tval = '0.1' where labno = 'L1' and tcode = 'HB'");
    exec("update labtest set tval = '2.0' where labno = 'L2' and tcode = 'HB'");
    frmgridperform* w = shown();
    const QPoint hb1 = cellOf(w, "L1", "HB"), hb2 = cellOf(w, "L2", "HB");
    w->fg1->setFocus();
    w->fg1->setCurrentCell(hb1.y(), hb1.x());
    // This key opens the box in place of 0.1, so the box holds "0" when the rest is typed.
    QTest::keyClicks(w->fg1, "0");
    QTest::keyClicks(QApplication::focusWidget(), ".2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // down to L2
    EXPECT_EQ(w->fg1->textMatrix(hb1.y(), hb1.x()), "0.2");
    // Return commits and moves down a row, so the next key already belongs to L2.
    EXPECT_EQ(w->fg1->row(), hb2.y());
    QTest::keyClicks(w->fg1, "3");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w->fg1->textMatrix(hb2.y(), hb2.x()), "3");

    // F2 opens the value as it stands, the caret after it: the keys go on it.
    w->fg1->setFocus();
    w->fg1->setCurrentCell(hb1.y(), hb1.x());
    QTest::keyClick(w->fg1, Qt::Key_F2);
    ASSERT_TRUE(w->txtedit->isVisible());
    EXPECT_EQ(w->txtedit->text(), "0.2");
    // Appending there makes "0.20.2": no number, and refused; the box stays.
    QTest::keyClicks(w->txtedit, "0.2");
    prompts.expectMessage(
        "'0.20.2' is not a number, and Haemoglobin is a numeric test. Type its result again.");
    // A refused value keeps the box open: the current row does not move on, and the cell still
    // shows the last value accepted.
    QTest::keyClick(w->txtedit, Qt::Key_Return);
    EXPECT_TRUE(w->txtedit->isVisible());
    EXPECT_EQ(w->fg1->row(), hb1.y());
    EXPECT_EQ(w->fg1->textMatrix(hb1.y(), hb1.x()), "0.2");
    // A decimal comma is the point.
    w->txtedit->selectAll();
    QTest::keyClicks(w->txtedit, "11,5");
    QTest::keyClick(w->txtedit, Qt::Key_Return);
    EXPECT_FALSE(w->txtedit->isVisible());
    // The comma is turned into a point when the value is committed, so 11,5 is kept as 11.5.
    EXPECT_EQ(w->fg1->textMatrix(hb1.y(), hb1.x()), "11.5");
    // A word is asked about: No keeps it in its box, Yes takes it as typed.
    w->fg1->setCurrentCell(hb2.y(), hb2.x());
    QTest::keyClicks(w->fg1, "h");
    QTest::keyClicks(QApplication::focusWidget(), "aemolysed");
    prompts.expectMessage("Store 'haemolysed' as the result of Haemoglobin, a numeric test?",
                          ui::No);
    // With No nothing is committed; the word stays in its box, and the next Return asks again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(w->txtedit->isVisible());
    prompts.expectMessage("Store 'haemolysed' as the result of Haemoglobin, a numeric test?",
                          ui::Yes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(w->txtedit->isVisible());
    // A double click edits within the value too; "<" and ">" are flagged by their
    // number (the range is 10 to 12).
    doubleClickCell(w->fg1, hb1.y(), hb1.x());
    ASSERT_TRUE(w->txtedit->isVisible());
    EXPECT_EQ(w->txtedit->text(), "11.5");
    w->txtedit->selectAll();
    QTest::keyClicks(w->txtedit, "<5");
    QTest::keyClick(w->txtedit, Qt::Key_Return);
    // "<5" is judged by its 5, which is under the lower bound of 10. The word in the other row has
    // no number to judge and stays black.
    EXPECT_EQ(w->fg1->cellForeColor(hb1.y(), hb1.x()), QColor(255, 0, 0));
    EXPECT_EQ(w->fg1->cellForeColor(hb2.y(), hb2.x()), QColor(0, 0, 0));

    prompts.expectMessage("Data Saved");
    click(w, "cmdsave");
    EXPECT_EQ(stored("L1", "HB", "tval"), "<5");
    EXPECT_EQ(stored("L2", "HB", "tval"), "haemolysed");
    // The range it was read against is stored with it.
    EXPECT_EQ(stored("L1", "HB", "ResLBound"), "10");
    EXPECT_EQ(stored("L1", "HB", "ResUBound"), "12");
}

// The worksheet works a formula test as result entry does, over the values on the
// sheet and the stored results it does not show; a value typed over it is kept.
TEST_P(Worksheet, AFormulaTestFollowsItsOperandsOnTheSheet) {
    // Codes in braces are operands and {|100} is a constant. With HB 12 and PCV 40 this gives 12 /
    // 40 * 100 = 30.
    test("MCHC", "MCHC", "H1", 4, {{"formula", "{HB}/{PCV}*{|100}"}});
    test("RBC", "Red Cells", "H2", 2);
    // PCV is on the sheet and RBC is not, so this formula needs a typed and a stored value
    // together: 40 / 5 * 10 = 80.
    test("MCV", "MCV", "H1", 5, {{"formula", "{PCV}/{RBC}*{|10}"}});
    for (const char* t : {"MCHC", "MCV", "RBC"})
        insert("labtest",
               {{"labno", "L1"}, {"tcode", t}, {"bcode", t}, {"isperf", "N"}, {"isprnt", "N"}});
    // A result of another head, not on a sheet of this head.
    exec("update labtest set tval = '5' where labno = 'L1' and tcode = 'RBC'");
    exec("update testlib set lbound = '', ubound = '' where code = 'HB'");
    frmgridperform* w = screen();
    // Narrows the sheet to H1, which keeps RBC of H2 off it.
    w->txthead->setText("H1");
    click(w, "cmdShow");
    const QPoint mchc = cellOf(w, "L1", "MCHC"), mcv = cellOf(w, "L1", "MCV");
    // cellOf gives -1 for a test without a cell; the checks below would then look at the wrong
    // place.
    ASSERT_GE(mchc.x(), 0);
    typeInto(w, "L1", "HB", "12");
    // Tab commits the value, and the commit is what works the formulas of the row.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(w->fg1->textMatrix(mchc.y(), mchc.x()), "") << "PCV is empty yet";
    typeInto(w, "L1", "PCV", "40");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(w->fg1->textMatrix(mchc.y(), mchc.x()), "30");
    EXPECT_EQ(w->fg1->textMatrix(mcv.y(), mcv.x()), "80");
    // Typed over, it is kept when an operand changes.
    typeInto(w, "L1", "MCV", "81");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    typeInto(w, "L1", "PCV", "36");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // 12 / 36 * 100 is 33.333..., kept to two decimals. The other formula would now give 36 / 5 *
    // 10 = 72, but the typed 81 stays.
    EXPECT_EQ(w->fg1->textMatrix(mchc.y(), mchc.x()), "33.33");
    EXPECT_EQ(w->fg1->textMatrix(mcv.y(), mcv.x()), "81");
    prompts.expectMessage("Data Saved");
    click(w, "cmdsave");
    EXPECT_EQ(stored("L1", "MCHC", "tval"), "33.33");
    // A worked result is stored as performed, just like a typed one.
    EXPECT_EQ(stored("L1", "MCHC", "isperf"), "Y");
    EXPECT_EQ(stored("L1", "MCV", "tval"), "81");
}

// A printed report's cells are read-only to a user without the right to edit after
// print, and say why; a user with it is asked before the save changes them.
TEST_P(Worksheet, APrintedReportsCellsAreTheUsersOnlyWithTheRightAndOnceAsked) {
    // The test is marked as printed on its own; the time given here comes back in the messages
    // below.
    exec(
        "update labtest set isprnt = 'Y', PrintedOn = ?, tval = '11' where labno = 'L1' and "
        "tcode = 'HB'",
        {base::DateTime::fromParts(2024, 3, 5, 10, 30)});
    // The user is named and given a role without the right before the worksheet is built.
    core::app().currentUserName = "bench";
    insert("userrole", {{"username", "bench"}, {"role", "USER"}, {"isallowedit", "N"}});
    frmgridperform* w = shown();
    const QPoint hb1 = cellOf(w, "L1", "HB");
    w->fg1->setFocus();
    w->fg1->setCurrentCell(hb1.y(), hb1.x());
    const QString locked =
        "This report was printed on 05/Mar/2024 10:30. Its results can be changed only by a "
        "user allowed to edit after print.";
    prompts.expectMessage(locked);
    // The refusal comes with the first key, before a box opens, so the user types nothing in vain.
    QTest::keyClicks(w->fg1, "9");
    EXPECT_FALSE(w->txtedit->isVisible());
    prompts.expectMessage(locked);
    doubleClickCell(w->fg1, hb1.y(), hb1.x());
    EXPECT_FALSE(w->txtedit->isVisible());
    // The other tests of the report, not printed, are the user's.
    typeInto(w, "L1", "PCV", "40");
    // No question about the printed report comes here, since only a test that was not printed is
    // typed.
    prompts.expectMessage("Data Saved");
    click(w, "cmdsave");
    EXPECT_EQ(stored("L1", "PCV", "tval"), "40");
    EXPECT_EQ(stored("L1", "HB", "tval"), "11");

    exec("update userrole set isallowedit = 'Y'");
    // A new window is built after the right is given. The earlier one stays on the open_ list and
    // is closed by TearDown.
    w = shown();
    typeInto(w, "L1", "HB", "10.5");
    const QString question = "This report was printed on 05/Mar/2024 10:30. Change it?";
    // The question comes at the save, not while typing. No stores nothing and leaves the grid with
    // the typed value, so the second click needs no new typing.
    prompts.expectMessage(question, ui::No);
    click(w, "cmdsave");
    EXPECT_EQ(stored("L1", "HB", "tval"), "11");
    EXPECT_TRUE(w->fg1->isVisible());
    prompts.expectMessage(question, ui::Yes);
    prompts.expectMessage("Data Saved");
    click(w, "cmdsave");
    EXPECT_EQ(stored("L1", "HB", "tval"), "10.5");
}

// Runs the suite once for each database, with the name of the database in the test's name.
INSTANTIATE_TEST_SUITE_P(BothDatabases, Worksheet, bothDatabases(), testsupport::labBackendName);

}  // namespace
