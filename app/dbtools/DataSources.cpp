/*
 * Reads data source entries from the odbc.ini files and opens connections on them.
 * DataSourceAttribute searches the files in the order iniFiles gives; DataSourceDialect and
 * OpenDsnConnection both rest on the "Driver" attribute it finds. The connection text is built
 * apart from that, with each value escaped by attributeValue.
 */
#include "DataSources.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace dbtools {

namespace {

QString attributeValue(const QString& value) {
    static const QString special = QStringLiteral(";{}=");
    bool needs = false;
    for (QChar c : value)
        if (special.contains(c)) needs = true;
    if (!needs) return value;
    // The text a;b} becomes {a;b}}}: its own brace is doubled and the last one closes the value.
    return QLatin1Char('{') + QString(value).replace(QLatin1Char('}'), QLatin1String("}}")) +
           QLatin1Char('}');
}

QStringList iniFiles() {
    QStringList files;
    const QString named = qEnvironmentVariable("ODBCINI");
    if (!named.isEmpty()) files << named;
    files << QDir::home().filePath(QStringLiteral(".odbc.ini"));
    const QString sys = qEnvironmentVariable("ODBCSYSINI");
    // ODBCSYSINI names a folder, whereas ODBCINI names the file itself.
    files << (sys.isEmpty() ? QStringLiteral("/etc") : sys) + QStringLiteral("/odbc.ini");
    return files;
}

}  // namespace

QString DsnConnectionText(const QString& dsn, const QString& user, const QString& password) {
    QString text = QStringLiteral("DSN=") + attributeValue(dsn);
    // A user of blanks only counts as none, but any other is written untrimmed, blanks included.
    if (!user.trimmed().isEmpty()) text += QStringLiteral(";UID=") + attributeValue(user);
    if (!password.trimmed().isEmpty()) text += QStringLiteral(";PWD=") + attributeValue(password);
    return text;
}

QString DataSourceAttribute(const QString& dsn, const QString& key) {
    const QString wanted = dsn.trimmed();
    if (wanted.isEmpty()) return {};
    for (const QString& path : iniFiles()) {
        QFile file(path);
        // A file that is missing or cannot be read is passed over, and the search goes on with the
        // next one.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
        QTextStream in(&file);
        bool inSection = false, found = false;
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.startsWith(QLatin1Char('['))) {
                // For "[lab]" the closing bracket stands at 4, so 3 characters are taken from
                // position 1.
                inSection = line.mid(1, line.indexOf(QLatin1Char(']')) - 1)
                                .trimmed()
                                .compare(wanted, Qt::CaseInsensitive) == 0;
                found = found || inSection;
                continue;
            }
            // Only the first "=" divides the line, so a value may hold more of them; a line that
            // begins with "=" has no key and is ignored.
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (inSection && eq > 0 &&
                line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
                return line.mid(eq + 1).trimmed();
        }
        // The first file that holds the data source is the one the driver manager uses.
        if (found) return {};
    }
    return {};
}

db::Dialect DataSourceDialect(const QString& dsn) {
    // The match is on parts of the driver's name or path: "libtdsodbc.so" holds "tds" and gives
    // SqlServer. An empty or unknown driver falls through to Access.
    const QString driver = DataSourceAttribute(dsn, QStringLiteral("Driver")).toLower();
    if (driver.contains(QLatin1String("maria")) || driver.contains(QLatin1String("mysql")) ||
        driver.contains(QLatin1String("maodbc")) || driver.contains(QLatin1String("myodbc")))
        return db::Dialect::MySql;
    if (driver.contains(QLatin1String("oracle")) || driver.contains(QLatin1String("sqora")))
        return db::Dialect::Oracle;
    if (driver.contains(QLatin1String("sql server")) ||
        driver.contains(QLatin1String("msodbcsql")) || driver.contains(QLatin1String("tds")))
        return db::Dialect::SqlServer;
    return db::Dialect::Access;
}

bool OpenDsnConnection(const QString& dsn, db::Connection& conn, const QString& user,
                       const QString& password) {
    // An entry without a driver is refused before any connection is tried.
    if (DataSourceAttribute(dsn, QStringLiteral("Driver")).isEmpty()) return false;
    try {
        conn.openOdbc(DsnConnectionText(dsn, user, password), DataSourceDialect(dsn));
        return conn.isOpen();
    } catch (const std::exception&) {
        // The driver's text may repeat the connection text, password and all.
        return false;
    }
}

QString BoolTextToYN(const QString& text) {
    return text.trimmed().toUpper() == QLatin1String("TRUE") || text == QLatin1String("1")
               ? QStringLiteral("Y")
               : QStringLiteral("N");
}

}  // namespace dbtools
