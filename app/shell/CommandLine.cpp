#include "CommandLine.h"

#include <QFile>

#include "app/core/AppState.h"
#include "app/core/TextUtilities.h"
#include "platform/base/DateTime.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/Prompter.h"

namespace shell {

void ParseCommandLine(const QString& commandLine) {
    auto& app = core::app();
    const QString dsn = core::OptionValue(commandLine, QStringLiteral("-D")).trimmed();
    app.dataSourceName = dsn.isEmpty() ? QStringLiteral("CORVANTIS") : dsn;
    const QString type = core::OptionValue(commandLine, QStringLiteral("-T")).trimmed();
    app.databaseType = type.isEmpty() ? QStringLiteral("ACCESS") : type;
    if (core::OptionValue(commandLine, QStringLiteral("-H")).trimmed().toUpper() == QLatin1String("HELP"))
        ui::msgBox(QStringLiteral("Command Line Parameters Corvantis -D[DSN] -T[SQL|ORACLE|ACCESS] "));
}

namespace {
struct TraceState {
    QString file;
    int lines = 0;
};
TraceState& trace() {
    static TraceState t;
    return t;
}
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
                             QStringLiteral(" - ") + core::app().currentUserName + QStringLiteral(" - ") + screen +
                             QStringLiteral(" -- ") + procedure + QStringLiteral(" -- ") + step + QStringLiteral("\r\n");
        QFile f(base::ProgramFolder::file(t.file));
        if (f.open(QIODevice::Append)) f.write(line.toLocal8Bit());
    } catch (...) {
        // Tracing must never disturb the work it traces.
    }
}

QString DebugTraceFile() { return trace().file; }
void ResetDebugTrace() { trace() = TraceState(); }

}  // namespace shell
