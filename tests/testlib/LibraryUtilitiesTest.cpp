// The library's smaller screens: the test search, the composite sequence, the
// serial numbers of a head, the sub tests of a main test and the heads of a lab
// number.
#include <QLineEdit>
#include <QListWidget>

#include "LibraryScreenFixture.h"
#include "app/testlib/FRMTESTHEADLIST.h"
#include "app/testlib/frmSearchServiceQV.h"
#include "app/testlib/frmadjustserialno.h"
#include "app/testlib/frmgrprfseq.h"
#include "app/testlib/frmsubtest.h"
#include "controls/numericbox/zvTextBox.h"

using namespace libtest;

// Runs the small screens on the catalogue of LibraryScreenTest; each test adds only the rows its
// own case needs.
class LibraryUtilities : public LibraryScreenTest {
protected:
    // Starts at row 1 to leave out the headings. Empty cells are kept, so a grid without rows and
    // one with a single blank row both give an empty text.
    QString gridColumn(ui::Grid* g, int col) {
        QStringList out;
        for (int r = 1; r < g->rows(); ++r) out << g->textMatrix(r, col);
        return out.join(QLatin1Char(' '));
    }
};

TEST_F(LibraryUtilities, SearchFindsTestsByPartOfNameOrCodeWithTheirHeadAndDepartment) {
    // LOOSE has neither head nor department, so it would drop out of the result if the search
    // required a matching head.
    conn->execute(QStringLiteral(
        "insert into testlib (code, name, rate) values ('LOOSE', 'Glucose Random', 90)"));
    lib->composite(QStringLiteral("GP1"), QStringLiteral("Glucose Group"), QStringLiteral("ISGRP"),
                   500);
    testlib::frmSearchServiceQV s;
    s.show();
    s.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    EXPECT_FALSE(s.grid1->isVisible());

    // Blanks alone count as no input. The message comes up during the key press, so the expected
    // text has to be queued before it.
    prompter.expectMessage(QStringLiteral("Enter the paremeter on which you want to search"));
    s.txtsearch->setText(QStringLiteral("   "));
    s.txtsearch->setFocus();
    QTest::keyClick(s.txtsearch, Qt::Key_F2);

    s.txtsearch->setText(QStringLiteral("glucose"));
    QTest::keyClick(s.txtsearch, Qt::Key_F2);
    ASSERT_TRUE(s.grid1->isVisible());
    // The order follows the names, not the codes: Glucose, Glucose Fasting, Glucose Group, Glucose
    // PP, Glucose Random. GP1 shows that composites are found too.
    EXPECT_EQ(gridColumn(s.grid1, 0), QStringLiteral("GLU GLUF GP1 GLUP LOOSE"));
    EXPECT_EQ(s.grid1->textMatrix(1, 3), QStringLiteral("Biochemistry"));
    EXPECT_EQ(s.grid1->textMatrix(1, 4), QStringLiteral("Biochemistry"));
    EXPECT_EQ(s.grid1->textMatrix(5, 3), QString());  // no head: still listed
    EXPECT_EQ(s.grid1->textMatrix(0, 3), QStringLiteral("Test Head"));

    s.sortByColumn(2);  // a double click on Rate: ascending by number
    // Sorted as text, the same rates would read 0 0 150 500 90.
    EXPECT_EQ(gridColumn(s.grid1, 2), QStringLiteral("0 0 90 150 500"));

    // The name text "glucose" is still in its box. L_P fits GLUP, with U in the place of the
    // wildcard; taken literally it would fit no code here.
    s.txtcode->setText(QStringLiteral("L_P"));  // "_" is a wildcard as typed
    EXPECT_TRUE(s.cmdsearch_Click());
    EXPECT_EQ(gridColumn(s.grid1, 0), QStringLiteral("GLUP"));
    s.txtsearch->setText(QStringLiteral(" Fa"));  // a leading blank is part of the text
    s.txtcode->clear();
    EXPECT_TRUE(s.cmdsearch_Click());
    EXPECT_EQ(gridColumn(s.grid1, 0), QStringLiteral("GLUF"));
    s.txtsearch->setText(QStringLiteral("nothing like it"));
    EXPECT_TRUE(s.cmdsearch_Click());
    // Only the heading row is left, and the search still returns true: finding nothing is not a
    // failure.
    EXPECT_EQ(s.grid1->rows(), 1);
}

TEST_F(LibraryUtilities, SequenceExchangesTheNumbersOfNeighbouringProfilesAndGroups) {
    lib->composite(QStringLiteral("P1"), QStringLiteral("Lipid"), QStringLiteral("ISPF"), 1, 1);
    lib->composite(QStringLiteral("G1"), QStringLiteral("Liver"), QStringLiteral("ISGRP"), 1, 2.5);
    lib->composite(QStringLiteral("P2"), QStringLiteral("Renal"), QStringLiteral("ISPF"), 1, 3.5);
    // The package has the lowest number, 0, and would come first if the screen listed packages.
    lib->composite(QStringLiteral("K1"), QStringLiteral("Checkup"), QStringLiteral("ISPKG"), 1, 0);
    testlib::frmgrprfseq& s = testlib::frmgrprfseq::shared();
    // Set up before the menu call, because the window opens and is worked on within that call.
    whenShown(QStringLiteral("frmgrprfseq"), [this, &s](QWidget*) {
        EXPECT_EQ(gridColumn(s.fg1, 1), QStringLiteral("P1 G1 P2"));
        s.fg1->setCurrent(1, 1);
        prompter.expectMessage(QStringLiteral("You Cant Move The Test Furthur up"));
        QTest::mouseClick(s.Command5, Qt::LeftButton);
        // Row 2 is G1. Moving it down exchanges it with P2, and the current row follows it to 3,
        // so the next move down already meets the end of the list.
        s.fg1->setCurrent(2, 1);
        QTest::mouseClick(s.Command4, Qt::LeftButton);
        EXPECT_EQ(gridColumn(s.fg1, 1), QStringLiteral("P1 P2 G1"));
        EXPECT_EQ(s.fg1->row(), 3);
        prompter.expectMessage(QStringLiteral("You Cant Move The Test Furthur Down"));
        QTest::mouseClick(s.Command4, Qt::LeftButton);
        s.close();
    });
    // After the exchange G1 takes 3.5, stored as 4, and P2 takes 2.5, stored as 2. Rounding halves
    // upwards would give "4 3" instead.
    testlib::mnupanelgrpseq_Click();
    // Halves go to the even neighbour; packages keep their numbers.
    EXPECT_EQ(lib->column(QStringLiteral(
                  "select sno from testlib where code in ('G1', 'P2') order by code")),
              QStringLiteral("4 2"));
    // number() gives -1 for a missing row, so 0 also shows that the package is still there.
    EXPECT_EQ(lib->number(QStringLiteral("select sno from testlib where code = 'K1'")), 0);

    // Only the modify right is withheld, so it alone decides the refusal. No handler is set for
    // the window, since the message is all that should appear.
    userWithRights(QStringLiteral("Y"), QStringLiteral("Y"), QStringLiteral("N"),
                   QStringLiteral("Y"));
    prompter.expectMessage(QStringLiteral("Sorry, You Don't Have The Power To Edit Test Head"));
    testlib::mnupanelgrpseq_Click();
}

TEST_F(LibraryUtilities, SerialNumbersOfAHeadAreRetypedAndSavedTogether) {
    conn->execute(QStringLiteral("update testlib set rate = null where code = 'UREA'"));
    prompter.expectMessage(QStringLiteral("Do You Want To Save Data"), ui::Yes);
    testlib::adjustslno(QStringLiteral("H1"));
    testlib::frmadjustserialno* s = nullptr;
    // adjustslno hands back no pointer and returns with its window still open, so the window is
    // looked up by type. Hidden ones are passed over.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<testlib::frmadjustserialno*>(w); a && a->isVisible()) s = a;
    ASSERT_TRUE(s);
    s->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s));
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Adjust Serial No. Of Test"));
    // The rows follow the serial numbers 1 to 5 of head H1; WID belongs to H2 and is absent.
    EXPECT_EQ(gridColumn(s->fg2, 1), QStringLiteral("GLU GLUF GLUP UREA CREA"));
    EXPECT_EQ(s->fg2->textMatrix(4, 3), QStringLiteral("0"));  // a null rate shows 0

    clickRow(s->fg2, 4, 0);
    // The first digit typed on the grid opens the box and is already in it, so adding "0" makes
    // 10.
    QTest::keyClicks(s->fg2, "1");
    ASSERT_TRUE(s->zvtxt->isVisible());
    QTest::keyClicks(s->zvtxt->textBox(), "0");
    clickRow(s->fg2, 2, 1);  // back on the grid: the number goes into its cell
    EXPECT_FALSE(s->zvtxt->isVisible());
    EXPECT_EQ(s->fg2->textMatrix(4, 0), QStringLiteral("10"));
    QTest::keyClicks(s->fg2, "7");  // not the serial column: nothing to edit
    EXPECT_FALSE(s->zvtxt->isVisible());
    clickRow(s->fg2, 5, 0);
    QTest::keyClicks(s->fg2, "2");
    QTest::keyClicks(s->zvtxt->textBox(), ".5");
    // Save straight from the box: the number typed last is saved too.
    QTest::mouseClick(s->Command1, Qt::LeftButton);
    // In code order: CREA 2.5, GLU 1, GLUF 2, GLUP 3, UREA 10. Unlike the sequence screen, this
    // one keeps a fraction.
    EXPECT_EQ(
        lib->column(QStringLiteral("select sno from testlib where lcode = 'H1' order by code")),
        QStringLiteral("2.5 1 2 3 10"));
    // Only two numbers were retyped, but all five tests of the head are marked as not uploaded:
    // saving writes every row of the list.
    EXPECT_EQ(lib->number(QStringLiteral(
                  "select count(*) from testlib where lcode = 'H1' and isUploaded = 0")),
              5);
}

TEST_F(LibraryUtilities, F9OnTheLibraryOpensTheSerialNumbersOfItsHead) {
    auto* s = open();
    // Row 2 of the left list is H2, so the serial numbers must follow the clicked head and not the
    // first one.
    clickRow(s->fg1, 2, 0);
    press(s->fg1, Qt::Key_F9);
    testlib::frmadjustserialno* serials = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<testlib::frmadjustserialno*>(w); a && a->isVisible())
            serials = a;
    ASSERT_TRUE(serials);
    EXPECT_EQ(serials->code, QStringLiteral("H2"));
    EXPECT_EQ(gridColumn(serials->fg2, 1), QStringLiteral("WID"));
}

TEST_F(LibraryUtilities, SerialNumbersNeedAManagerAndAHead) {
    // With an empty head code a list is offered to choose from. Escape leaves it without a choice,
    // and then no serial number window may open.
    whenShown(QStringLiteral("lISTfORM"), [](QWidget* w) {
        QTest::keyClick(w->findChild<QWidget*>(QStringLiteral("DataGrid1")), Qt::Key_Escape);
    });
    testlib::adjustslno(QString());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<testlib::frmadjustserialno*>(w) && w->isVisible());
    // A head is given this time, so the role is the only thing left to refuse.
    core::app().currentUserRole = QStringLiteral("USER");
    prompter.expectMessage(QStringLiteral("You need Manager password to access this option"));
    testlib::adjustslno(QStringLiteral("H1"));
}

TEST_F(LibraryUtilities, SubTestsAreListedByNameAndAddedAtTheOneClicked) {
    auto* s = open();
    clickTest(QStringLiteral("GLU"));
    QStringList positions;
    whenShown(QStringLiteral("frmsubtest"), [this](QWidget* w) {
        auto* sub = static_cast<testlib::frmsubtest*>(w);
        EXPECT_EQ(sub->Label1->text(), QStringLiteral("Sub Tests Under  GLU Group"));
        // GLU has a membership row of its own, yet it is not listed among its sub tests.
        EXPECT_EQ(gridColumn(sub->fg1, 1), QStringLiteral("GLUF GLUP"));
        EXPECT_EQ(sub->fg1->textMatrix(1, 0), QStringLiteral("2.00"));
        // Before any click the question names nothing; No ends it.
        prompter.expectMessage(QStringLiteral("Want To Add After "), ui::No);
        QTest::mouseClick(sub->Command1, Qt::LeftButton);
        // Row 2 is GLUP, and the question now names it. The answer No again keeps the test from
        // going on to add anything.
        clickRow(sub->fg1, 2);
        prompter.expectMessage(QStringLiteral("Want To Add After GLUP"), ui::No);
        QTest::mouseClick(sub->Command1, Qt::LeftButton);
        QTest::mouseClick(sub->Command2, Qt::LeftButton);
    });
    press(s->fg2, Qt::Key_F3);
    // The next opening starts without the earlier click. The closed dialog hands
    // the keyboard to whichever window the system chooses: the library takes it
    // back first, as the user's click on it would.
    s->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s));
    clickTest(QStringLiteral("UREA"));
    whenShown(QStringLiteral("frmsubtest"), [this](QWidget* w) {
        auto* sub = static_cast<testlib::frmsubtest*>(w);
        // The only member of UREA is UREA itself, so its list is empty.
        EXPECT_EQ(gridColumn(sub->fg1, 1), QString());
        prompter.expectMessage(QStringLiteral("Want To Add After "), ui::No);
        QTest::mouseClick(sub->Command1, Qt::LeftButton);
        // The whole text is compared, so a GLUP remembered from the first opening would show up
        // here.
        EXPECT_EQ(prompter.messages().last(), QStringLiteral("Want To Add After "));
        sub->accept();
    });
    press(s->fg2, Qt::Key_F3);
}

TEST_F(LibraryUtilities, HeadsOfALabNumberAreListedOnceAndTickedOnesHandedBack) {
    // H3 has the same name as H1, so a list that merged heads by name would show two entries
    // instead of three.
    lib->head(QStringLiteral("H3"), QStringLiteral("Biochemistry"), QStringLiteral("D1"), 3);
    lib->test(QStringLiteral("ALB"), QStringLiteral("Albumin"), QStringLiteral("H3"),
              QStringLiteral("D1"), 1);
    lib->booking(QStringLiteral("L1"), QStringLiteral("Ann"), QStringLiteral("GLU"));
    lib->booking(QStringLiteral("L1"), QStringLiteral("Ann"), QStringLiteral("UREA"));
    lib->booking(QStringLiteral("L1"), QStringLiteral("Ann"), QStringLiteral("ALB"));
    lib->booking(QStringLiteral("L1"), QStringLiteral("Ann"), QStringLiteral("WID"));
    lib->booking(QStringLiteral("L2"), QStringLiteral("Raj"), QStringLiteral("UREA"));
    testlib::FRMTESTHEADLIST d;
    // Set before show(), since the list is expected to be filled as soon as the dialog is shown.
    d.labno = QStringLiteral("L1");
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("LIST OF TEST HEADS"));
    // Four bookings of L1 give three heads, because GLU and UREA share H1. The booking of L2 must
    // not add anything.
    ASSERT_EQ(d.HEADLIST->count(), 3);
    EXPECT_EQ(d.HEADLIST->item(2)->text(), QStringLiteral("Serology"));
    // Two heads of one name: each entry hands back its own head.
    d.HEADLIST->item(1)->setCheckState(Qt::Checked);
    d.HEADLIST->item(2)->setCheckState(Qt::Checked);
    QTest::mouseClick(d.Command1, Qt::LeftButton);
    // Which Biochemistry head comes first is left open, so only the count and H2 are checked.
    EXPECT_EQ(d.headcodes.size(), 2);
    EXPECT_TRUE(d.headcodes.contains(QStringLiteral("H2")));

    EXPECT_TRUE(testlib::HeadsOfLabNumber(QStringLiteral("NOBOOKING")).isEmpty());
}
