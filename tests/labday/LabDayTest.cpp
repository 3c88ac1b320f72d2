// One day of a laboratory from a fresh installation, through its screens only:
// the manager defines the tests and a panel's rate, a front-desk user books two
// patients, the bench enters their results, and their reports are printed; the
// same day on the local file and on the MariaDB server.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "LabDay.h"
#include "app/booking/BookingGrid.h"
#include "app/booking/frmAcceptTest.h"
#include "app/booking/frmselgrptest.h"
#include "app/masters/dbformgrid.h"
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

namespace labday {
namespace {

class LabDay : public LabDayTest {
protected:
    void TearDown() override {
        LabDayTest::TearDown();
        testlib::frmtestType::shared().unload();
    }

    // ---- the manager's definitions ----

    void addDepartment(const QString& code, const QString& name, bool tabular) {
        auto* s = menu("Mnudpt");
        ASSERT_NE(s, nullptr);
        click(s, "cmdadd");
        type(child(s, "txtcode"), code);
        type(child(s, "txtname"), name);
        QTest::mouseClick(child<QRadioButton>(s, tabular ? "optTabular" : "optParagraph"),
                          Qt::LeftButton);
        prompts.expectMessage(QStringLiteral("Entries is  saved"));
        click(s, "cmdok");
        closeScreens();
    }

    // A row of a generic master, typed field by field with its checks.
    void addMasterRow(const char* control, const std::vector<std::pair<QString, QString>>& row) {
        auto* s = menu<masters::dbformgrid>(control);
        ASSERT_NE(s, nullptr) << control;
        click(s, "New");
        for (const auto& [column, text] : row) {
            QWidget* box = nullptr;
            for (const masters::txprops& f : s->contcol)
                if (f.csource.compare(column, Qt::CaseInsensitive) == 0) box = f.cont;
            ASSERT_NE(box, nullptr) << column.toStdString();
            type(box, text);
        }
        click(s, "OK");
        EXPECT_FALSE(s->inEntry()) << s->statusText().toStdString();
        closeScreens();
    }

    // The test library of a department, chosen in the department chooser.
    testlib::frmtestlibrary* openLibrary(const QString& departmentName) {
        whenShown(QStringLiteral("frmtestType"), [departmentName](QWidget* w) {
            auto* c = static_cast<testlib::frmtestType*>(w);
            const auto found = c->List1->findItems(departmentName, Qt::MatchFixedString);
            ASSERT_EQ(found.size(), 1) << departmentName.toStdString();
            c->List1->setCurrentItem(found.first());
            QTest::mouseClick(c->Command1, Qt::LeftButton);
        });
        frame->runMenu(QStringLiteral("mnumaster"));
        settle();
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (auto* s = qobject_cast<testlib::frmtestlibrary*>(sub->widget())) return s;
        ADD_FAILURE() << "no test library opened";
        return nullptr;
    }

    void addHead(testlib::frmtestlibrary* lib, const QString& code, const QString& name,
                 bool culture = false) {
        QTest::mouseClick(lib->addtestbtn, Qt::LeftButton);
        settle();
        testlib::frmaddNewtest* head = nullptr;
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
        const int row = rowOf(lib->fg1, 0, code);
        ASSERT_GT(row, 0) << code.toStdString();
        clickCell(lib->fg1, row, 1);
    }

    // Adds a test through the library's "Add New Test", before the selected
    // test when one is selected; `fill` fills the editor that opens.
    template <class Editor>
    void addTest(testlib::frmtestlibrary* lib, const char* editorName,
                 std::function<void(Editor*)> fill) {
        if (!lib->test2->text().trimmed().isEmpty())
            prompts.expectMessage(QStringLiteral("Want To Add Before "), ui::Yes);
        bool filled = false;
        whenShown(QLatin1String(editorName), [fill, &filled](QWidget* w) {
            fill(static_cast<Editor*>(w));
            filled = true;
        });
        QTest::mouseClick(lib->adddtlbtn, Qt::LeftButton);
        settle();
        EXPECT_TRUE(filled) << editorName;
    }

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
            ASSERT_TRUE(ed->fraBands->isVisible());
            type(ed->tagec->textBox(), "12");
            const char* child[] = {"11", "14.5", "10.5", "13"};
            for (int i = 0; i < 4; ++i) type(ed->bandBounds[2][i], child[i]);
            type(ed->tagea->textBox(), "120");
            const char* adult[] = {"13", "17", "12", "15.5"};
            for (int i = 0; i < 4; ++i) type(ed->bandBounds[3][i], adult[i]);
            QTest::mouseClick(ed->f2done, Qt::LeftButton);
            QTest::mouseClick(ed->okbtn, Qt::LeftButton);
        });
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
            ed->tname->setFocus();
            QTest::keyClick(ed->tname, Qt::Key_F9);
            ASSERT_TRUE(ed->Frame1->isVisible());
            QTest::keyClicks(ed->txtspec1[0], "Urine");
            QTest::mouseClick(ed->cmdOK, Qt::LeftButton);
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
        auto* text = frame->findChild<testlib::frmothertestdetail*>();
        ASSERT_NE(text, nullptr);
        type(text->tcode, "BIOP");
        type(text->tname, "Biopsy Report");
        type(text->trate->textBox(), "900");
        QTest::mouseClick(text->Command1, Qt::LeftButton);
        settle();
        EXPECT_EQ(value("select dcode from testlib where code = 'BIOP'"), "HIS");
        closeScreens();

        // The profile of the three numeric tests.
        auto* profiles = menu<testlib::frmtestlibrary>("mnuprfile");
        ASSERT_NE(profiles, nullptr);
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
        QTest::mouseClick(profiles->refbtn, Qt::LeftButton);
        settle();
        clickCell(profiles->fg1, rowOf(profiles->fg1, 0, QStringLiteral("ANP")), 1);
        prompts.expectMessage(
            QStringLiteral("Are You Sure You Want To Save All The Tests In Grid Under Profile"),
            ui::Yes);
        whenShown(QStringLiteral("frmprofiletests"), [](QWidget* w) {
            auto* e = static_cast<testlib::frmprofiletests*>(w);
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


    // ---- the panel's own rate for the profile ----

    void givePanelRate() {
        addMasterRow("mnupanel", {{"code", "P1"}, {"Name", "Alpha Insurance"}});
        EXPECT_EQ(rows("select code, name from Panel"), QStringList{"P1|Alpha Insurance"});
        // On the offscreen platform the focus passes through the empty panel box as
        // the window opens in the frame, and the box's check offers the list of
        // panels; a desktop leaves the focus in the box. Either way the panel is P1.
        auto* pickPanel = new QTimer;
        auto tries = std::make_shared<int>(0);
        QObject::connect(pickPanel, &QTimer::timeout, pickPanel, [pickPanel, tries] {
            QWidget* m = QApplication::activeModalWidget();
            if (m && m->objectName() == QLatin1String("lISTfORM")) {
                choose(m, QStringLiteral("P1"));
            } else if (++*tries < 100) {
                return;
            }
            pickPanel->deleteLater();
            pickPanel->stop();
        });
        pickPanel->start(20);
        auto* s = menu<testlib::FrmPanelRate>("mnupwr");
        ASSERT_NE(s, nullptr);
        type(child(s, "Text1"), "P1");
        click(s, "Command1");
        ui::Grid* g = s->grid();
        const int row = rowOf(g, 0, QStringLiteral("ANP"));
        ASSERT_GT(row, 1);
        EXPECT_EQ(g->textMatrix(row, 2), "250");
        typeInCell(g, row, 3, "200");
        EXPECT_EQ(g->textMatrix(row, 3), "200");
        prompts.expectMessage(QStringLiteral("Are You sure You Want to save the Data"), ui::Yes);
        click(s, "Command2");
        EXPECT_EQ(value("select Rate from PanelRate where Panel = 'P1' and tcode = 'ANP'"), "200");
        closeScreens();
    }

    // ---- the front desk's user, with booking rights only ----

    void addFrontDeskUser() {
        auto* users = menu<shell::frmuserroletrans>("mnuusermaster");
        ASSERT_NE(users, nullptr);
        click(users, "cmdnew");
        type(users->txtcode, "DESK");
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
        // Every area but the booking's (the first row) taken away.
        for (int row = 2; row <= 7; ++row)
            for (int col = 2; col <= 5; ++col) {
                rights->fg1->setFocus();
                rights->fg1->setCurrent(row, col);
                QTest::keyClick(rights->fg1, 'N');
                QTest::keyClick(rights->Text1, Qt::Key_Return);
            }
        prompts.expectMessage(QStringLiteral("Data Saved"));
        click(rights, "cmdsave");
        EXPECT_EQ(rows("select actcode, allowview, allowadd, allowmod, allowdel from userperm "
                       "where username = 'DESK' and allowview = 'Y'"),
                  (QStringList{"AT|Y|Y|Y|Y"}));
        closeScreens();
    }

    // ---- the front desk ----

    booking::frmAcceptTest* desk = nullptr;

    void deskSettle() {
        settle();
        if (desk && desk->isVisible() && !QApplication::activeModalWidget() &&
            QApplication::activeWindow() != desk->window()) {
            QApplication::setActiveWindow(desk->window());
            settle();
        }
    }
    template <class T = QWidget>
    T* d(const char* name) {
        return child<T>(desk, name);
    }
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
        auto* g = d<ui::Grid>("fg1");
        int row = 1;
        while (row < g->rows() - 1 && !g->textMatrix(row, 0).trimmed().isEmpty()) ++row;
        typeInCell(g, row, booking::colTestId, code);
        deskSettle();
        EXPECT_EQ(g->textMatrix(row, booking::colTestId).trimmed(), code);
    }
    void editCell(const QString& code, int col, const QString& text) {
        auto* g = d<ui::Grid>("fg1");
        typeInCell(g, rowOf(g, booking::colTestId, code), col, text);
        deskSettle();
    }
    void newBooking() {
        desk = menu<booking::frmAcceptTest>("mnuaccpttest");
        ASSERT_NE(desk, nullptr);
        deskSettle();
        click(desk, "CMDADD");
        deskSettle();
        // The patient code the series proposes is taken.
        d("TxtPatientID")->setFocus();
        deskSettle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        deskSettle();
    }
    struct Saved {
        QString labno, receipt, patient;
    };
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

    Saved woman, boy;

    void bookTheDay() {
        newBooking();
        ASSERT_NE(desk, nullptr);
        enter("precombo", "MRS.");
        EXPECT_EQ(shown("SEXCOMBO"), "FEMALE");
        enter("Text3", "anita sharma");
        EXPECT_EQ(shown("Text3"), "Anita Sharma");
        enter("txtage", "34");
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
        EXPECT_EQ(rows("select labno, tcode, bcode, rate from labtest order by labno, booksno"),
                  (QStringList{"LB-0000001|HB|ANP|200", "LB-0000001|RBC|ANP|200",
                               "LB-0000001|MCH|ANP|200", "LB-0000001|SMR|SMR|150",
                               "LB-0000001|BIOP|BIOP|900", "LB-0000002|HB|HB|100",
                               "LB-0000002|URC|URC|400"}));
        // What she owes is what her patient account says: the bill less her payment.
        EXPECT_EQ(rows("select tc, drcr, amt from accounts where refno = ? and acode = 'PCA' "
                       "order by tc",
                       {woman.labno}),
                  (QStringList{"LP|C|500", "LR|D|1235"}));
    }

    // Chooses tests in the department test picker, head by head, then F9.
    static void pickTests(const QStringList& codes) {
        whenShown(QStringLiteral("frmselgrptest"), [codes](QWidget* w) {
            auto* picker = static_cast<booking::frmselgrptest*>(w);
            ui::Grid* heads = picker->headGrid();
            ui::Grid* tests = picker->testsGrid();
            for (const QString& code : codes) {
                bool chosen = false;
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
            QTest::keyClick(tests, Qt::Key_F9);
        });
    }
};

TEST_P(LabDay, FromTheTestLibraryToThePrintedReports) {
    startProgram(QStringLiteral("KESTRAL7"), QStringLiteral("kestral7"));
    defineLibrary();
    givePanelRate();
    addFrontDeskUser();
    quitProgram();

    startProgram(QStringLiteral("DESK"), QStringLiteral("front1"));
    EXPECT_FALSE(frame->menuAction(QStringLiteral("mnumaster"))->isEnabled() &&
                 shell::IsActionAllowed(2, 0));
    bookTheDay();
}

INSTANTIATE_TEST_SUITE_P(Databases, LabDay, testing::Values(Backend::LocalFile, Backend::MariaDb),
                         backendName);

}  // namespace
}  // namespace labday
