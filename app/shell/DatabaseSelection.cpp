#include "DatabaseSelection.h"

#include <QFile>
#include <QRegularExpression>

#include "InstallationConfig.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "platform/base/ProgramFolder.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/crypto/SecretBox.h"
#include "platform/ui/Prompter.h"

namespace shell {

namespace {
const char* kOracleDateFormat = "alter session set nls_date_format = 'DD/MM/YYYY HH24:MI:SS'";

bool isOracleType(const QString& t) { return t.trimmed().toUpper() == QLatin1String("ORACLE"); }

// The file path of an Access connection head ("...;DBQ=<path>;..."), "" when none.
QString accessFileOf(const QString& connectionString) {
    static const QRegularExpression re(QStringLiteral("(?:^|;)\\s*DBQ\\s*=\\s*([^;]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(connectionString);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}
}  // namespace

db::Dialect DialectOf(const QString& databaseType) {
    const QString t = databaseType.trimmed().toUpper();
    if (t == QLatin1String("SQL")) return db::Dialect::SqlServer;
    if (t == QLatin1String("ORACLE")) return db::Dialect::Oracle;
    if (t == QLatin1String("MYSQL")) return db::Dialect::MySql;
    return db::Dialect::Access;
}

void OpenDatabase(db::Connection& conn, const QString& connectionString, const QString& databaseType) {
    const QString file = accessFileOf(connectionString);
    if (DialectOf(databaseType) == db::Dialect::Access && !file.isEmpty()) {
        QString path = file;
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        conn.openLocalFile(path, false);
        return;
    }
    conn.openOdbc(connectionString, DialectOf(databaseType));
}

bool ConnectFromLabConnFile(const QString& fileName) {
    auto& app = core::app();
    const QString path = base::ProgramFolder::path() + QLatin1Char('\\') + fileName;
    if (!base::ProgramFolder::exists(fileName)) {
        ui::msgBox(path, ui::OkOnly, QStringLiteral("File not found !"));
        return false;
    }
    QFile f(base::ProgramFolder::file(fileName));
    if (!f.open(QIODevice::ReadOnly))
        throw base::Error(53, QStringLiteral("File not found: %1").arg(path), QStringLiteral("ConnectFromLabConnFile"));
    const QString content = QString::fromLocal8Bit(f.readAll());
    const QString head = core::TokenMulti(1, content, QStringLiteral("||"));
    app.databaseType = core::TokenMulti(2, content, QStringLiteral("||")).trimmed().toUpper();
    QString user = core::TokenMulti(3, content, QStringLiteral("||")).trimmed();
    if (user.toUpper() == app.databaseType.trimmed().toUpper()) user.clear();
    if (user.isEmpty()) user = InstallationConfig::bootstrapLogin();
    try {
        const QString connection = head + QStringLiteral(";uid=") + user + QStringLiteral(";pwd=") + DatabasePassword();
        // What the program keeps of the connection names no password.
        app.connectionText = head + QStringLiteral(";uid=") + user;
        db::Connection& shared = core::SharedConnection();
        shared.close();
        OpenDatabase(shared, connection, app.databaseType);
        app.savedConnectionString = shared.connectionString();
        if (isOracleType(app.databaseType)) core::ExecuteSql(QLatin1String(kOracleDateFormat));
        return true;
    } catch (const base::Error& e) {
        core::LogError(QString(), false, 1, &e);
        ui::msgBox(QStringLiteral("No connection can be made based on entry in LABCONN.txt ") + e.description());
        return false;
    }
}

QString ReadQvInfo() {
    auto& app = core::app();
    const QString word = InstallationConfig::bootstrapLogin();
    db::Connection bootstrap;
    app.lastDataSourceName = app.dataSourceName;
    try {
        bootstrap.openOdbc(QStringLiteral("DSN=%1;UID=%2;PWD=%3").arg(app.dataSourceName, word, word),
                           DialectOf(app.databaseType));
    } catch (const base::Error&) {
        app.accessDatabasePath = base::ProgramFolder::path() + QStringLiteral("/Corvantis.MDB");
        app.databaseType = QStringLiteral("ACCESS");
        if (!base::ProgramFolder::exists(QStringLiteral("Corvantis.mdb"))) {
            // A new installation starts on a new local database of its own, which the
            // schema step then brings to the current layout.
            try {
                db::Connection fresh;
                fresh.openLocalFile(base::ProgramFolder::file(QStringLiteral("Corvantis.mdb")), true);
            } catch (const base::Error& e) {
                ui::msgBox(QStringLiteral("The dataBase file Corvantis.Mdb does not exists at the following path ") +
                           base::ProgramFolder::path() + QStringLiteral("\n") + e.description());
                return QStringLiteral("EXIT");
            }
        }
        app.accessDatabasePath = base::ProgramFolder::file(QStringLiteral("Corvantis.mdb"));
        return app.accessDatabasePath;
    }
    const QString login = InstallationConfig::defaultLogin();
    const QString type = app.databaseType.trimmed();
    db::Recordset rs;
    try {
        rs = bootstrap.query(isOracleType(app.databaseType) ? QStringLiteral("select * from %1.QVINFO").arg(word)
                                                            : QStringLiteral("select * from QVINFO"));
    } catch (const base::Error& e) {
        core::LogError(QString(), false, 1, &e);
        bootstrap.execute(QStringLiteral(
            "CREATE TABLE qvinfo(dbtype varchar(12) NOT null,luser varchar(50) NOT null,lpass varchar(20) NOT null )"));
        bootstrap.execute(QStringLiteral("INSERT INTO QVINFO VALUES(?,?,?)"),
                          {base::Value(type), base::Value(login), base::Value(login)});
        rs = bootstrap.query(QStringLiteral("select * from QVINFO"));
    }
    if (rs.eof()) {
        bootstrap.execute(QStringLiteral("INSERT INTO QVINFO (dbtype,luser,lpass) VALUES (?,?,?)"),
                          {base::Value(type), base::Value(login), base::Value(login)});
        ui::msgBox(QStringLiteral("Sorry no entry in QVINFO Table"));
        return QString();
    }
    const QString user = core::ToStr(rs.value(QStringLiteral("luser")));
    QString pass = core::ToStr(rs.value(QStringLiteral("lpass")));
    // A sealed password is opened here; a plain one of an older database is taken as stored.
    if (crypto::isSealed(pass)) pass = crypto::open(pass);
    app.databaseType = core::ToStr(rs.value(QStringLiteral("dbtype")));
    return user + QLatin1Char('~') + pass;
}

QString PasswordPassThrough(const QString& text) { return text; }

void ConnectWithQvInfo(const QString& login) {
    auto& app = core::app();
    const QString user = core::Token(1, login, QLatin1Char('~')).trimmed();
    const QString pass = PasswordPassThrough(core::Token(2, login, QLatin1Char('~')).trimmed());
    try {
        db::Connection& shared = core::SharedConnection();
        shared.openOdbc(QStringLiteral("DSN=%1;UID=%2;PWD=%3").arg(app.dataSourceName, user, pass),
                        DialectOf(app.databaseType));
        app.savedConnectionString = shared.connectionString();
        if (isOracleType(app.databaseType)) core::ExecuteSql(QLatin1String(kOracleDateFormat));
    } catch (const base::Error& e) {
        core::LogError(QString(), false, 1, &e);
        ui::msgBox(QStringLiteral("No connection can be made based on entry in QVINFO ") + user);
    }
}

}  // namespace shell
