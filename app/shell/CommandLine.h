#pragma once
#include <QString>

namespace shell {

// Reads the program's command line once at start-up: "-D" the data source,
// "-T" the database type, "-Hhelp" the help text. Switches are found anywhere in
// the line, exactly as written (a lower-case switch is not one).
void ParseCommandLine(const QString& commandLine);

// One trace line into the trace file of the run, while StartDebug.txt switched
// tracing on; never fails towards the caller.
void DebugTrace(const QString& screen, const QString& procedure, const QString& step = QString());

// The trace file in use ("" before the first line); for the tests.
QString DebugTraceFile();
void ResetDebugTrace();

}  // namespace shell
