#pragma once
#include <QString>
#include <functional>

class QMainWindow;

namespace shell {

// The program's entry: program-wide values, the language guard, the command line,
// the database choice, the schema and settings, the login, the main window. True
// when the program lives on in its windows; false when it is to end.
bool StartupMain(const QString& commandLine = QString());
// Before a start-up works on the local file: its header is read every time, and
// the whole file after an end that was not clean and otherwise once a day. A
// damaged file closes the connection and raises the error the error path offers
// the repair for; a sound one is marked as in use until EndCleanly.
void RequireUndamagedDatabase();
// The program ends as it should: the local file is no longer marked as in use,
// so the next start needs no full check of it.
void EndCleanly();

// The post-connection initialisation.
void InitAfterConnect();

// Offers the clean-up of leftover temporary tables when more than 50 are found.
void CheckTempTables();

// The regional-language guard: an English or C/POSIX locale passes.
bool RegionalLanguageIsEnglish(const QString& languageName);
QString RegionalLanguageName();

// The main window the start-up opened (nullptr before).
QMainWindow* MainWindow();

// The program's version, as the build and its package name it.
QString ProgramVersion();

// The version check against VERTAB; false when this program is older than the
// database's last one (the message has been shown).
bool CheckProgramVersion(const QString& version);

// Hooks for the windows that other parts of the program build: the main window
// and the welcome screen are created through them.
struct StartupWindows {
    std::function<QMainWindow*()> createMainWindow;
    std::function<void(QMainWindow*)> showWelcome;
    // The client-mode dialog that writes LabConn.txt; false when the user quit.
    std::function<bool()> connectDialog;
    // The settings screen that writes QVCONN.txt when the hospital link finds none.
    std::function<void()> hospitalConnectDialog;
};
StartupWindows& startupWindows();

}  // namespace shell
