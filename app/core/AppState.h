#pragma once
#include <QString>
#include <QStringList>

#include "platform/base/Collection.h"
#include "platform/db/Connection.h"

namespace core {

// The program-wide state that the start-up sets and every data routine reads.
// One thread: the screens are its only users.
struct AppState {
    // The one shared connection; opened only by the start-up. Routines given no
    // connection use it.
    db::ConnectionPtr sharedConnection;
    // The connection string the start-up opened it with, without any password.
    QString savedConnectionString;
    // "ACCESS", "SQL", "ORACLE" or "MYSQL".
    QString databaseType = QStringLiteral("ACCESS");
    QString currentUserName;
    QString currentUserRole;
    QString sessionId;
    QString packageCode;
    QString versionText = QStringLiteral("31.8");
    QString errorLogFile;
    QString queryLogFile;
    QStringList settingsTableList;

    // Set by the start-up and read across the system.
    QString productName;
    QString productCode;
    QString dataSourceName;
    QString lastDataSourceName;
    QString accessDatabasePath;
    // The connection the start-up opened, as text without any password.
    QString connectionText;
    bool debugTraceOn = false;
    bool clientMode = false;
    bool restartRequested = false;
    double databaseSizeMB = 0;
    double freeDiskSpaceMB = 0;
    // The second connection, to the hospital administration database, open only
    // while the hospital link setting is on and the link succeeded.
    db::ConnectionPtr hospitalConnection;
    // Every systun row as a syprop record, keyed by code; filled by the settings store.
    base::CollectionPtr settingsCache;
};

AppState& app();

// The shared connection; an unopened connection object is put in its place when
// none exists yet, so that statements on it fail in the data layer.
db::Connection& SharedConnection();
db::ConnectionPtr SharedConnectionPtr();
// The settings cache; an empty collection is put in its place when none exists.
base::CollectionPtr SettingsCachePtr();

// Connection to use: the given one, or the shared one.
inline db::Connection& ConnOr(db::Connection* conn) {
    return conn ? *conn : SharedConnection();
}

}  // namespace core
