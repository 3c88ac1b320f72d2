#pragma once
#include <QString>

namespace core {

// Writes the rows of the settings tables (the program's settings table list) to
// ExpSetting.xml in the program folder; in named mode with a non-blank name, that
// one table to "<name>.xml". The name must be a table of the database. The file
// is well-formed XML in UTF-8: names and values are escaped, and it replaces the
// old file only when it was written whole. Passwords never leave in clear.
// Reports the outcome; the path written, or "" when nothing was.
QString ExportSettingsToXml(bool namedMode, const QString& tableName);
QString ExportSettingsToNamedXml(const QString& tableName);

// A text as an XML attribute value (between single quotes) and as CDATA content.
QString XmlAttribute(const QString& text);
QString XmlCData(const QString& text);

}  // namespace core
