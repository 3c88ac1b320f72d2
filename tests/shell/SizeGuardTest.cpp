// The start-up's guard against a local database near the file-size limit.
#include <gtest/gtest.h>

#include <QFile>

#include "app/core/AppState.h"
#include "app/shell/ShellWindows.h"
#include "app/shell/Startup.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

// Puts a 1600 MB Corvantis.mdb in a temporary program folder and runs the start-up against
// scripted answers. The size warning leads to the backup offer, and the start ends with no main
// window, whether or not the compacting goes ahead.
TEST(SizeGuard, ALargeDatabaseIsReportedInRoundedGigabytesAndEndsAfterTheBackupOffer) {
    testsupport::TempProgramFolder folder;
    core::app().sharedConnection.reset();
    shell::RegisterShellWindows();
    {
        // A sparse file: the guard reads only the size.
        QFile big(folder.file("Corvantis.mdb"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(qint64(1600) * 1024 * 1024));
    }
    testsupport::ScriptedPrompter prompts;
    // 1600 MB / 1024 = 1.5625, which the message shows rounded to two decimals as 1.56.
    prompts.expectMessage("Your database Size is 1.56 GB and after 2 GB it may be corrupt..");
    prompts.expectMessage("Do you want to take backup And Compress your database ?", ui::Yes);
    // Yes to the offer leads to this second question; No here declines the work, yet the restart
    // message still follows.
    prompts.expectMessage(
        "Please first take Backup of your database before trying this option. Also make sure that "
        "no other user is using the software. Also if you are running under multiuser envirnment, "
        "Please close packages in all other machines. \r\n (It is required to run this option from "
        "server machine only). \r\nDo you want to continue?",
        ui::No);
    prompts.expectMessage("restart Your Corvantis");
    EXPECT_FALSE(shell::StartupMain(QString()));
    EXPECT_DOUBLE_EQ(core::app().databaseSizeMB, 1600);
    EXPECT_EQ(shell::MainWindow(), nullptr);
    // The application state outlives this test, so the size is cleared for the tests that run
    // after it.
    core::app().databaseSizeMB = 0;
}

}  // namespace
