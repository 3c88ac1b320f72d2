#pragma once
#include <QString>
#include <optional>
#include <vector>

namespace dbtools {

// One field of a row of a settings export file: its column, ADO type number and text.
struct SettingsField {
    QString name;
    int type = 0;
    QString value;
};
using SettingsRow = std::vector<SettingsField>;

// One table of the file, its rows in file order.
struct SettingsTable {
    QString name;
    std::vector<SettingsRow> rows;
};

// The tables of a settings export file, or nothing when the text is not well-formed
// XML. A file that declares its encoding is read in it; one without a declaration
// is the older single-byte form, read as Windows-1252. Line breaks inside a value
// come back as the file holds them: carriage returns included, which an XML
// parser would otherwise fold into line feeds.
std::optional<std::vector<SettingsTable>> ReadSettingsFile(const QString& path);
std::optional<std::vector<SettingsTable>> ParseSettingsText(const QByteArray& bytes);

}  // namespace dbtools
