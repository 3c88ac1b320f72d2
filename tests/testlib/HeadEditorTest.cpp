/*
 * Drives the editor of test heads as a window, opened either for a new head (status N) or for a
 * stored one (status E). The tests fill its public members before showing it, type into its boxes,
 * and then read testlibhead to see what was saved. A message or question the editor is going to
 * raise is queued at the prompter before the step that raises it. Covered are the number given to
 * a new head, the checks on the code, what saving leaves untouched, and the question asked before
 * typed work is dropped.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "LibraryFixture.h"
#include "app/testlib/TestLibRecords.h"
#include "app/testlib/frmaddNewtest.h"
#include "controls/numericbox/zvTextBox.h"

using namespace libtest;

class HeadEditor : public LibraryTest {
protected:
    // Status, head and department are set before the window is shown. The wait for activation is
    // needed because the tests check keyboard focus, which only an active window has. The caller
    // owns the editor and destroys it by letting the pointer go.
    std::unique_ptr<testlib::frmaddNewtest> open(const char* status, const char* head,
                                                 const char* dept) {
        auto e = std::make_unique<testlib::frmaddNewtest>();
        e->status = QLatin1String(status);
        e->TESTCODE = QLatin1String(head);
        e->dcode = QLatin1String(dept);
        e->show();
        e->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(e.get()));
        return e;
    }
};

// The number is one more than the highest in the whole table, not within the department: heads 1
// to 12 belong to D9, yet the new head of X1 gets 13. Going past 9 also shows that numbers are
// compared as numbers, since as text "9" would be the highest and give 10.
TEST_F(HeadEditor, ANewHeadIsNumberedAfterEveryHeadOfEveryDepartment) {
    lib->dept(QStringLiteral("X1"), QStringLiteral("Radiology"), QStringLiteral("X"));
    {
        // The block destroys this editor before the heads are added, so the next one works out its
        // number afresh.
        auto e = open("N", "", "X1");
        EXPECT_EQ(e->tsno->text(), QStringLiteral("1"));  // an empty table
        // A paragraph department starts with every switch off.
        for (QCheckBox* c :
             {e->Chkunit, e->chkrange, e->chkresult, e->chkhead, e->Check1, e->Chkmethod})
            EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
    }
    for (int i = 1; i <= 12; ++i)
        lib->head(QStringLiteral("O%1").arg(i), QStringLiteral("Other"), QStringLiteral("D9"), i);
    auto e = open("N", "", "X1");
    EXPECT_EQ(e->tsno->text(), QStringLiteral("13"));
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Test Master"));
    EXPECT_EQ(e->Label1->text(), QStringLiteral("Add/Update Test Head"));

    prompter.expectMessage(QStringLiteral("Please Enter the Code"));
    // Saving with a blank code returns false and has its own message, different from the one
    // Return gives in the empty box.
    EXPECT_FALSE(e->okbtn_Click());
    e->tcode->setFocus();
    prompter.expectMessage(QStringLiteral("Code Can't Be Blank"));
    QTest::keyClick(e->tcode, Qt::Key_Return);
    EXPECT_TRUE(e->tcode->hasFocus());
    // O3 belongs to department D9 and is still refused for X1, so a head's code has to be unique
    // over all departments.
    QTest::keyClicks(e->tcode, "O3");
    prompter.expectMessage(QStringLiteral("The Code Already Exists"));
    QTest::keyClick(e->tcode, Qt::Key_Return);
    EXPECT_TRUE(e->tcode->hasFocus());
    e->tcode->setText(QStringLiteral("XR"));
    QTest::keyClick(e->tcode, Qt::Key_Return);
    EXPECT_TRUE(e->tname->hasFocus());
    // The name may stay empty.
    EXPECT_TRUE(e->okbtn_Click());
    // The number shown when the editor opened is the one stored.
    EXPECT_EQ(lib->number(QStringLiteral("select sno from testlibhead where code = 'XR'")), 13);
    EXPECT_EQ(lib->text(QStringLiteral("select name from testlibhead where code = 'XR'")),
              QString());
}

// Saving a head writes the department it was opened from and leaves alone the switches nobody
// touched. isModified is set only for a head that had been uploaded before.
TEST_F(HeadEditor, EditingKeepsSwitchesAsEveryReaderTakesThemAndFollowsTheUploadRule) {
    lib->dept(QStringLiteral("D1"), QStringLiteral("Biochemistry"));
    lib->head(QStringLiteral("H1"), QStringLiteral("Biochemistry"), QStringLiteral("D1"), 4);
    // The switches are stored in odd forms on purpose: "y" and " Y" must show as on, "N" and null
    // as off.
    conn->execute(
        QStringLiteral("update testlibhead set unitreq = 'y', rangereq = ' Y', printreq = 'N', "
                       "headreq = null, isculturetype = 1, remarks = 'Line 1', isUploaded = 0, "
                       "isModified = 0 where code = 'H1'"));
    {
        // The head is stored under D1 but opened from D2, so saving moves it to D2.
        auto e = open("E", "H1", "D2");
        EXPECT_FALSE(e->tcode->isEnabled());
        EXPECT_EQ(e->tname->text().trimmed(), QStringLiteral("Biochemistry"));
        EXPECT_EQ(e->tsno->text(), QStringLiteral("4"));
        EXPECT_TRUE(e->Chkunit->isChecked());
        EXPECT_TRUE(e->chkrange->isChecked());
        EXPECT_FALSE(e->chkresult->isChecked());
        EXPECT_FALSE(e->chkhead->isChecked());
        EXPECT_TRUE(e->Check1->isChecked());
        EXPECT_EQ(e->tremarks->toPlainText(), QStringLiteral("Line 1"));
        EXPECT_TRUE(e->okbtn_Click());
    }
    // No condition on the code is needed, as H1 is the only head in the table.
    db::Recordset h = conn->query(QStringLiteral(
        "select unitreq, rangereq, printreq, dcode, isUploaded, isModified from testlibhead"));
    // Switches its user left alone are not written: as stored, and on as every
    // reader takes them.
    EXPECT_EQ(h.value(0).toText(), QStringLiteral("y"));
    EXPECT_EQ(h.value(1).toText(), QStringLiteral(" Y"));
    EXPECT_TRUE(testlib::FlagSet(h.value(0).toText()) && testlib::FlagSet(h.value(1).toText()));
    EXPECT_EQ(h.value(2).toText(), QStringLiteral("N"));
    EXPECT_EQ(h.value(3).toText().trimmed(), QStringLiteral("D2"));  // the opener's department
    EXPECT_EQ(h.value(4).toDouble(), 0);
    EXPECT_EQ(h.value(5).toDouble(), 0);  // never uploaded: still unmodified

    conn->execute(QStringLiteral("update testlibhead set isUploaded = 1"));
    // The editor is a temporary that lives to the end of this statement, long enough to be saved.
    // An uploaded head that is saved again swaps its marks: isModified goes from 0 to 1 and
    // isUploaded from 1 to 0.
    open("E", "H1", "D1")->okbtn_Click();
    EXPECT_EQ(lib->number(QStringLiteral("select isModified from testlibhead")), 1);
    EXPECT_EQ(lib->number(QStringLiteral("select isUploaded from testlibhead")), 0);
}

// Escape and the close box ask before typed work is lost, while the Cancel button closes without a
// question. A No must leave both the window and its text as they were.
TEST_F(HeadEditor, TypedWorkIsDroppedOnlyWhenTheUserAgreesOrCancels) {
    lib->dept(QStringLiteral("X1"), QStringLiteral("Radiology"), QStringLiteral("X"));
    auto untouched = open("N", "", "X1");
    QTest::keyClick(untouched->tcode, Qt::Key_Escape);
    EXPECT_FALSE(untouched->isVisible());  // nothing typed: no question

    auto e = open("N", "", "X1");
    e->tcode->setFocus();
    QTest::keyClicks(e->tcode, "LFT");
    QTest::keyClick(e->tcode, Qt::Key_Return);
    QTest::keyClicks(e->tname, "Liver Function");
    prompter.expectMessage(QStringLiteral("Close the screen without saving the test head?"),
                           ui::No);
    QTest::keyClick(e->tname, Qt::Key_Escape);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->tname->text(), QStringLiteral("Liver Function"));
    // The close box, or the program's end, asks the same.
    prompter.expectMessage(QStringLiteral("Close the screen without saving the test head?"),
                           ui::No);
    // close() returns false when the window refuses to close, which is how the No reaches the
    // caller.
    EXPECT_FALSE(e->close());
    EXPECT_TRUE(e->isVisible());
    // Cancel is the user's own choice to drop it.
    QTest::mouseClick(e->ancelbtn, Qt::LeftButton);
    EXPECT_FALSE(e->isVisible());
    // Neither the refused closings nor the cancel wrote a head.
    EXPECT_EQ(lib->number(QStringLiteral("select count(*) from testlibhead")), 0);
}
