#pragma once
#include <QString>

namespace shell {

// Reads the program's command line once at start-up: "-D" the data source,
// "-T" the database type, "-Hhelp" the help text. Switches are found anywhere in
// the line, exactly as written (a lower-case switch is not one).
void ParseCommandLine(const QString& commandLine);

}  // namespace shell
