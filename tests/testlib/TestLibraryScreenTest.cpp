/*
 * Drives the test library screen as a user would, with clicks and keys, and checks both what its
 * grids show and what the database then holds. fg1 lists the heads of a department, fg2 the tests
 * of the chosen head and fg3 the members of a test. Message boxes are answered by a prompter, and
 * dialogs by handlers given to whenShown; both have to be set up before the click or key that
 * opens them, because the answer is needed while that click is still running.
 */
#include <QCheckBox>
#include <QLineEdit>

#include "LibraryScreenFixture.h"
#include "app/testlib/Delpatients.h"
#include "app/testlib/frmaddNewtest.h"
#include "app/testlib/frmothertestdetail.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/Twips.h"

using namespace libtest;

class TestLibraryScreen : public LibraryScreenTest {};

TEST_F(TestLibraryScreen, ListsTheHeadsOfTheDepartmentAndTheTestsOfTheFirst) {
    auto* s = open();
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Test Library"));
    EXPECT_EQ(leftCodes(), QStringLiteral("H1 H2"));
    EXPECT_EQ(s->testname->text(), QStringLiteral("H1"));
    EXPECT_EQ(s->testname2->text(), QStringLiteral("Biochemistry"));
    // A test whose profile flag is null is listed like any other.
    EXPECT_EQ(rightCodes(), QStringLiteral("GLU GLUF GLUP UREA CREA"));
    // Sub tests are blue; main tests are not.
    EXPECT_EQ(s->fg2->cellForeColor(rightRowOf(QStringLiteral("GLUF")), 0), QColor(0, 0, 255));
    EXPECT_NE(s->fg2->cellForeColor(rightRowOf(QStringLiteral("UREA")), 0), QColor(0, 0, 255));
    // The first row is highlighted: its colours exchanged in every cell but the first.
    EXPECT_EQ(s->fg2->cellBackColor(1, 2), QColor(Qt::black));
    // Black behind white text is the exchanged pair. Column 2 is used because the first column is
    // left out of the highlight.
    EXPECT_EQ(s->fg2->cellForeColor(1, 2), QColor(Qt::white));

    // The filter keeps main tests only, so the sub tests GLUF and GLUP drop out and the other
    // three keep their order.
    s->showmain->setCurrentText(QStringLiteral("Yes"));
    EXPECT_EQ(rightCodes(), QStringLiteral("GLU UREA CREA"));

    clickRow(s->fg1, 2);
    EXPECT_EQ(s->testname->text(), QStringLiteral("H2"));
    EXPECT_EQ(rightCodes(), QStringLiteral("WID"));
}

TEST_F(TestLibraryScreen, ADepartmentWithoutHeadsShowsEmptyLists) {
    lib->dept(QStringLiteral("D9"), QStringLiteral("Empty"));
    // The screen is built by hand here because the department has to be set before show(), which
    // fills the lists from it.
    screen = std::make_unique<testlib::frmtestlibrary>();
    screen->dcode = QStringLiteral("D9");
    screen->show();
    EXPECT_EQ(leftCodes(), QString());
    EXPECT_EQ(rightCodes(), QString());
    EXPECT_EQ(screen->testname->text(), QString());
    // The heading row stays when there is nothing to list, so an empty grid still has row 0.
    EXPECT_EQ(screen->fg2->textMatrix(0, 0), QStringLiteral("S.No."));
}

TEST_F(TestLibraryScreen, OrderButtonsAndRefreshBringBackTheSerialOrder) {
    auto* s = open();
    // F8 brings up the frame that holds the order buttons, so it has to come before the click on
    // Command1.
    press(s->fg1, Qt::Key_F8);
    ASSERT_TRUE(s->orderFrame->isVisible());
    QTest::mouseClick(s->Command1, Qt::LeftButton);  // &Name
    EXPECT_EQ(rightCodes(), QStringLiteral("CREA GLU GLUF GLUP UREA"));
    EXPECT_EQ(s->corder->text(), QStringLiteral("Name"));
    // Refresh drops the chosen order and goes back to serial numbers, in which GLU comes first and
    // CREA last.
    QTest::mouseClick(s->refbtn, Qt::LeftButton);
    EXPECT_EQ(rightCodes(), QStringLiteral("GLU GLUF GLUP UREA CREA"));
}

TEST_F(TestLibraryScreen, RefreshStaysOnTheSelectedHeadAndOnTheLastRowAfterADelete) {
    auto* s = open();
    clickRow(s->fg1, 2);
    clickRow(s->fg2, 1);
    // The row is deleted behind the screen's back, while fg2 still has its row 1 selected. Refresh
    // then fills a list shorter than the selected row number and must not go on using that number.
    conn->execute(QStringLiteral("delete from testlib where code = 'WID'"));
    QTest::mouseClick(s->refbtn, Qt::LeftButton);  // no error window: the rows shrank
    EXPECT_EQ(s->testname->text(), QStringLiteral("H2"));
    EXPECT_EQ(s->fg1->row(), 2);
    EXPECT_EQ(rightCodes(), QString());
}

TEST_F(TestLibraryScreen, AddsAndEditsAHeadThroughTheHeadEditor) {
    auto* s = open();
    QTest::mouseClick(s->addtestbtn, Qt::LeftButton);
    QWidget* editor = nullptr;
    // The editor is not modal: the click returns while it is still open, so it is looked up among
    // the top-level windows. The cast below relies on the object name matching the class.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmaddNewtest") && w->isVisible()) editor = w;
    ASSERT_NE(editor, nullptr);
    auto* head = static_cast<testlib::frmaddNewtest*>(editor);
    // A tabular department starts with the four print switches ticked, numbered
    // after every head there is.
    EXPECT_TRUE(head->Chkunit->isChecked());
    EXPECT_TRUE(head->chkhead->isChecked());
    EXPECT_FALSE(head->Chkmethod->isChecked());
    // The fixture has two heads, H1 and H2, so the new one is offered serial 3.
    EXPECT_EQ(head->tsno->text(), QStringLiteral("3"));
    EXPECT_EQ(head->tcode->maxLength(), 10);
    QTest::keyClicks(head->tcode, "H3");
    QTest::keyClicks(head->tname, "Haematology");
    QTest::mouseClick(head->okbtn, Qt::LeftButton);
    EXPECT_FALSE(head->isVisible());
    // A ticked switch is stored as Y and an unticked one as N, which is why unitreq and reqmethod
    // differ below. A newly added head is stored with isModified 0.
    db::Recordset h =
        conn->query(QStringLiteral("select name, dcode, unitreq, reqmethod, isModified, sno from "
                                   "testlibhead where code = 'H3'"));
    ASSERT_FALSE(h.eof());
    EXPECT_EQ(h.value(0).toText().trimmed(), QStringLiteral("Haematology"));
    EXPECT_EQ(h.value(1).toText().trimmed(), QStringLiteral("D1"));
    EXPECT_EQ(h.value(2).toText(), QStringLiteral("Y"));
    EXPECT_EQ(h.value(3).toText(), QStringLiteral("N"));
    EXPECT_EQ(h.value(4).toDouble(), 0);
    EXPECT_EQ(h.value(5).toDouble(), 3);
    // The library lists the head saved beside it without a Refresh, chosen, so
    // that the next test goes under it.
    EXPECT_EQ(leftCodes(), QStringLiteral("H1 H2 H3"));
    EXPECT_EQ(s->testname->text(), QStringLiteral("H3"));
    EXPECT_EQ(s->fg1->row(), 3);
    EXPECT_EQ(rightCodes(), QString());
}

TEST_F(TestLibraryScreen, MovesATestUpByExchangingSerialsWithItsNeighbour) {
    auto* s = open();
    // F7 shows the move buttons for tests and for heads together, whichever grid has the key.
    press(s->fg2, Qt::Key_F7);
    ASSERT_TRUE(s->testMoveFrame->isVisible());
    ASSERT_TRUE(s->headMoveFrame->isVisible());

    clickTest(QStringLiteral("GLU"));
    // GLU is in the first row, so there is no neighbour to exchange with, and the click ends in
    // this message.
    prompter.expectMessage(QStringLiteral("You Cant Move The Test Furthur up"));
    QTest::mouseClick(s->upbtn, Qt::LeftButton);

    clickTest(QStringLiteral("CREA"));
    // CREA has serial 5 and UREA above it has 4. The move exchanges the two numbers and leaves
    // every other test alone.
    QTest::mouseClick(s->upbtn, Qt::LeftButton);
    EXPECT_EQ(rightCodes(), QStringLiteral("GLU GLUF GLUP CREA UREA"));
    EXPECT_EQ(s->test2->text(), QStringLiteral("CREA"));  // the moved test stays current
    EXPECT_EQ(s->fg2->row(), 4);
    EXPECT_EQ(lib->column(QStringLiteral("select sno from testlib where code in ('CREA', 'UREA') "
                                         "order by code")),
              QStringLiteral("4 5"));
    // The member rows carry serials of their own, which need the same exchange. Otherwise the
    // members of a test would be listed in a different order from the library.
    EXPECT_EQ(lib->column(QStringLiteral("select sno from testlibtr where scode in ('CREA', "
                                         "'UREA') order by scode")),
              QStringLiteral("4 5"));

    clickTest(QStringLiteral("UREA"));
    // After the move UREA is the last test of the head, so it can go no further down.
    prompter.expectMessage(QStringLiteral("You Cant Move The Test Further Down"));
    QTest::mouseClick(s->downbtn, Qt::LeftButton);
}

TEST_F(TestLibraryScreen, MovesAHeadDownAmongTheDepartmentsHeads) {
    auto* s = open();
    press(s->fg1, Qt::Key_F7);
    clickRow(s->fg1, 1, 0);
    // Command4 moves the chosen head one place down. H1 and H2 exchange serials 1 and 2, and the
    // selection follows H1 to row 2.
    QTest::mouseClick(s->Command4, Qt::LeftButton);
    EXPECT_EQ(leftCodes(), QStringLiteral("H2 H1"));
    EXPECT_EQ(s->fg1->row(), 2);
    EXPECT_EQ(lib->column(QStringLiteral("select sno from testlibhead order by code")),
              QStringLiteral("2 1"));
    // Both heads got a new serial, so both are marked as not uploaded, not just the one that was
    // moved.
    EXPECT_EQ(lib->number(QStringLiteral("select count(*) from testlibhead where isUploaded = 0")),
              2);
}

TEST_F(TestLibraryScreen, DeletingABookedTestTakesItOutOfTheBookingsFirst) {
    lib->booking(QStringLiteral("L1"), QStringLiteral("Ann"), QStringLiteral("UREA"));
    // L1 holds the same test twice. The list of patients shows a line for each booking, not for
    // each patient, so L1 appears in rows 1 and 2.
    lib->booking(QStringLiteral("L1"), QStringLiteral("Ann"), QStringLiteral("UREA"));
    lib->booking(QStringLiteral("L2"), QStringLiteral("Raj"), QStringLiteral("GLU"));
    conn->execute(QStringLiteral("insert into labtestcult (labno, tcode) values ('L1', 'UREA')"));
    auto* s = open();
    clickTest(QStringLiteral("UREA"));

    // The three questions come in this order: the first from the library, the second because
    // bookings were found, the third when Command1 is clicked in the list of patients. A No to one
    // of them would end the delete there.
    prompter.expectMessage(QStringLiteral("Are You sure You Want to Delete UREA"), ui::Yes)
        .expectMessage(QStringLiteral("You Can't delete The test Because The Test is Bookes "
                                      "Against Some Patients, Do You Want To See The Patients"),
                       ui::Yes)
        .expectMessage(
            QStringLiteral("ARE YOU SURE YOU WANT TO DELETE UREA FROM ALL THESE PATIENTS"),
            ui::Yes);
    // The list of patients runs inside the key press below, so its handler has to be in place
    // before the key is sent.
    whenShown(QStringLiteral("Delpatients"), [](QWidget* w) {
        auto* d = static_cast<testlib::Delpatients*>(w);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("All Patients who have Booked UREA"));
        EXPECT_EQ(d->fg1->textMatrix(1, 0), QStringLiteral("L1"));
        EXPECT_EQ(d->fg1->textMatrix(2, 0), QStringLiteral("L1"));
        EXPECT_EQ(d->fg1->textMatrix(1, 2), QStringLiteral("Ann"));
        QTest::mouseClick(d->Command1, Qt::LeftButton);
    });
    press(s->fg2, Qt::Key_Delete);

    // Both UREA bookings of L1 are gone, together with its culture row, while the GLU booking of
    // L2 is untouched. The test itself is deleted after them, so no booking is left pointing to a
    // missing test.
    EXPECT_EQ(lib->column(QStringLiteral("select tcode from labtest")), QStringLiteral("GLU"));
    EXPECT_EQ(lib->number(QStringLiteral("select count(*) from labtestcult")), 0);
    EXPECT_EQ(lib->number(QStringLiteral("select count(*) from testlib where code = 'UREA'")), 0);
    EXPECT_EQ(lib->number(QStringLiteral("select count(*) from testlibtr where scode = 'UREA'")),
              0);
    EXPECT_EQ(rightCodes(), QStringLiteral("GLU GLUF GLUP CREA"));
    // UREA was in row 4, so the current test becomes GLUP in row 3.
    EXPECT_EQ(s->test2->text(), QStringLiteral("GLUP"));  // the row above becomes current
}

TEST_F(TestLibraryScreen, LeavingTheBookingsWithoutRemovingKeepsTheTest) {
    lib->booking(QStringLiteral("L1"), QStringLiteral("Ann"), QStringLiteral("UREA"));
    auto* s = open();
    clickTest(QStringLiteral("UREA"));
    // Two questions are enough here: Command2 leaves the list without asking whether to remove
    // anything.
    prompter.expectMessage(QStringLiteral("Are You sure You Want to Delete UREA"), ui::Yes)
        .expectMessage(QStringLiteral("You Can't delete The test Because The Test is Bookes "
                                      "Against Some Patients, Do You Want To See The Patients"),
                       ui::Yes);
    whenShown(QStringLiteral("Delpatients"), [](QWidget* w) {
        QTest::mouseClick(static_cast<testlib::Delpatients*>(w)->Command2, Qt::LeftButton);
    });
    QTest::mouseClick(s->deldtl, Qt::LeftButton);
    // The dialog is one shared object that outlives its window, so its answer can still be read
    // after it has closed. Q stands for leaving without removing.
    EXPECT_EQ(testlib::Delpatients::shared().retval, QStringLiteral("Q"));
    EXPECT_EQ(lib->number(QStringLiteral("select count(*) from testlib where code = 'UREA'")), 1);
    EXPECT_EQ(lib->number(QStringLiteral("select count(*) from labtest")), 1);
}

TEST_F(TestLibraryScreen, ResultsAreNotRemovedFromBookingsWithoutASecondYes) {
    lib->booking(QStringLiteral("L1"), QStringLiteral("Ann"), QStringLiteral("UREA"));
    // Setting isperf makes the single booking count as one with results, which gives the "1 of
    // these tests" in the last question.
    conn->execute(QStringLiteral("update labtest set isperf = 'Y'"));
    auto* s = open();
    clickTest(QStringLiteral("UREA"));
    prompter.expectMessage(QStringLiteral("Are You sure You Want to Delete UREA"), ui::Yes)
        .expectMessage(QStringLiteral("You Can't delete The test Because The Test is Bookes "
                                      "Against Some Patients, Do You Want To See The Patients"),
                       ui::Yes)
        .expectMessage(
            QStringLiteral("ARE YOU SURE YOU WANT TO DELETE UREA FROM ALL THESE PATIENTS"), ui::Yes)
        .expectMessage(QStringLiteral("1 of these tests have results entered or printed, which "
                                      "will be lost. Delete them all the same?"),
                       ui::No);
    whenShown(QStringLiteral("Delpatients"), [](QWidget* w) {
        auto* d = static_cast<testlib::Delpatients*>(w);
        QTest::mouseClick(d->Command1, Qt::LeftButton);
        // The No leaves the bookings as they were. The handler then closes the list itself, so
        // that the click on deldtl can come back.
        d->reject();
    });
    QTest::mouseClick(s->deldtl, Qt::LeftButton);
    EXPECT_EQ(lib->number(QStringLiteral("select count(*) from labtest")), 1);
    EXPECT_EQ(lib->number(QStringLiteral("select count(*) from testlib where code = 'UREA'")), 1);
}

TEST_F(TestLibraryScreen, AMainTestWithSubTestsIsNotDeleted) {
    auto* s = open();
    clickTest(QStringLiteral("GLU"));
    // The sub tests are looked for after the first Yes, and GLU has no booking here, so they alone
    // stop the delete.
    prompter.expectMessage(QStringLiteral("Are You sure You Want to Delete GLU"), ui::Yes)
        .expectMessage(QStringLiteral(
            "The Test GLU has sub tests. Delete its sub tests first (F3 shows them)."));
    QTest::mouseClick(s->deldtl, Qt::LeftButton);
    // The three rows are GLU itself and its sub tests GLUF and GLUP, which all carry GLU in grp.
    EXPECT_EQ(lib->number(QStringLiteral("select count(*) from testlib where grp = 'GLU'")), 3);
}

TEST_F(TestLibraryScreen, AHeadWithABookedTestIsNotDeleted) {
    // The booking is for a sub test. That is enough to hold back the whole head, so the check has
    // to cover every test under it and not just the main ones.
    lib->booking(QStringLiteral("L1"), QStringLiteral("Ann"), QStringLiteral("GLUP"));
    auto* s = open();
    prompter.expectMessage(QStringLiteral("Do You Want To Delete H1"), ui::Yes)
        .expectMessage(
            QStringLiteral("You Can't Delete This Head B'coz it is Used In the Reports"));
    QTest::mouseClick(s->deltestbtn, Qt::LeftButton);
    EXPECT_EQ(lib->number(QStringLiteral("select count(*) from testlib where lcode = 'H1'")), 5);

    // H2 has no booked test, so one Yes deletes it along with its tests. The Delete key in fg1
    // takes the same way as the button used for H1.
    clickRow(s->fg1, 2, 0);
    prompter.expectMessage(QStringLiteral("Do You Want To Delete H2"), ui::Yes);
    press(s->fg1, Qt::Key_Delete);
    EXPECT_EQ(leftCodes(), QStringLiteral("H1"));
    EXPECT_EQ(lib->number(QStringLiteral("select count(*) from testlib where lcode = 'H2'")), 0);
}

TEST_F(TestLibraryScreen, EveryChangeAsksForTheTestLibraryRight) {
    // The user may view but not add, modify or delete, so the screen opens and lists as usual and
    // refuses each change.
    userWithRights(QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("N"),
                   QStringLiteral("N"));
    auto* s = open();
    press(s->fg2, Qt::Key_F7);
    clickTest(QStringLiteral("UREA"));
    // The messages stand in the order of the seven actions below: add head, add test, delete head,
    // Delete and Return on a test, the up button, and Return on a head. Moving a test needs the
    // right to edit it, which is why that message comes twice.
    prompter.expectMessage(QStringLiteral("Sorry, You Don't Have The Power To Add New Test Head"))
        .expectMessage(QStringLiteral("Sorry, You Don't Have The Power To Add New Test"))
        .expectMessage(QStringLiteral("Sorry, You Don't Have The Power To Delete Test Head"))
        .expectMessage(QStringLiteral("Sorry, You Don't Have The Power To Delete the Test"))
        .expectMessage(QStringLiteral("Sorry, You Don't Have The Power To Edit Test"))
        .expectMessage(QStringLiteral("Sorry, You Don't Have The Power To Edit Test"))
        .expectMessage(QStringLiteral("Sorry, You Don't Have The Power To Edit Test Head"));
    QTest::mouseClick(s->addtestbtn, Qt::LeftButton);
    QTest::mouseClick(s->adddtlbtn, Qt::LeftButton);
    QTest::mouseClick(s->deltestbtn, Qt::LeftButton);
    press(s->fg2, Qt::Key_Delete);
    press(s->fg2, Qt::Key_Return);
    QTest::mouseClick(s->upbtn, Qt::LeftButton);
    clickRow(s->fg1, 1, 0);
    press(s->fg1, Qt::Key_Return);
    // The refused move left UREA at serial 4.
    EXPECT_EQ(lib->column(QStringLiteral("select sno from testlib where code = 'UREA'")),
              QStringLiteral("4"));
}

TEST_F(TestLibraryScreen, F11ShowsTheMembersOfATestAndF12HidesThem) {
    auto* s = open();
    clickTest(QStringLiteral("GLU"));
    press(s->fg2, Qt::Key_F11);
    ASSERT_TRUE(s->fg3->isVisible());
    EXPECT_EQ(s->fg3->textMatrix(0, 0), QStringLiteral("Test_Code"));
    QStringList members;
    // Row 0 holds the headings, so the members start at row 1. A main test is listed as its own
    // first member, followed by its sub tests.
    for (int r = 1; r < s->fg3->rows(); ++r) members << s->fg3->textMatrix(r, 0);
    EXPECT_EQ(members.join(QLatin1Char(' ')), QStringLiteral("GLU GLUF GLUP"));
    press(s->fg2, Qt::Key_F12);
    EXPECT_FALSE(s->fg3->isVisible());
}

TEST_F(TestLibraryScreen, LongNamesUnitsAndHeadsShowWholeInTheirColumns) {
    // The long values are written before the screen opens, so that the lists load them and size
    // their columns by them.
    conn->execute(
        QStringLiteral("update testlib set units = 'mill/cumm', name = "
                       "'Glucose Post Prandial Two Hours After Lunch' where code = 'GLUP'"));
    conn->execute(
        QStringLiteral("update testlibhead set name = 'Clinical Biochemistry And Immunoassays' "
                       "where code = 'H2'"));
    auto* s = open();
    // Grid widths are in twips and text widths in pixels, so the column is converted before the
    // two are compared.
    auto fits = [](ui::Grid* g, int row, int col) {
        const int need = g->fontMetrics().horizontalAdvance(g->textMatrix(row, col));
        return ui::twipsToPixels(g->colWidth(col)) >= need;
    };
    const int glup = rightRowOf(QStringLiteral("GLUP"));
    EXPECT_TRUE(fits(s->fg2, glup, 6)) << s->fg2->colWidth(6);
    EXPECT_TRUE(fits(s->fg2, glup, 2)) << s->fg2->colWidth(2);
    EXPECT_TRUE(fits(s->fg1, 2, 1)) << s->fg1->colWidth(1);
    // The hidden columns stay hidden.
    EXPECT_FALSE(s->fg1->isColumnShown(2));
    // Widening columns to fit their text must not give a hidden column a width, or it would come
    // into view.
    EXPECT_FALSE(s->fg2->isColumnShown(7));
}

TEST_F(TestLibraryScreen, AParagraphTestSavedInItsEditorShowsInTheLibraryOpenBesideIt) {
    // The X makes this a department of text reports, so adding a test opens frmothertestdetail
    // instead of the usual test editor.
    lib->dept(QStringLiteral("D2"), QStringLiteral("Histopathology"), QStringLiteral("X"));
    lib->head(QStringLiteral("H9"), QStringLiteral("Histopathology"), QStringLiteral("D2"), 1);
    screen = std::make_unique<testlib::frmtestlibrary>();
    screen->dcode = QStringLiteral("D2");
    screen->show();
    QApplication::setActiveWindow(screen.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    QTest::mouseClick(screen->adddtlbtn, Qt::LeftButton);
    // The text-report editor is not modal: the library goes on beside it.
    testlib::frmothertestdetail* editor = nullptr;
    // The click returns with the editor still open, and the cast finds it by its type. The
    // visibility check passes over an editor that was closed but not yet destroyed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<testlib::frmothertestdetail*>(w); e && e->isVisible())
            editor = e;
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor->tcode, "FNAC");
    QTest::keyClicks(editor->tname, "FNAC Report");
    QTest::mouseClick(editor->Command1, Qt::LeftButton);
    EXPECT_FALSE(editor->isVisible());
    // No Refresh is clicked: the save in the editor is what brings FNAC into the list.
    EXPECT_EQ(rightCodes(), QStringLiteral("FNAC"));
}

// The library's Exit closes the text-report editor it opened, which would stay open
// behind it, out of sight: at once when nothing was typed, after the question when
// something was, No keeping both.
TEST_F(TestLibraryScreen, ExitClosesTheTextReportEditorItOpened) {
    lib->dept(QStringLiteral("D2"), QStringLiteral("Histopathology"), QStringLiteral("X"));
    lib->head(QStringLiteral("H9"), QStringLiteral("Histopathology"), QStringLiteral("D2"), 1);
    // Each call replaces the screen, which destroys the one before it, and clicks through to a new
    // editor.
    const auto openEditor = [this] {
        screen = std::make_unique<testlib::frmtestlibrary>();
        screen->dcode = QStringLiteral("D2");
        screen->show();
        QApplication::setActiveWindow(screen.get());
        QTest::mouseClick(screen->adddtlbtn, Qt::LeftButton);
        // A QPointer turns null when the editor is destroyed, so it can be tested after the close,
        // when a plain pointer might point to nothing.
        QPointer<testlib::frmothertestdetail> editor;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<testlib::frmothertestdetail*>(w); e && e->isVisible())
                editor = e;
        return editor;
    };
    QPointer<testlib::frmothertestdetail> editor = openEditor();
    ASSERT_TRUE(editor);
    // No prompter is set up here, as an untouched editor closes without a question.
    QTest::mouseClick(screen->xitbtn, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(screen->isVisible());
    // The editor may have been destroyed or merely hidden; either counts as closed.
    EXPECT_TRUE(!editor || !editor->isVisible());

    editor = openEditor();
    ASSERT_TRUE(editor);
    // A typed code is already enough to make Exit ask first.
    QTest::keyClicks(editor->tcode, "FNAC");
    {
        // Each answer has its own prompter in its own block, so the No is gone before the Yes
        // below is set up.
        testsupport::ScriptedPrompter prompts;
        prompts.expectMessage("Close the screen without saving the test?", ui::No);
        QTest::mouseClick(screen->xitbtn, Qt::LeftButton);
    }
    // After the No both windows stay, so the editor must be asked before the library closes. The
    // same screen and editor then serve for the Yes.
    EXPECT_TRUE(screen->isVisible());
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    {
        testsupport::ScriptedPrompter prompts;
        prompts.expectMessage("Close the screen without saving the test?", ui::Yes);
        QTest::mouseClick(screen->xitbtn, Qt::LeftButton);
    }
    QApplication::processEvents();
    EXPECT_FALSE(screen->isVisible());
    EXPECT_TRUE(!editor || !editor->isVisible());
}
