// The utility panel: seven buttons in one column, each running its main-menu
// entry after the panel has gone, with one highlighted button at a time.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <array>

#include "app/core/AppState.h"
#include "app/core/Settings.h"
#include "app/core/schema/EnsureSchema.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/frmutil.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

// One row per button: the object name the tests find it by, its caption, the menu entry it runs
// and its top edge in pixels. An empty entry marks a button that runs nothing, so the loops that
// register, remove or expect an action test *c.entry first.
struct Command {
    const char* button;
    const char* caption;
    const char* entry;
    int top;
};
// The rows stand in top-to-bottom order, which is also the Tab order: the column test compares
// each button with the row before it. Moving a row changes what that test demands.
constexpr std::array<Command, 7> kCommands{{
    {"Command2", "&Indexing", "Mnuindex", 16},
    {"Command3", "&Convert from Old Corvantis", "mnuimport", 58},
    {"Command4", "&View Error Log File", "mnulogfile", 100},
    {"Command5", "&Run Command", "mnurun", 142},
    {"Command6", "&System Tuning", "mnugen", 184},
    {"Command7", "&Labels", "mnulabel", 224},
    {"Command1", "E&xit To Main Menu", "", 352},
}};

// The tests build their own main window and panel, and must set the panel pointer before calling
// button() or highlighted(), because both look the buttons up through it.
class UtilityPanel : public ::testing::Test {
protected:
    void SetUp() override {
        core::app().sharedConnection = folder.openLocalDatabase();
        core::app().databaseType = "ACCESS";
        core::EnsureSchema();
        core::LoadSettings();
        core::app().currentUserName = "ASHA";
        core::app().currentUserRole = "MANAGER";
        // The actions go into a static table and hold this fixture's pointer, so TearDown has to
        // take them out again before the fixture is destroyed.
        for (const Command& c : kCommands)
            if (*c.entry)
                shell::MDIForm1::registerMenuAction(c.entry, [this, c](shell::MDIForm1*) {
                    ran << c.entry;
                    // Sampled while the entry runs; a check after the click could not tell a panel
                    // closed before the entry from one closed after it.
                    panelVisibleWhileRunning = panel && panel->isVisible();
                });
    }
    void TearDown() override {
        for (const Command& c : kCommands)
            if (*c.entry) shell::MDIForm1::menuActions().remove(c.entry);
        // Dropped here because folder, a member, still exists until TearDown has returned.
        core::app().sharedConnection.reset();
        core::app().currentUserRole.clear();
    }
    QPushButton* button(const char* name) { return panel->findChild<QPushButton*>(name); }
    // Returns the highlighted buttons' names in table order. A button that is not highlighted must
    // have the resting colour, so a third colour fails the test instead of passing as "not
    // highlighted".
    QStringList highlighted() {
        QStringList names;
        for (const Command& c : kCommands) {
            const QColor colour = shell::frmutil::buttonColour(button(c.button));
            if (colour == shell::frmutil::highlightColour()) {
                names << c.button;
            } else {
                EXPECT_EQ(colour, shell::frmutil::restingColour()) << c.button;
            }
        }
        return names;
    }

    testsupport::TempProgramFolder folder;
    testsupport::ScriptedPrompter noOtherPrompts;
    QStringList ran;
    // Starts true so that an entry that never ran cannot pass the check for a hidden panel.
    bool panelVisibleWhileRunning = true;
    shell::frmutil* panel = nullptr;
};

TEST_F(UtilityPanel, ButtonsStandInOneColumnInTheirOrder) {
    shell::MDIForm1 w;
    shell::frmutil p(&w);
    panel = &p;
    EXPECT_EQ(p.windowTitle(), "Utilities");
    EXPECT_EQ(p.palette().color(QPalette::Window), QColor(232, 234, 240));
    QWidget* previous = nullptr;
    for (const Command& c : kCommands) {
        QPushButton* b = button(c.button);
        ASSERT_NE(b, nullptr) << c.button;
        EXPECT_EQ(b->text(), c.caption);
        EXPECT_EQ(b->geometry().top(), c.top) << c.button;
        EXPECT_EQ(b->size(), QSize(257, 33));
        EXPECT_EQ(b->geometry().left(), button("Command2")->geometry().left());
        // The last button needs a panel at least 385 pixels high: its top is 352 and its height
        // 33.
        EXPECT_TRUE(p.rect().contains(b->geometry())) << c.button;
        if (previous) {
            // The buttons must be direct neighbours in the focus chain; another widget inserted
            // between two of them fails this.
            EXPECT_EQ(previous->nextInFocusChain(), b) << c.button;
        }
        previous = b;
    }
}

TEST_F(UtilityPanel, EachCommandClosesThePanelAndRunsItsEntry) {
    shell::MDIForm1 w;
    for (const Command& c : kCommands) {
        // A fresh panel for each row, since the click closes it; the main window is shared by all
        // of them.
        shell::frmutil p(&w);
        panel = &p;
        p.show();
        ran.clear();
        panelVisibleWhileRunning = true;
        QTest::mouseClick(button(c.button), Qt::LeftButton);
        EXPECT_FALSE(p.isVisible()) << c.button;
        if (*c.entry) {
            EXPECT_EQ(ran, QStringList{c.entry});
            EXPECT_FALSE(panelVisibleWhileRunning) << c.button;
            EXPECT_EQ(p.result(), QDialog::Accepted);
        } else {
            EXPECT_TRUE(ran.isEmpty());
        }
    }
    // Esc closes the panel from any button.
    shell::frmutil p(&w);
    panel = &p;
    p.show();
    QTest::keyClick(button("Command5"), Qt::Key_Escape);
    EXPECT_FALSE(p.isVisible());
    // No clear is needed before this: the last row of the table is Exit, whose pass emptied ran
    // and added nothing.
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(UtilityPanel, ARefusedEntryShowsItsRefusalAfterThePanelHasGone) {
    core::app().currentUserRole = "USER";
    shell::MDIForm1 w;
    shell::frmutil p(&w);
    panel = &p;
    p.show();
    // Notes whether the panel is visible at the moment the message arrives, then lets the scripted
    // answer go ahead. panelVisible starts true, so a message that never came fails the test too.
    struct Watching : testsupport::ScriptedPrompter {
        shell::frmutil* panel = nullptr;
        bool panelVisible = true;
        ui::Answer message(const QString& text, int style, const QString& title) override {
            panelVisible = panel->isVisible();
            return ScriptedPrompter::message(text, style, title);
        }
    } prompts;
    prompts.panel = &p;
    prompts.expectMessage("You need Manager password to access this option");
    QTest::mouseClick(button("Command5"), Qt::LeftButton);  // Run Command: managers only
    EXPECT_FALSE(prompts.panelVisible);
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(UtilityPanel, EntriesNotInThisVersionOrHiddenLeaveTheirButtonsDisabled) {
    // TearDown removes this key a second time, which QHash accepts.
    shell::MDIForm1::menuActions().remove("mnuimport");
    shell::MDIForm1 w;
    w.menuAction("mnulabel")->setVisible(false);  // as menu rights hide it
    shell::frmutil p(&w);
    panel = &p;
    EXPECT_FALSE(button("Command3")->isEnabled());
    EXPECT_FALSE(button("Command7")->isEnabled());
    EXPECT_TRUE(button("Command2")->isEnabled());
    EXPECT_TRUE(button("Command1")->isEnabled());
}

TEST_F(UtilityPanel, OneButtonIsHighlightedAtATime) {
    shell::MDIForm1 w;
    shell::frmutil p(&w);
    panel = &p;
    p.show();
    QApplication::setActiveWindow(&p);
    // Focus changes reach the buttons only in an active window, so the test stops here if
    // activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    // Opening gives the first button the focus, and so the highlight.
    EXPECT_EQ(highlighted(), QStringList{"Command2"});
    QTest::keyClick(&p, Qt::Key_Tab);
    EXPECT_EQ(highlighted(), QStringList{"Command3"});
    QTest::keyClick(&p, Qt::Key_Tab);
    EXPECT_EQ(highlighted(), QStringList{"Command4"});
    // The mouse takes the highlight from button to button ...
    QTest::mouseMove(button("Command6"));
    EXPECT_EQ(highlighted(), QStringList{"Command6"});
    QTest::mouseMove(button("Command1"));
    EXPECT_EQ(highlighted(), QStringList{"Command1"});
    // ... and over the panel itself clears it.
    QTest::mouseMove(&p, QPoint(4, 300));
    // The height of 300 lies in the gap between Command7, which ends at 224 + 33 = 257, and
    // Command1, which starts at 352.
    EXPECT_TRUE(highlighted().isEmpty());
    // Losing the focus clears it as well.
    QTest::mouseMove(button("Command2"));
    button("Command7")->setFocus();
    // The pointer still stands on Command2, yet the focus given by code takes the highlight away
    // from it.
    EXPECT_EQ(highlighted(), QStringList{"Command7"});
    button("Command7")->clearFocus();
    EXPECT_TRUE(highlighted().isEmpty());
}

}  // namespace
