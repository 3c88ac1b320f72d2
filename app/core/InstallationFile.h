#pragma once
#include <QMap>
#include <QString>

namespace core {

// Corvantis.conf in the program folder: the values of this installation rather
// than of the database, each a "key=value" line, the file only its owner may read
// (mode 0600). shell::InstallationConfig keeps its start-up values there; the
// laboratory key's sealed copy lives there too (LabKey.h).
using InstallationValues = QMap<QString, QString>;

QString InstallationFileName();
// Its values; a "[General]" header, as older versions wrote the file, blank lines
// and comments are passed over. Error 75 naming the file when it cannot be read.
InstallationValues ReadInstallationFile();
// Replaces the file whole, 0600 from its first byte.
void WriteInstallationFile(const InstallationValues& values);

}  // namespace core
