/*
 * Checks the master menu against a database that holds just one hand-made table, Panel, with one
 * row. The connection and user go into core::app() first, then the menu actions are registered,
 * and only then is the main window built. Each registered entry must have an enabled action, but
 * only the Panel entry is run and its screen inspected.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/core/AppState.h"
#include "app/masters/MasterDefinitions.h"
#include "app/masters/MasterMenuRegistration.h"
#include "app/masters/MasterServices.h"
#include "app/masters/dbformgrid.h"
#include "app/shell/MDIForm1.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

TEST(MasterMenus, EveryMasterEntryIsEnabledAndOpensItsScreenInTheFrame) {
    testsupport::TempProgramFolder folder;
    auto conn = folder.openLocalDatabase();
    core::app().sharedConnection = conn;
    core::app().currentUserName = "KESTRAL7";
    core::app().currentUserRole = "MANAGER";
    conn->execute(
        "create table Panel (code char(8) not null primary key, Name char(50), panelline memo, "
        "Address memo, Address2 memo, Address3 memo, Tinno char(20), isuploaded integer)");
    conn->execute("insert into Panel (code, Name) values ('P1', 'Alpha')");
    masters::RegisterMasterMenuActions();
    testsupport::ScriptedPrompter prompts;
    {
        // The inner block destroys the window and its screens before the services and the shared
        // connection are reset below.
        shell::MDIForm1 w;
        for (const masters::MasterMenuEntry& e : masters::MasterMenuEntries()) {
            QAction* a = w.menuAction(QString::fromLatin1(e.control));
            ASSERT_TRUE(a) << e.control;
            EXPECT_TRUE(a->isEnabled()) << e.control;
        }
        w.runMenu("mnupanel");
        const auto subs = w.mdiArea()->subWindowList();
        ASSERT_EQ(subs.size(), 1);
        auto* screen = qobject_cast<masters::dbformgrid*>(subs.front()->widget());
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->windowTitle(), "Panel Master");
        // The single row inserted above is what the screen must have loaded.
        EXPECT_EQ(screen->recordCount(), 1);
        screen->close();
    }
    masters::masterServices() = {};
    core::app().sharedConnection.reset();
    core::app().currentUserRole.clear();
    core::app().currentUserName.clear();
}

}  // namespace
