/*
 * Checks how profiles, groups and packages, which are testlib rows with members in testlibtr, are
 * built, priced, reordered and deleted, and how a composite that would contain itself is refused.
 * Some tests work through the library screen and its editors, others call the saving, cycle check
 * and booking expansion directly. Modal windows hold up the call that opens them, so their answers
 * are queued first, with whenShown for windows and the prompter for messages. The expected
 * discounts rest on the fixture's rates: GLU 150, UREA 200 and WID 300.
 */
#include <QLineEdit>
#include <QPlainTextEdit>

#include "LibraryScreenFixture.h"
#include "app/booking/CompositeExpansion.h"
#include "app/testlib/FRMADDPROFILE.h"
#include "app/testlib/LibraryChanges.h"
#include "app/testlib/frmprofiletests.h"
#include "controls/numericbox/zvTextBox.h"

using namespace libtest;

// Adds scripted users for the two composite editors to the library screen fixture, and a way to
// read stored members back.
class Composites : public LibraryScreenTest {
protected:
    // The composite editor, filled and confirmed by the user.
    static void fillComposite(const char* code, const char* name, const char* rate) {
        // Returns at once; the action runs from a timer when the editor shows, so call this before
        // the click that opens it. The lambda copies the pointers and not the text, so pass string
        // literals or text that lives until then.
        whenShown(QStringLiteral("FRMADDPROFILE"), [=](QWidget* w) {
            auto* e = static_cast<testlib::FRMADDPROFILE*>(w);
            QTest::keyClicks(e->tcode, code);
            QTest::keyClicks(e->tname, name);
            e->trate->setText(QLatin1String(rate));
            QTest::mouseClick(e->Command1, Qt::LeftButton);
        });
    }
    // The member editor: the stand-in picker chooses the codes, then Save.
    void chooseMembers(const QStringList& codes) {
        // The question is spelled out for LIPID, so this helper serves only a profile of that
        // code.
        prompter.expectMessage(
            QStringLiteral(
                "Are You Sure You Want To Save All The Tests In Grid Under Profile LIPID"),
            ui::Yes);
        whenShown(QStringLiteral("frmprofiletests"), [codes](QWidget* w) {
            auto* e = static_cast<testlib::frmprofiletests*>(w);
            // The picker's answer is queued before Command1 opens it; Command5 then saves the
            // list, which raises the question expected above.
            pickInDepartmentPicker(codes);
            QTest::mouseClick(e->Command1, Qt::LeftButton);
            QTest::mouseClick(e->Command5, Qt::LeftButton);
        });
    }
    // Gives the member codes in the order of their serial numbers, joined by blanks; an empty text
    // means no members.
    QString members(const char* composite) {
        return lib->column(
            QStringLiteral("select scode from testlibtr where mcode = ? order by sno, scode"),
            {QLatin1String(composite)});
    }
};

TEST_F(Composites, AProfileIsBuiltFromTheLibraryScreen) {
    auto* s = open("profile");
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Profile Master"));
    EXPECT_EQ(s->addtestbtn->text(), QStringLiteral("Add &New Profile"));
    EXPECT_EQ(s->deltestbtn->text(), QStringLiteral("&Delete Profile"));

    fillComposite("LIPID", "Lipid Profile", "300");
    QTest::mouseClick(s->addtestbtn, Qt::LeftButton);
    db::Recordset p = conn->query(QStringLiteral(
        "select grp, ismain, ispf, isgrp, rate, isUploaded from testlib where code = 'LIPID'"));
    ASSERT_FALSE(p.eof());
    // A profile is its own group and a main entry, marked by ispf alone; isgrp stays null, not N.
    EXPECT_EQ(p.value(0).toText().trimmed(), QStringLiteral("LIPID"));
    EXPECT_EQ(p.value(1).toText(), QStringLiteral("Y"));
    EXPECT_EQ(p.value(2).toText(), QStringLiteral("Y"));
    EXPECT_TRUE(p.value(3).isNull());
    EXPECT_EQ(p.value(4).toDouble(), 300);
    // Listed at once, and chosen for its members.
    EXPECT_EQ(leftCodes(), QStringLiteral("LIPID"));
    // The new profile is already the chosen one, so the button for members can be pressed without
    // a click in the list.
    EXPECT_EQ(s->testname->text(), QStringLiteral("LIPID"));

    chooseMembers({QStringLiteral("UREA"), QStringLiteral("GLU")});
    QTest::mouseClick(s->adddtlbtn, Qt::LeftButton);

    // The members keep the order in which they were picked, not that of their codes or names.
    EXPECT_EQ(members("LIPID"), QStringLiteral("UREA GLU"));
    EXPECT_EQ(rightCodes(), QStringLiteral("UREA GLU"));
    EXPECT_EQ(s->fg2->textMatrix(2, 0), QStringLiteral("2"));
    // The members cost 200 + 150 = 350 and the profile 300, which leaves 50.
    EXPECT_EQ(lib->text(QStringLiteral("select narration from testlib where code = 'LIPID'")),
              QStringLiteral("Discount of Rs. 50"));
    // For a profile the discount appears in the narration only; a package stores it in disc as
    // well.
    EXPECT_EQ(lib->number(QStringLiteral("select disc from testlib where code = 'LIPID'")), 0);
    // A profile is reported under the head of its first member.
    EXPECT_EQ(lib->text(QStringLiteral("select lcode from testlib where code = 'LIPID'")),
              QStringLiteral("H1"));
}

TEST_F(Composites, APackageMemberTakenOffTheListIsNoLongerAMember) {
    lib->composite(QStringLiteral("PK1"), QStringLiteral("Health Check"), QStringLiteral("ISPKG"),
                   400);
    lib->member(QStringLiteral("PK1"), QStringLiteral("GLU"), 1);
    lib->member(QStringLiteral("PK1"), QStringLiteral("UREA"), 2);
    lib->member(QStringLiteral("PK1"), QStringLiteral("WID"), 3);
    testlib::frmprofiletests editor;
    editor.code = QStringLiteral("PK1");
    editor.show();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    // Only the code was given to the editor; it finds out that PK1 is a package from the stored
    // row.
    EXPECT_EQ(editor.kind(), QStringLiteral("PK"));
    EXPECT_EQ(editor.Label1->text(), QStringLiteral("Add Profile Tests For PK1"));
    // One heading row and three members, so Urea stands in grid row 2, with its name in column 1
    // and its rate in column 2.
    ASSERT_EQ(editor.fg1->rows(), 4);
    EXPECT_EQ(editor.fg1->textMatrix(2, 1), QStringLiteral("Urea"));
    EXPECT_EQ(editor.fg1->textMatrix(2, 2), QStringLiteral("200"));

    // Esc in the picker leaves the list as it was.
    pickInDepartmentPicker({QStringLiteral("CREA")}, true);
    QTest::mouseClick(editor.Command1, Qt::LeftButton);
    EXPECT_EQ(editor.memberRows().join(QLatin1Char(' ')), QStringLiteral("GLU UREA WID"));
    // Exit with nothing changed closes at once; with a change it asks, and No keeps it.
    {
        // A second editor on the same package tries out Exit, so that the first one's list stays
        // untouched for the deletion below. The block ends its life before the first is activated
        // again.
        testlib::frmprofiletests other;
        other.code = QStringLiteral("PK1");
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        pickInDepartmentPicker({QStringLiteral("CREA")});
        QTest::mouseClick(other.Command1, Qt::LeftButton);
        ASSERT_TRUE(other.memberRows().contains(QStringLiteral("CREA")));
        const QString question =
            QStringLiteral("The tests added or removed are not saved. Close without saving them?");
        prompter.expectMessage(question, ui::No);
        QTest::mouseClick(other.Command6, Qt::LeftButton);
        // Shows that Exit did ask; an unanswered expectation alone would not say at which step.
        EXPECT_EQ(prompter.messages().last(), question);
        EXPECT_TRUE(other.isVisible());
        EXPECT_TRUE(other.memberRows().contains(QStringLiteral("CREA")));
        prompter.expectMessage(question, ui::Yes);
        QTest::mouseClick(other.Command6, Qt::LeftButton);
        EXPECT_FALSE(other.isVisible());
        // CREA was only in the grid, so closing without saving leaves the stored members as they
        // were.
        EXPECT_EQ(members("PK1"), QStringLiteral("GLU UREA WID"));
    }
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));

    editor.fg1->setCurrent(2, 0);
    prompter.expectMessage(QStringLiteral("Are you sure you want to delete Urea"), ui::Yes)
        .expectMessage(
            QStringLiteral("Are You Sure You Want To Save All The Tests In Grid Under Profile PK1"),
            ui::Yes);
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    editor.fg1->setFocus();
    QTest::keyClick(editor.fg1, Qt::Key_F6);
    // F6 empties the code but keeps the row, and the old rate stays in column 2. The total must
    // therefore go by the codes and not by the rates still in the grid.
    EXPECT_EQ(editor.fg1->textMatrix(2, 0), QString());
    EXPECT_EQ(editor.fg1->textMatrix(2, 2), QStringLiteral("200"));
    QTest::mouseClick(editor.Command5, Qt::LeftButton);

    EXPECT_EQ(members("PK1"), QStringLiteral("GLU WID"));
    EXPECT_EQ(
        lib->column(QStringLiteral("select sno from testlibtr where mcode = 'PK1' order by sno")),
        QStringLiteral("1 3"));  // the emptied place keeps its number unused
    // Without Urea the members cost 150 + 300 = 450, against the package rate of 400. Counting the
    // 200 left in the emptied row would give 250.
    EXPECT_EQ(lib->text(QStringLiteral("select narration from testlib where code = 'PK1'")),
              QStringLiteral("Discount of Rs. 50"));
    EXPECT_EQ(lib->number(QStringLiteral("select disc from testlib where code = 'PK1'")), 50);
}

TEST_F(Composites, DiscountIsTheMembersTotalLessTheRateStoredAtSave) {
    // Without members the total is 0, so a rate of 450 gives -450. In the second case GLU counts
    // once: 150 + 200 - 300 = 50. In the third NOSUCH adds nothing: 150 - 100 = 50, shown in the
    // narration, while disc stays 0 because the composite is a group.
    struct Case {
        const char* flag;
        QStringList members;
        double rate;
        const char* narration;
        double disc;
    } cases[] = {
        {"ISPKG", {}, 450, "Discount of Rs. -450", -450},
        {"ISPKG",
         {QStringLiteral("GLU"), QStringLiteral("GLU"), QStringLiteral("UREA")},
         300,
         "Discount of Rs. 50",
         50},  // a test listed twice counts once
        {"ISGRP", {QStringLiteral("GLU"), QStringLiteral("NOSUCH")}, 100, "Discount of Rs. 50", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets a composite of its own, C1 to C3, so the members of one cannot change the
        // total of another.
        const QString code = QStringLiteral("C%1").arg(++n);
        lib->composite(code, code, QLatin1String(c.flag), c.rate);
        testlib::SaveCompositeMembers(code, c.members);
        EXPECT_EQ(lib->text(QStringLiteral("select narration from testlib where code = ?"), {code}),
                  QLatin1String(c.narration))
            << code.toStdString();
        EXPECT_EQ(lib->number(QStringLiteral("select disc from testlib where code = ?"), {code}),
                  c.disc)
            << code.toStdString();
    }
    // A code the library does not know costs nothing but is still stored as a member.
    EXPECT_EQ(members("C3"), QStringLiteral("GLU NOSUCH"));
}

TEST_F(Composites, AProfileThatWouldContainItselfThroughAGroupIsRefused) {
    // The shortest circle, a composite listed under itself, is found from the arguments alone,
    // before anything is stored.
    EXPECT_EQ(testlib::CompositeCycle(QStringLiteral("P1"), {QStringLiteral("P1")}),
              QStringLiteral("P1 > P1"));
    // Memberships brought in from elsewhere: the group holds the profile and the
    // profile the group.
    lib->composite(QStringLiteral("P1"), QStringLiteral("Profile"), QStringLiteral("ISPF"), 100);
    lib->composite(QStringLiteral("G1"), QStringLiteral("Group"), QStringLiteral("ISGRP"), 100);
    lib->member(QStringLiteral("P1"), QStringLiteral("GLU"), 1);
    lib->member(QStringLiteral("P1"), QStringLiteral("G1"), 2);
    lib->member(QStringLiteral("G1"), QStringLiteral("P1"), 1);
    // The check follows the members proposed for P1, not those stored for it. With UREA alone
    // there is no way back to P1, although the stored rows still form a circle.
    EXPECT_EQ(testlib::CompositeCycle(QStringLiteral("P1"), {QStringLiteral("UREA")}), QString());

    testlib::frmprofiletests editor;
    editor.code = QStringLiteral("P1");
    editor.show();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    EXPECT_EQ(editor.memberRows().join(QLatin1Char(' ')), QStringLiteral("GLU G1"));
    // The check comes after the user has agreed to save, and its message names the whole chain.
    prompter
        .expectMessage(
            QStringLiteral("Are You Sure You Want To Save All The Tests In Grid Under Profile P1"),
            ui::Yes)
        .expectMessage(QStringLiteral("P1 cannot be a member of itself: P1 > G1 > P1"));
    EXPECT_FALSE(editor.Command5_Click());
    EXPECT_TRUE(editor.isVisible());
    // The refusal comes before the discount is worked out: the narration is still empty.
    EXPECT_EQ(lib->text(QStringLiteral("select narration from testlib where code = 'P1'")),
              QString());

    // Taken off the list, the group no longer closes the circle.
    editor.fg1->setCurrent(2, 0);
    editor.fg1->setFocus();
    prompter.expectMessage(QStringLiteral("Are you sure you want to delete Group"), ui::Yes)
        .expectMessage(
            QStringLiteral("Are You Sure You Want To Save All The Tests In Grid Under Profile P1"),
            ui::Yes);
    QTest::keyClick(editor.fg1, Qt::Key_F6);
    EXPECT_TRUE(editor.Command5_Click());
    // The group still lists the profile, but with G1 gone from the profile the chain cannot close,
    // and the save goes through.
    EXPECT_EQ(members("P1"), QStringLiteral("GLU"));
}

TEST_F(Composites, TheCompositeEditorRefusesATakenCodeAndPicksTheDepartment) {
    lib->dept(QStringLiteral("D2"), QStringLiteral("Serology"));
    testlib::FRMADDPROFILE editor;
    // The typ letters choose the kind of composite: GP makes a group, stored with isgrp Y as the
    // last check shows, and PR below makes a profile.
    editor.typ = QStringLiteral("GP");
    editor.show();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    EXPECT_EQ(editor.Label1->text(), QStringLiteral("Groups"));
    EXPECT_EQ(editor.tcode->maxLength(), 8);

    editor.tcode->setFocus();
    QTest::keyClicks(editor.tcode, "UREA");
    prompter.expectMessage(QStringLiteral("Code Already Exists"));
    QTest::keyClick(editor.tcode, Qt::Key_Return);
    // UREA is a test of the library; a composite cannot take its code, and the focus stays in the
    // box.
    EXPECT_TRUE(editor.tcode->hasFocus());

    editor.tcode->setText(QStringLiteral("G7"));
    QTest::keyClick(editor.tcode, Qt::Key_Return);
    QTest::keyClicks(editor.tname, "Renal");
    editor.tdept->setFocus();
    QTest::keyClicks(editor.tdept, "X");
    // X is no department, so Return opens the list. The action has to be waiting before that key,
    // because the list is modal.
    whenShown(QStringLiteral("lISTfORM"), [](QWidget* w) {
        // Keys typed into the grid search it: Ser finds Serology, and Return takes its code D2.
        QTest::keyClicks(w->findChild<QWidget*>(QStringLiteral("DataGrid1")), "Ser");
        QTest::keyClick(w->findChild<QWidget*>(QStringLiteral("DataGrid1")), Qt::Key_Return);
    });
    QTest::keyClick(editor.tdept, Qt::Key_Return);
    EXPECT_EQ(editor.tdept->text(), QStringLiteral("D2"));
    EXPECT_TRUE(editor.Command1_Click());
    EXPECT_EQ(
        lib->text(QStringLiteral("select dcode from testlib where code = 'G7' and isgrp = 'Y'")),
        QStringLiteral("D2"));
}

TEST_F(Composites, TheCompositeEditorDropsTypedWorkOnlyWhenTheUserAgreesOrExits) {
    testlib::FRMADDPROFILE editor;
    editor.typ = QStringLiteral("PR");
    editor.show();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    editor.tcode->setFocus();
    QTest::keyClicks(editor.tcode, "P9");
    QTest::keyClick(editor.tcode, Qt::Key_Return);
    QTest::keyClicks(editor.tname, "Lipid Profile");
    // Esc with a code and a name typed asks first, and No keeps the editor open.
    prompter.expectMessage(QStringLiteral("Close the screen without saving the profile?"), ui::No);
    QTest::keyClick(editor.tname, Qt::Key_Escape);
    EXPECT_TRUE(editor.isVisible());
    prompter.expectMessage(QStringLiteral("Close the screen without saving the profile?"), ui::No);
    // close() gives false when the window declines to close; it asks the same question as Esc.
    EXPECT_FALSE(editor.close());
    EXPECT_EQ(editor.tname->text(), QStringLiteral("Lipid Profile"));
    QTest::mouseClick(editor.Command2, Qt::LeftButton);  // Exit: the user's own choice
    EXPECT_FALSE(editor.isVisible());
    // None of the ways out stored the profile.
    EXPECT_EQ(lib->text(QStringLiteral("select name from testlib where code = 'P9'")), QString());
}

TEST_F(Composites, GroupsAreListedBySerialWhateverTheOrderAndMembersMoveByRunningNumber) {
    // Serial and name disagree on purpose: GB is Alpha with serial 2, GA is Beta with serial 1.
    // Ordering by name would put GB first, so GA GB after orderBy shows that the serial decides.
    lib->composite(QStringLiteral("GB"), QStringLiteral("Alpha"), QStringLiteral("ISGRP"), 1, 2);
    lib->composite(QStringLiteral("GA"), QStringLiteral("Beta"), QStringLiteral("ISGRP"), 1, 1);
    lib->member(QStringLiteral("GA"), QStringLiteral("GLU"), 10);
    lib->member(QStringLiteral("GA"), QStringLiteral("UREA"), 20);
    lib->member(QStringLiteral("GA"), QStringLiteral("CREA"), 30);
    auto* s = open("group");
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Group Master"));
    EXPECT_EQ(leftCodes(), QStringLiteral("GA GB"));
    s->orderBy(QStringLiteral("Name"));
    EXPECT_EQ(leftCodes(), QStringLiteral("GA GB"));

    EXPECT_EQ(rightCodes(), QStringLiteral("GLU UREA CREA"));
    clickTest(QStringLiteral("UREA"));
    // True moves the test down. Serials 10, 20 and 30 become the running numbers 1, 2 and 3, with
    // the last two exchanged: GLU 1, CREA 2, UREA 3.
    s->moveTest(true);
    // The members take their running numbers with the two exchanged, so the
    // others keep their places.
    EXPECT_EQ(lib->column(QStringLiteral("select scode from testlibtr where mcode = 'GA' "
                                         "order by sno")),
              QStringLiteral("GLU CREA UREA"));
    EXPECT_EQ(
        lib->column(QStringLiteral("select sno from testlibtr where mcode = 'GA' order by sno")),
        QStringLiteral("1 2 3"));
    // The moved test stays the chosen one, so it can be moved again.
    EXPECT_EQ(s->test2->text(), QStringLiteral("UREA"));

    // The booking names GA as the group of its test, which is what forbids deleting the group.
    lib->booking(QStringLiteral("L1"), QStringLiteral("Ann"), QStringLiteral("GLU"),
                 QStringLiteral("GLU"), QStringLiteral("GA"));
    // The use in a booking is looked up only after the user has agreed, so a question and a
    // refusal follow each other.
    prompter.expectMessage(QStringLiteral("Do You Want To Delete GA"), ui::Yes)
        .expectMessage(
            QStringLiteral("You Can't Delete This Head B'coz it is Used In the Reports"));
    QTest::mouseClick(s->deltestbtn, Qt::LeftButton);
    // The refused GA is still in row 1, so GB is in row 2. No booking holds it, and it goes after
    // one question.
    clickRow(s->fg1, 2, 0);
    prompter.expectMessage(QStringLiteral("Do You Want To Delete GB"), ui::Yes);
    QTest::mouseClick(s->deltestbtn, Qt::LeftButton);
    EXPECT_EQ(leftCodes(), QStringLiteral("GA"));
}

TEST_F(Composites, RefreshInProfileModeReturnsToTheFirstProfile) {
    lib->composite(QStringLiteral("P1"), QStringLiteral("Alpha"), QStringLiteral("ISPF"), 1, 1);
    lib->composite(QStringLiteral("P2"), QStringLiteral("Beta"), QStringLiteral("ISPF"), 1, 2);
    lib->member(QStringLiteral("P2"), QStringLiteral("WID"), 1);
    auto* s = open("profile");
    // Row 2 is P2; the choice is moved off the first profile so that the refresh has something to
    // undo.
    clickRow(s->fg1, 2, 0);
    EXPECT_EQ(rightCodes(), QStringLiteral("WID"));
    QTest::mouseClick(s->refbtn, Qt::LeftButton);
    EXPECT_EQ(s->testname->text(), QStringLiteral("P1"));
    // P1 has no members, so the empty list shows that the right side was read anew and no longer
    // holds those of P2.
    EXPECT_EQ(rightCodes(), QString());
    // A member deleted from the list goes from the composite only.
    clickRow(s->fg1, 2, 0);
    clickTest(QStringLiteral("WID"));
    prompter.expectMessage(QStringLiteral("Are You sure You Want to Delete WID"), ui::Yes);
    QTest::mouseClick(s->deldtl, Qt::LeftButton);
    EXPECT_EQ(members("P2"), QString());
    // Only the membership in testlibtr is gone; the test WID itself stays in the library.
    EXPECT_EQ(lib->number(QStringLiteral("select count(*) from testlib where code = 'WID'")), 1);
}

// The booking's expansion of composites meets the same cycle in stored data and
// refuses it with the chain, instead of looping.
TEST_F(Composites, TheBookingsExpansionRefusesTheLibrarysCycleToo) {
    lib->composite(QStringLiteral("P1"), QStringLiteral("Profile"), QStringLiteral("ISPF"), 100);
    lib->composite(QStringLiteral("G1"), QStringLiteral("Group"), QStringLiteral("ISGRP"), 100);
    lib->member(QStringLiteral("P1"), QStringLiteral("GLU"), 1);
    lib->member(QStringLiteral("P1"), QStringLiteral("G1"), 2);
    lib->member(QStringLiteral("G1"), QStringLiteral("P1"), 1);
    std::vector<booking::clstestbook> result;
    std::vector<booking::clstestbook> repeat;
    int counter = 0;
    // The error is caught by hand because its number and text are checked too, not merely that
    // something was thrown.
    try {
        booking::expandProfileTests(QStringLiteral("P1"), result, booking::BookedItem{}, counter,
                                    repeat);
        // Reached only if the expansion returns, which fails the test.
        ADD_FAILURE() << "the cycle was expanded";
    } catch (const base::Error& e) {
        EXPECT_EQ(e.number(), 5);
        EXPECT_TRUE(e.description().contains(QStringLiteral("P1 > G1 > P1")))
            << e.description().toStdString();
    }
}
