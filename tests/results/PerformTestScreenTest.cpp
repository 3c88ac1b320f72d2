// Result entry as a technician uses it: from the main menu's "Perform Tests" over
// a range of lab numbers, page by page, with every kind of field and its editor.
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ResultsFixture.h"
#include "app/booking/LabCancellation.h"
#include "app/masters/MasterServices.h"
#include "app/masters/lISTfORM.h"
#include "app/results/LabNumberLoad.h"
#include "app/results/OpenPerformTest.h"
#include "app/results/frmtestsupto.h"
#include "app/results/performtest.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/RichTextMenus.h"
#include "masters/PickListTesting.h"
#include "platform/rtf/Rtf.h"
#include "platform/ui/FieldValidator.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "support/RichTextEditorAnswers.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/WhenShown.h"
#include "zvDate.h"

using namespace resultstest;
using results::performtest;
using testsupport::ScriptedPrompter;

namespace {

// The window handlers get a plain QWidget. This cast opens the public members of result entry,
// such as pageFields, field and pageno, and gives null for a widget of another class.
performtest* entry(QWidget* w) {
    return qobject_cast<performtest*>(w);
}

// A missing label gives a marker text instead of a null pointer, so the comparison fails with a
// readable message and the remaining checks still run.
QString textOf(QWidget* w, const char* name, int field) {
    if (auto* l = fieldControl<QLabel>(w, name, field)) return l->text();
    return "<none>";
}

}  // namespace

// Prepares what the cases share, two heads and one patient; the tests and bookings are left to
// each case, because the page layout depends on them.
class PerformTestScreen : public ResultsTest {
protected:
    void SetUp() override {
        // The base has to run first: it provides the database into which the heads and the patient
        // are inserted.
        ResultsTest::SetUp();
        // A skip or a fatal failure in the base only ends the base's own SetUp. Without this check
        // the inserts below would run with no database ready.
        if (IsSkipped() || HasFatalFailure()) return;
        head("H1", "Haematology", 1);
        // The long name is there for the page test, which checks that the caption is wide enough
        // for its text.
        head("H2", "Glycated Haemoglobin And Special Tests", 2);
        patient("P1", 30, "M");
    }
    // One test of every kind, in this order.
    void everyKind() {
        test("HB", "Haemoglobin", "H1", 1, {{"lbound", "11"}, {"ubound", "16"}, {"units", "g/dl"}});
        // ismain N makes this a sub-test, shown indented. Its result is three times HB, so an HB
        // of 12 gives 36.
        test("PCV", "Packed Cell Volume", "H1", 2, {{"ismain", "N"}, {"formula", "{HB}*{|3}"}});
        test("DIFF", "Differential Count", "H1", 3, {{"TestType", "Sub Heading"}});
        test("BT", "Bleeding Time", "H1", 4, {{"TestType", "TIME"}});
        // All five options are used, and the TESTLINT row adds a sixth. The box must offer both
        // sources, the five first.
        test("BG", "Blood Group", "H1", 5,
             {{"Option1", "A+"},
              {"Option2", "B+"},
              {"Option3", "O+"},
              {"Option4", "AB+"},
              {"OPTION5", "O-"}});
        insert("TESTLINT", {{"CODE", "BG"}, {"OPTIONID", "A-"}});
        test("CD", "Collection Date", "H1", 6, {{"TestType", "DATE"}});
        test("WT", "Widal Table", "H2", 1,
             {{"TestType", "TABLE"}, {"DEFINETAB", "O`H`````1:20`1:40````"}});
        test("UC", "Urine Culture", "H2", 2, {{"TestType", "CULTURE"}, {"spec1", "Urine"}});
        for (const char* ab : {"AMK", "CIP"}) {
            insert("CultureTest", {{"tcode", "UC"}, {"abcode", ab}});
            insert("AntiBiotics", {{"code", ab}, {"name", QString::fromLatin1(ab) + " name"}});
        }
        test("XR", "Chest X-Ray", "H2", 3, {{"TestType", "IMAGE"}});
        test("RPT", "Biopsy Report", "H2", 4, {{"TestType", "PARAGRAPH"}});
    }
    // n text tests of one head.
    void manyTests(int n, const QString& headCode = "H1") {
        // The codes are padded to two digits, T01 to T16, so that sorting them as text gives the
        // same order as their test numbers.
        for (int i = 1; i <= n; ++i)
            test(QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0')),
                 QStringLiteral("Test %1").arg(i), headCode, i);
    }
    // Builds the same codes as manyTests, for booking them; the two formats have to stay alike, or
    // the booking would name tests without a library row.
    QStringList codes(int n) {
        QStringList c;
        for (int i = 1; i <= n; ++i) c << QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0'));
        return c;
    }
    // pageFields gives the numbers of the fields on the current page. They count through the whole
    // lab number and do not start again on page 2.
    static QStringList fieldsOnPage(QWidget* w) {
        QStringList names;
        for (int n : entry(w)->pageFields()) names << entry(w)->field(n)->FLDNAME.trimmed();
        return names;
    }

    // Messages, questions and file choices are answered from here. An expected one is announced
    // before the action that raises it, because that action waits for the answer.
    ScriptedPrompter prompts;
};

TEST_P(PerformTestScreen, APageShowsEachKindOfFieldWithItsNameUnitsAndRange) {
    everyKind();
    booking("L1", "P1", {"HB", "PCV", "DIFF", "BT", "BG", "CD", "WT", "UC", "XR", "RPT"});
    // Stored as bare digits: the last two are the seconds, so 1230 is shown as 12Min:30Sec in the
    // box of field 4.
    exec("update labtest set tval = '1230' where tcode = 'BT'");
    exec("update labtest set tval = '25' where tcode = 'HB'");
    // The handler is set up before OpenPerformTest is called, as that call returns only after the
    // window has closed. This order holds for the other cases as well.
    onWindow("performtest", [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Performing Tests Of L1( ASHA RAO )");
        // Two heads: a caption row for each.
        QStringList heads;
        // The page can hold caption labels that are not in use, so only the visible ones count.
        for (QLabel* l : w->findChildren<QLabel*>("lblheadname"))
            if (l->isVisible()) heads << l->text();
        EXPECT_EQ(heads, (QStringList{"Haematology", "Glycated Haemoglobin And Special Tests"}));
        for (QLabel* l : w->findChildren<QLabel*>("lblheadname")) {
            if (l->isVisible()) {
                EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()))
                    << l->text().toStdString();
            }
        }
        EXPECT_EQ(textOf(w, "tname", 1), "Haemoglobin");
        EXPECT_EQ(textOf(w, "lunit", 1), "g/dl");
        EXPECT_EQ(textOf(w, "lval", 1), "11");
        EXPECT_EQ(textOf(w, "uval", 1), "16");
        auto* hb = fieldControl<QLineEdit>(w, "Text1", 1);
        ASSERT_NE(hb, nullptr);
        EXPECT_EQ(hb->palette().color(QPalette::Text), QColor(255, 0, 0));  // 25 above 16

        // A sub-test 100 twips in and blue; a sub heading blue and underlined.
        auto* pcv = fieldControl<QLabel>(w, "tname", 2);
        // The 340 twips include the indent of 100 that sets a sub-test off from a main test.
        EXPECT_EQ(pcv->x(), ui::twipsToPixels(340));
        EXPECT_EQ(pcv->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        auto* diff = fieldControl<QLabel>(w, "tname", 3);
        EXPECT_TRUE(diff->font().underline());
        EXPECT_EQ(diff->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        // A sub heading has a field number but no box. It still uses up number 3, which is why BT
        // below is field 4.
        EXPECT_EQ(fieldControl<QWidget>(w, "Text1", 3), nullptr);

        EXPECT_EQ(fieldControl<QLineEdit>(w, "Text2", 4)->text(), "12Min:30Sec");
        auto* bg = fieldControl<QComboBox>(w, "Combo1", 5);
        QStringList options;
        // The items are compared in order: the options of the library row as numbered, then the
        // one from TESTLINT.
        for (int i = 0; i < bg->count(); ++i) options << bg->itemText(i);
        EXPECT_EQ(options, (QStringList{"A+", "B+", "O+", "AB+", "O-", "A-"}));
        EXPECT_NE(fieldControl<zvDate>(w, "zvDate1", 6), nullptr);
        EXPECT_EQ(fieldControl<QPushButton>(w, "edt", 7)->text(), "&TABLE");
        EXPECT_EQ(fieldControl<QPushButton>(w, "edt", 8)->text(), "&CULTURE");
        EXPECT_EQ(fieldControl<QPushButton>(w, "edt", 9)->text(), "&IMAGE");
        EXPECT_TRUE(fieldControl<QPushButton>(w, "IMGPREV", 9)->isVisible());
        // The preview button exists for a table too, but hidden, so the check is on its visibility
        // and not on its presence.
        EXPECT_FALSE(fieldControl<QPushButton>(w, "IMGPREV", 7)->isVisible());
        EXPECT_EQ(fieldControl<QPushButton>(w, "edt", 10)->text(), "&Edit");
        EXPECT_FALSE(w->findChild<QLabel*>("lblcontinue")->isVisible());
        // The first field has the focus; tabbing runs down the page.
        EXPECT_EQ(QApplication::focusWidget(), hb);
        // Focus starts in the first box, and one Tab has to reach the box of the sub-test directly
        // below it.
        QTest::keyClick(hb, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), fieldControl<QLineEdit>(w, "Text1", 2));
        // Nothing was changed, so Esc closes the window without the question about unsaved
        // results.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    // Leaving by Esc counts as true, which lets a walk over several lab numbers go on. Leaving by
    // Command4 gives false, as the failed-save case shows.
    EXPECT_TRUE(results::OpenPerformTest("L1", ""));
}

// A page holds 15 row units: the head's caption row and 14 fields.
TEST_P(PerformTestScreen, PagesOfFourteenFieldsUnderOneHeadMoveForwardAndBack) {
    // Sixteen tests under one head make two pages: fourteen fields beside the caption, then T15
    // and T16.
    manyTests(16);
    booking("L1", "P1", codes(16));
    onWindow("performtest", [this](QWidget* w) {
        EXPECT_EQ(fieldsOnPage(w).size(), 14);
        EXPECT_TRUE(w->findChild<QLabel*>("lblcontinue")->isVisible());
        // Field 14 is the last on the page, so its value also shows that the save reaches the end
        // of the page.
        typeAndTab(fieldControl<QLineEdit>(w, "Text1", 14), "14.0");
        click(w, "Command1");  // Save & Next
        EXPECT_EQ(fieldsOnPage(w), (QStringList{"T15", "T16"}));
        EXPECT_EQ(entry(w)->pageno, 2);
        EXPECT_FALSE(w->findChild<QLabel*>("lblcontinue")->isVisible());
        // The next page opens with the head's caption again.
        int shown = 0;
        for (QLabel* l : w->findChildren<QLabel*>("lblheadname")) shown += l->isVisible();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(stored("L1", "T14", "tval"), "14.0");

        typeAndTab(fieldControl<QLineEdit>(w, "Text1", 16), "16");
        click(w, "Command2");  // Save & Back stores what was typed first
        EXPECT_EQ(stored("L1", "T16", "tval"), "16");
        EXPECT_EQ(entry(w)->pageno, 1);
        EXPECT_EQ(fieldsOnPage(w).size(), 14);
        EXPECT_EQ(fieldControl<QLineEdit>(w, "Text1", 14)->text(), "14.0");
        // Command2 on the first page has nowhere to go: it says so and the page number stays at 1.
        prompts.expectMessage("This is First Page");
        click(w, "Command2");
        EXPECT_EQ(entry(w)->pageno, 1);
        // The first click moves from page 1 to page 2, the second saves page 2 and closes the
        // window.
        click(w, "Command1");
        click(w, "Command1");  // the last page: saved and closed
    });
    EXPECT_TRUE(results::OpenPerformTest("L1", ""));
    EXPECT_EQ(stored("L1", "T16", "isperf"), "Y");
}

TEST_P(PerformTestScreen, ACaptionRowOfASecondHeadTakesARowOfThePage) {
    // Seven fields under H1 leave room for a second caption and six fields of H2: 1 + 7 + 1 + 6 =
    // 15. The last two of the fifteen tests go to the next page.
    manyTests(7, "H1");
    // The numbering goes on from 8, so that the codes match codes(15) although the tests are split
    // over two heads.
    for (int i = 8; i <= 15; ++i)
        test(QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0')),
             QStringLiteral("Test %1").arg(i), "H2", i);
    booking("L1", "P1", codes(15));
    onWindow("performtest", [this](QWidget* w) {
        // 1 + 7 + 1 + 6 row units.
        EXPECT_EQ(fieldsOnPage(w).size(), 13);
        EXPECT_TRUE(w->findChild<QLabel*>("lblcontinue")->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    results::OpenPerformTest("L1", "");
}

// The range screen of the main menu walks the lab numbers: the first is typed and
// saved, a cancelled one is announced, Esc goes on, Exit stops the walk.
TEST_P(PerformTestScreen, ARangeFromTheMenuEntersSavesAndStopsAtExit) {
    everyKind();
    for (const char* l : {"L1", "L2", "L3", "L4", "L5"})
        booking(l, "P1", {"HB", "PCV", "BT", "BG"});
    exec("update labm set CancelLab = 1 where labno = 'L2'");
    lab.setSetting("syenablelog", "N");

    shell::MDIForm1 main;
    main.show();
    // Focus and tabbing work only in the active window, so each window is made active before keys
    // are sent to it.
    QApplication::setActiveWindow(&main);
    QAction* menu = main.menuAction("mnuperftest");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isEnabled());
    main.runMenu("mnuperftest");
    auto* range = main.findChild<results::frmtestsupto*>();
    ASSERT_NE(range, nullptr);
    QApplication::setActiveWindow(range->window());
    // The bookings are dated 5 March 2024, so the period has to start before that day for them to
    // fall inside it.
    range->zvDate1->setValue(base::DateTime::fromParts(2024, 3, 1));
    // Leaving the first box looks up the patient's name and copies the lab number to the second
    // box, which makes a range of one until something else is typed.
    typeAndTab(range->Text1, "L1");
    EXPECT_EQ(range->p1->text(), "Asha Rao");
    EXPECT_EQ(range->Text2->text(), "L1");
    // The copy is selected: what is typed next replaces it.
    if (QApplication::focusWidget() != range->Text2) range->Text2->setFocus();
    // Typed without clearing the box first. If the copied text were not selected, the box would
    // read L1L5 and the check below would fail.
    QTest::keyClicks(range->Text2, "L5");
    EXPECT_EQ(range->Text2->text(), "L5");
    typeAndTab(range->Text2, "L5");

    std::vector<QString> opened;
    // Takes one handler for each window, in the order of opening. The cancelled L2 opens none, so
    // the second handler meets L3 and the third L4.
    onEachWindow("performtest", {[&](QWidget* w) {
                                     opened.push_back(entry(w)->labno);
                                     typeAndTab(fieldControl<QLineEdit>(w, "Text1", 1), "12.5");
                                     // The flag turns to Y as soon as the value is entered, before
                                     // anything is saved.
                                     EXPECT_EQ(entry(w)->field(1)->ISPERF, "Y");
                                     // Leaving the time box rewrites 530 as 5Min:30Sec, and that
                                     // text is also what gets stored. BT is field 3 here because
                                     // DIFF is not booked.
                                     typeAndTab(fieldControl<QLineEdit>(w, "Text2", 3), "530");
                                     EXPECT_EQ(fieldControl<QLineEdit>(w, "Text2", 3)->text(),
                                               "5Min:30Sec");
                                     typeAndTab(fieldControl<QComboBox>(w, "Combo1", 4), "AB+");
                                     // The formula of the sub-test was never focused: the save
                                     // computes it.
                                     click(w, "Command1");
                                 },
                                 [&](QWidget* w) {
                                     opened.push_back(entry(w)->labno);
                                     QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                                 },
                                 [&](QWidget* w) {
                                     opened.push_back(entry(w)->labno);
                                     // Command4 ends the walk and not just this window, in
                                     // contrast to Esc in the window before.
                                     click(w, "Command4");
                                 }});
    prompts.expectMessage("This (L2) Lab no has been canceled, so it can't be Edit ");
    // The whole walk runs inside this click, so the handlers and the expected message must all be
    // in place by now.
    QTest::mouseClick(range->Command1, Qt::LeftButton);
    EXPECT_EQ(opened, (std::vector<QString>{"L1", "L3", "L4"}));  // L5 never opened

    EXPECT_EQ(stored("L1", "HB", "tval"), "12.5");
    // 12.5 * 3, stored although the box of PCV never had the focus.
    EXPECT_EQ(stored("L1", "PCV", "tval"), "37.5");
    EXPECT_EQ(stored("L1", "PCV", "isperf"), "Y");
    EXPECT_EQ(stored("L1", "BT", "tval"), "5Min:30Sec");
    EXPECT_EQ(stored("L1", "BG", "tval"), "AB+");
    // L3 was left by Esc, so nothing of it was stored.
    EXPECT_EQ(stored("L3", "HB", "tval"), "");
    main.hide();  // closing it would ask the good-bye question
}

// A value typed over a formula's result is the technician's: the save keeps it,
// the page says so beside the field, and a later save of the page keeps it too.
TEST_P(PerformTestScreen, AValueTypedOverAFormulaIsKeptAndMarked) {
    // Of the tests made here only HB and PCV are booked, so they are fields 1 and 2.
    everyKind();
    booking("L1", "P1", {"HB", "PCV"});
    onWindow("performtest", [](QWidget* w) {
        typeAndTab(fieldControl<QLineEdit>(w, "Text1", 1), "12");
        auto* pcv = fieldControl<QLineEdit>(w, "Text1", 2);
        // Getting the focus makes the formula box compute: 12 * 3 = 36.
        pcv->setFocus();
        settle();
        EXPECT_EQ(pcv->text(), "36");
        auto* note = fieldControl<QLabel>(w, "lblformula", 2);
        ASSERT_NE(note, nullptr);
        // The note exists from the start but stays hidden as long as the box holds the formula's
        // own result.
        EXPECT_FALSE(note->isVisible());
        typeAndTab(pcv, "40");
        EXPECT_TRUE(note->isVisible());
        EXPECT_EQ(note->text(), "Typed; formula gives 36");
        click(w, "Command1");
    });
    results::OpenPerformTest("L1", "");
    EXPECT_EQ(stored("L1", "PCV", "tval"), "40");

    // Opened again and saved without touching the field: still the typed value.
    onWindow("performtest", [](QWidget* w) {
        auto* note = fieldControl<QLabel>(w, "lblformula", 2);
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->isVisible());
        EXPECT_EQ(fieldControl<QLineEdit>(w, "Text1", 2)->text(), "40");
        // HB 13 would make the formula give 39. The stored PCV must stay 40, so changing an input
        // does not overwrite a typed value either.
        typeAndTab(fieldControl<QLineEdit>(w, "Text1", 1), "13");
        click(w, "Command1");
    });
    results::OpenPerformTest("L1", "");
    EXPECT_EQ(stored("L1", "HB", "tval"), "13");
    EXPECT_EQ(stored("L1", "PCV", "tval"), "40");
}

// A result that is not a number leaves the formula that reads it empty, and the
// empty box says which test it waits for; nothing is stored as 0.
TEST_P(PerformTestScreen, AFormulaOverAResultThatIsNotANumberStaysEmptyAndSaysWhy) {
    everyKind();
    booking("L1", "P1", {"HB", "PCV"});
    onWindow("performtest", [&](QWidget* w) {
        auto* pcv = fieldControl<QLineEdit>(w, "Text1", 2);
        EXPECT_EQ(pcv->placeholderText(), "") << "nothing entered yet, nothing to say";
        // A word in a numeric test is allowed after a question. Yes is answered here, so that
        // "abc" really becomes the value the formula has to read.
        prompts.expectMessage("Store 'abc' as the result of Haemoglobin, a numeric test?", ui::Yes);
        typeAndTab(fieldControl<QLineEdit>(w, "Text1", 1), "abc");
        pcv->setFocus();
        settle();
        EXPECT_EQ(pcv->text(), "");
        // The reason stands in the placeholder, not in the text, so it cannot be saved as a
        // result.
        EXPECT_EQ(pcv->placeholderText(), "HB is not a number");
        click(w, "Command1");
    });
    results::OpenPerformTest("L1", "");
    EXPECT_EQ(stored("L1", "HB", "tval"), "abc");
    // The empty formula is stored empty and unperformed, so the test still counts as open.
    EXPECT_EQ(stored("L1", "PCV", "tval"), "");
    EXPECT_EQ(stored("L1", "PCV", "isperf"), "N");
}

// The right is a matter of the user and not of a lab number, so a range of two must give one
// message and not two.
TEST_P(PerformTestScreen, AUserWithoutThePerformTestRightIsRefusedOnceForTheRange) {
    manyTests(1);
    booking("L1", "P1", codes(1));
    booking("L2", "P1", codes(1));
    // The user and role are application-wide state, read when the range is started.
    core::app().currentUserName = "clerk";
    core::app().currentUserRole = "USER";
    insert("userperm", {{"username", "clerk"}, {"ACTCODE", "PT"}, {"ALLOWVIEW", "N"}});
    results::frmtestsupto range;
    // With code P the range opens result entry; with X, as in the cases further down, it opens
    // nothing.
    range.code = "P";
    range.show();
    range.Text1->setText("L1");
    range.Text2->setText("L2");
    prompts.expectMessage("Sorry You are not authorized to perform test");
    // Lives until the end of the test and watches that no result entry window opens while the
    // range runs.
    picktest::NoWindow none("performtest");
    QTest::mouseClick(range.Command1, Qt::LeftButton);
    EXPECT_EQ(prompts.messages().size(), 1);
}

// Visits one field of each editor kind on a single page and saves once at the end, so the values
// from the editors have to wait in the page until that save.
TEST_P(PerformTestScreen, TheEditorsOfEachKindAndTheAdditionalInformationAreStored) {
    everyKind();
    booking("L1", "P1", {"HB", "CD", "WT", "UC", "XR", "RPT"});
    insert("CONSMAST", {{"code", "D01"}, {"name", "Dr Mehta"}});
    testsupport::TempProgramFolder pictures;
    // A real picture file is needed, because choosing it makes the program copy it.
    const QString picture = pictures.file("chest.png");
    QImage(20, 20, QImage::Format_RGB32).save(picture);
    QStringList editorTitles;

    // The editors open inside clicks of this handler, so their own handlers are nested here, each
    // set up before the click that waits for its editor.
    onWindow("performtest", [&](QWidget* w) {
        // Table: two rows of one column.
        onWindow("FRMFORTABLE", [](QWidget* t) {
            EXPECT_EQ(t->windowTitle(), "Set The Values For Table");
            // The box names carry row and column: txt11 is the first row and txt21 the second row
            // of the same column.
            typeAndTab(t->findChild<QLineEdit*>("txt11"), "1:80");
            typeAndTab(t->findChild<QLineEdit*>("txt21"), "1:160");
            click(t, "Command1");
        });
        click(w, "edt");
        // Culture: an organism and one sensitivity.
        onWindow("frmCulturetest", [](QWidget* c) {
            EXPECT_EQ(c->windowTitle(), "Performing Tests Of L1( ASHA RAO ) [CULTURE TEST]");
            typeAndTab(c->findChild<QComboBox*>("cboOI"), "E. coli");
            QList<QLineEdit*> boxes;
            // The sensitivity boxes share one name, and the Index property tells them apart. Index
            // 2 is CIP, the second antibiotic, as the stored row checked at the end confirms.
            for (QLineEdit* b : c->findChildren<QLineEdit*>("Text1"))
                if (b->property("Index").toInt() == 2) boxes << b;
            ASSERT_EQ(boxes.size(), 1);
            typeAndTab(boxes[0], "r");
            click(c, "cmdok");
        });
        // The edit buttons share the name edt, so they are picked by field number: 4 is UC, 5 is
        // XR and 6 is RPT in this booking.
        QTest::mouseClick(fieldControl<QPushButton>(w, "edt", 4), Qt::LeftButton);
        // Image: the chosen picture is copied into the result image folder.
        prompts.expectFile(ScriptedPrompter::Kind::OpenFile, picture);
        QTest::mouseClick(fieldControl<QPushButton>(w, "edt", 5), Qt::LeftButton);
        // The copy is named after the lab number, the test code and the original file, so the same
        // picture chosen for two tests gives two names.
        EXPECT_TRUE(
            fieldControl<QLabel>(w, "lblimagestring", 5)->text().endsWith("L1_XR_chest.png"));
        // Paragraph: the rich-text editor.
        testsupport::typeOverInTurn({"Benign tissue."}, &editorTitles);
        QTest::mouseClick(fieldControl<QPushButton>(w, "edt", 6), Qt::LeftButton);
        // The additional information.
        onWindow("frmaddinfoperf", [](QWidget* d) {
            // Leaving the box looks the code up in CONSMAST and shows the name beside it, while
            // the code is what gets stored.
            typeAndTab(d->findChild<QLineEdit*>("tperf"), "D01");
            EXPECT_EQ(d->findChild<QLabel*>("perfname")->text(), "Dr Mehta");
            typeAndTab(d->findChild<QLineEdit*>("txtinvestigation"), "Fever");
            click(d, "cmdok");
        });
        click(w, "Command8");
        // An ordinary value goes in last, to show that the visits to the editors did not disturb
        // normal typing and saving.
        typeAndTab(fieldControl<QLineEdit>(w, "Text1", 1), "13");
        click(w, "Command1");
    });
    EXPECT_TRUE(results::OpenPerformTest("L1", ""));
    EXPECT_EQ(editorTitles, (QStringList{"Editing Biopsy Report for  L1"}));

    EXPECT_EQ(stored("L1", "HB", "tval"), "13");
    // An untouched date stays blank and unperformed.
    EXPECT_EQ(stored("L1", "CD", "tval"), "");
    EXPECT_EQ(stored("L1", "CD", "isperf"), "N");
    // Only the start of the stored table is compared, up to the second typed value; the two values
    // must lie in the right places of the one text.
    EXPECT_TRUE(stored("L1", "WT", "tval").startsWith("1:80``````1:160`"));
    EXPECT_EQ(stored("L1", "WT", "isperf"), "Y");
    EXPECT_EQ(stored("L1", "UC", "isperf"), "Y");
    EXPECT_EQ(lab.text("select cultval from labtestcult where cultfld = 'ORG'"), "E. coli");
    // The sensitivity is stored as typed, with a small r.
    EXPECT_EQ(lab.text("select cultval from labtestcult where medcode = 'CIP'"), "r");
    // For an image the path goes to imageaddress, and it has to point to the copy in ResultImages,
    // not to the file that was chosen.
    EXPECT_TRUE(stored("L1", "XR", "imageaddress").endsWith("/ResultImages/L1_XR_chest.png"));
    EXPECT_TRUE(QFile::exists(stored("L1", "XR", "imageaddress")));
    // A paragraph is stored as rich text, so it is reduced to plain text before comparing.
    EXPECT_EQ(rtf::toPlainText(stored("L1", "RPT", "tval")), "Benign tissue.");
    EXPECT_EQ(lab.text("select performby from labm"), "D01");
    EXPECT_EQ(lab.text("select investigation from labm"), "Fever");
}

// A paragraph result written in the application's editor, which lists the
// test's detail texts by their captions and offers the library update.
TEST_P(PerformTestScreen, AParagraphResultTakesADetailOfItsTestInTheEditor) {
    everyKind();
    std::vector<std::pair<QString, base::Value>> details{{"TestType", "PARAGRAPH"}};
    // Ten details get a text, but only the second gets a name. The list then shows the number for
    // those without one: 1, Malignant, 3 and so on.
    for (int i = 1; i <= 10; ++i) {
        details.push_back({QStringLiteral("name%1").arg(i), i == 2 ? "Malignant" : ""});
        details.push_back({QStringLiteral("int%1").arg(i),
                           QStringLiteral("{\\rtf1\\ansi Detail %1 text.\\par}").arg(i)});
    }
    // everyKind has already inserted RPT without details. Its row has to go first, or the code
    // would stand twice in the library.
    exec("delete from testlib where code = 'RPT'");
    test("RPT", "Biopsy Report", "H2", 4, details);
    booking("L1", "P1", {"RPT"});
    // Registers hooks in services shared by the whole program; the lines at the end of this test
    // take them out again.
    shell::RegisterRichTextMenuActions();  // the editor itself, not its stand-in
    QString title;
    QStringList captions;
    bool updateOffered = false;
    onWindow("performtest", [&](QWidget* w) {
        testsupport::whenShown("frmRichtxt", [&](QWidget* editor) {
            title = editor->windowTitle();
            auto* grid = editor->findChild<ui::Grid*>("fg1");
            for (int r = 0; r < grid->rows(); ++r) captions << grid->textMatrix(r, 0);
            // Grid rows count from 0, so row 1 is the second detail, Malignant.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualItemRect(grid->item(1, 0)).center());
            updateOffered = editor->findChild<QWidget*>("cmdupdate")->isVisible();
            // Typed before the detail is copied, so the stored text also shows that the copy goes
            // in behind it and does not replace it.
            QTest::keyClicks(editor->findChild<QWidget*>("rtb1"), "Report: ");
            QTest::mouseClick(editor->findChild<QPushButton*>("Cmdcopydetail"), Qt::LeftButton);
            // F8 closes the editor and hands its text back to the page; Command1 then stores it.
            QTest::keyClick(editor->findChild<QWidget*>("rtb1"), Qt::Key_F8);
        });
        QTest::mouseClick(fieldControl<QPushButton>(w, "edt", 1), Qt::LeftButton);
        click(w, "Command1");
    });
    EXPECT_TRUE(results::OpenPerformTest("L1", ""));
    EXPECT_EQ(title, "Editing Biopsy Report for  L1");
    // Eleven rows: the ten details and an empty one at the end.
    EXPECT_EQ(captions,
              (QStringList{"1", "Malignant", "3", "4", "5", "6", "7", "8", "9", "10", ""}));
    EXPECT_TRUE(updateOffered);
    // The line end comes from the \par that closes the detail's rich text.
    EXPECT_EQ(rtf::toPlainText(stored("L1", "RPT", "tval")), "Report: Detail 2 text.\r\n");
    EXPECT_EQ(stored("L1", "RPT", "isperf"), "Y");
    masters::masterServices().richTextEditor = nullptr;
    masters::masterServices().openRichTextEditor = nullptr;
    masters::masterServices().openRichTextEditorWithDetails = nullptr;
}

TEST_P(PerformTestScreen, ACancelledEditorLeavesTheTestUnperformed) {
    everyKind();
    booking("L1", "P1", {"UC", "XR", "RPT"});
    onWindow("performtest", [&](QWidget* w) {
        onWindow("frmCulturetest", [](QWidget* c) { click(c, "cmdcancel"); });
        QTest::mouseClick(fieldControl<QPushButton>(w, "edt", 1), Qt::LeftButton);
        // An empty file name stands for a file dialog that was cancelled.
        prompts.expectFile(ScriptedPrompter::Kind::OpenFile, "");
        QTest::mouseClick(fieldControl<QPushButton>(w, "edt", 2), Qt::LeftButton);
        testsupport::pressInEditor(QDialogButtonBox::Cancel);
        QTest::mouseClick(fieldControl<QPushButton>(w, "edt", 3), Qt::LeftButton);
        // The page is still saved, so the flags below are the result of a save with nothing
        // entered and not of a save that never ran.
        click(w, "Command1");
    });
    results::OpenPerformTest("L1", "");
    for (const char* t : {"UC", "XR", "RPT"}) EXPECT_EQ(stored("L1", t, "isperf"), "N") << t;
    EXPECT_EQ(stored("L1", "XR", "tval"), "");
    // A culture nothing was entered into is no change: its dates alone are not stored.
    EXPECT_EQ(lab.number("select count(*) from labtestcult"), 0);
}

TEST_P(PerformTestScreen, TypingMarksAbnormalValuesAndTheConditionRefuses) {
    test("HB", "Haemoglobin", "H1", 1, {{"lbound", "11"}, {"ubound", "16"}});
    test("TLC", "Total Count", "H1", 2, {{"condition", "{TLC}~<~20"}});
    booking("L1", "P1", {"HB", "TLC"});
    onWindow("performtest", [&](QWidget* w) {
        // The counter is static and keeps what earlier tests added, so only its increase is
        // checked.
        const int beeps = performtest::beeps();
        auto* hb = fieldControl<QLineEdit>(w, "Text1", 1);
        // 25 is above the upper bound of 16: the text turns red and one beep sounds.
        typeAndTab(hb, "25");
        EXPECT_EQ(hb->palette().color(QPalette::Text), QColor(255, 0, 0));
        EXPECT_EQ(performtest::beeps(), beeps + 1);
        prompts.expectMessage("Store 'Positive' as the result of Haemoglobin, a numeric test?",
                              ui::Yes);
        // The box is still red from the 25, so black here shows that the mark is taken off again
        // as well.
        typeAndTab(hb, "Positive");  // a word is never marked
        EXPECT_EQ(hb->palette().color(QPalette::Text), QColor(0, 0, 0));
        auto* tlc = fieldControl<QLineEdit>(w, "Text1", 2);
        prompts.expectMessage("The Values Does not match the Condition  <25");
        typeAndTab(tlc, "25");
        // The refusal gives the focus back after the box has already been left. Pending checks
        // have to finish before the focus is tested.
        ui::FieldValidator::settleAll();
        EXPECT_EQ(QApplication::focusWidget(), tlc);  // the focus stays
        // 9 is below 20 and meets the condition, so this time the focus may move on.
        typeAndTab(tlc, "9");
        EXPECT_NE(QApplication::focusWidget(), tlc);
        // The history offers only what was stored: "9" is not saved yet.
        tlc->setFocus();
        settle();
        auto* grid = w->findChild<ui::Grid*>("fg1");
        EXPECT_TRUE(grid->isVisible());
        // Two rows are the title and the line saying whose values these are, with no value below
        // them.
        EXPECT_EQ(grid->rows(), 2);
        EXPECT_EQ(grid->textMatrix(1, 0), "saved for this test, any patient");
        // Esc with changed values asks first; No keeps the window.
        prompts.expectMessage(
            "The results changed on this screen are not saved. Close it without saving them?",
            ui::No);
        // Answered with No, the window stays; the question must therefore be expected again for
        // the second Esc.
        QTest::keyClick(tlc, Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
        prompts.expectMessage(
            "The results changed on this screen are not saved. Close it without saving them?",
            ui::Yes);
        QTest::keyClick(tlc, Qt::Key_Escape);
    });
    // Closing by Esc gives true even with changes thrown away. The return value does not mean that
    // something was saved.
    EXPECT_TRUE(results::OpenPerformTest("L1", ""));
    EXPECT_EQ(stored("L1", "TLC", "tval"), "");  // nothing saved
}

// Command3 saves and prints, Command5 previews. The report recorder keeps each request, so lab
// number, department and mode can be compared afterwards.
TEST_P(PerformTestScreen, SaveAndPrintOrPreviewHandTheLabNumberToTheLabReport) {
    manyTests(2);
    booking("L1", "P1", codes(2));
    onWindow("performtest", [](QWidget* w) {
        typeAndTab(fieldControl<QLineEdit>(w, "Text1", 1), "4");
        click(w, "Command3");
    });
    results::OpenPerformTest("L1", "");
    onWindow("performtest", [](QWidget* w) { click(w, "Command5"); });
    results::OpenPerformTest("L1", "7");
    // The checks below read requests[0] and requests[1], so the test stops here if one is missing.
    ASSERT_EQ(report.requests.size(), 2u);
    EXPECT_EQ(report.requests[0].labno, "L1");
    EXPECT_FALSE(report.requests[0].preview);
    EXPECT_EQ(report.requests[0].departmentNo, "");  // printing: every department
    EXPECT_TRUE(report.requests[0].codes.isEmpty());
    EXPECT_TRUE(report.requests[1].preview);
    EXPECT_EQ(report.requests[1].departmentNo, "7");  // preview: the window's department
    EXPECT_EQ(stored("L1", "T01", "tval"), "4");

    // Text-mode printing goes to the text report instead.
    lab.setSetting("lbprinttyp", "T");
    std::vector<bool> textRuns;
    // Replaces the text report with a recorder. For a single lab number the first and the last of
    // its range are the same, which gives L1L1 when joined.
    results::resultServices().printTextLabReport = [&](bool preview, const QString& first,
                                                       const QString& last, const QStringList&,
                                                       const QStringList&, bool) {
        EXPECT_EQ(first + last, "L1L1");
        textRuns.push_back(preview);
    };
    onWindow("performtest", [](QWidget* w) { click(w, "Command3"); });
    results::OpenPerformTest("L1", "");
    EXPECT_EQ(textRuns, (std::vector<bool>{false}));
    // Still two: in text mode nothing goes to the ordinary report as well.
    EXPECT_EQ(report.requests.size(), 2u);
}

TEST_P(PerformTestScreen, TheRangeIsWalkedInLabNumberOrder) {
    manyTests(1);
    // Booked in the order L3, L1, L2, so a list in order of entry would differ from the expected
    // one.
    for (const char* l : {"L3", "L1", "L2"}) booking(l, "P1", codes(1));
    results::frmtestsupto range;
    range.code = "X";  // walks the range, opens nothing
    range.show();
    range.Text1->setText("L1");
    range.Text2->setText("L3");
    EXPECT_EQ(range.RangeLabNumbers(), (QStringList{"L1", "L2", "L3"}));
    // With the end of the range empty, the click gives a message and starts no walk.
    range.Text2->setText("");
    prompts.expectMessage(" Please enter the tests");
    QTest::mouseClick(range.Command1, Qt::LeftButton);
}

TEST_P(PerformTestScreen, ThePeriodsListHoldsItsBookingsNewestFirstWhereverTheNewestLies) {
    // The day's bookings lie among a month before it, and in the second case the
    // highest lab number of all is an older booking's.
    auto on = [this](const QString& labno, int day) {
        insert("labm", {{"labno", labno},
                        {"pcode", "P1"},
                        {"patname", "Asha Rao"},
                        {"tdate", base::DateTime::fromParts(2024, 3, day, 10, 0, 0)},
                        {"CancelLab", 0}});
    };
    QStringList expected;
    // Bookings of 4 and 5 March are entered in turns, so neither day lies together in the table.
    // Prepending makes the expected list run from M150 down to M001.
    for (int i = 1; i <= 150; ++i) {
        on(QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0')), 5);
        on(QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0')), 4);
        expected.prepend(QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0')));
    }
    for (bool newestOutside : {false, true}) {
        // Z001 sorts above every M number but is dated 1 March. It must neither show up nor keep
        // the bookings of the 5th from being found.
        if (newestOutside) on("Z001", 1);
        results::frmtestsupto range;
        range.code = "X";
        range.show();
        // Both ends are 5 March, so the period is one day, and the bookings at 10 o'clock on that
        // day must be inside it.
        range.zvDate1->setValue(base::DateTime::fromParts(2024, 3, 5));
        range.zvDate2->setValue(base::DateTime::fromParts(2024, 3, 5));
        QStringList shown;
        testsupport::whenShown("lISTfORM", [&](QWidget* w) {
            auto* list = qobject_cast<masters::lISTfORM*>(w);
            for (int r = 0; r < list->listQuery->count(); ++r)
                shown << core::ToStr(list->listQuery->value(r, 0)).trimmed();
            // Closes the list without a choice, so that the validation that opened it can return.
            list->reject();
        });
        // Called directly with the lab number box still empty, which is what brings up the list of
        // the period.
        range.labNo_Validate(range.Text1);
        EXPECT_EQ(shown, expected) << newestOutside;
    }
}

// The failure is set on labm while the value belongs to labtest. The value must not be stored
// either, so the save of a page holds together or leaves nothing behind.
TEST_P(PerformTestScreen, AFailedSaveSaysSoAndKeepsThePageAndItsValues) {
    manyTests(2);
    booking("L1", "P1", codes(2));
    lab.failOn("labm", "update");
    onWindow("performtest", [this](QWidget* w) {
        typeAndTab(fieldControl<QLineEdit>(w, "Text1", 1), "4.5");
        // Only the beginning is compared, since the database's own error text follows and differs
        // between the two.
        prompts.expectMessageContaining("The results of this page could not be saved: ");
        click(w, "Command1");
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(fieldControl<QLineEdit>(w, "Text1", 1)->text(), "4.5");
        // After a failed save the values still count as unsaved, so leaving asks first.
        prompts.expectMessage(
            "The results changed on this screen are not saved. Close it without saving them?",
            ui::Yes);
        click(w, "Command4");
    });
    // Left by Command4, so the call gives false.
    EXPECT_FALSE(results::OpenPerformTest("L1", ""));
    EXPECT_EQ(stored("L1", "T01", "tval"), "");
}

TEST_P(PerformTestScreen, ARightClickEditsTheCommentsOfTextTableAndImageFieldsOnly) {
    everyKind();
    booking("L1", "P1", {"HB", "WT", "UC", "XR"});
    QStringList editorTitles;
    // Three texts for four right clicks. If the culture button opened an editor too, it would use
    // up "lateral view" and the checks on UC and XR would fail.
    testsupport::typeOverInTurn({"haemolysed", "repeat", "lateral view"}, &editorTitles);
    onWindow("performtest", [](QWidget* w) {
        auto* hb = fieldControl<QLineEdit>(w, "Text1", 1);
        QTest::mouseClick(hb, Qt::LeftButton);  // a left click opens nothing
        QTest::mouseClick(hb, Qt::RightButton);
        // Fields 2, 3 and 4 are WT, UC and XR in this booking.
        for (int field : {2, 3, 4})
            QTest::mouseClick(fieldControl<QPushButton>(w, "edt", field), Qt::RightButton);
        click(w, "Command1");
    });
    results::OpenPerformTest("L1", "");
    EXPECT_EQ(editorTitles, (QStringList{"COMMENTS", "COMMENTS", "COMMENTS"}));
    EXPECT_EQ(rtf::toPlainText(stored("L1", "HB", "comments")), "haemolysed");
    EXPECT_EQ(rtf::toPlainText(stored("L1", "WT", "comments")), "repeat");
    EXPECT_EQ(stored("L1", "UC", "comments"), "");  // a culture button has no comments
    EXPECT_EQ(rtf::toPlainText(stored("L1", "XR", "comments")), "lateral view");
}

// One desk has the booking's results open while another cancels it: the save is
// refused with result entry's words for a cancelled booking, nothing of the page is
// stored, and the window then closes without asking to save.
TEST_P(PerformTestScreen, AResultSaveOntoABookingCancelledMeanwhileIsRefused) {
    manyTests(2);
    booking("L1", "P1", codes(2));
    // A second connection plays the other desk, so the cancelling does not go through the
    // connection the page saves with.
    const db::ConnectionPtr other = lab.openDesk();
    bool refused = false;
    onWindow("performtest", [&](QWidget* w) {
        typeAndTab(fieldControl<QLineEdit>(w, "Text1", 1), "12");
        // The booking is cancelled after the page was opened and a value typed. The check made on
        // opening has passed by then, so the refusal has to come from the save itself.
        ASSERT_TRUE(booking::CancelLabBooking("L1", "wrong patient", other.get()));
        prompts.expectMessage("This (L1) Lab no has been canceled, so it can't be Edit ");
        click(w, "Command1");
        // Remembered here and checked after the window has closed: a refused save must not close
        // the page.
        refused = w->isVisible();
        // No question is expected here, unlike after a save that failed: on a cancelled booking
        // there is nothing left to save.
        click(w, "Command4");
    });
    results::OpenPerformTest("L1", "");
    EXPECT_TRUE(refused) << "the page stays until the user leaves it";
    EXPECT_EQ(stored("L1", "T01", "tval"), "");
    EXPECT_EQ(stored("L1", "T01", "isperf"), "N");
}

// "Previous_Values" lists what was saved for the test on anyone's report, and says
// so on its first line; a value typed and never stored, or whose save was refused,
// is offered to nobody.
TEST_P(PerformTestScreen, PreviousValuesAreTheTestsStoredValuesOfAnyPatientAndSaySo) {
    manyTests(1);
    patient("P2", 62, "F");
    booking("L1", "P1", codes(1));
    booking("L2", "P2", codes(1));
    booking("L3", "P2", codes(1));
    // The list fills for the box that has the focus, so the box is focused first and the grid read
    // afterwards. The title in row 0 is checked here and left out of the returned rows.
    auto previous = [](QWidget* w) {
        QStringList rows;
        auto* box = fieldControl<QLineEdit>(w, "Text1", 1);
        auto* grid = w->findChild<ui::Grid*>("fg1");
        EXPECT_TRUE(box && grid);
        // An ASSERT cannot be used in a function that returns a value, so the null case is left by
        // hand after the EXPECT has reported it.
        if (!box || !grid) return rows;
        QApplication::setActiveWindow(w);
        box->setFocus();
        settle();
        for (int r = 1; r < grid->rows(); ++r) rows << grid->textMatrix(r, 0);
        EXPECT_EQ(grid->textMatrix(0, 0), "Previous_Values");
        return rows;
    };
    // A double click on a line of the list, as the user gives it.
    auto doubleClickRow = [](QWidget* w, int row) {
        auto* grid = w->findChild<ui::Grid*>("fg1");
        // The click goes to the middle of the row as it is drawn, so the row must be on screen.
        const QRect r = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
        settle();  // the box the focus left is known before the second click
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, r.center());
        settle();
    };
    const QString note = "saved for this test, any patient";
    onWindow("performtest", [&](QWidget* w) {
        EXPECT_EQ(previous(w), QStringList{note});
        typeAndTab(fieldControl<QLineEdit>(w, "Text1", 1), "14.2");
        // Leaving the box and coming back does not add 14.2; only the save that follows makes it a
        // previous value.
        EXPECT_EQ(previous(w), QStringList{note}) << "typed, not stored";
        click(w, "Command1");  // saves the last page and closes
    });
    results::OpenPerformTest("L2", "");

    // Another patient's page: the value is offered under the line that says whose.
    const db::ConnectionPtr other = lab.openDesk();
    onWindow("performtest", [&](QWidget* w) {
        EXPECT_EQ(previous(w), (QStringList{note, "14.2"}));
        auto* box = fieldControl<QLineEdit>(w, "Text1", 1);
        // Row 1 is the explaining line. A double click there must not put its words into the
        // result box.
        doubleClickRow(w, 1);
        EXPECT_EQ(box->text(), "") << "the line above the values is none";
        // This value never reaches the database, because the booking is cancelled before the save.
        // The next window proves it by not listing 99.
        typeAndTab(box, "99");
        ASSERT_TRUE(booking::CancelLabBooking("L1", "wrong patient", other.get()));
        prompts.expectMessage("This (L1) Lab no has been canceled, so it can't be Edit ");
        click(w, "Command1");
        click(w, "Command4");
    });
    results::OpenPerformTest("L1", "");
    onWindow("performtest", [&](QWidget* w) {
        EXPECT_EQ(previous(w), (QStringList{note, "14.2"})) << "the refused save's value";
        // Row 2 is the first real value, as row 0 is the title and row 1 the explaining line.
        doubleClickRow(w, 2);
        EXPECT_EQ(fieldControl<QLineEdit>(w, "Text1", 1)->text(), "14.2");
        // A value taken from the list counts as a change just like a typed one, so leaving asks
        // about it.
        prompts.expectMessage(
            "The results changed on this screen are not saved. Close it without saving them?",
            ui::Yes);
        click(w, "Command4");
    });
    results::OpenPerformTest("L3", "");
}

// Runs the screen cases on both databases, since what they check in the end are stored rows.
INSTANTIATE_TEST_SUITE_P(Backends, PerformTestScreen, bothDatabases(), testsupport::labBackendName);
