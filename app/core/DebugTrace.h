#pragma once
#include <QString>

namespace core {

// One trace line into the trace file of the run, while StartDebug.txt switched
// tracing on; never fails towards the caller.
void DebugTrace(const QString& screen, const QString& procedure, const QString& step = QString());

// The trace file in use ("" before the first line); for the tests.
QString DebugTraceFile();
void ResetDebugTrace();

}  // namespace core
