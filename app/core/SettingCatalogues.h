#pragma once
#include <QString>
#include <QStringList>

// The catalogues of settings declared in code, in the order in which they are
// inserted: each is handed to EnsureSettings, which inserts what a database lacks.
namespace core {

QStringList GeneralSettingDefinitions();
QStringList PrintSettingDefinitions();
QStringList LabSettingDefinitions();

// What a setting holds, by its catalogue definition: a number (type N with a
// numeric default), a Y/N flag (a default of Y or N, except the few texts whose
// default was written as N) or any text (every other setting, and a code no
// catalogue declares).
enum class SettingKind { Text, Number, Flag };
SettingKind KindOfSetting(const QString& code);
// Empty when the value suits the setting's kind, else the message that refuses it;
// a flag typed in lower case is upper-cased. A blank value suits every kind (the
// readers then take their own default).
QString CheckSettingValue(const QString& code, const QString& caption, QString& value);

// The general catalogue; then the stored passwords are protected.
void DefineGeneralSettings();
void DefinePrintSettings();
void DefineLabSettings();

}  // namespace core
