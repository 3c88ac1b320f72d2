#pragma once
// A test's helper process: the test binary started again to do one piece of work
// of the program and end, so that a test can stop it at any moment (a power cut, a
// killed program) and look at what it left. The work is registered by name; main
// runs it, instead of the tests, when the binary is started for it.
#include <QProcess>
#include <QStringList>
#include <functional>
#include <optional>

namespace testsupport {

// The work gets the arguments it was started with and gives the exit code.
using ChildWork = std::function<int(const QStringList& args)>;

// Registers the work (at file level: `const bool r = registerChildWork(...)`).
bool registerChildWork(const char* name, ChildWork work);

// In main, once the application object exists: the work's exit code when the
// binary was started for a work, nothing otherwise.
std::optional<int> runChildWorkIfAsked(int argc, char** argv);

// Starts this binary for the work named, with its arguments; its standard output
// and error stay apart.
void startChildWork(QProcess& process, const char* name, const QStringList& args);

// Runs the work and, once it has written "go" on a line of its standard output,
// kills it (SIGKILL) after `killAfterMs` (never when negative). What it wrote on its
// standard output; `ranToEnd` says whether it ended by itself.
QByteArray runChildWorkKilledAfter(const char* name, const QStringList& args, int killAfterMs,
                                   bool* ranToEnd = nullptr);

}  // namespace testsupport
