/*
 * Drives the program's screens by keys and clicks, and after most steps reads the stored rows back
 * by query. Modal windows are answered by actions queued with whenShown and message boxes by
 * expectations on prompts; both are set up before the click that raises them, because the click
 * comes back only after the window has closed. The order matters: the catalogue comes first, then
 * numbering and rates, which bookTheDay relies on. Booking fills woman and boy, whose lab numbers
 * the bench, approval and report steps search by, and printReports leaves in pdfOf the files that
 * checkReports reads.
 */
#pragma once
// The steps of a laboratory's day as its staff take them through the screens:
// the test library, the panel's rate, the report settings, the front desk's user,
// the bookings, the bench, approval and the printed reports. The day uses them
// in order; longer scenarios build on them.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

#include <QDir>
#include <QImage>

#include "LabDay.h"
#include "app/booking/BookingGrid.h"
#include "app/booking/frmAcceptTest.h"
#include "app/booking/frmselgrptest.h"
#include "app/core/Settings.h"
#include "app/core/TextUtilities.h"
#include "app/core/settings/systune.h"
#include "app/labreport/PrintTest.h"
#include "app/labreport/testsupto.h"
#include "app/masters/dbformgrid.h"
#include "app/results/frmtestsupto.h"
#include "app/results/performtest.h"
#include "app/shell/FRMSECROLE.h"
#include "app/shell/Rights.h"
#include "app/shell/frmuserroletrans.h"
#include "app/testlib/FRMADDPROFILE.h"
#include "app/testlib/FrmDepartmentMaster.h"
#include "app/testlib/FrmPanelRate.h"
#include "app/testlib/TestDefinition.h"
#include "app/testlib/frmAddtestdetails.h"
#include "app/testlib/frmCulture.h"
#include "app/testlib/frmaddNewtest.h"
#include "app/testlib/frmothertestdetail.h"
#include "app/testlib/frmprofiletests.h"
#include "app/testlib/frmtestType.h"
#include "app/testlib/frmtestlibrary.h"
#include "support/PdfTools.h"
#include "support/app/GeneralTuning.h"

namespace labday {

// The steps hand data on through members: desk, woman, boy and pdfOf. A failed ASSERT in a step or
// in one of its lambdas returns from that function alone, so the caller goes on with its next
// line. That is why a step that depends on an earlier one tests the pointer again.
class LabDay : public LabDayTest {
protected:
    // The base part closes the windows and drops the connection first. The department chooser is a
    // shared instance that outlives a single test, so it is unloaded last, when no screen is using
    // it any more.
    void TearDown() override {
        LabDayTest::TearDown();
        testlib::frmtestType::shared().unload();
    }

    // ---- the manager's definitions ----

    void addDepartment(const QString& code, const QString& name, bool tabular) {
        // The closing query in defineLibrary shows what the radio button decides: the tabular
        // department BIO is stored with Dtyp L, the paragraph department HIS with X.
        auto* s = menu("Mnudpt");
        ASSERT_NE(s, nullptr);
        click(s, "cmdadd");
        type(child(s, "txtcode"), code);
        type(child(s, "txtname"), name);
        QTest::mouseClick(child<QRadioButton>(s, tabular ? "optTabular" : "optParagraph"),
                          Qt::LeftButton);
        // The expectation has to stand before the click, since the message box comes up while the
        // click is still being handled.
        prompts.expectMessage(QStringLiteral("Entries is  saved"));
        click(s, "cmdok");
        closeScreens();
    }

    // A row of a generic master, typed field by field with its checks.
    void addMasterRow(const char* control, const std::vector<std::pair<QString, QString>>& row) {
        // The cast to dbformgrid yields null when the menu entry opens some other kind of screen,
        // so the control's name is put into the failure text.
        auto* s = menu<masters::dbformgrid>(control);
        ASSERT_NE(s, nullptr) << control;
        click(s, "New");
        // Each pair is a database column and the text for it, typed in the order given so that the
        // checks on leaving a box run in that order. The column is matched without case against
        // the source of each control: "Name" for the panel and "name" for an antibiotic both find
        // their box. An unknown column stops the row before OK is clicked.
        for (const auto& [column, text] : row) {
            QWidget* box = nullptr;
            for (const masters::txprops& f : s->contcol)
                if (f.csource.compare(column, Qt::CaseInsensitive) == 0) box = f.cont;
            ASSERT_NE(box, nullptr) << column.toStdString();
            type(box, text);
        }
        click(s, "OK");
        // A form that is still in entry after OK has not taken the row; its status text then says
        // more about the reason.
        EXPECT_FALSE(s->inEntry()) << s->statusText().toStdString();
        closeScreens();
    }

    // The test library of a department, chosen in the department chooser.
    testlib::frmtestlibrary* openLibrary(const QString& departmentName) {
        // The chooser is answered by a queued action, so this stands before runMenu.
        // MatchFixedString compares whole texts without case, so "HAEMATOLOGY" finds the
        // department entered as "Haematology". Exactly one match is required, or a test could land
        // in the wrong department.
        whenShown(QStringLiteral("frmtestType"), [departmentName](QWidget* w) {
            auto* c = static_cast<testlib::frmtestType*>(w);
            const auto found = c->List1->findItems(departmentName, Qt::MatchFixedString);
            ASSERT_EQ(found.size(), 1) << departmentName.toStdString();
            c->List1->setCurrentItem(found.first());
            QTest::mouseClick(c->Command1, Qt::LeftButton);
        });
        frame->runMenu(QStringLiteral("mnumaster"));
        settle();
        // Takes the first library window in the list, so a library of another department has to be
        // closed before this is called; defineLibrary calls closeScreens in between.
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (auto* s = qobject_cast<testlib::frmtestlibrary*>(sub->widget())) return s;
        ADD_FAILURE() << "no test library opened";
        return nullptr;
    }

    // Adds a head to the open library, then refreshes the list and clicks the new row. That last
    // click matters to the caller: the head is left selected, and the tests added next go under
    // it.
    void addHead(testlib::frmtestlibrary* lib, const QString& code, const QString& name,
                 bool culture = false) {
        QTest::mouseClick(lib->addtestbtn, Qt::LeftButton);
        settle();
        testlib::frmaddNewtest* head = nullptr;
        // The head's window may be a top-level window or a child of the main window. The visible
        // top-level ones are tried first, then the children of the frame.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmaddNewtest") && w->isVisible())
                head = static_cast<testlib::frmaddNewtest*>(w);
        if (!head) head = frame->findChild<testlib::frmaddNewtest*>();
        ASSERT_NE(head, nullptr);
        QApplication::setActiveWindow(head->window());
        type(head->tcode, code);
        type(head->tname, name);
        head->Check1->setChecked(culture);
        QTest::mouseClick(head->okbtn, Qt::LeftButton);
        settle();
        QTest::mouseClick(lib->refbtn, Qt::LeftButton);
        settle();
        // Row 0 is the heading row, so a real match lies above 0; a missing code gives -1 and
        // fails here before anything is clicked.
        const int row = rowOf(lib->fg1, 0, code);
        ASSERT_GT(row, 0) << code.toStdString();
        clickCell(lib->fg1, row, 1);
    }

    // Adds a test through the library's "Add New Test", before the selected
    // test when one is selected; `fill` fills the editor that opens.
    template <class Editor>
    void addTest(testlib::frmtestlibrary* lib, const char* editorName,
                 std::function<void(Editor*)> fill) {
        // The question comes up only when test2 names a selected test. The first test under a new
        // head has nothing to go before, so no answer is scripted for it.
        if (!lib->test2->text().trimmed().isEmpty())
            prompts.expectMessageContaining(QStringLiteral("Want To Add Before "), ui::Yes);
        // This flag lives on the stack and is captured by reference, so the editor has to open and
        // finish within the click below. It also tells an editor that did not show from one that
        // was filled in. Callers name the Editor type themselves, since it can't be deduced from a
        // generic lambda.
        bool filled = false;
        whenShown(QLatin1String(editorName), [fill, &filled](QWidget* w) {
            fill(static_cast<Editor*>(w));
            filled = true;
        });
        QTest::mouseClick(lib->adddtlbtn, Qt::LeftButton);
        settle();
        EXPECT_TRUE(filled) << editorName;
    }

    // Builds the catalogue from the bottom up, because later entries name earlier ones: an
    // antibiotic's groupmed is AG or FQ, the profile's department is BIO, and the profile picks
    // HB, RBC and MCH from the tests already stored. The codes entered here are used by the steps
    // that follow.
    void defineLibrary() {
        addDepartment(QStringLiteral("BIO"), QStringLiteral("Haematology"), true);
        addDepartment(QStringLiteral("HIS"), QStringLiteral("Histopathology"), false);
        EXPECT_EQ(rows("select code, Dtyp from dept order by code"),
                  (QStringList{"BIO|L", "HIS|X"}));

        // The antibiotics of the culture, in two groups.
        addMasterRow("mnumg", {{"code", "AG"}, {"name", "Aminoglycosides"}});
        addMasterRow("mnumg", {{"code", "FQ"}, {"name", "Fluoroquinolones"}});
        addMasterRow("mnumed", {{"code", "AMK"}, {"name", "Amikacin"}, {"groupmed", "AG"}});
        addMasterRow("mnumed", {{"code", "GEN"}, {"name", "Gentamicin"}, {"groupmed", "AG"}});
        addMasterRow("mnumed", {{"code", "CIP"}, {"name", "Ciprofloxacin"}, {"groupmed", "FQ"}});
        addMasterRow("mnumed", {{"code", "LEV"}, {"name", "Levofloxacin"}, {"groupmed", "FQ"}});
        EXPECT_EQ(rows("select code, groupmed from AntiBiotics order by code"),
                  (QStringList{"AMK|AG", "CIP|FQ", "GEN|AG", "LEV|FQ"}));

        testlib::frmtestlibrary* lib = openLibrary(QStringLiteral("HAEMATOLOGY"));
        ASSERT_NE(lib, nullptr);
        addHead(lib, QStringLiteral("HAEM"), QStringLiteral("Haematology"));
        // Added from the last to the first, each before the one added last.
        addTest<testlib::frmAddtestdetails>(lib, "frmAddtestdetails", [](auto* ed) {
            type(ed->tcode, "SMR");
            type(ed->tname, "Peripheral Smear");
            type(ed->trate->textBox(), "150");
            QTest::mouseClick(ed->Optionbtn, Qt::LeftButton);
            ASSERT_TRUE(ed->frameoptions->isVisible());
            typeInCell(ed->FOPTION, 1, 1, "Normocytic normochromic");
            // F8 must reach the grid itself, so the focus is put back on it after the first text
            // was written through the cell's editor. Row 2 is typed into only after that, and the
            // definition read back below must hold two options.
            ed->FOPTION->setFocus();
            QTest::keyClick(ed->FOPTION, Qt::Key_F8);
            typeInCell(ed->FOPTION, 2, 1, "Microcytic hypochromic");
            QTest::mouseClick(ed->cmdHide, Qt::LeftButton);
            QTest::mouseClick(ed->okbtn, Qt::LeftButton);
        });
        addTest<testlib::frmAddtestdetails>(lib, "frmAddtestdetails", [](auto* ed) {
            type(ed->tcode, "MCH");
            type(ed->tname, "Mean Corpuscular Haemoglobin");
            type(ed->trate->textBox(), "80");
            type(ed->tunits, "pg");
            type(ed->tlbound, "27");
            type(ed->tubound, "32");
            // Codes in braces stand for other tests' results, and {|10} is a constant: testCodes
            // below returns only HB and RBC. Both are named here before they exist, since the
            // tests are added from the last to the first. With the results entered later, 10.2 /
            // 3.4 * 10 gives 30.
            type(ed->tformula, "{HB}/{RBC}*{|10}");
            QTest::mouseClick(ed->okbtn, Qt::LeftButton);
        });
        addTest<testlib::frmAddtestdetails>(lib, "frmAddtestdetails", [](auto* ed) {
            type(ed->tcode, "RBC");
            type(ed->tname, "Red Cell Count");
            type(ed->trate->textBox(), "120");
            type(ed->tunits, "mill/cumm");
            type(ed->tlbound, "3.0");
            type(ed->tubound, "5.5");
            QTest::mouseClick(ed->okbtn, Qt::LeftButton);
        });
        addTest<testlib::frmAddtestdetails>(lib, "frmAddtestdetails", [](auto* ed) {
            type(ed->tcode, "HB");
            type(ed->tname, "Haemoglobin");
            type(ed->trate->textBox(), "100");
            type(ed->tunits, "g/dl");
            type(ed->tlbound, "12");
            type(ed->tubound, "16");
            // Children up to 12 years, and adults by sex.
            QTest::mouseClick(ed->advbtn, Qt::LeftButton);
            // The general bounds 12 to 16 typed above stay in place; the bands add narrower limits
            // by age and sex. Band 2 holds the children and band 3 the adults.
            ASSERT_TRUE(ed->fraBands->isVisible());
            type(ed->tagec->textBox(), "12");
            // The four bounds run male low, male high, female low, female high, as the definition
            // read back below shows. A boy of 5 therefore gets 11 to 14.5, and a woman of 34, past
            // the children's limit of 12 years, gets 12 to 15.5. Inside this lambda the name child
            // means this array, not the lookup helper.
            const char* child[] = {"11", "14.5", "10.5", "13"};
            for (int i = 0; i < 4; ++i) type(ed->bandBounds[2][i], child[i]);
            type(ed->tagea->textBox(), "120");
            const char* adult[] = {"13", "17", "12", "15.5"};
            for (int i = 0; i < 4; ++i) type(ed->bandBounds[3][i], adult[i]);
            QTest::mouseClick(ed->f2done, Qt::LeftButton);
            QTest::mouseClick(ed->okbtn, Qt::LeftButton);
        });
        // The stored order is the reverse of the typing order: SMR came first, then MCH went
        // before it, RBC before MCH and HB before RBC. Result entry later numbers its fields in
        // this order.
        EXPECT_EQ(rows("select code from testlib where lcode = 'HAEM' order by sno"),
                  (QStringList{"HB", "RBC", "MCH", "SMR"}));
        const testlib::TestDefinition hb = testlib::ReadTestDefinition("HB");
        EXPECT_EQ(hb.ranges.years[testlib::NormalRangeBands::C],
                  (testlib::AgeBand{12, {"11", "14.5"}, {"10.5", "13"}}));
        EXPECT_EQ(hb.ranges.years[testlib::NormalRangeBands::A],
                  (testlib::AgeBand{120, {"13", "17"}, {"12", "15.5"}}));
        EXPECT_EQ(testlib::ReadTestDefinition("MCH").formula.testCodes(),
                  (QStringList{"HB", "RBC"}));
        EXPECT_EQ(testlib::ReadTestDefinition("SMR").options.size(), 2u);

        // The culture under a head of its own.
        addHead(lib, QStringLiteral("MICRO"), QStringLiteral("Microbiology"), true);
        addTest<testlib::frmCulture>(lib, "frmCulture", [](testlib::frmCulture* ed) {
            type(ed->tcode, "URC");
            type(ed->tname, "Urine Culture");
            type(ed->trate->textBox(), "400");
            // F9 is sent to the name box to bring up the frame with the specimens, which is
            // checked before anything is typed into it.
            ed->tname->setFocus();
            QTest::keyClick(ed->tname, Qt::Key_F9);
            ASSERT_TRUE(ed->Frame1->isVisible());
            QTest::keyClicks(ed->txtspec1[0], "Urine");
            QTest::mouseClick(ed->cmdOK, Qt::LeftButton);
            // The first letter goes to the grid and the rest to the form's own box Text1: "A",
            // then "mikacin", then Enter. Enter ends one antibiotic, so the window and the grid
            // are made current again at the start of each pass; otherwise the next first letter
            // could go to the wrong box.
            for (const char* name : {"Amikacin", "Gentamicin", "Ciprofloxacin", "Levofloxacin"}) {
                QApplication::setActiveWindow(ed);
                ed->fg3->setFocus();
                QTest::keyClicks(ed->fg3, QString::fromLatin1(name).left(1));
                QTest::keyClicks(ed->Text1, QString::fromLatin1(name).mid(1));
                QTest::keyClick(ed->Text1, Qt::Key_Return);
                settle();
            }
            QTest::mouseClick(ed->okbtn, Qt::LeftButton);
        });
        const testlib::TestDefinition urc = testlib::ReadTestDefinition("URC");
        EXPECT_TRUE(urc.isCulture());
        EXPECT_EQ(urc.specimens[0], "Urine");
        EXPECT_EQ(urc.antibiotics.size(), 4u);
        closeScreens();

        // The paragraph department's text report.
        lib = openLibrary(QStringLiteral("HISTOPATHOLOGY"));
        ASSERT_NE(lib, nullptr);
        addHead(lib, QStringLiteral("HPE"), QStringLiteral("Histopathology"));
        QTest::mouseClick(lib->adddtlbtn, Qt::LeftButton);
        settle();
        // This editor opens inside the main window and the click returns at once, so it is looked
        // up afterwards instead of being answered by a queued action.
        auto* text = frame->findChild<testlib::frmothertestdetail*>();
        ASSERT_NE(text, nullptr);
        type(text->tcode, "BIOP");
        type(text->tname, "Biopsy Report");
        type(text->trate->textBox(), "900");
        QTest::mouseClick(text->Command1, Qt::LeftButton);
        settle();
        // No department was typed for this test; the code HIS comes from the library it was added
        // in.
        EXPECT_EQ(value("select dcode from testlib where code = 'BIOP'"), "HIS");
        closeScreens();

        // The profile of the three numeric tests.
        auto* profiles = menu<testlib::frmtestlibrary>("mnuprfile");
        ASSERT_NE(profiles, nullptr);
        // The profile list uses the same library screen class, but its add button brings up this
        // dialog. The action is queued ahead of the click on that button.
        whenShown(QStringLiteral("FRMADDPROFILE"), [](QWidget* w) {
            auto* e = static_cast<testlib::FRMADDPROFILE*>(w);
            type(e->tcode, "ANP");
            type(e->tname, "Anaemia Profile");
            type(e->trate->textBox(), "250");
            type(e->tdept, "BIO");
            QTest::mouseClick(e->Command1, Qt::LeftButton);
        });
        QTest::mouseClick(profiles->addtestbtn, Qt::LeftButton);
        settle();
        // The refresh gives the new profile its row in the grid. It has to be selected before the
        // tests are added, because they go under the selected profile.
        QTest::mouseClick(profiles->refbtn, Qt::LeftButton);
        settle();
        clickCell(profiles->fg1, rowOf(profiles->fg1, 0, QStringLiteral("ANP")), 1);
        prompts.expectMessage(
            QStringLiteral("Are You Sure You Want To Save All The Tests In Grid Under Profile ANP"),
            ui::Yes);
        whenShown(QStringLiteral("frmprofiletests"), [](QWidget* w) {
            auto* e = static_cast<testlib::frmprofiletests*>(w);
            // pickTests only queues its work, so it is called before the click that brings up the
            // picker. The picker closes on F9, and after that Command5 is clicked with the three
            // tests in the grid.
            pickTests({QStringLiteral("HB"), QStringLiteral("RBC"), QStringLiteral("MCH")});
            QTest::mouseClick(e->Command1, Qt::LeftButton);
            QTest::mouseClick(e->Command5, Qt::LeftButton);
        });
        QTest::mouseClick(profiles->adddtlbtn, Qt::LeftButton);
        settle();
        EXPECT_EQ(rows("select scode from testlibtr where mcode = 'ANP' order by sno"),
                  (QStringList{"HB", "RBC", "MCH"}));
        closeScreens();
    }

    // ---- the laboratory's settings, in Utilities > System Tuning > General Tunning ----

    void tune(const std::vector<std::pair<QString, QString>>& values) {
        // Types settings by code and value, takes them with OK, and reads each one back. The flag
        // is set inside the dialog and checked right after the menu call, so a dialog that failed
        // to show is reported here and not as a puzzling value later.
        bool done = false;
        whenShown(QStringLiteral("systune"), [values, &done](QWidget* w) {
            testsupport::typeInGeneralTuning(static_cast<core::systune*>(w), values);
            QTest::mouseClick(child<QPushButton>(w, "OK"), Qt::LeftButton);
            done = true;
        });
        menu("mnugen");
        EXPECT_TRUE(done);
        // The stored text must equal the typed text exactly, so values are given in the form the
        // database keeps, such as Y and N.
        for (const auto& [code, text] : values)
            EXPECT_EQ(value("select value from systun where code = ?", {code}), text);
    }

    // Department numbers for each booking, from a series per department.
    void numberDepartments() {
        tune({{"lbdno", "Y"}});
        // An empty centre box offers the (empty) list of centres, which Esc leaves.
        QTimer escapeLists;
        // The list of centres opens while addMasterRow is still typing, so no line of this method
        // could answer it. A timer keeps firing inside a modal window's event loop, and this one
        // sends Esc to the list whenever it is the active modal window. It is a local object and
        // stops when the method ends.
        QObject::connect(&escapeLists, &QTimer::timeout, [] {
            QWidget* m = QApplication::activeModalWidget();
            if (m && m->objectName() == QLatin1String("lISTfORM"))
                QTest::keyClick(m->findChild<QTableView*>("DataGrid1"), Qt::Key_Escape);
        });
        escapeLists.start(20);
        // stno is the first number of the department's series. In the bookings all of the woman's
        // haematology and culture department tests carry H0001, her biopsy P0001, and the boy's
        // tests H0002.
        addMasterRow("mnuDeptSnoSett",
                     {{"code", "S1"}, {"dcode", "BIO"}, {"stno", "H0001"}, {"reset", "N"}});
        addMasterRow("mnuDeptSnoSett",
                     {{"code", "S2"}, {"dcode", "HIS"}, {"stno", "P0001"}, {"reset", "N"}});
        EXPECT_EQ(rows("select dcode, stno from COLLCENTRESETT order by dcode"),
                  (QStringList{"BIO|H0001", "HIS|P0001"}));
    }

    // ---- the panel's own rate for the profile ----

    // Takes away the four rights (view, add, change, delete) of one area's row on
    // the rights screen, N typed in each cell as its users do.
    static void setRights(shell::FRMSECROLE* rights, int row, char flag) {
        // Columns 2 to 5 are the four rights, and flag is typed into each of them, so Y grants and
        // N withdraws. The key goes to the grid first and Enter to the box Text1, which is why the
        // grid takes the focus again for every column.
        for (int col = 2; col <= 5; ++col) {
            rights->fg1->setFocus();
            rights->fg1->setCurrent(row, col);
            QTest::keyClick(rights->fg1, flag);
            QTest::keyClick(rights->Text1, Qt::Key_Return);
        }
    }

    // Needs the profile ANP from defineLibrary, since a rate can be set only for a row that the
    // grid already shows. The panel P1 made here is the one typed into the woman's booking.
    void givePanelRate() {
        addMasterRow("mnupanel", {{"code", "P1"}, {"Name", "Alpha Insurance"}});
        EXPECT_EQ(rows("select code, name from Panel"), QStringList{"P1|Alpha Insurance"});
        // The list may or may not open when the panel code is typed, so the choice is queued as an
        // optional one.
        chooseInListIfOpened(QStringLiteral("P1"));
        auto* s = menu<testlib::FrmPanelRate>("mnupwr");
        ASSERT_NE(s, nullptr);
        type(child(s, "Text1"), "P1");
        click(s, "Command1");
        ui::Grid* g = s->grid();
        const int row = rowOf(g, 0, QStringLiteral("ANP"));
        ASSERT_GT(row, 1);
        // Column 2 shows the profile's own rate, the 250 given in defineLibrary, and column 3
        // takes the panel's rate. The 200 typed there is what the woman is charged for the profile
        // later.
        EXPECT_EQ(g->textMatrix(row, 2), "250");
        typeInCell(g, row, 3, "200");
        EXPECT_EQ(g->textMatrix(row, 3), "200");
        prompts.expectMessage(QStringLiteral("Are You sure You Want to save the Data"), ui::Yes);
        click(s, "Command2");
        EXPECT_EQ(value("select Rate from PanelRate where Panel = 'P1' and tcode = 'ANP'"), "200");
        closeScreens();
    }

    // ---- the header and the signatories, in Report Settings ----

    // Types the text into the application's rich-text editor once it shows, and
    // takes it with OK.
    static void writeInRichTextEditor(const QString& text) {
        // Only queues the typing; the caller then makes the click that opens the editor. The text
        // is captured by copy because the action runs after this method has returned.
        whenShown(QStringLiteral("frmRichtxt"), [text](QWidget* editor) {
            // The text box goes by one of two names, depending on which screen opened the editor.
            auto* box = editor->findChild<QWidget*>("rtb1");
            if (!box) box = editor->findChild<QWidget*>("RichTextBox1");
            ASSERT_NE(box, nullptr);
            // Where the box hands its focus to an inner widget, the keys have to go to that
            // widget, as they would from a keyboard.
            QWidget* target = box->focusProxy() ? box->focusProxy() : box;
            target->setFocus();
            QTest::keyClicks(target, text);
            // Without a standard OK button the dialog is accepted directly, so that the editor
            // closes either way and the click that opened it can return.
            auto* buttons = editor->findChild<QDialogButtonBox*>();
            if (buttons && buttons->button(QDialogButtonBox::Ok))
                QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            else
                static_cast<QDialog*>(editor)->accept();
        });
    }

    // The laboratory's header over every report, and each department's reports
    // signed by its own pathologist.
    void setUpReports() {
        QWidget* s = menu("mnurepset");
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->objectName(), "frmreportsettings");
        // The header text, on the first tab, is stored as soon as it is updated.
        writeInRichTextEditor(QStringLiteral("City Pathology Laboratory, 12 Park Road"));
        click(s, "Command3");
        // The header is checked twice: on the screen, and in the database, where it is kept as RTF
        // and has to be turned into plain text before it can be searched.
        EXPECT_TRUE(child<QTextEdit>(s, "headerBox")
                        ->toPlainText()
                        .contains(QLatin1String("City Pathology Laboratory")));
        EXPECT_TRUE(core::RtfToText(value("select RepWnHD from RFORMAT"))
                        .contains(QLatin1String("City Pathology Laboratory, 12 Park Road")));
        bool signedBoth = false;
        whenShown(QStringLiteral("frmSignatoryWiz"), [&](QWidget* w) {
            const std::pair<const char*, const char*> signatories[] = {
                {"Haematology", "Dr. A. Rao, Pathologist"},
                {"Histopathology", "Dr. S. Iyer, Histopathologist"}};
            for (const auto& [department, signatory] : signatories) {
                // The department is chosen in the closed list by typing its name, a
                // while after the last one was typed.
                auto* list = child<QComboBox>(w, "cmbList");
                list->setFocus();
                // A combo box joins keys typed in quick succession into one search text. Without a
                // pause longer than that interval, "Histopathology" would be added to the
                // "Haematology" typed before it and match nothing.
                QTest::qWait(QApplication::keyboardInputInterval() + 100);
                QTest::keyClicks(list, QString::fromLatin1(department));
                settle();
                // Checked before anything is written, since a signatory saved under the wrong
                // department would otherwise show up only on the printed reports.
                ASSERT_TRUE(list->currentText().startsWith(QLatin1String(department)))
                    << list->currentText().toStdString();
                // Two answers are prepared for the one click on Command5: the text for the editor
                // and the message that confirms the change.
                writeInRichTextEditor(QString::fromLatin1(signatory));
                prompts.expectMessage(QStringLiteral("Signatory Changed Successfully"));
                click(w, "Command5");
                EXPECT_TRUE(child<QTextEdit>(w, "txtRichSignatory")
                                ->toPlainText()
                                .contains(QLatin1String(signatory)));
            }
            signedBoth = true;
            click(w, "Command4");
        });
        auto* tabs = child<QTabWidget>(s, "SSTab1");
        ASSERT_NE(tabs, nullptr);
        QTabBar* bar = tabs->tabBar();
        // The tab is reached by its position, so its title is checked first; if the tabs are ever
        // reordered, the test stops here and does not click into another page.
        ASSERT_EQ(tabs->tabText(10), "Signatory");
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(10).center());
        settle();
        // The wizard comes up through the click on the tab, so both departments must already be
        // signed when that click has returned.
        EXPECT_TRUE(signedBoth);
        click(s, "Command2");
        closeScreens();
        // Checks only that something was stored for both departments; the signatories' names
        // themselves are looked for on the finished reports.
        for (const char* code : {"BIO", "HIS"})
            EXPECT_FALSE(core::RtfToText(value("select Signatory from dept where code = ?", {code}))
                             .trimmed()
                             .isEmpty())
                << code;
    }

    // ---- the front desk's user, with booking rights only ----

    void addFrontDeskUser() {
        auto* users = menu<shell::frmuserroletrans>("mnuusermaster");
        ASSERT_NE(users, nullptr);
        click(users, "cmdnew");
        type(users->txtcode, "DESK");
        // The role is left at the one the screen offers, shown as "User" and stored as USER.
        EXPECT_EQ(users->txtRole->currentText(), "User");
        type(users->txtpass, "front1");
        type(users->txtretypepass, "front1");
        click(users, "cmdok");
        EXPECT_EQ(value("select role from userrole where username = 'DESK'"), "USER");
        closeScreens();

        auto* rights = menu<shell::FRMSECROLE>("mnuuserrights");
        ASSERT_NE(rights, nullptr);
        type(rights->txtusername, "DESK");
        QTest::mouseClick(rights->cmgo, Qt::LeftButton);
        settle();
        // A user added has no rights: the manager gives him the booking's (the first
        // row) alone.
        setRights(rights, 1, 'Y');
        prompts.expectMessage(QStringLiteral("Data Saved"));
        click(rights, "cmdsave");
        // The query takes in every area the user may view, so the single row for AT proves both
        // that the booking is open to him and that no other area is.
        EXPECT_EQ(rows("select actcode, allowview, allowadd, allowmod, allowdel from userperm "
                       "where username = 'DESK' and allowview = 'Y'"),
                  (QStringList{"AT|Y|Y|Y|Y"}));
        closeScreens();
    }

    // ---- the front desk ----

    booking::frmAcceptTest* desk = nullptr;

    // Lets events run, then makes the booking window active again if it lost that state, because
    // keys need an active window. While a modal window is open nothing is changed, so a list or
    // message waiting for its answer keeps the keys.
    void deskSettle() {
        settle();
        if (desk && desk->isVisible() && !QApplication::activeModalWidget() &&
            QApplication::activeWindow() != desk->window()) {
            QApplication::setActiveWindow(desk->window());
            settle();
        }
    }
    // Looks a control up on the current booking screen; a missing one fails the test under its
    // name and gives null. It relies on desk, which newBooking and reopenBooking set.
    template <class T = QWidget>
    T* d(const char* name) {
        return child<T>(desk, name);
    }
    // Reads what a control displays, whatever its kind, so that checks compare the formatted text
    // the user sees, such as "1,235.00". A missing control or one of another kind gives an empty
    // string.
    QString shown(const char* name) {
        QWidget* w = d(name);
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
        if (auto* n = qobject_cast<zvTextBox*>(w)) return n->text();
        if (auto* b = qobject_cast<QComboBox*>(w)) return b->currentText();
        return {};
    }
    void enter(const char* name, const QString& text) {
        type(d(name), text);
        deskSettle();
    }
    // A test typed into the first free row of the grid, then Enter.
    void book(const QString& code) {
        // Row 0 is the heading, so the search starts at 1, and it goes no further than the last
        // row. The code is read back afterwards to make sure the grid has kept it.
        auto* g = d<ui::Grid>("fg1");
        int row = 1;
        while (row < g->rows() - 1 && !g->textMatrix(row, 0).trimmed().isEmpty()) ++row;
        typeInCell(g, row, booking::colTestId, code);
        deskSettle();
        EXPECT_EQ(g->textMatrix(row, booking::colTestId).trimmed(), code);
    }
    void editCell(const QString& code, int col, const QString& text) {
        // The row is found by the test's code and not by its position, so the test must have been
        // booked already.
        auto* g = d<ui::Grid>("fg1");
        typeInCell(g, rowOf(g, booking::colTestId, code), col, text);
        deskSettle();
    }
    // Opens the booking screen and sets desk, on which enter, shown, book and save all work. A
    // failure here returns only from this method, so callers check desk again before they use it.
    void newBooking() {
        desk = menu<booking::frmAcceptTest>("mnuaccpttest");
        ASSERT_NE(desk, nullptr);
        deskSettle();
        click(desk, "CMDADD");
        deskSettle();
        // The patient code the series proposes is taken.
        d("TxtPatientID")->setFocus();
        // Tab leaves the box with the proposed code untouched, so the checks on leaving it run as
        // they would for a user who accepts it.
        deskSettle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        deskSettle();
    }
    struct Saved {
        QString labno, receipt, patient;
    };
    // The lab number is read while the screen still shows it, because the receipt and the patient
    // code can then be looked up by it after saving. Closing the screens ends the booking window,
    // so desk is cleared to keep later helpers from using it.
    Saved save() {
        Saved s{shown("txtlabno"), {}, {}};
        click(desk, "cmdsave");
        deskSettle();
        s.receipt = value("select rctno from labm where labno = ?", {s.labno});
        s.patient = value("select pcode from labm where labno = ?", {s.labno});
        closeScreens();
        desk = nullptr;
        return s;
    }

    // Filled by bookTheDay. The later steps use these lab numbers for their ranges, queries and
    // file names, so none of them can run before the bookings are saved.
    Saved woman, boy;

    void bookTheDay() {
        newBooking();
        ASSERT_NE(desk, nullptr);
        // The title alone sets the sex to FEMALE here. For the boy the sex is entered explicitly
        // after his title.
        enter("precombo", "MRS.");
        EXPECT_EQ(shown("SEXCOMBO"), "FEMALE");
        enter("Text3", "anita sharma");
        EXPECT_EQ(shown("Text3"), "Anita Sharma");
        enter("txtage", "34");
        // The panel is entered before any test, so that the tests are priced by it: ANP at the
        // panel's 200 and not its own 250, while SMR, which has no panel rate, stays at 150.
        enter("tpanel", "P1");
        book("ANP");
        book("SMR");
        book("BIOP");
        auto* g = d<ui::Grid>("fg1");
        EXPECT_EQ(g->textMatrix(1, booking::colRate), "200.00") << "the panel's rate";
        EXPECT_EQ(g->textMatrix(2, booking::colRate), "150.00");
        editCell("SMR", booking::colDiscPct, "10");
        EXPECT_EQ(g->textMatrix(2, booking::colDiscAmt), "15.00");
        // 200 + 150 - 15 + 900, of which 500 paid in cash.
        EXPECT_EQ(shown("Testamt"), "1,250.00");
        // The discount is 10 % of the 150 for SMR, that is 15. The gross amount of 1,250 less 15
        // gives 1,235, and the 500 paid then leaves a balance of 735.
        EXPECT_EQ(shown("TOTCONC"), "15.00");
        EXPECT_EQ(shown("amttot"), "1,235.00");
        EXPECT_EQ(shown("pmode"), "CASH");
        enter("tamtPAID", "500");
        EXPECT_EQ(shown("balamt"), "735.00");
        woman = save();

        newBooking();
        ASSERT_NE(desk, nullptr);
        enter("precombo", "MASTER");
        enter("SEXCOMBO", "MALE");
        enter("Text3", "rohan mehta");
        enter("txtage", "5");
        book("HB");
        book("URC");
        // HB at 100 and URC at 400 make 500. No payment is typed for him, yet the balance is nil,
        // and his stored row below shows 500 as paid.
        EXPECT_EQ(shown("amttot"), "500.00");
        EXPECT_EQ(shown("balamt"), "0.00");
        boy = save();

        // Numbers from their series, one after the other.
        EXPECT_FALSE(woman.labno.isEmpty());
        EXPECT_NE(woman.labno, boy.labno);
        EXPECT_EQ(woman.labno, "LB-0000001");
        EXPECT_EQ(boy.labno, "LB-0000002");
        EXPECT_EQ(rows("select labno, rctno, pcode, panel, amt, conca, paid from labm "
                       "order by labno"),
                  (QStringList{"LB-0000001|R-00000001|" + woman.patient + "|P1|1235|15|500",
                               "LB-0000002|R-00000002|" + boy.patient + "||500|0|500"}));
        EXPECT_NE(woman.patient, boy.patient);
        // A profile is stored as one row per test, all with bcode ANP and the full profile rate of
        // 200. Adding up rate over the rows of a booking would therefore count the profile three
        // times.
        EXPECT_EQ(
            rows("select labno, tcode, bcode, rate, dno from labtest order by labno, booksno"),
            (QStringList{"LB-0000001|HB|ANP|200|H0001", "LB-0000001|RBC|ANP|200|H0001",
                         "LB-0000001|MCH|ANP|200|H0001", "LB-0000001|SMR|SMR|150|H0001",
                         "LB-0000001|BIOP|BIOP|900|P0001", "LB-0000002|HB|HB|100|H0002",
                         "LB-0000002|URC|URC|400|H0002"}));
        // What she owes is what her patient account says: the bill less her payment.
        EXPECT_EQ(rows("select tc, drcr, amt from accounts where refno = ? and acode = 'PCA' "
                       "order by tc",
                       {woman.labno}),
                  (QStringList{"LP|C|500", "LR|D|1235"}));
    }

    // ---- the bench ----

    // A control of result entry's page by its name and its field's place.
    template <class W>
    static W* field(QWidget* page, const char* name, int number) {
        // Many controls on the page share one name and differ by their Tag, which holds the place
        // of the test in the booking, counted from 1. A place without such a control fails the
        // test and gives null.
        for (W* w : page->findChildren<W*>(QLatin1String(name)))
            if (w->property("Tag").toString().trimmed().toInt() == number) return w;
        ADD_FAILURE() << name << " " << number;
        return nullptr;
    }
    // Compares with pure red exactly; a missing box counts as not red.
    static bool red(QLineEdit* box) {
        return box && box->palette().color(QPalette::Text) == QColor(255, 0, 0);
    }

    void enterResults() {
        auto* range = frame->findChild<results::frmtestsupto*>();
        frame->runMenu(QStringLiteral("mnuperftest"));
        settle();
        range = frame->findChild<results::frmtestsupto*>();
        ASSERT_NE(range, nullptr);
        // The range runs from her number to his, so the one click on Command1 brings up both pages
        // in turn.
        type(range->Text1, woman.labno);
        type(range->Text2, boy.labno);

        bool womanDone = false, boyDone = false;
        // Her action queues the wait for his page before it fills in hers, since his can come up
        // while hers is still closing. The wait leaves out her window, which has the same name.
        // Both flags are captured by reference and stay valid because the click below returns
        // after the second page is done.
        whenShown(QStringLiteral("performtest"), [&](QWidget* w) {
            EXPECT_EQ(static_cast<results::performtest*>(w)->labno, woman.labno);
            // The boy's page follows once hers is saved and closed.
            whenAnotherShown(QStringLiteral("performtest"), w, [&](QWidget* his) {
                enterBoysResults(his);
                boyDone = true;
            });
            enterWomansResults(w);
            womanDone = true;
        });
        QTest::mouseClick(range->Command1, Qt::LeftButton);
        settle();
        EXPECT_TRUE(womanDone);
        EXPECT_TRUE(boyDone);
        closeScreens();

        const QString sql = QStringLiteral(
            "select tval, isperf from labtest where labno = ? and "
            "tcode = ?");
        EXPECT_EQ(rows(sql, {woman.labno, "HB"}), QStringList{"10.2|Y"});
        EXPECT_EQ(rows(sql, {woman.labno, "RBC"}), QStringList{"3.4|Y"});
        // Nobody typed this value: it is worked out from the formula as 10.2 / 3.4 * 10.
        EXPECT_EQ(rows(sql, {woman.labno, "MCH"}), QStringList{"30|Y"});
        EXPECT_EQ(rows(sql, {woman.labno, "SMR"}), QStringList{"Microcytic hypochromic|Y"});
        // The text report is searched for its sentence and not compared as a whole, so formatting
        // stored around it does not matter.
        EXPECT_TRUE(
            value("select tval from labtest where labno = ? and tcode = 'BIOP'", {woman.labno})
                .contains("No malignancy seen"));
        EXPECT_EQ(rows(sql, {boy.labno, "HB"}), QStringList{"11.5|Y"});
        // For the culture just the second column is compared, whether it was performed; its
        // findings are checked in labtestcult.
        EXPECT_EQ(rows(sql, {boy.labno, "URC"}).value(0).section('|', 1), "Y");
        // Gentamicin and Levofloxacin were left blank on the culture's window, so only the two
        // antibiotics with an answer may come back.
        EXPECT_EQ(rows("select medcode, cultval from labtestcult where labno = ? and cultval "
                       "<> '' and medcode <> '' order by medcode",
                       {boy.labno}),
                  (QStringList{"AMK|S", "CIP|R"}));
    }

    // Places on her page follow the booking: 1 is HB, 2 RBC, 3 MCH, 4 SMR and 5 BIOP. Place 3 is
    // passed over because its value comes from the formula.
    void enterWomansResults(QWidget* w) {
        auto* hb = field<QLineEdit>(w, "Text1", 1);
        type(hb, "10.2");
        EXPECT_TRUE(red(hb)) << "below her range of 12 to 15.5";
        // The upper limit of 15.5 shows that the band for adult women was used: the test's general
        // range ends at 16 and that for adult men at 17.
        EXPECT_EQ(field<QLabel>(w, "lval", 1)->text(), "12");
        EXPECT_EQ(field<QLabel>(w, "uval", 1)->text(), "15.5");
        auto* rbc = field<QLineEdit>(w, "Text1", 2);
        type(rbc, "3.4");
        EXPECT_FALSE(red(rbc));
        type(field<QComboBox>(w, "Combo1", 4), "Microcytic hypochromic");
        // The text report in the rich-text editor.
        writeInRichTextEditor(QStringLiteral("No malignancy seen."));
        // The click opens the text editor, whose answer was queued just before; the page is saved
        // only after the text has been taken.
        QTest::mouseClick(field<QPushButton>(w, "edt", 5), Qt::LeftButton);
        settle();
        click(w, "Command1");
    }

    void enterBoysResults(QWidget* w) {
        auto* hb = field<QLineEdit>(w, "Text1", 1);
        type(hb, "11.5");
        // At 5 years he falls into the band up to 12 years, whose male range is 11 to 14.5, so
        // 11.5 is normal. The range for adult men starts at 13 and would turn it red.
        EXPECT_FALSE(red(hb)) << "inside the children's band, though below the adults'";
        EXPECT_EQ(field<QLabel>(w, "lval", 1)->text(), "11");
        EXPECT_EQ(field<QLabel>(w, "uval", 1)->text(), "14.5");
        whenShown(QStringLiteral("frmCulturetest"), [](QWidget* c) {
            type(c->findChild<QComboBox*>("cboOI"), "E. coli");
            auto sensitivity = [c](const QString& antibiotic, const QString& s) {
                int index = -1;
                // The label with the antibiotic's name and the box for its result are separate
                // controls tied together by the same Index. The label gives the index, and the box
                // with that index is typed into, whatever order the antibiotics are shown in.
                for (QLabel* l : c->findChildren<QLabel*>("lblHead"))
                    if (l->text().trimmed() == antibiotic) index = l->property("Index").toInt();
                ASSERT_GT(index, 0) << antibiotic.toStdString();
                for (QLineEdit* b : c->findChildren<QLineEdit*>("Text1"))
                    if (b->property("Index").toInt() == index) type(b, s);
            };
            sensitivity(QStringLiteral("Amikacin"), QStringLiteral("S"));
            sensitivity(QStringLiteral("Ciprofloxacin"), QStringLiteral("R"));
            click(c, "cmdok");
        });
        // The culture's window comes up during this click, so its action is queued above; the page
        // itself is saved afterwards.
        QTest::mouseClick(field<QPushButton>(w, "edt", 2), Qt::LeftButton);
        settle();
        click(w, "Command1");
    }

    // ---- approval ----

    // Reports need approval on the complete report and may not be printed
    // without it; an approved report names its approvers. Before anyone approves
    // hers, her report window refuses the PDF and the printer.
    void requireApproval() {
        // With apprepprit at N an unapproved report is held back, which is what this step checks.
        // benchTheDay sets it to Y later, before the boy's unapproved report is printed.
        tune({{"reqaproval", "Y"}, {"compapprove", "Y"}, {"apprepprit", "N"}, {"reqappsig", "Y"}});
        QWidget* s = menu<labreport::testsupto>("mnuprntrep");
        ASSERT_NE(s, nullptr);
        // Both ends of the range hold her number, so a single report window opens.
        type(child(s, "Text1"), woman.labno);
        type(child(s, "Text2"), woman.labno);
        bool refused = false;
        whenShown(QStringLiteral("PrintTest"), [&](QWidget* w) {
            // The PDF and the printer are refused separately, so the same message is expected
            // twice, each time just before its click.
            prompts.expectMessage(QStringLiteral(
                "This report is not approved yet, so it can't be printed, exported or mailed."));
            click(w, "cmdPDF");
            prompts.expectMessage(QStringLiteral(
                "This report is not approved yet, so it can't be printed, exported or mailed."));
            click(w, "Cmdprint");
            refused = true;
            // Esc closes the report window, and only then can the click on Command4 return.
            QTest::keyClick(w, Qt::Key_Escape);
        });
        click(s, "Command4");
        EXPECT_TRUE(refused);
        closeScreens();
        // The refusal is checked by its effects too: no report file in the folder and no test of
        // any booking marked as printed. This holds only as long as no report has been printed, so
        // the step has to come before printReports.
        EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("LabReport_*.pdf")}).isEmpty());
        EXPECT_EQ(value("select count(*) from labtest where isprnt = 'Y'"), "0");
    }

    // The manager is made an approver of complete reports, then approves hers
    // from her results page with F9.
    void approveHerReport() {
        bool listed = false;
        whenShown(QStringLiteral("frmLabApprovalSettings"), [&](QWidget* w) {
            auto* users = child<QListWidget>(w, "lstsource");
            ASSERT_NE(users, nullptr);
            const auto found = users->findItems(QStringLiteral("KESTRAL7"), Qt::MatchFixedString);
            ASSERT_EQ(found.size(), 1);
            // A list widget takes mouse clicks on its viewport, so the click is aimed at the
            // middle of the item's rectangle there.
            QTest::mouseClick(users->viewport(), Qt::LeftButton, {},
                              users->visualItemRect(found.first()).center());
            click(w, "cmdmoveone");
            EXPECT_EQ(child<QListWidget>(w, "lstdest")->count(), 1);
            prompts.expectMessage(QStringLiteral("Data Saved Successfully"));
            click(w, "cmdsave");
            listed = true;
        });
        menu("mnulabrepapp");
        EXPECT_TRUE(listed);
        EXPECT_EQ(rows("select ApprovalUser from Lab_Approval_SelectedUsers"),
                  QStringList{"KESTRAL7"});

        frame->runMenu(QStringLiteral("mnuperftest"));
        settle();
        auto* range = frame->findChild<results::frmtestsupto*>();
        ASSERT_NE(range, nullptr);
        type(range->Text1, woman.labno);
        type(range->Text2, woman.labno);
        bool approved = false;
        // The action for the approval window is queued from inside the page's action, because that
        // window comes up during the F9 sent below.
        whenShown(QStringLiteral("performtest"), [&](QWidget* page) {
            whenShown(QStringLiteral("frmLabApprovalDetail"), [&](QWidget* d) {
                EXPECT_EQ(child<QLabel>(d, "lbLabNumber")->text(), woman.labno);
                prompts.expectMessage(QStringLiteral("Approval Saved"));
                click(d, "cmdapprove");
                approved = true;
            });
            // The key goes to the control that has the focus if it belongs to the page, otherwise
            // to the page itself. After the approval window has closed the focus may lie
            // elsewhere, so it is asked for anew before Esc is sent.
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused && page->isAncestorOf(focused) ? focused : page, Qt::Key_F9);
            settle();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : page,
                            Qt::Key_Escape);
        });
        QTest::mouseClick(range->Command1, Qt::LeftButton);
        settle();
        EXPECT_TRUE(approved);
        closeScreens();
        // Since the query is distinct, a single row proves that all her tests carry the same
        // approver and that none was left out.
        EXPECT_EQ(rows("select distinct ApprovedBy from labtest where labno = ?", {woman.labno}),
                  QStringList{"KESTRAL7"});
        EXPECT_EQ(
            rows("select count(*) from labtest where labno = ? and ApprovedBy <> ''", {boy.labno}),
            QStringList{"0"});
    }

    // ---- the reports ----

    // The lab reports of the day, each previewed and exported to PDF from its
    // window; hers is also printed (to a file, as a printer would take it).
    QHash<QString, QString> pdfOf;

    // Previews the reports of the lab numbers from `first` to `last` and exports
    // each to PDF; hers is also printed.
    void printReports(const Saved& first, const Saved& last) {
        // Needs saved bookings, and a state of approval and settings in which both reports may
        // leave the program. It fills pdfOf for checkReports.
        QWidget* s = menu<labreport::testsupto>("mnuprntrep");
        ASSERT_NE(s, nullptr);
        type(child(s, "Text1"), first.labno);
        type(child(s, "Text2"), last.labno);
        // Counts one report for equal numbers and two for different ones, so first and last must
        // be the same booking or neighbours in the series.
        const int expected = first.labno == last.labno ? 1 : 2;
        int windows = 0;
        // The action refers to itself to handle the next report, so the variable is declared
        // before the lambda is assigned. It is captured by reference and has to live until the
        // last window has closed, which is when the click on Command4 returns.
        std::function<void(QWidget*)> onReport;
        onReport = [&](QWidget* w) {
            auto* report = static_cast<labreport::PrintTest*>(w);
            const QString labno = report->labno;
            ++windows;
            // The wait for the next report is queued before this one is worked, because the next
            // can show while this one is closing.
            if (windows < expected) whenAnotherShown(QStringLiteral("PrintTest"), w, onReport);
            prompts.expectMessageContaining(QStringLiteral("Report Exported to file "));
            click(w, "cmdPDF");
            if (labno == woman.labno) {
                ui::PrintChoice toFile;
                toFile.outputFile = folder.file(QStringLiteral("printed.pdf"));
                prompts.expectPrintSetup(toFile);
                click(w, "Cmdprint");
            }
            // Esc is sent only while the window is still showing, since printing may already have
            // closed it.
            if (w->isVisible()) QTest::keyClick(w, Qt::Key_Escape);
        };
        whenShown(QStringLiteral("PrintTest"), onReport);
        click(s, "Command4");
        EXPECT_EQ(windows, expected);
        closeScreens();
        // The file name may carry the lab number with or without its hyphen, LB-0000001 or
        // LB0000001. Exactly one file has to match, so that pdfOf can't point to another booking's
        // report. With first and last the same, the second pass merely repeats the check.
        for (const Saved* b : {&first, &last}) {
            QStringList found;
            for (const QString& f :
                 QDir(folder.path()).entryList({QStringLiteral("LabReport_*.pdf")}))
                if (f.contains(b->labno) || f.contains(QString(b->labno).remove(QLatin1Char('-'))))
                    found << f;
            ASSERT_EQ(found.size(), 1) << b->labno.toStdString();
            pdfOf[b->labno] = folder.file(found.first());
        }
    }

    static QString layoutText(const QString& pdf) {
        return testsupport::pdfPageTexts(pdf).join(QStringLiteral("\f"));
    }
    // Whether the word's box on the rendered page holds red ink, or only black.
    static bool inkOfWordIsRed(const QString& pdf, const QString& word) {
        // Finds the word's box in the PDF, renders its page and counts the pixels inside the box
        // by colour. A word that isn't found fails the test and counts as not red.
        const auto words = testsupport::pdfWords(pdf);
        const testsupport::PdfWord* w = testsupport::findWord(words, word);
        EXPECT_NE(w, nullptr) << word.toStdString();
        if (!w) return false;
        const int dpi = 150;
        const QImage page = testsupport::pdfPageImage(pdf, w->page, dpi);
        // Positions in a PDF are in points, 72 to the inch, and the image has 150 pixels to the
        // inch. The factor is about 2.083, so a word starting at 100 points is looked for from
        // pixel 208.
        const double k = dpi / 72.0;
        int redInk = 0, darkInk = 0;
        for (int y = int(w->yMin * k); y <= int(w->yMax * k); ++y)
            for (int x = int(w->xMin * k); x <= int(w->xMax * k); ++x) {
                const QColor c = page.pixelColor(x, y);
                // The limits leave out the paper and the pale edges of the letters: (200, 40, 40)
                // counts as red, (30, 30, 30) as dark and (230, 230, 230) as neither.
                if (c.red() > 160 && c.green() < 90 && c.blue() < 90) ++redInk;
                if (c.red() < 90 && c.green() < 90 && c.blue() < 90) ++darkInk;
            }
        // A box without any ink would otherwise pass for black text, so it is reported as a
        // failure.
        EXPECT_GT(redInk + darkInk, 0) << word.toStdString();
        return redInk > darkInk;
    }

    void checkReports() {
        // Both files must have been exported by printReports before; a lab number without a file
        // gives an empty path.
        const QString hers = pdfOf.value(woman.labno);
        const QString his = pdfOf.value(boy.labno);
        for (const QString& pdf : {hers, his}) {
            QString report;
            EXPECT_TRUE(testsupport::qpdfCheck(pdf, &report)) << report.toStdString();
        }
        const QString a = layoutText(hers);
        // The limits are expected as they were typed, so 3.0 keeps its zero, and the value 30 is
        // the one worked out by the formula. The two words of the smear's result are looked for
        // separately, so a line break between them does no harm.
        for (const QString& shown :
             QStringList{"Mrs. Anita Sharma", "34Yrs / F", woman.labno, "Alpha Insurance",
                         "Haemoglobin", "10.2", "g/dl", "(12-15.5)", "Red Cell Count", "3.4",
                         "(3.0-5.5)", "Mean Corpuscular Haemoglobin", "30", "pg", "(27-32)",
                         "Microcytic", "hypochromic", "No malignancy seen",
                         // The signatory of the department her report ends with.
                         "Dr. S. Iyer, Histopathologist", "Page 1 of 1",
                         "City Pathology Laboratory, 12 Park Road"})
            EXPECT_TRUE(a.contains(shown)) << shown.toStdString() << "\n" << a.toStdString();
        // Approved: no mark, and the approver named at its foot.
        EXPECT_FALSE(a.contains(QLatin1String("UNAPPROVED REPORT"))) << a.toStdString();
        EXPECT_TRUE(a.contains(QLatin1String("Approved By KESTRAL7"))) << a.toStdString();
        // 10.2 lies below her lower limit of 12 and must be printed in red, while 3.4 lies within
        // 3.0 to 5.5 and stays black.
        EXPECT_TRUE(inkOfWordIsRed(hers, QStringLiteral("10.2")));
        EXPECT_FALSE(inkOfWordIsRed(hers, QStringLiteral("3.4")));
        const QString b = layoutText(his);
        for (const QString& shown : QStringList{
                 "Rohan Mehta", "5Yrs / M", boy.labno, "Haemoglobin", "11.5", "(11-14.5)",
                 "Urine Culture", "E. coli", "Amikacin", "Ciprofloxacin", "Dr. A. Rao, Pathologist",
                 "Page 1 of 1", "City Pathology Laboratory, 12 Park Road"})
            EXPECT_TRUE(b.contains(shown)) << shown.toStdString() << "\n" << b.toStdString();
        // His report was never approved and went out only because the setting allowed it, so it
        // must carry the mark and name no approver.
        EXPECT_TRUE(b.contains(QLatin1String("UNAPPROVED REPORT"))) << b.toStdString();
        EXPECT_FALSE(b.contains(QLatin1String("Approved By"))) << b.toStdString();
        EXPECT_FALSE(inkOfWordIsRed(his, QStringLiteral("11.5")));
        EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("printed.pdf"))));
    }

    // ---- the booking, opened again ----

    void reopenBooking() {
        desk = menu<booking::frmAcceptTest>("mnuaccpttest");
        ASSERT_NE(desk, nullptr);
        deskSettle();
        // Next from the empty screen shows the first booking: hers.
        auto* g = d<ui::Grid>("fg1");
        click(desk, "cmdnext");
        deskSettle();
        ASSERT_EQ(shown("txtlabno"), woman.labno);
        EXPECT_EQ(shown("Text3"), "Anita Sharma");
        EXPECT_EQ(shown("tpanel"), "P1");
        // The profile comes back as the single line ANP, as it was booked, although it is stored
        // as three tests.
        EXPECT_EQ(g->textMatrix(1, booking::colTestId), "ANP");
        EXPECT_EQ(g->textMatrix(1, booking::colRate), "200.00");
        EXPECT_EQ(g->textMatrix(2, booking::colTestId), "SMR");
        EXPECT_EQ(g->textMatrix(2, booking::colDiscPct), "10.00");
        EXPECT_EQ(g->textMatrix(3, booking::colTestId), "BIOP");
        EXPECT_EQ(shown("amttot"), "1,235.00");
        EXPECT_EQ(shown("tamtPAID"), "500");
        EXPECT_EQ(shown("balamt"), "735.00");
        closeScreens();
        desk = nullptr;
        // Performed, approved where her report was approved, and printed where it
        // left the laboratory: hers printed, his written to a PDF file.
        const QString states = QStringLiteral(
            "select tcode, isperf, ApprovedBy, isprnt from labtest where labno = ? order by "
            "booksno");
        EXPECT_EQ(rows(states, {woman.labno}),
                  (QStringList{"HB|Y|KESTRAL7|Y", "RBC|Y|KESTRAL7|Y", "MCH|Y|KESTRAL7|Y",
                               "SMR|Y|KESTRAL7|Y", "BIOP|Y|KESTRAL7|Y"}));
        // The empty part between the bars is the missing approver: his tests count as printed
        // without having been approved.
        EXPECT_EQ(rows(states, {boy.labno}), (QStringList{"HB|Y||Y", "URC|Y||Y"}));
    }

    // Chooses tests in the department test picker, head by head, then F9.
    static void pickTests(const QStringList& codes) {
        // Returns at once; the choosing happens when the picker shows during a later click. The
        // codes are therefore captured by copy.
        whenShown(QStringLiteral("frmselgrptest"), [codes](QWidget* w) {
            auto* picker = static_cast<booking::frmselgrptest*>(w);
            ui::Grid* heads = picker->headGrid();
            ui::Grid* tests = picker->testsGrid();
            for (const QString& code : codes) {
                bool chosen = false;
                // The picker shows the tests of one head at a time, so the heads are clicked in
                // turn until the code appears among the tests. Row 0 is the heading in both grids,
                // blank head rows are skipped, and the search for a code ends with its first hit.
                for (int h = 1; h < heads->rows() && !chosen; ++h) {
                    if (heads->textMatrix(h, 0).isEmpty()) continue;
                    clickCell(heads, h, 1);
                    const int t = rowOf(tests, 0, code);
                    if (t > 0) {
                        clickCell(tests, t, 1);
                        chosen = true;
                    }
                }
                EXPECT_TRUE(chosen) << code.toStdString();
            }
            tests->setFocus();
            // F9 takes the choice, and it has to reach the grid of tests, hence the focus set just
            // before.
            QTest::keyClick(tests, Qt::Key_F9);
        });
    }

    // ---- the day in its three sittings ----

    // The manager's morning: the catalogue, the department numbers, the panel's
    // rate, the report settings and the front desk's user.
    void defineTheLaboratory() {
        // The order follows what each step needs: the department numbers and the signatories need
        // the departments BIO and HIS, and the panel's rate needs the profile ANP. All of this
        // must be in place before bookTheDay, which expects the numbers H0001 and P0001 and the
        // rate of 200.
        defineLibrary();
        numberDepartments();
        givePanelRate();
        setUpReports();
        addFrontDeskUser();
    }

    // The bench: results entered, hers approved, the reports printed.
    void benchTheDay() {
        // Runs after bookTheDay, whose two bookings it works on. The refusal in requireApproval
        // can be seen only before her report is approved, so that step stands between the results
        // and the approval.
        enterResults();
        requireApproval();
        approveHerReport();
        // Approved, hers prints while unapproved reports may not.
        printReports(woman, woman);
        // His is not approved: it prints, marked, once the settings allow it.
        tune({{"apprepprit", "Y"}});
        printReports(boy, boy);
        checkReports();
    }
};

}  // namespace labday
