#include "DatabaseSelection.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>
#include <optional>

#include "InstallationConfig.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/Statements.h"
#include "app/core/TableDeclarations.h"
#include "app/core/TextUtilities.h"
#include "app/core/schema/TableKeys.h"
#include "platform/base/ProgramFolder.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/crypto/SecretBox.h"
#include "platform/ui/Prompter.h"

namespace shell {

namespace {
const char* kOracleDateFormat = "alter session set nls_date_format = 'DD/MM/YYYY HH24:MI:SS'";

bool isOracleType(const QString& t) {
    return t.trimmed().toUpper() == QLatin1String("ORACLE");
}

// The file path of an Access connection head ("...;DBQ=<path>;..."), "" when none.
QString accessFileOf(const QString& connectionString) {
    static const QRegularExpression re(QStringLiteral("(?:^|;)\\s*DBQ\\s*=\\s*([^;]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(connectionString);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}
// Makes lpass of QVINFO wide enough for a sealed password, as an older layout
// declared it for the plain one.
void widenQvInfoPassword(db::Connection& conn, const QString& table) {
    const QString bare = table.section(QLatin1Char('.'), -1);
    for (const db::ColumnInfo& c : conn.columns(bare)) {
        if (c.name.compare(QLatin1String("lpass"), Qt::CaseInsensitive) != 0) continue;
        if (c.size >= 255) return;
        const QString head = QStringLiteral("alter table ") + table;
        switch (conn.dialect()) {
            case db::Dialect::MySql:
                conn.execute(head + QStringLiteral(" modify lpass varchar(255) NOT null"));
                break;
            case db::Dialect::Oracle:
                conn.execute(head + QStringLiteral(" modify (lpass varchar(255))"));
                break;
            default:
                conn.execute(head + QStringLiteral(" alter column lpass varchar(255) NOT null"));
                break;
        }
        return;
    }
}

// QVINFO keeps a salted slow hash of its login's password, which nobody who reads
// the database can turn back into the password; each workstation keeps its own
// sealed copy of the password (InstallationConfig), so a shared database serves
// every workstation and no key has to travel between them.
void hashQvInfoPassword(db::Connection& conn, const QString& table, const QString& user,
                        const QString& stored, const QString& plain) {
    try {
        widenQvInfoPassword(conn, table);
        conn.execute(
            QStringLiteral("update ") + table +
                QStringLiteral(" set lpass=? where luser=? and lpass=?"),
            {base::Value(crypto::hashPassword(plain)), base::Value(user), base::Value(stored)});
    } catch (const base::Error& e) {
        // The login still works; the next start tries again.
        core::LogError(QStringLiteral("Storing the password hash of QVINFO: ") + e.description(),
                       false, 1, &e);
    }
}

// A value of a connection string, braced when a ";" or a brace in it would
// otherwise end it or start another attribute.
QString odbcValue(const QString& v) {
    if (!v.contains(QLatin1Char(';')) && !v.contains(QLatin1Char('{')) &&
        !v.contains(QLatin1Char('}')) && v.trimmed() == v)
        return v;
    QString braced = v;
    braced.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + braced + QLatin1Char('}');
}

QString dataSourceLogin(const QString& user, const QString& password) {
    return QStringLiteral("DSN=%1;UID=%2;PWD=%3")
        .arg(core::app().dataSourceName, odbcValue(user), odbcValue(password));
}

// True when the password opens the login on the data source.
bool opensTheLogin(const QString& user, const QString& password) {
    try {
        db::Connection probe;
        probe.openOdbc(dataSourceLogin(user, password), DialectOf(core::app().databaseType));
        return true;
    } catch (const base::Error&) {
        return false;
    }
}

// The password of a login this workstation keeps no copy of, asked once until it
// is the right one; nothing when the user cancels.
std::optional<QString> askLoginPassword(const QString& user,
                                        const std::function<bool(const QString&)>& isRight) {
    for (;;) {
        const std::optional<QString> typed = ui::prompter().password(
            QStringLiteral("This workstation keeps no password of the database login ") + user +
                QStringLiteral(" of data source ") + core::app().dataSourceName +
                QStringLiteral(". Enter it once; it is kept sealed on this workstation."),
            QStringLiteral("Database login"));
        if (!typed) return std::nullopt;
        if (isRight(*typed)) return typed;
        ui::msgBox(QStringLiteral("That is not the password of the database login ") + user +
                       QLatin1Char('.'),
                   ui::Exclamation);
    }
}
}  // namespace

db::Dialect DialectOf(const QString& databaseType) {
    const QString t = databaseType.trimmed().toUpper();
    if (t == QLatin1String("SQL")) return db::Dialect::SqlServer;
    if (t == QLatin1String("ORACLE")) return db::Dialect::Oracle;
    if (t == QLatin1String("MYSQL")) return db::Dialect::MySql;
    return db::Dialect::Access;
}

bool FoldsTableNames(db::Connection& conn) {
    if (conn.dialect() != db::Dialect::MySql) return true;
    const QString folding =
        core::ToStr(conn.query(QStringLiteral("select @@lower_case_table_names")).value(0))
            .trimmed();
    if (folding != QLatin1String("0")) return true;
    ui::msgBox(QStringLiteral("The database server compares table names with their letter case "
                              "(lower_case_table_names = 0), and this program names its tables "
                              "in more than one way. Set lower_case_table_names = 1 in the "
                              "server's settings, then start the program again."),
               ui::Critical);
    return false;
}

void OpenDatabase(db::Connection& conn, const QString& connectionString,
                  const QString& databaseType) {
    const QString file = accessFileOf(connectionString);
    if (DialectOf(databaseType) == db::Dialect::Access && !file.isEmpty()) {
        QString path = file;
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        conn.openLocalFile(path, false);
        return;
    }
    conn.openOdbc(connectionString, DialectOf(databaseType));
}

bool IsLoginRefused(const base::Error& e) {
    const auto* db = dynamic_cast<const db::DbError*>(&e);
    if (!db) return false;
    // 28000 is the standard's "invalid authorization"; MariaDB's own number for a
    // refused user or password is 1045.
    return db->sqlState() == QLatin1String("28000") || db->nativeCode() == 1045;
}

QString LoginRefusedMessage(const QString& connectionFile, const QString& user) {
    return QStringLiteral("No connection can be made based on entry in ") + connectionFile +
           QStringLiteral(": the server refused the database user \"") + user +
           QStringLiteral(
               "\" with the password this workstation holds (access denied).\n\n"
               "The password of the database user goes in ") +
           InstallationConfig::fileName() +
           QStringLiteral(
               ", written in clear as the line\n    databasePassword=...\nand the "
               "program seals it there at its next start. The user is the third "
               "field of ") +
           connectionFile + QStringLiteral(" (the User Name of Connection String Settings).");
}

bool ConnectFromLabConnFile(const QString& fileName) {
    auto& app = core::app();
    // The file as it is named on this system, in its own letter case.
    const QString path = base::ProgramFolder::file(fileName);
    if (!base::ProgramFolder::exists(fileName)) {
        ui::msgBox(path, ui::OkOnly, QStringLiteral("File not found !"));
        return false;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw base::Error(53, QStringLiteral("File not found: %1").arg(path),
                          QStringLiteral("ConnectFromLabConnFile"));
    const QString content = QString::fromLocal8Bit(f.readAll());
    const QString head = core::TokenMulti(1, content, QStringLiteral("||"));
    app.databaseType = core::TokenMulti(2, content, QStringLiteral("||")).trimmed().toUpper();
    QString user = core::TokenMulti(3, content, QStringLiteral("||")).trimmed();
    if (user.toUpper() == app.databaseType.trimmed().toUpper()) user.clear();
    if (user.isEmpty()) user = InstallationConfig::bootstrapLogin();
    try {
        const QString connection =
            head + QStringLiteral(";uid=") + user + QStringLiteral(";pwd=") + DatabasePassword();
        // What the program keeps of the connection names no password.
        app.connectionText = head + QStringLiteral(";uid=") + user;
        db::Connection& shared = core::SharedConnection();
        shared.close();
        OpenDatabase(shared, connection, app.databaseType);
        if (!FoldsTableNames(shared)) {
            shared.close();
            return false;
        }
        app.savedConnectionString = shared.connectionString();
        if (isOracleType(app.databaseType)) core::ExecuteSql(QLatin1String(kOracleDateFormat));
        return true;
    } catch (const base::Error& e) {
        core::LogError(QString(), false, 1, &e);
        ui::msgBox(IsLoginRefused(e) ? LoginRefusedMessage(path, user)
                                     : QStringLiteral("No connection can be made based on entry "
                                                      "in ") +
                                           path + QLatin1Char(' ') + e.description());
        return false;
    }
}

QString ReadQvInfo() {
    auto& app = core::app();
    const QString word = InstallationConfig::bootstrapLogin();
    db::Connection bootstrap;
    app.lastDataSourceName = app.dataSourceName;
    try {
        bootstrap.openOdbc(dataSourceLogin(word, word), DialectOf(app.databaseType));
    } catch (const base::Error&) {
        app.accessDatabasePath = base::ProgramFolder::path() + QStringLiteral("/Corvantis.MDB");
        app.databaseType = QStringLiteral("ACCESS");
        const QString mdb = base::ProgramFolder::file(QStringLiteral("Corvantis.mdb"));
        if (base::ProgramFolder::exists(QStringLiteral("Corvantis.mdb")) &&
            QFileInfo(mdb).size() == 0) {
            // What a failed copy leaves is no new installation: nothing is written
            // into it, and the user is told what to do.
            ui::msgBox(
                QStringLiteral("The database file ") + mdb +
                    QStringLiteral(" is empty (0 bytes), as a copy that failed leaves it. Put "
                                   "back the database or a backup of it; remove the empty "
                                   "file to start a new database."),
                ui::Critical);
            app.accessDatabasePath.clear();
            return QStringLiteral("EXIT");
        }
        if (!base::ProgramFolder::exists(QStringLiteral("Corvantis.mdb"))) {
            // A new installation starts on a new local database of its own, which the
            // schema step then brings to the current layout.
            try {
                db::Connection fresh;
                fresh.openLocalFile(base::ProgramFolder::file(QStringLiteral("Corvantis.mdb")),
                                    true);
            } catch (const base::Error& e) {
                ui::msgBox(
                    QStringLiteral(
                        "The dataBase file Corvantis.Mdb does not exists at the following path ") +
                    base::ProgramFolder::path() + QStringLiteral("\n") + e.description());
                return QStringLiteral("EXIT");
            }
        }
        app.accessDatabasePath = base::ProgramFolder::file(QStringLiteral("Corvantis.mdb"));
        return app.accessDatabasePath;
    }
    if (!FoldsTableNames(bootstrap)) return QStringLiteral("EXIT");
    const QString login = InstallationConfig::defaultLogin();
    const QString type = app.databaseType.trimmed();
    const QString table = isOracleType(app.databaseType) ? word + QStringLiteral(".QVINFO")
                                                         : QStringLiteral("QVINFO");
    db::Recordset rs;
    try {
        rs = bootstrap.query(QStringLiteral("select * from ") + table);
    } catch (const base::Error& e) {
        core::LogError(QString(), false, 1, &e);
        // Wide enough for the sealed form: the password is never stored in clear.
        // A server's table is keyed like every other the program writes there.
        QString key = core::RowKeyDeclaration(core::DatabaseTypeOf(bootstrap));
        if (!key.isEmpty()) key.prepend(QLatin1Char(','));
        bootstrap.execute(QStringLiteral("CREATE TABLE qvinfo(dbtype varchar(12) NOT null,luser "
                                         "varchar(50) NOT null,lpass varchar(255) NOT null") +
                          key + QStringLiteral(" )"));
        bootstrap.execute(
            QStringLiteral("INSERT INTO QVINFO VALUES(?,?,?)"),
            {base::Value(type), base::Value(login), base::Value(crypto::hashPassword(login))});
        rs = bootstrap.query(QStringLiteral("select * from QVINFO"));
    }
    if (rs.eof()) {
        widenQvInfoPassword(bootstrap, table);
        bootstrap.execute(
            QStringLiteral("INSERT INTO ") + table +
                QStringLiteral(" (dbtype,luser,lpass) VALUES (?,?,?)"),
            {base::Value(type), base::Value(login), base::Value(crypto::hashPassword(login))});
        ui::msgBox(QStringLiteral("Sorry no entry in QVINFO Table"));
        return QString();
    }
    const QString user = core::ToStr(rs.value(QStringLiteral("luser")));
    const QString stored = core::ToStr(rs.value(QStringLiteral("lpass")));
    std::optional<QString> pass;
    if (stored.isEmpty()) {
        pass = stored;
    } else if (crypto::isPasswordHash(stored)) {
        const auto right = [&](const QString& p) { return crypto::verifyPassword(p, stored); };
        const QString kept = InstallationConfig::keptLoginPassword(app.dataSourceName, user);
        if (!kept.isEmpty() && right(kept))
            pass = kept;
        else if (user == login && right(login))
            // The row a new database starts with: the default login, its own password.
            pass = login;
        else
            pass = askLoginPassword(user, right);
    } else {
        if (!crypto::isSealed(stored)) {
            // A plain password of an older database is used as stored.
            pass = stored;
        } else {
            // Sealed by an earlier version with the key of the installation that
            // stored it: opened here only by that installation.
            try {
                pass = crypto::open(stored);
            } catch (const base::Error&) {
                pass = askLoginPassword(user,
                                        [&](const QString& p) { return opensTheLogin(user, p); });
            }
        }
        if (pass) hashQvInfoPassword(bootstrap, table, user, stored, *pass);
    }
    if (!pass) return QStringLiteral("EXIT");
    if (!pass->isEmpty()) InstallationConfig::keepLoginPassword(app.dataSourceName, user, *pass);
    app.databaseType = core::ToStr(rs.value(QStringLiteral("dbtype")));
    return user + QLatin1Char('~') + *pass;
}

QString NodeAwayQuestion() {
    // True for both ways a branch reaches the cluster: its own server by a fixed
    // address, or whichever server is live through a proxy or a moving address.
    return QStringLiteral(
        "The database server is not taking work: it is not part of the database cluster now "
        "(it has left the cluster, or lost the other servers).\nWhere the workstations reach "
        "the cluster through a proxy or an address that moves between its servers, connecting "
        "again leads to a server that takes work. Where this workstation reaches its own server "
        "by a fixed address, connecting again works once that server is back in the cluster; "
        "until then a manager can point the workstation to another server of the cluster "
        "(Utilities > Connection String Settings, then start the program again).\nDo you want "
        "to connect again?");
}

bool AskToReconnect(const db::DbError& lost) {
    // The driver's words go to the error log only: they name sockets and servers, not
    // anything the user can act on.
    core::LogError(QStringLiteral("The database connection was lost"), false, 1, &lost);
    return ui::msgBox(db::isNodeAway(lost) ? NodeAwayQuestion()
                                           : QStringLiteral("The connection to the database was "
                                                            "lost.\nDo you want to connect again?"),
                      ui::YesNo, QStringLiteral("Database connection lost")) == ui::Yes;
}

QString PasswordPassThrough(const QString& text) {
    return text;
}

void ConnectWithQvInfo(const QString& login) {
    auto& app = core::app();
    // The user ends at the first "~"; the password is all that follows, so a
    // password that holds a "~" reaches the server whole.
    const QString user = core::Token(1, login, QLatin1Char('~')).trimmed();
    const QString pass = PasswordPassThrough(login.section(QLatin1Char('~'), 1).trimmed());
    try {
        db::Connection& shared = core::SharedConnection();
        shared.openOdbc(dataSourceLogin(user, pass), DialectOf(app.databaseType));
        app.savedConnectionString = shared.connectionString();
        if (isOracleType(app.databaseType)) core::ExecuteSql(QLatin1String(kOracleDateFormat));
    } catch (const base::Error& e) {
        core::LogError(QString(), false, 1, &e);
        ui::msgBox(QStringLiteral("No connection can be made based on entry in QVINFO ") + user);
    }
}

}  // namespace shell
