// The openers of the test editors, and a test added from the library screen as
// the lab manager adds one.
#include <QLineEdit>
#include <QPushButton>

#include "LibraryScreenFixture.h"
#include "app/testlib/EditorOpeners.h"
#include "app/testlib/frmAddtestdetails.h"
#include "app/testlib/frmCulture.h"
#include "app/testlib/frmothertestdetail.h"

using namespace libtest;

// Adds departments and heads to the base fixture's library so that every outcome of the editor
// choice has a row behind it. The openers are then called directly or through the library screen's
// add button.
class EditorOpeners : public LibraryScreenTest {
protected:
    void SetUp() override {
        LibraryScreenTest::SetUp();
        // The type is stored in lower case with a blank on each side, yet the table below expects
        // the standard editor for DL. The lookup therefore has to trim the type and ignore its
        // case.
        lib->dept(QStringLiteral("DL"), QStringLiteral("Lower"), QStringLiteral(" l "));
        lib->dept(QStringLiteral("DX"), QStringLiteral("Radiology"), QStringLiteral("X"));
        lib->dept(QStringLiteral("DN"), QStringLiteral("Unset"), QString());
        // Heads of another department, so that D1 lists only its own.
        lib->head(QStringLiteral("HC"), QStringLiteral("Culture"), QStringLiteral("DC"), 3, 1);
        // The column list leaves out the culture switch. HN stands for a head whose switch was not
        // filled in, and it is expected to open the standard editor.
        conn->execute(QStringLiteral(
            "insert into testlibhead (code, name, dcode) values ('HN', 'Null', 'DC')"));
    }
};

// The department's type is decisive first: H1 gives Standard with D1, Paragraph with DX and None
// with DN. The head's culture switch matters within a laboratory department, where HC gives
// Culture. The department is the one passed in, not the head's own, since HC is stored under DC
// but asked for with D1. An unknown head counts as one without the switch.
TEST_F(EditorOpeners, TheDepartmentsTypeAndTheHeadsCultureSwitchChooseTheEditor) {
    using K = testlib::TestEditorKind;
    struct Case {
        const char* head;
        const char* dept;
        K kind;
    } cases[] = {
        {"H1", "D1", K::Standard},     {"H1", "DL", K::Standard}, {"HN", "D1", K::Standard},
        {"NOHEAD", "D1", K::Standard}, {"HC", "D1", K::Culture},  {"H1", "DX", K::Paragraph},
        {"H1", "DN", K::None},         {"H1", "", K::None},
    };
    // Each failure prints head and department, because all rows share one assertion line.
    for (const Case& c : cases)
        EXPECT_EQ(testlib::EditorKindFor(QLatin1String(c.head), QLatin1String(c.dept)), c.kind)
            << c.head << " " << c.dept;
}

// A modal editor holds the caller until it closes, so the action that works in it is registered
// before OpenTestEditor is called. Both modal editors are cancelled here, so the code handed back
// is empty.
TEST_F(EditorOpeners, TheModalEditorsGetTheirMembersAndGiveBackTheSavedCode) {
    // The members stand in the order of the braced assignment in the action below, so the two must
    // be changed together. The -1 is no valid position and shows up if the action did not run.
    struct Seen {
        QString status, lcode, dcode;
        int sno = -1;
        bool subtest = false;
        QString main;
    } seen;
    // Cancel: nothing saved, nothing handed back; a half goes to the even neighbour.
    whenShown(QStringLiteral("frmAddtestdetails"), [&seen](QWidget* w) {
        // The window was found by its object name alone, so the cast is right only as long as that
        // name belongs to this class.
        auto* e = static_cast<testlib::frmAddtestdetails*>(w);
        seen = {e->status, e->lcode, e->dcode, e->sno, e->subtest, e->subTestMain};
        QTest::mouseClick(e->cancelbtn, Qt::LeftButton);
    });
    EXPECT_EQ(testlib::OpenTestEditor(QStringLiteral("H1"), QStringLiteral("D1"), QString(),
                                      QStringLiteral("N"), 6.5, true, QStringLiteral("GLU")),
              QString());
    EXPECT_EQ(seen.status, QStringLiteral("N"));
    EXPECT_EQ(seen.lcode, QStringLiteral("H1"));
    EXPECT_EQ(seen.dcode, QStringLiteral("D1"));
    EXPECT_EQ(seen.sno, 6);
    EXPECT_TRUE(seen.subtest);
    EXPECT_EQ(seen.main, QStringLiteral("GLU"));

    whenShown(QStringLiteral("frmCulture"), [&seen](QWidget* w) {
        auto* e = static_cast<testlib::frmCulture*>(w);
        seen.sno = e->sno;
        QTest::mouseClick(e->cancelbtn, Qt::LeftButton);
    });
    EXPECT_EQ(testlib::OpenTestEditor(QStringLiteral("HC"), QStringLiteral("D1"), QString(),
                                      QStringLiteral("N"), 7.5, false),
              QString());
    // seen still holds 6 from the first editor until this action overwrites it, so 8 also proves
    // that the culture editor was shown. 6.5 went down to 6 and 7.5 goes up to 8, which plain
    // rounding up or cutting off would not both give.
    EXPECT_EQ(seen.sno, 8);

    // A paragraph department's editor opens beside the caller, which returns at once.
    EXPECT_EQ(testlib::OpenTestEditor(QStringLiteral("H1"), QStringLiteral("DX"),
                                      QStringLiteral("GLU"), QStringLiteral("E"), 0, false),
              QString());
    // Without this flag the checks in the loop would pass unseen when no editor is open at all.
    bool open = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<testlib::frmothertestdetail*>(w); e && e->isVisible()) {
            open = true;
            EXPECT_EQ(e->code, QStringLiteral("GLU"));
            EXPECT_EQ(e->status, QStringLiteral("E"));
            EXPECT_EQ(e->dcode, QStringLiteral("DX"));
            // This editor is not modal and outlives the call that opened it, so the test closes it
            // itself.
            e->close();
        }
    EXPECT_TRUE(open);

    prompter.expectMessage(QStringLiteral(
        "Reporting type for this Department is not set correctly. Please goto Masters->Department "
        "Master and set the Reporting type there."));
    // With an empty department code there is no type to choose by: the user gets the message, and
    // the result is empty as after a cancel.
    EXPECT_EQ(testlib::OpenTestEditor(QStringLiteral("H1"), QString(), QString(),
                                      QStringLiteral("N"), 0, false),
              QString());
}

// The new test takes the number of the selected one, and the tests from there on move down by one.
// The editor opens with 4, ALB is saved as 4 and UREA goes from 4 to 5.
TEST_F(EditorOpeners, ATestAddedBeforeTheSelectedOneIsListedAndSelected) {
    auto* s = open();
    clickTest(QStringLiteral("UREA"));
    prompter.expectMessage(QStringLiteral("Want To Add Before UREA"), ui::Yes);
    // The action writes to this local through a reference. That works because the click on the add
    // button returns only after the modal editor has closed.
    int position = -1;
    whenShown(QStringLiteral("frmAddtestdetails"), [&position](QWidget* w) {
        auto* e = static_cast<testlib::frmAddtestdetails*>(w);
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        position = e->sno;
        e->tcode->setFocus();
        QTest::keyClicks(e->tcode, "ALB");
        QTest::keyClick(e->tcode, Qt::Key_Return);
        e->tname->setFocus();
        QTest::keyClicks(e->tname, "Albumin");
        QTest::mouseClick(e->okbtn, Qt::LeftButton);
    });
    QTest::mouseClick(s->adddtlbtn, Qt::LeftButton);
    EXPECT_EQ(position, 4);
    EXPECT_EQ(rightCodes(), QStringLiteral("GLU GLUF GLUP ALB UREA CREA"));
    EXPECT_EQ(s->test2->text(), QStringLiteral("ALB"));
    // ALB is the fourth code of the list and stands in grid row 4, so the selection has followed
    // the new test and not stayed with UREA.
    EXPECT_EQ(s->fg2->row(), 4);
    EXPECT_EQ(lib->column(QStringLiteral(
                  "select sno from testlib where code in ('ALB', 'UREA') order by code")),
              QStringLiteral("4 5"));
}

TEST_F(EditorOpeners, AClickBelowTheLastTestAddsATestAfterIt) {
    auto* s = open();
    // A click below the last test chooses the end of the head: no test is selected.
    clickTest(QStringLiteral("CREA"));
    // The point clicked lies three row heights below the middle of the last row, so it falls on
    // the empty part of the grid and hits no test.
    const QRect last = s->fg2->visualRect(s->fg2->model()->index(s->fg2->rows() - 1, 1));
    QTest::mouseClick(s->fg2->viewport(), Qt::LeftButton, {},
                      last.center() + QPoint(0, 3 * last.height()));
    EXPECT_EQ(s->test2->text(), QString());
    int position = -1;
    whenShown(QStringLiteral("frmAddtestdetails"), [&position](QWidget* w) {
        auto* e = static_cast<testlib::frmAddtestdetails*>(w);
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        position = e->sno;
        e->tcode->setFocus();
        QTest::keyClicks(e->tcode, "ALB");
        QTest::keyClick(e->tcode, Qt::Key_Return);
        e->tname->setFocus();
        QTest::keyClicks(e->tname, "Albumin");
        QTest::mouseClick(e->okbtn, Qt::LeftButton);
    });
    QTest::mouseClick(s->adddtlbtn, Qt::LeftButton);
    // The head holds five tests, the last being CREA with 5, so the end of the head is position 6.
    // No question is queued, since nothing has to be moved.
    EXPECT_EQ(position, 6);
    EXPECT_EQ(rightCodes(), QStringLiteral("GLU GLUF GLUP UREA CREA ALB"));
    EXPECT_EQ(s->test2->text(), QStringLiteral("ALB"));
    EXPECT_EQ(lib->column(QStringLiteral("select sno from testlib where code in ('CREA', 'ALB') "
                                         "order by sno")),
              QStringLiteral("5 6"));
}

// With tests in the head but no position chosen, the add button only shows a message. With no
// tests there is nothing to choose between, so the same button goes straight to the editor.
TEST_F(EditorOpeners, WithoutASelectedTestTheLibraryAsksWhereTheTestGoes) {
    auto* s = open();
    prompter.expectMessage(
        QStringLiteral("What Position You Want To Insert The Test, Select By Clicking The Grid"));
    QTest::mouseClick(s->adddtlbtn, Qt::LeftButton);
    // A head without tests opens the editor at once.
    lib->head(QStringLiteral("H3"), QStringLiteral("Empty"), QStringLiteral("D1"), 3);
    // H3 was written straight to the table, so the screen has to reload its heads before the row
    // can be clicked.
    QTest::mouseClick(s->refbtn, Qt::LeftButton);
    clickRow(s->fg1, 3, 0);
    bool opened = false;
    whenShown(QStringLiteral("frmAddtestdetails"), [&opened](QWidget* w) {
        opened = true;
        QTest::mouseClick(static_cast<testlib::frmAddtestdetails*>(w)->cancelbtn, Qt::LeftButton);
    });
    QTest::mouseClick(s->adddtlbtn, Qt::LeftButton);
    EXPECT_TRUE(opened);
}
