/*
 * Fills the data source name and database type of the application state from the command line,
 * with a fixed default for each switch that is missing or blank.
 */
#include "CommandLine.h"

#include "app/core/AppState.h"
#include "app/core/TextUtilities.h"
#include "platform/ui/Prompter.h"

namespace shell {

void ParseCommandLine(const QString& commandLine) {
    auto& app = core::app();
    const QString dsn = core::OptionValue(commandLine, QStringLiteral("-D")).trimmed();
    app.dataSourceName = dsn.isEmpty() ? QStringLiteral("CORVANTIS") : dsn;
    const QString type = core::OptionValue(commandLine, QStringLiteral("-T")).trimmed();
    app.databaseType = type.isEmpty() ? QStringLiteral("ACCESS") : type;
    // The help word matches in any letter case, and both settings are already stored by then.
    if (core::OptionValue(commandLine, QStringLiteral("-H")).trimmed().toUpper() ==
        QLatin1String("HELP"))
        ui::msgBox(
            QStringLiteral("Command Line Parameters Corvantis -D[DSN] -T[SQL|ORACLE|ACCESS] "));
}

}  // namespace shell
