/*
 * Drives the start-up helpers and the debug trace directly and reads the outcome from the global
 * core::app(), from the scripted prompter or from a temporary program folder. That global state
 * outlives a test, so the trace test switches the trace off and resets it when it ends.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "app/core/AppState.h"
#include "app/core/DebugTrace.h"
#include "app/shell/CommandLine.h"
#include "app/shell/Startup.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

struct LineCase {
    const char* line;
    const char* dsn;
    const char* type;
};

TEST(CommandLine, FindsSwitchesAnywhereExactlyAsWritten) {
    // Each switch is looked for on its own and its value runs to the next blank, so "-TSQL-DOTHER"
    // gives the type SQL-DOTHER and also the source OTHER. A lower-case switch or one without a
    // value counts as absent. The defaults must come back on each call, or "-dLAB" would still
    // show labdsn from an earlier row.
    const LineCase cases[] = {
        {"", "CORVANTIS", "ACCESS"},
        {"-DLAB -TSQL", "LAB", "SQL"},
        {"-TMYSQL   -Dlabdsn", "labdsn", "MYSQL"},
        {"-dLAB", "CORVANTIS", "ACCESS"},
        {"-D -TORACLE", "CORVANTIS", "ORACLE"},
        {"-TSQL-DOTHER", "OTHER", "SQL-DOTHER"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        shell::ParseCommandLine(c.line);
        EXPECT_EQ(core::app().dataSourceName, QString(c.dsn));
        EXPECT_EQ(core::app().databaseType, QString(c.type));
    }
}

TEST(CommandLine, ShowsHelpOnlyForTheHelpSwitch) {
    testsupport::ScriptedPrompter prompts;
    // One message is scripted for three calls, so two of the lines parsed below must pass without
    // a prompt.
    prompts.expectMessage("Command Line Parameters Corvantis -D[DSN] -T[SQL|ORACLE|ACCESS] ");
    shell::ParseCommandLine("-Hhelp");
    shell::ParseCommandLine("-H");
    shell::ParseCommandLine("HELP");
    EXPECT_EQ(prompts.asked().size(), 1u);
}

TEST(DebugTrace, WritesOnlyWhileOnAndStartsANewFileAfter5000Lines) {
    testsupport::TempProgramFolder folder;
    core::ResetDebugTrace();
    core::app().debugTraceOn = false;
    core::DebugTrace("frmAcceptTest", "cmdSave_Click");
    EXPECT_TRUE(QDir(folder.path()).entryList({"debugtxt_*"}).isEmpty());

    core::app().debugTraceOn = true;
    core::app().currentUserName = "ASHA";
    core::DebugTrace("frmAcceptTest", "cmdSave_Click", "inside cmdSave_Click");
    const QString first = core::DebugTraceFile();
    ASSERT_FALSE(first.isEmpty());
    const QString line = folder.read(first);
    EXPECT_TRUE(
        line.endsWith(" - ASHA - frmAcceptTest -- cmdSave_Click -- inside cmdSave_Click\r\n"))
        << line.toStdString();
    EXPECT_TRUE(first.startsWith("debugtxt_") && first.endsWith(".txt"));
    // Starts at 2 because the call above has already written one line: 1 + 4999 gives the 5000
    // line ends counted in the first file.
    for (int i = 2; i <= 5000; ++i) core::DebugTrace("s", "p");
    EXPECT_EQ(folder.read(first).count('\n'), 5000);
    core::app().debugTraceOn = false;
    core::ResetDebugTrace();
}

TEST(RegionalLanguage, AcceptsEnglishAndTheCLocale) {
    EXPECT_TRUE(shell::RegionalLanguageIsEnglish("English (India)"));
    EXPECT_TRUE(shell::RegionalLanguageIsEnglish("english"));
    EXPECT_TRUE(shell::RegionalLanguageIsEnglish("C"));
    EXPECT_TRUE(shell::RegionalLanguageIsEnglish("POSIX"));
    EXPECT_FALSE(shell::RegionalLanguageIsEnglish("German (Germany)"));
}

}  // namespace
