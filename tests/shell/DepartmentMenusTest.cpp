/*
 * Runs entries of the main window's menu against a local database and checks which child windows
 * appear in its MDI area. What a user may do is decided by the role in core::app() and, for an
 * ordinary user, by a row in userperm that the tests write and change. The launcher is modal and
 * blocks the call that opens it, so its clicks are prepared beforehand by a timer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/core/AppState.h"
#include "app/core/RowSave.h"
#include "app/core/schema/EnsureSchema.h"
#include "app/masters/MasterServices.h"
#include "app/masters/dbformgrid.h"
#include "app/shell/Form1.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "app/testlib/FrmDepartmentMaster.h"
#include "app/testlib/FrmPanelRate.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

using testsupport::ScriptedPrompter;

// Acts on the launcher once it shows.
void whenLauncherShows(std::function<void(QWidget*)> action) {
    // Started before the launcher is opened and fired every 10 ms by the launcher's own event
    // loop. The lookup goes by object name because the test sees the launcher only as a plain
    // widget.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        if (QWidget* w = QApplication::activeModalWidget();
            w && w->objectName() == "frmmaintainMasters") {
            // Stopped before the action runs, since a click may handle events and the next tick
            // would then act a second time. Deletion is deferred because this code is running in
            // the timer's own signal.
            timer->stop();
            timer->deleteLater();
            action(w);
        }
    });
    timer->start(10);
}

class DepartmentMenus : public ::testing::Test {
protected:
    void SetUp() override {
        conn = folder.openLocalDatabase();
        core::app().sharedConnection = conn;
        core::app().databaseType = "ACCESS";
        core::app().currentUserName = "ANNA";
        core::app().currentUserRole = "MANAGER";
        {
            // Lives only as long as the schema is built, so that each test can install a prompter
            // of its own afterwards.
            ScriptedPrompter quiet;
            core::EnsureSchema();
        }
        shell::RegisterShellWindows();
    }
    void TearDown() override {
        // The column sizes read for these tables belong to this database only.
        core::ForgetColumnSizes();
        masters::masterServices() = {};
        core::app().sharedConnection.reset();
        core::app().currentUserRole.clear();
        core::app().currentUserName.clear();
    }
    // A user whose rights in the masters area are the four flags given.
    void userWithMastersRights(const char* view, const char* add, const char* modify,
                               const char* del) {
        // Replaces the manager set by SetUp. It must be called at most once in a test or BOB would
        // have two rows of rights.
        core::app().currentUserName = "BOB";
        core::app().currentUserRole = "USER";
        conn->execute(
            "insert into userperm (username, actcode, allowview, allowadd, allowmod, allowdel) "
            "values ('BOB', 'MA', ?, ?, ?, ?)",
            {view, add, modify, del});
    }
    template <class T>
    static QList<T*> children(shell::MDIForm1& w) {
        // Looks at the widget inside each MDI frame and keeps those of type T, so windows of other
        // screens do not disturb the counts.
        QList<T*> found;
        for (QMdiSubWindow* sub : w.mdiArea()->subWindowList())
            if (auto* s = qobject_cast<T*>(sub->widget())) found << s;
        return found;
    }

    testsupport::TempProgramFolder folder;
    db::ConnectionPtr conn;
};

TEST_F(DepartmentMenus, TheEntriesOpenTheirScreensInTheMainWindow) {
    ScriptedPrompter prompts;
    shell::MDIForm1 w;
    w.runMenu("Mnudpt");
    w.runMenu("Mnudpt");
    EXPECT_EQ(children<testlib::FrmDepartmentMaster>(w).size(), 2) << "a new instance each time";
    w.runMenu("mnupwr");
    w.runMenu("mnupwr");
    ASSERT_EQ(children<testlib::FrmPanelRate>(w).size(), 1) << "one shared panel-rates window";
    // Closing a screen may raise a question whose wording does not matter here, so any message is
    // answered with No.
    prompts.allowAnyMessage(ui::No);
    for (QMdiSubWindow* sub : w.mdiArea()->subWindowList()) sub->close();
}

TEST_F(DepartmentMenus, TheScreensAskForTheMastersRights) {
    userWithMastersRights("N", "N", "N", "N");
    ScriptedPrompter prompts;
    shell::MDIForm1 w;
    prompts.expectMessage("Sorry, You Don't Have The Power To View Dept. Master");
    w.runMenu("Mnudpt");
    prompts.expectMessage("Sorry, You Don't Have The Power To View Panel Wise Rates");
    w.runMenu("mnupwr");
    EXPECT_TRUE(w.mdiArea()->subWindowList().isEmpty());

    // Only viewing is granted, while BOB stays signed in. Both screens must now open, yet adding
    // and modifying are still refused, which shows that each right is checked by itself and at the
    // time of use.
    conn->execute("update userperm set allowview = 'Y' where username = 'BOB'");
    w.runMenu("Mnudpt");
    ASSERT_EQ(children<testlib::FrmDepartmentMaster>(w).size(), 1);
    testlib::FrmDepartmentMaster* dept = children<testlib::FrmDepartmentMaster>(w).front();
    prompts.expectMessage("Sorry, You Don't Have The Power To Add ");
    dept->Add_Click();
    EXPECT_FALSE(dept->isEditing());
    w.runMenu("mnupwr");
    ASSERT_EQ(children<testlib::FrmPanelRate>(w).size(), 1);
    prompts.expectMessage("Sorry, You Don't Have The Power To Modify Panel Wise Rates");
    EXPECT_FALSE(children<testlib::FrmPanelRate>(w).front()->Save_Click());
    prompts.allowAnyMessage(ui::No);
    for (QMdiSubWindow* sub : w.mdiArea()->subWindowList()) sub->close();
}

TEST_F(DepartmentMenus, TheLauncherOpensAMasterOnTheMainWindowAndIsGone) {
    ScriptedPrompter prompts;
    shell::MDIForm1 w;
    w.show();
    const auto open = shell::Form1::screens().value("frmmaintainMasters");
    ASSERT_TRUE(open);
    QStringList captions;
    // Capturing `captions` by reference works because open() returns only after the launcher has
    // closed, while this test's variables are still alive. The captions are compared in the order
    // in which the buttons are found.
    whenLauncherShows([&](QWidget* launcher) {
        EXPECT_EQ(launcher->windowTitle(), "Maintain Master");
        for (QPushButton* b : launcher->findChildren<QPushButton*>()) captions << b->text();
        launcher->findChild<QPushButton*>("cmdpanel")->click();
    });
    open(&w);
    EXPECT_EQ(captions, QStringList({"&Reffering Consultant Master", "&Sample Collection Master",
                                     "&Panel Master", "Patien&t Master", "&Departments",
                                     "&Concession Master", "E&xit To Main Menu"}));
    const auto masters = children<masters::dbformgrid>(w);
    ASSERT_EQ(masters.size(), 1) << "the master opens as a child of the main window";
    EXPECT_EQ(masters.front()->windowTitle(), "Panel Master");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no launcher is left behind";

    whenLauncherShows([](QWidget* launcher) {
        auto* button = launcher->findChild<QPushButton*>("cmddept");
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Escape);
    });
    open(&w);
    // The one window is the panel master left from the first run; the focus was on another button,
    // so a second window would mean that Esc had pressed it.
    EXPECT_EQ(children<masters::dbformgrid>(w).size(), 1) << "Esc opens nothing";
    for (QMdiSubWindow* sub : w.mdiArea()->subWindowList()) sub->close();
}

}  // namespace
