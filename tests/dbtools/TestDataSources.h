#pragma once
// The data sources of the database tools' tests, in one odbc.ini for the whole run:
// the driver manager keeps what it read of odbc.ini, so the file is written once.
// CORVTEMP is a database of its own on the MariaDB test server with a user whose
// password holds a ";"; OLDSRC is another one, whose DefaultDir names a folder that
// a test fills with the old edition's dBASE files (read by the program itself) or
// leaves empty (the tables are then read through the data source).
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/MariaDb.h"

namespace testsupport {

class TestDataSources {
public:
    static TestDataSources& shared() {
        static TestDataSources sources;
        return sources;
    }
    bool available() const { return temp.available() && old.available(); }
    const QString& user() const { return user_; }
    static QString password() { return QStringLiteral("pw;leak42"); }
    QString oldFolder() const { return folder_.filePath(QStringLiteral("old")); }
    // Empties the old edition's folder.
    void clearOldFolder() const {
        QDir(oldFolder()).removeRecursively();
        QDir().mkpath(oldFolder());
    }

    MariaDbDatabase temp;
    MariaDbDatabase old;

private:
    TestDataSources() {
        QDir().mkpath(oldFolder());
        if (!available()) return;
        user_ = QStringLiteral("corv59_") + temp.name().section(QLatin1Char('_'), -2, -2);
        temp.connection()->execute(QStringLiteral("DROP USER IF EXISTS '") + user_ +
                                   QStringLiteral("'@'localhost'"));
        temp.connection()->execute(QStringLiteral("CREATE USER '") + user_ +
                                   QStringLiteral("'@'localhost' IDENTIFIED BY '") + password() +
                                   QStringLiteral("'"));
        temp.connection()->execute(QStringLiteral("GRANT ALL ON ") + temp.name() +
                                   QStringLiteral(".* TO '") + user_ +
                                   QStringLiteral("'@'localhost'"));
        const QString driver = qEnvironmentVariable("CORV_MARIADB_DRIVER");
        const QString socket = qEnvironmentVariable("CORV_MARIADB_SOCKET");
        const QString ini =
            QStringLiteral(
                "[CORVTEMP]\nDriver=%1\nSOCKET=%2\nDATABASE=%3\n\n"
                "[OLDSRC]\nDriver=%1\nSOCKET=%2\nDATABASE=%4\nUID=root\nDefaultDir=%5\n")
                .arg(driver, socket, temp.name(), old.name(), oldFolder());
        QFile file(folder_.filePath(QStringLiteral("odbc.ini")));
        if (file.open(QIODevice::WriteOnly)) file.write(ini.toUtf8());
        file.close();
        qputenv("ODBCINI", folder_.filePath(QStringLiteral("odbc.ini")).toLocal8Bit());
    }
    ~TestDataSources() {
        if (temp.available())
            temp.connection()->execute(QStringLiteral("DROP USER IF EXISTS '") + user_ +
                                       QStringLiteral("'@'localhost'"));
    }
    QTemporaryDir folder_;
    QString user_;
};

}  // namespace testsupport
