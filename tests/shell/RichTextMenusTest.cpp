// The main menu's "Richtextbox": the one shared editor, shown beside the other
// windows with nothing set.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>

#include "app/core/AppState.h"
#include "app/masters/MasterServices.h"
#include "app/printing/frmRichtxt.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "platform/rtf/RichTextBox.h"
#include "support/QtPrint.h"
#include "support/ScriptedPrompter.h"

namespace {

// Runs without a fixture: the test sets the manager role itself and resets the shared state at its
// end. Reopening the window shows which text counts: the one present when OK was clicked.
TEST(RichTextMenu, ShowsTheSharedEditorThatKeepsWhatOkKept) {
    testsupport::ScriptedPrompter prompts;
    core::app().currentUserRole = QStringLiteral("MANAGER");
    shell::RegisterShellWindows();
    shell::MDIForm1 w;
    w.show();
    QAction* entry = w.menuAction(QStringLiteral("a"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("Richtextbox"));
    EXPECT_TRUE(entry->isEnabled());
    w.runMenu(QStringLiteral("a"));
    printing::frmRichtxt* editor = printing::SharedRichTextWindow();
    // The window is not modal, so runMenu returns at once; the keys below need it on the screen
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    EXPECT_TRUE(editor->isMaximized());
    EXPECT_FALSE(editor->isModal());
    EXPECT_EQ(editor->rtb1->Text(), QString());
    QTest::keyClicks(editor->rtb1, QStringLiteral("kept"));
    QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("cmdok")), Qt::LeftButton);
    // OK hides the window but does not destroy it, which is why the same pointer can be compared
    // and used after the next showing.
    EXPECT_FALSE(editor->isVisible());

    w.runMenu(QStringLiteral("a"));
    EXPECT_EQ(printing::SharedRichTextWindow(), editor) << "one shared window";
    EXPECT_EQ(editor->rtb1->Text(), QStringLiteral("kept"));
    // Typed and left with Exit: the next showing loads what OK kept.
    QTest::keyClicks(editor->rtb1, QStringLiteral(" more"));
    QTest::keyClick(editor->rtb1, Qt::Key_Escape);
    w.runMenu(QStringLiteral("a"));
    EXPECT_EQ(editor->rtb1->Text(), QStringLiteral("kept"));
    editor->close();
    // The services and the role belong to the whole process and would otherwise carry over into
    // later tests.
    masters::masterServices() = {};
    core::app().currentUserRole.clear();
}

}  // namespace
