/*
 * Drives the two test-picker windows with simulated mouse and key events and checks what they
 * list, mark and hand back. For each test the fixture seeds a library into a fresh local database
 * and holds the prompter that scripts the expected messages. A typical body presets a picker, has
 * show() load and activate it, finds its grids by object name and acts on cells located by their
 * text, where "*" in a mark column means chosen. Two tests run a blocking picker instead, so they
 * arrange a callback beforehand that acts on the window and closes it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "BookingFixture.h"
#include "app/booking/frmselgrptest.h"
#include "app/booking/frmseltest.h"
#include "platform/ui/Grid.h"
#include "support/QtPrint.h"
#include "support/WhenShown.h"

namespace {

using bookingtest::Backend;

// A miss is recorded as a failure but does not end the test: the null pointer still goes back to
// the caller, so a renamed widget shows up first as this message with its name.
template <class T>
T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Item views take mouse input on their viewport, and visualRect() is in viewport coordinates, so
// the click goes there and not to the grid itself. A row that rowOf() did not find arrives here as
// 0.
void clickCell(ui::Grid* grid, int row, int col) {
    const QRect r = grid->visualRect(grid->model()->index(row, col));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}

void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    w->setFocus();
    QTest::keyClick(w, k, mods);
}

// Moves the focus as a click would, and lets the checks and handlers of the
// move run.
void moveFocus(QWidget* w) {
    w->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
}

// The row of a grid whose column holds the text; 0 when none.
int rowOf(ui::Grid* grid, const QString& text, int col = 0) {
    // Row 0 is left out of the search, which frees 0 to mean "not found".
    for (int r = 1; r < grid->rows(); ++r)
        if (grid->textMatrix(r, col) == text) return r;
    return 0;
}

class Pickers : public testing::Test {
protected:
    void SetUp() override {
        OPEN_BOOKING_DATABASE(db, Backend::LocalFile);
        bookingtest::seedLibrary(db);
    }
    // formLoad() comes before show(), so whatever a test presets on the picker must be set before
    // calling this. The ASSERT needs a void function and leaves only this helper: the test body
    // goes on after a failure.
    template <class P>
    void show(P& p) {
        p.formLoad();
        p.show();
        QApplication::setActiveWindow(&p);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    }
    bookingtest::BookingDatabase db;
    testsupport::ScriptedPrompter prompts;
};

TEST_F(Pickers, TestsAreChosenAcrossTheMarkedDepartmentsEachOfWhichNeedsOne) {
    booking::frmseltest p;
    show(p);
    auto* fg1 = child<ui::Grid>(&p, "fg1");
    auto* fg3 = child<ui::Grid>(&p, "fg3");
    // Departments in use only.
    EXPECT_EQ(rowOf(fg1, "OLD"), 0);
    clickCell(fg1, rowOf(fg1, "HAEM"), 1);
    clickCell(fg1, rowOf(fg1, "BIO"), 1);
    EXPECT_EQ(p.markedDepartments(), (QStringList{"HAEM", "BIO"}));
    // The department marked last lists its heads; F12 goes on to the next one.
    EXPECT_EQ(child<QLabel>(&p, "deptlbl")->text(), "Biochemistry");
    // BIO was marked last and is on display, so F12 wraps round from the end of HAEM, BIO to HAEM.
    key(fg3, Qt::Key_F12);
    EXPECT_EQ(child<QLabel>(&p, "deptlbl")->text(), "Haematology");
    EXPECT_EQ(fg3->textMatrix(1, 0), "CBC");
    // A test without a department is refused.
    prompts.expectMessage("The Department for this Test has not been Assigned");
    clickCell(fg3, rowOf(fg3, "XDEP"), 1);
    EXPECT_EQ(fg3->textMatrix(rowOf(fg3, "XDEP"), 3), "");
    clickCell(fg3, rowOf(fg3, "CBC"), 1);
    EXPECT_EQ(fg3->textMatrix(1, 3), "*");
    EXPECT_EQ(fg3->cellBackColor(1, 1), QColor(255, 255, 0));
    prompts.expectMessage("Test for Department Biochemistry has not been selected");
    // Only HAEM has a choice so far. F9 therefore names Biochemistry in its message and keeps the
    // window open, until GLU is chosen below.
    key(fg3, Qt::Key_F9);
    EXPECT_TRUE(p.isVisible());
    key(fg3, Qt::Key_F12);
    EXPECT_EQ(child<QLabel>(&p, "deptlbl")->text(), "Biochemistry");
    // Return on the current row chooses a test just as a click does.
    fg3->setCurrent(rowOf(fg3, "GLU"), 1);
    key(fg3, Qt::Key_Return);
    EXPECT_EQ(child<QPlainTextEdit>(&p, "Text1")->toPlainText(), "Complete Blood Count , Glucose");
    EXPECT_EQ(p.amount(), "300");
    key(fg3, Qt::Key_F9);
    EXPECT_FALSE(p.isVisible());
    EXPECT_FALSE(p.quit);
    EXPECT_EQ(p.chosenCodes(), (QStringList{"CBC", "GLU"}));
    EXPECT_EQ(p.txtfld(), "CBC");
}

TEST_F(Pickers, RemovedChoicesKeepTheirRowsAndSelectAllAddsEachMissingTestOnce) {
    booking::frmseltest p;
    p.preselect("ESR");
    show(p);
    auto* fg1 = child<ui::Grid>(&p, "fg1");
    auto* fg3 = child<ui::Grid>(&p, "fg3");
    clickCell(fg1, rowOf(fg1, "HAEM"), 1);
    // ESR, chosen before the window opened, shows as chosen.
    EXPECT_EQ(fg3->textMatrix(rowOf(fg3, "ESR"), 3), "*");
    const int cbc = rowOf(fg3, "CBC");
    clickCell(fg3, cbc, 1);
    clickCell(fg3, cbc, 1);  // removed again
    // Row 0 holds no choice, ESR is row 1, the removed CBC keeps row 2 and a spare row follows,
    // which makes 4. A removal only flags its row, so row counts must not be taken for the number
    // of choices.
    EXPECT_EQ(p.chosenRows(), 4);
    EXPECT_TRUE(p.chosenRemoved(2));
    EXPECT_EQ(p.amount(), "80");  // a removal recounts every choice, ESR included
    key(fg3, Qt::Key_A, Qt::ControlModifier);
    // CBC once more; ESR not twice; XDEP (no department) not at all.
    EXPECT_EQ(p.chosenCodes(), (QStringList{"ESR", "CBC"}));
    EXPECT_EQ(fg3->textMatrix(rowOf(fg3, "XDEP"), 3), "");
    EXPECT_EQ(p.txtfld(), "CBC");
    key(fg3, Qt::Key_Escape);
    EXPECT_TRUE(p.quit);
    // Esc sets quit but leaves the choices in place, so a caller has to look at quit and not at
    // whether the list is empty.
    EXPECT_EQ(p.chosenCodes(), (QStringList{"ESR", "CBC"}));
}

TEST_F(Pickers, ProfileChosenThroughItsMembersAndFromTheProfileList) {
    db.setting("LBopvemra", "N");
    booking::frmseltest p;
    p.preselect("PKG1");
    show(p);
    auto* fg1 = child<ui::Grid>(&p, "fg1");
    auto* fg2 = child<ui::Grid>(&p, "fg2");
    auto* fg3 = child<ui::Grid>(&p, "fg3");
    auto* fgpro = child<ui::Grid>(&p, "fgpro");
    // A package chosen before the window opened is marked in the list.
    EXPECT_EQ(fgpro->textMatrix(rowOf(fgpro, "PKG1"), 2), "*");
    // A click on a marked profile takes it out again, here the preselected one.
    clickCell(fgpro, rowOf(fgpro, "PKG1"), 1);
    EXPECT_TRUE(p.chosenCodes().isEmpty());
    clickCell(fg1, rowOf(fg1, "LAB"), 1);
    key(fg3, Qt::Key_F2);  // groups and profiles of LAB
    EXPECT_TRUE(child<QRadioButton>(&p, "optc")->isChecked());
    fg2->setCurrent(rowOf(fg2, "LFT"), 1);
    clickCell(fg2, rowOf(fg2, "LFT"), 1);
    ASSERT_EQ(fg3->textMatrix(1, 0), "SGPT");
    // A click on one member chooses the whole profile: both member rows are marked, yet the choice
    // is the single code LFT.
    clickCell(fg3, 2, 1);
    EXPECT_EQ(fg3->textMatrix(1, 3), "*");
    EXPECT_EQ(fg3->textMatrix(2, 3), "*");
    EXPECT_EQ(p.chosenCodes(), QStringList{"LFT"});
    // The last row is the spare one, so the latest choice is at chosenRows() - 2.
    EXPECT_EQ(p.chosenGroup(p.chosenRows() - 2), "LFT");
    // Removal works through any member too: LFT was chosen by its second row and goes by its
    // first, and the marks of both rows are cleared.
    clickCell(fg3, 1, 1);
    EXPECT_EQ(fg3->textMatrix(2, 3), "");
    EXPECT_TRUE(p.chosenCodes().isEmpty());
}

TEST_F(Pickers, OneDepartmentOpensItselfAndTheFocusMovesOnOnceShown) {
    auto open = [](const QString& spcdept, QString* firstDept) {
        booking::frmseltest p;
        p.spcdept = spcdept;
        QString focused;
        // exec() blocks until the window closes, so the timer has to be set first. It fires inside
        // exec()'s event loop, after the focus has had time to move on, notes the focused widget
        // and ends the dialog.
        QTimer::singleShot(150, [&] {
            if (QWidget* f = QApplication::focusWidget()) focused = f->objectName();
            p.reject();
        });
        p.exec();
        // The picker is closed but still alive, so its grid can be read: code and mark are joined,
        // and "OLD*" means that OLD is listed first and is marked.
        auto* fg1 = p.findChild<ui::Grid*>("fg1");
        *firstDept = fg1->textMatrix(1, 0) + fg1->textMatrix(1, 2);
        return focused;
    };
    QString dept;
    // A department asked for by name is offered even when it is not in use, and
    // opened twice over: the user starts in its tests.
    EXPECT_EQ(open("OLD", &dept), "fg3");
    EXPECT_EQ(dept, "OLD*");
    // The one department in use is opened once: the user starts in its heads.
    db.exec("update dept set notinuse = 'Y' where code <> 'BIO'");
    EXPECT_EQ(open("", &dept), "fg2");
    EXPECT_EQ(dept, "BIO*");
}

TEST_F(Pickers, LettersAndFindButtonsSearchWholeNames) {
    booking::frmseltest p;
    show(p);
    auto* fg1 = child<ui::Grid>(&p, "fg1");
    auto* fg3 = child<ui::Grid>(&p, "fg3");
    clickCell(fg1, rowOf(fg1, "BIO"), 1);
    fg3->setCurrent(1, 1);  // Glucose
    // The search goes by first letter: from Glucose in row 1, H lands on HBA.
    key(fg3, Qt::Key_H);
    EXPECT_EQ(fg3->row(), rowOf(fg3, "HBA"));
    key(fg3, Qt::Key_Z);  // starts no name: one row down only
    EXPECT_EQ(fg3->row(), rowOf(fg3, "HBA") + 1);
    key(fg3, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(child<QGroupBox>(&p, "Frame2")->isVisible());
    auto* text2 = child<QLineEdit>(&p, "Text2");
    // Blanks around the text and its case do not matter: "  sgot " finds SGOT.
    text2->setText("  sgot ");
    QTest::mouseClick(child<QPushButton>(&p, "Command3"), Qt::LeftButton);
    EXPECT_EQ(fg3->textMatrix(fg3->row(), 0), "SGOT");
    text2->setText("Complete");
    prompts.expectMessage("Not Found");
    QTest::mouseClick(child<QPushButton>(&p, "Command3"), Qt::LeftButton);
}

TEST_F(Pickers, LeavingTheProfileListClosesOneSideOfTheChoice) {
    db.setting("lbreqpatno", "N");
    booking::frmseltest p;
    show(p);
    auto* fgpro = child<ui::Grid>(&p, "fgpro");
    auto* fg1 = child<ui::Grid>(&p, "fg1");
    moveFocus(fgpro);
    clickCell(fgpro, rowOf(fgpro, "PKG1"), 1);
    moveFocus(child<QPushButton>(&p, "Command1"));
    // With the setting at "N" and a package chosen, leaving the profile list closes the heads and
    // tests and keeps the list open. With "Y", below, the same move closes the profile list
    // instead.
    EXPECT_FALSE(child<ui::Grid>(&p, "fg3")->isEnabled());
    EXPECT_FALSE(child<ui::Grid>(&p, "fg2")->isEnabled());
    EXPECT_TRUE(fgpro->isEnabled());
    // Changed while the window is open: the later focus moves follow the new value without the
    // picker being loaded again.
    db.setting("lbreqpatno", "Y");
    moveFocus(fgpro);
    moveFocus(fg1);
    EXPECT_TRUE(child<ui::Grid>(&p, "fg3")->isEnabled());
    // Back at the departments the profile list is open again.
    EXPECT_TRUE(fgpro->isEnabled());
    moveFocus(fgpro);
    moveFocus(child<QPushButton>(&p, "Command1"));
    EXPECT_FALSE(fgpro->isEnabled());
}

TEST_F(Pickers, DepartmentPickerStepsThroughDepartmentsAndAddsEachCodeOnce) {
    booking::frmselgrptest p;
    // Both fields are set before show(), which loads the form. The second picker below leaves them
    // alone and gets an empty heading and no Frame1.
    p.typ = "PK";
    p.finalpos = 1;
    p.preselect("GLU");
    show(p);
    EXPECT_EQ(child<QLabel>(&p, "Label1")->text(), "Health Packages");
    EXPECT_TRUE(child<QGroupBox>(&p, "Frame1")->isVisible());
    EXPECT_EQ(p.currentDepartment(), "HAEM");
    auto* fg3 = child<ui::Grid>(&p, "fg3");
    key(fg3, Qt::Key_F12);
    ASSERT_EQ(p.currentDepartment(), "BIO");
    key(fg3, Qt::Key_A, Qt::ControlModifier);
    // GLU was preselected, so selecting all adds HBA behind it and does not repeat GLU.
    EXPECT_EQ(p.chosenCodes(), (QStringList{"GLU", "HBA"}));
    key(fg3, Qt::Key_F12);
    key(fg3, Qt::Key_F2);
    auto* fg2 = child<ui::Grid>(&p, "fg2");
    ASSERT_EQ(p.currentDepartment(), "LAB");
    clickCell(fg2, rowOf(fg2, "LFT"), 1);
    clickCell(fg3, 1, 1);
    EXPECT_EQ(p.chosenCodes(), (QStringList{"GLU", "HBA", "LFT"}));
    // GLU, HBA and LFT fill rows 1 to 3. This picker keeps no group for the profile chosen through
    // its member, whereas frmseltest reports "LFT" there.
    EXPECT_EQ(p.chosenGroup(3), "");
    key(fg3, Qt::Key_Escape);
    EXPECT_TRUE(p.cancelled);

    booking::frmselgrptest plain;
    show(plain);
    EXPECT_EQ(child<QLabel>(&plain, "Label1")->text(), "");
    EXPECT_FALSE(child<QGroupBox>(&plain, "Frame1")->isVisible());
    key(child<ui::Grid>(&plain, "fg3"), Qt::Key_F2);
    EXPECT_TRUE(child<QRadioButton>(&plain, "opth")->isChecked());
}

}  // namespace

namespace {

TEST_F(Pickers, MemberListComesBackOnOkAndStaysOnEsc) {
    auto pick = [](bool ok) {
        // The picker is answered once it is up and takes keys, however long a loaded
        // machine takes to show it.
        testsupport::whenShown("frmselgrptest", [ok](QWidget* w) {
            auto* p = qobject_cast<booking::frmselgrptest*>(w);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->heading(), "Liver Profile");
            auto* fg3 = p->findChild<ui::Grid*>("fg3");
            fg3->setFocus();
            QTest::keyClick(fg3, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(fg3, ok ? Qt::Key_F9 : Qt::Key_Escape);
            if (p->isVisible()) p->reject();  // a key that went astray must not hang the run
        });
        return booking::PickDepartmentTests(nullptr, "PR", "Liver Profile", {"SGPT", " ", "CBC"});
    };
    const auto chosen = pick(true);
    ASSERT_TRUE(chosen.has_value());
    // The blank code is dropped, SGPT and CBC keep the order they were passed in, and Ctrl+A adds
    // only ESR, as CBC is there already.
    EXPECT_EQ(*chosen, (QStringList{"SGPT", "CBC", "ESR"}));
    // Esc yields no value at all, which a caller can tell apart from an empty list and so leave
    // its members as they were.
    EXPECT_FALSE(pick(false).has_value());
}

}  // namespace
