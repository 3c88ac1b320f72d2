/*
 * Gives each test object a scratch MariaDB database and can halt the server's process. The
 * constructor turns a socket and the driver into a connection string, creates the database over a
 * short-lived admin connection and then keeps one connection to it; the destructor runs the same
 * path backwards. A failure on the way is kept as text instead of thrown, so a test asks
 * available() first.
 */
#include "MariaDb.h"

#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>

namespace testsupport {

QString MariaDbDatabase::serverConnectionString(const QString& database) {
    return connectionStringAt(qEnvironmentVariable("CORV_MARIADB_SOCKET"), database);
}

// An empty result means the socket or the driver is not set; the constructor relies on that to
// tell a missing setup from a server that fails.
QString MariaDbDatabase::connectionStringAt(const QString& socket, const QString& database) {
    const QString driver = qEnvironmentVariable("CORV_MARIADB_DRIVER");
    if (socket.isEmpty() || driver.isEmpty()) return QString();
    QString s = QStringLiteral("DRIVER={%1};SOCKET=%2;UID=root;").arg(driver, socket);
    if (!database.isEmpty()) s += QStringLiteral("DATABASE=%1;").arg(database);
    return s;
}

MariaDbDatabase::MariaDbDatabase() : MariaDbDatabase(qEnvironmentVariable("CORV_MARIADB_SOCKET")) {}

MariaDbDatabase::MariaDbDatabase(const QString& socket) : socket_(socket) {
    static std::atomic<int> counter{0};
    // The process id keeps test programs running at once apart, the counter the objects within
    // one: process 4711 gets corvtest_4711_1, then corvtest_4711_2.
    name_ = QStringLiteral("corvtest_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    const QString server = connectionStringAt(socket_, QString());
    if (server.isEmpty()) {
        reason_ = QStringLiteral("CORV_MARIADB_SOCKET / CORV_MARIADB_DRIVER not set");
        return;
    }
    try {
        db::Connection admin;
        admin.openOdbc(server, db::Dialect::MySql);
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name_));
        // The server's own default (latin1) cannot hold every letter a result may
        // carry; a laboratory's server stores Unicode.
        admin.execute(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4").arg(name_));
        conn_ = openAnother();
    } catch (const std::exception& e) {
        reason_ = QString::fromUtf8(e.what());
        conn_.reset();
    }
}

MariaDbDatabase::~MariaDbDatabase() {
    if (!conn_) return;
    // Lets go of this object's connection before another one drops the database under it.
    conn_.reset();
    try {
        db::Connection admin;
        admin.openOdbc(connectionStringAt(socket_, QString()), db::Dialect::MySql);
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name_));
    } catch (...) {
    }
}

QString MariaDbDatabase::connectionString() const {
    return connectionStringAt(socket_, name_);
}

db::ConnectionPtr MariaDbDatabase::openAnother() const {
    auto c = std::make_shared<db::Connection>();
    c->openOdbc(connectionString(), db::Dialect::MySql);
    return c;
}

bool FreezeProcess(qint64 pid, bool frozen) {
    // kill() takes 0 or a negative number as a group of processes, so such a pid must not reach
    // it.
    if (pid <= 0 || ::kill(pid_t(pid), frozen ? SIGSTOP : SIGCONT) != 0) return false;
    // The signal stops the server's threads one by one after kill() returns: a
    // statement sent meanwhile could still be answered.
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (int i = 0; frozen && i < 500; ++i) {
        bool all = true;
        for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat(tasks + QLatin1Char('/') + task + QStringLiteral("/stat"));
            if (!stat.open(QIODevice::ReadOnly)) continue;
            // "pid (name) S ...": the state follows the name's closing parenthesis.
            const QByteArray line = stat.readAll();
            // The name may itself hold a parenthesis, hence the last one: in "812 (a) b) T" it is
            // at 9, and the state is at 11.
            const qsizetype at = line.lastIndexOf(')');
            const char state = at >= 0 && at + 2 < line.size() ? line[at + 2] : '?';
            if (state != 'T' && state != 't') all = false;
        }
        if (all) break;
        QThread::msleep(10);
    }
    return true;
}

bool FreezeServer(bool frozen) {
    if (!ServerOfItsOwn()) return false;
    QFile file(QFileInfo(qEnvironmentVariable("CORV_MARIADB_SOCKET")).absolutePath() +
               QStringLiteral("/pid"));
    if (!file.open(QIODevice::ReadOnly)) return false;
    // Text that is no number becomes 0, which FreezeProcess refuses.
    return FreezeProcess(QString::fromLatin1(file.readAll()).trimmed().toLongLong(), frozen);
}

}  // namespace testsupport
