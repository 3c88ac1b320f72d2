#pragma once
#include <QString>
#include <QStringList>

#include "platform/base/Collection.h"
#include "platform/base/Value.h"
#include "platform/db/Connection.h"

// The settings store: table systun, one row per setting code, and its in-memory
// copy, the settings cache, from which nearly every read of the program is
// answered.
namespace core {

// Inserts every definition whose code is not stored yet; never touches a stored
// row. Shows its own messages and never raises: a definition that cannot be stored
// is reported and the others still go in.
void EnsureSettings(const QStringList& definitions, db::Connection* conn = nullptr);

// Refills the settings cache (the same collection object) from the table, then
// the report header values. Raises when the table cannot be read.
void LoadSettings();

// The value of a setting: from the cache, or with a connection from the table.
// From the cache a missing or blank value gives the default when that is not
// blank; from the table only a missing row gives the default. A code found in the
// cache is added to shownCodes. Never shows a message.
QString GetSetting(const base::Value& code, const QString& defaultValue = {},
                   base::Collection* shownCodes = nullptr, db::Connection* conn = nullptr);

class ReadsTogether;
// GetSetting from the table, in two steps for a caller that sends the read with
// others of its own: the read is added, its value taken once they ran.
int AddSettingRead(const QString& code, ReadsTogether& reads, db::Connection& conn);
QString SettingReadValue(ReadsTogether& reads, int read, const QString& code,
                         const QString& defaultValue = {});

// Writes a new value to the table and then to the cache, so that the two stay
// equal when the statement fails. Error 5 when the code is not cached. Passwords
// are stored as salted hashes.
void SaveSetting(const QString& code, const base::Value& value);

bool SettingsHasKey(const QString& code);

void LoadReportHeaderSettings();
void LoadCurrencySettings();
void SetLogFilePaths();

// Settings whose values are passwords: never shown, exported or stored in clear.
bool IsSecretSetting(const QString& code);
// Every secret setting stored in clear (an older database) becomes its hash.
void ProtectSecretSettings(db::Connection* conn = nullptr);
// The settings password check of the report settings entry: the typed text,
// trimmed and upper-cased, against sysetpwd; a blank stored value lets the
// catalogue's default apply.
bool CheckSettingsPassword(const QString& typed);

}  // namespace core
