// How the frame opens the screens the user picks: in front, with the keyboard,
// inside the frame, at the size their entry gives them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include "MasterFrameFixture.h"
#include "app/core/Settings.h"
#include "app/shell/Form1.h"
#include "app/shell/WelcomeWindows.h"
#include "app/stock/frmtransactionbill.h"
#include "app/testlib/FrmDepartmentMaster.h"
#include "platform/ui/Grid.h"
#include "support/ScriptedPrompter.h"

namespace {

class ChildWindows : public testsupport::MasterInFrame {
protected:
    QMdiSubWindow* subOf(const char* screen) {
        for (QMdiSubWindow* s : frame->mdiArea()->subWindowList())
            if (s->widget() && s->widget()->objectName() == QLatin1String(screen)) return s;
        return nullptr;
    }
    bool insideTheFrame(QMdiSubWindow* s) {
        return frame->mdiArea()->viewport()->rect().contains(s->geometry());
    }
};

}  // namespace

TEST_F(ChildWindows, AScreenPickedOverTheWelcomeComesToTheFrontWithTheKeyboard) {
    core::EnsureSettings(shell::WelcomeSettingDefinitions());
    shell::Form1* welcome = shell::ShowWelcome(frame);
    ASSERT_NE(welcome, nullptr);
    welcome->findChild<QPushButton*>(QStringLiteral("Command1"))->setFocus();
    // While the user picks from the menu its popup holds the keyboard: the frame
    // is not the active window when the screen opens, and becomes it again after.
    QWidget popup;
    popup.show();
    popup.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popup));
    frame->menuAction(QStringLiteral("Mnudpt"))->trigger();
    popup.hide();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QApplication::processEvents();

    QMdiSubWindow* dept = subOf("FrmDepartmentMaster");
    ASSERT_NE(dept, nullptr);
    EXPECT_EQ(frame->mdiArea()->activeSubWindow(), dept);
    EXPECT_EQ(frame->mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), dept);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(dept->isAncestorOf(QApplication::focusWidget()))
        << QApplication::focusWidget()->objectName().toStdString();
    // Its entry opens it maximised, over the whole frame.
    EXPECT_TRUE(dept->isMaximized());
}

TEST_F(ChildWindows, AScreenOpenedBesideAMaximisedOneKeepsItsOwnSize) {
    frame->runMenu(QStringLiteral("mnuTunningSettings"));
    QMdiSubWindow* tuning = frame->mdiArea()->activeSubWindow();
    ASSERT_NE(tuning, nullptr);
    ASSERT_TRUE(tuning->isMaximized());
    frame->runMenu(QStringLiteral("mnuusermaster"));
    QMdiSubWindow* users = frame->mdiArea()->activeSubWindow();
    ASSERT_NE(users, nullptr);
    ASSERT_NE(users, tuning);
    EXPECT_FALSE(users->isMaximized());
    EXPECT_TRUE(insideTheFrame(users));
    EXPECT_TRUE(tuning->isMaximized());
    // An entry that opens its screen maximised still does, beside the normal one.
    frame->runMenu(QStringLiteral("mnuAllowMenuRight"));
    QMdiSubWindow* rights = frame->mdiArea()->activeSubWindow();
    ASSERT_NE(rights, nullptr);
    EXPECT_NE(rights, users);
    EXPECT_TRUE(rights->isMaximized());
}

TEST_F(ChildWindows, AScreenThatHidesItsFocusedButtonKeepsTheFrontAndTheKeyboard) {
    core::EnsureSettings(shell::WelcomeSettingDefinitions());
    ASSERT_NE(shell::ShowWelcome(frame), nullptr);
    frame->runMenu(QStringLiteral("Mnudpt"));
    QMdiSubWindow* dept = subOf("FrmDepartmentMaster");
    ASSERT_NE(dept, nullptr);
    auto* screen = dept->widget();
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("cmdadd")), Qt::LeftButton);
    QTest::keyClicks(screen->findChild<QLineEdit*>(QStringLiteral("txtcode")), "BIO");
    QTest::keyClicks(screen->findChild<QLineEdit*>(QStringLiteral("txtname")), "Biochemistry");
    // The save hides the Ok button that holds the keyboard. The keyboard goes to
    // Add, on the screen: left to go on along the frame's focus chain, it reached
    // the welcome screen behind, which then came to the front.
    auto* ok = screen->findChild<QPushButton*>(QStringLiteral("cmdok"));
    ok->setFocus();
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage(QStringLiteral("Entries is  saved"));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(),
              screen->findChild<QPushButton*>(QStringLiteral("cmdadd")));
    QTRY_COMPARE(frame->mdiArea()->activeSubWindow(), dept);
    EXPECT_EQ(frame->mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), dept);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(dept->isAncestorOf(QApplication::focusWidget()))
        << QApplication::focusWidget()->objectName().toStdString();
    EXPECT_EQ(count("select count(*) from dept where code = 'BIO'"), 1);
}

// Any screen whose save hides the button that held the keyboard keeps the front and
// the keyboard: the material bill, saved with the mouse over the welcome screen.
TEST_F(ChildWindows, ASavedBillKeepsTheFrontAndTheKeyboard) {
    core::EnsureSettings(shell::WelcomeSettingDefinitions());
    ASSERT_NE(shell::ShowWelcome(frame), nullptr);
    conn->execute(
        "insert into LabItemmast (code, name, prate, balance) values ('EDTA', 'EDTA', 2, 0)");
    frame->runMenu(QStringLiteral("mnutrbill"));
    QMdiSubWindow* bill = frame->mdiArea()->activeSubWindow();
    ASSERT_TRUE(bill && bill->widget());
    auto* screen = static_cast<stock::frmtransactionbill*>(bill->widget());
    QTest::mouseClick(screen->cmdadd, Qt::LeftButton);
    // One line: EDTA, 10 of them.
    screen->fg1->setTextMatrix(1, 0, QStringLiteral("EDTA"));
    screen->fg1->setTextMatrix(1, 1, QStringLiteral("EDTA"));
    screen->fg1->setTextMatrix(1, 2, QStringLiteral("2"));
    screen->fg1->setTextMatrix(1, 3, QStringLiteral("10"));
    screen->cmdok->setFocus();
    testsupport::ScriptedPrompter prompts;
    prompts.allowAnyMessage();
    QTest::mouseClick(screen->cmdok, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(screen->cmdadd->isVisible());
    QTRY_COMPARE(frame->mdiArea()->activeSubWindow(), bill);
    EXPECT_EQ(frame->mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), bill);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(bill->isAncestorOf(QApplication::focusWidget()))
        << QApplication::focusWidget()->objectName().toStdString();
    // Alt+X is the bill's Exit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::AltModifier);
    QTRY_VERIFY(!frame->mdiArea()->subWindowList().contains(bill));
}
