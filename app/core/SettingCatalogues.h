#pragma once
#include <QStringList>

// The catalogues of settings declared in code, in the order in which they are
// inserted: each is handed to EnsureSettings, which inserts what a database lacks.
namespace core {

QStringList GeneralSettingDefinitions();
QStringList PrintSettingDefinitions();
QStringList LabSettingDefinitions();

// The general catalogue; then the stored passwords are protected.
void DefineGeneralSettings();
void DefinePrintSettings();
void DefineLabSettings();

}  // namespace core
