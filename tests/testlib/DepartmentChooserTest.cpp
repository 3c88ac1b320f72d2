// The way into the test library as the lab's staff take it: the main menu's
// entries and the welcome screen's button, through the department chooser.
#include <QAction>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "LibraryScreenFixture.h"
#include "app/core/SettingCatalogues.h"
#include "app/core/Settings.h"
#include "app/shell/Form1.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/WelcomeWindows.h"
#include "app/testlib/frmtestType.h"

using namespace libtest;

// Two departments carry the same name on purpose, so a test can tell whether the code or the name
// travels from the chooser to the library screen. The chooser is one shared object that can stay
// loaded between openings, so how a test closes it decides what the next opening shows.
class DepartmentChooser : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        shell::RegisterShellWindows();
        // This code is stored in lower case, yet the tests expect D1 from the chooser: codes are
        // handed over in capitals, just as the names are listed in capitals.
        lib->dept(QStringLiteral("d1"), QStringLiteral("Biochemistry"));
        lib->dept(QStringLiteral("D2"), QStringLiteral("Biochemistry"));
        lib->head(QStringLiteral("H2"), QStringLiteral("Serology"), QStringLiteral("D2"), 1);
        main = std::make_unique<shell::MDIForm1>();
        main->show();
    }
    void TearDown() override {
        main.reset();
        // The shared chooser outlives the test. Left loaded, it would bring its old list and
        // selection into the next one.
        testlib::frmtestType::shared().unload();
        // Drops the hooks a test has set, such as the booking lambda that refers to a local
        // variable of the test body.
        testlib::testLibServices() = {};
        LibraryTest::TearDown();
    }
    // The library screens in the main window's frame.
    QList<testlib::frmtestlibrary*> libraries() const {
        // subWindowList() gives the windows in the order they were created, so index 0 is the
        // oldest library and the last index the newest. Windows holding another kind of widget are
        // skipped by the cast.
        QList<testlib::frmtestlibrary*> out;
        for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
            if (auto* s = qobject_cast<testlib::frmtestlibrary*>(sub->widget())) out << s;
        return out;
    }
    static QStringList listed(QWidget* chooser) {
        QStringList names;
        auto* list = chooser->findChild<QListWidget*>(QStringLiteral("List1"));
        for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
        return names;
    }

    std::unique_ptr<shell::MDIForm1> main;
};

TEST_F(DepartmentChooser, TestsMasterOpensTheLibraryOfTheChosenDepartment) {
    ASSERT_TRUE(main->menuAction(QStringLiteral("mnumaster"))->isEnabled());
    // The handler has to be in place before runMenu, because the checks after that call rely on
    // the choice having been made inside it.
    whenShown(QStringLiteral("frmtestType"), [](QWidget* w) {
        auto* c = static_cast<testlib::frmtestType*>(w);
        EXPECT_EQ(c->windowTitle(), QStringLiteral("Select The Department"));
        EXPECT_EQ(listed(w),
                  QStringList({QStringLiteral("BIOCHEMISTRY"), QStringLiteral("BIOCHEMISTRY")}));
        // Two departments of one name: each hands over its own code.
        c->List1->setCurrentRow(1);
        QTest::mouseClick(c->Command1, Qt::LeftButton);
    });
    main->runMenu(QStringLiteral("mnumaster"));
    ASSERT_EQ(libraries().size(), 1);
    EXPECT_EQ(libraries()[0]->dcode, QStringLiteral("D2"));
    // The only head in the table belongs to D2, so finding it here shows that the screen loaded
    // the heads of the chosen department.
    EXPECT_EQ(libraries()[0]->testname->text(), QStringLiteral("H2"));

    // "&OK" kept the chooser as it was: a department added since is not listed,
    // and the earlier choice is still selected.
    lib->dept(QStringLiteral("D3"), QStringLiteral("Serology"));
    whenShown(QStringLiteral("frmtestType"), [](QWidget* w) {
        auto* c = static_cast<testlib::frmtestType*>(w);
        // The table now holds three departments, so a count of two proves the list was not read
        // again.
        EXPECT_EQ(listed(w).size(), 2);
        EXPECT_EQ(c->List1->currentRow(), 1);
        QTest::keyClick(c->List1, Qt::Key_Escape);
    });
    main->runMenu(QStringLiteral("mnumaster"));
    // Escape opens nothing, so the one library from the first choice is still the only one.
    EXPECT_EQ(libraries().size(), 1);

    // Esc unloaded it: the next opening reads the departments again; Enter opens
    // a second library and unloads the chooser.
    whenShown(QStringLiteral("frmtestType"), [](QWidget* w) {
        auto* c = static_cast<testlib::frmtestType*>(w);
        EXPECT_EQ(listed(w).last(), QStringLiteral("SEROLOGY"));
        // A fresh load selects the first row again instead of the earlier row 1, so Enter below
        // picks D1.
        EXPECT_EQ(c->List1->currentRow(), 0);
        QTest::keyClick(c->List1, Qt::Key_Return);
    });
    main->runMenu(QStringLiteral("mnumaster"));
    ASSERT_EQ(libraries().size(), 2);
    EXPECT_EQ(libraries()[1]->dcode, QStringLiteral("D1"));
    EXPECT_FALSE(testlib::frmtestType::shared().isLoaded());
}

TEST_F(DepartmentChooser, AnEmptyDepartmentTableLeavesNothingToChoose) {
    // Removes the two departments SetUp added, before the chooser is first loaded.
    conn->execute(QStringLiteral("delete from dept"));
    prompter.expectMessage(QStringLiteral("Please Enter Some Values in Department Master"));
    whenShown(QStringLiteral("frmtestType"), [](QWidget* w) {
        auto* c = static_cast<testlib::frmtestType*>(w);
        // The disabled button covers only the mouse. Enter on the list is a way of its own to
        // choose, so it is tried as well.
        EXPECT_FALSE(c->Command1->isEnabled());
        QTest::keyClick(c->List1, Qt::Key_Return);  // nothing to open
        QTest::mouseClick(c->Command2, Qt::LeftButton);
    });
    main->runMenu(QStringLiteral("mnumaster"));
    EXPECT_TRUE(libraries().isEmpty());
}

TEST_F(DepartmentChooser, TheBookingDeskGetsTheChosenDepartmentWhenAllowed) {
    auto& chooser = testlib::frmtestType::shared();
    QStringList opened;
    // With this hook set, a choice made for "A" ends in a call carrying the department code, which
    // the list collects.
    testlib::testLibServices().openBookingScreen = [&](const QString& d) { opened << d; };
    whenShown(QStringLiteral("frmtestType"), [](QWidget* w) {
        QTest::mouseClick(static_cast<testlib::frmtestType*>(w)->Command1, Qt::LeftButton);
    });
    testlib::ShowDepartmentChooser(QStringLiteral("A"));
    EXPECT_EQ(opened, QStringList{QStringLiteral("D1")});

    // The first half ran with the fixture's own user. From here on the user is BOB, whose row
    // refuses the view right for AT.
    conn->execute(
        QStringLiteral("insert into userperm (username, actcode, allowview) values ('BOB', "
                       "'AT', 'N')"));
    core::app().currentUserName = QStringLiteral("BOB");
    core::app().currentUserRole = QStringLiteral("USER");
    prompter.expectMessage(QStringLiteral("Sorry, You Don't Have The Power To View Accept Test"));
    whenShown(QStringLiteral("frmtestType"), [](QWidget* w) {
        QTest::mouseClick(static_cast<testlib::frmtestType*>(w)->Command1, Qt::LeftButton);
    });
    // Called with an empty code, the chooser still makes the Accept Test check, and afterwards it
    // holds no code.
    testlib::ShowDepartmentChooser(QString());
    // Still the one entry from the first half: the refused choice did not reach the hook.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(chooser.code, QString());
}

TEST_F(DepartmentChooser, CompositeMastersOpenTheLibraryInTheirMode) {
    // No handler waits for a chooser here: these two entries go straight to the library, which
    // then has no department code.
    main->runMenu(QStringLiteral("mnupkgmast"));
    main->runMenu(QStringLiteral("mnuprfile"));
    ASSERT_EQ(libraries().size(), 2);
    EXPECT_EQ(libraries()[0]->windowTitle(), QStringLiteral("Health Package Master"));
    EXPECT_EQ(libraries()[1]->windowTitle(), QStringLiteral("Profile Master"));
    EXPECT_TRUE(libraries()[1]->dcode.isEmpty());

    // With the first right set to N, each entry is refused with a message naming its own screen,
    // and mnumaster stops before a chooser appears.
    userWithRights(QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("Y"),
                   QStringLiteral("Y"));
    prompter.expectMessage(QStringLiteral("Sorry, You Don't Have The Power To View Test Library"));
    main->runMenu(QStringLiteral("mnumaster"));
    prompter.expectMessage(
        QStringLiteral("Sorry, You Don't Have The Power To View Profile Master"));
    main->runMenu(QStringLiteral("mnuprfile"));
    EXPECT_EQ(libraries().size(), 2);
}

TEST_F(DepartmentChooser, TheWelcomeScreensTestLibraryButtonOpensTheChooser) {
    core::DefineLabSettings();
    core::EnsureSettings(shell::WelcomeSettingDefinitions());
    core::LoadSettings();
    // A local, so it is gone before TearDown destroys the main window it was given.
    shell::Form1 welcome(main.get());
    welcome.show();
    auto* button = welcome.findChild<QPushButton*>(QStringLiteral("Command8"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), QStringLiteral("Test Library"));
    ASSERT_TRUE(button->isEnabled());
    bool shown = false;
    whenShown(QStringLiteral("frmtestType"), [&](QWidget* w) {
        shown = true;
        // Closes the chooser without a choice; the test is about the button only.
        static_cast<testlib::frmtestType*>(w)->reject();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(shown);
}

TEST_F(DepartmentChooser, ClosingAnEditorGivesTheLibraryBackItsPlaceInFront) {
    // This gives the frame a second candidate for the front. With the library alone, it would come
    // forward whatever the closing editor did.
    main->addChild(new QWidget);  // the screen the staff had open before
    whenShown(QStringLiteral("frmtestType"), [](QWidget* w) {
        QTest::mouseClick(static_cast<testlib::frmtestType*>(w)->Command1, Qt::LeftButton);
    });
    main->runMenu(QStringLiteral("mnumaster"));
    ASSERT_EQ(libraries().size(), 1);
    testlib::frmtestlibrary* library = libraries()[0];
    QTest::mouseClick(library->addtestbtn, Qt::LeftButton);
    QMdiSubWindow* editor = main->mdiArea()->activeSubWindow();
    ASSERT_TRUE(editor && editor->widget()->objectName() == QStringLiteral("frmaddNewtest"));
    QTest::mouseClick(editor->widget()->findChild<QPushButton*>(QStringLiteral("ancelbtn")),
                      Qt::LeftButton);
    // Lets the events queued by the closing editor run before the active window is read.
    QApplication::processEvents();
    ASSERT_TRUE(main->mdiArea()->activeSubWindow());
    EXPECT_EQ(main->mdiArea()->activeSubWindow()->widget(), library);
}
