/*
 * Appends one text line per traced step to a file in the program folder while debugTraceOn is set.
 * The file's name and line count sit in one static TraceState, filled at the first traced line and
 * emptied by ResetDebugTrace. Each line opens and closes the file anew, so the lines before a
 * crash are already written.
 */
#include "DebugTrace.h"

#include <QDateTime>
#include <QFile>

#include "app/core/AppState.h"
#include "platform/base/DateTime.h"
#include "platform/base/ProgramFolder.h"

namespace core {

namespace {
struct TraceState {
    QString file;
    int lines = 0;
};
TraceState& trace() {
    static TraceState t;
    return t;
}
// The parts are not padded: the 7th at 09:05:03 gives debugtxt_7_9_5_3.txt.
QString newTraceFile() {
    const QDateTime now = QDateTime::currentDateTime();
    return QStringLiteral("debugtxt_%1_%2_%3_%4.txt")
        .arg(now.date().day())
        .arg(now.time().hour())
        .arg(now.time().minute())
        .arg(now.time().second());
}
}  // namespace

void DebugTrace(const QString& screen, const QString& procedure, const QString& step) {
    if (!core::app().debugTraceOn) return;
    try {
        TraceState& t = trace();
        ++t.lines;
        if (t.file.isEmpty()) t.file = newTraceFile();
        if (t.lines > 5000) {
            t.file = newTraceFile();
            t.lines = 1;
        }
        const QString line = base::DateTime::now().format(QStringLiteral("dd/MMM/yyyy hh:nn:ss")) +
                             QStringLiteral(" - ") + core::app().currentUserName +
                             QStringLiteral(" - ") + screen + QStringLiteral(" -- ") + procedure +
                             QStringLiteral(" -- ") + step + QStringLiteral("\r\n");
        QFile f(base::ProgramFolder::file(t.file));
        if (f.open(QIODevice::Append)) f.write(line.toLocal8Bit());
    } catch (...) {
        // Tracing must never disturb the work it traces.
    }
}

QString DebugTraceFile() {
    return trace().file;
}
void ResetDebugTrace() {
    trace() = TraceState();
}

}  // namespace core
