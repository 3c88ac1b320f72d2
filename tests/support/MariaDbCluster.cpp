/*
 * Drives a running MariaDB cluster node by node: it reads the nodes' state over SQL, and stops,
 * kills or restarts their processes through the pid file and start script in each node's folder.
 * Most of the waiting rests on status(), which turns a node that does not answer into an empty
 * string, so the loops can poll a dead node without handling errors. The constructor's check is
 * made once; a node killed later does not change available().
 */
#include "MariaDbCluster.h"

#include <signal.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include "MariaDb.h"
#include "platform/base/Value.h"

namespace testsupport {

MariaDbCluster::MariaDbCluster() {
    sockets_ =
        qEnvironmentVariable("CORV_CLUSTER_SOCKETS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    dir_ = qEnvironmentVariable("CORV_CLUSTER_DIR");
    if (sockets_.isEmpty() || dir_.isEmpty() ||
        qEnvironmentVariable("CORV_MARIADB_DRIVER").isEmpty()) {
        reason_ = QStringLiteral(
            "CORV_CLUSTER_SOCKETS / CORV_CLUSTER_DIR / CORV_MARIADB_DRIVER "
            "not set");
        return;
    }
    // The first node that is not "Synced" ends the check and is the one named in the reason.
    for (int node = 1; node <= nodes(); ++node) {
        const QString state = status(node, QStringLiteral("wsrep_local_state_comment"));
        if (state != QLatin1String("Synced")) {
            reason_ = QStringLiteral("node %1 (%2) is not part of the cluster: %3")
                          .arg(node)
                          .arg(socket(node), state.isEmpty() ? QStringLiteral("no answer") : state);
            return;
        }
    }
}

QString MariaDbCluster::connectionString(int node, const QString& database) const {
    return MariaDbDatabase::connectionStringAt(socket(node), database);
}

db::ConnectionPtr MariaDbCluster::admin(int node) const {
    auto c = std::make_shared<db::Connection>();
    c->openOdbc(connectionString(node, QString()), db::Dialect::MySql);
    return c;
}

// Opens a new connection for each question, so a node that was killed and started again is reached
// without anything left over from before. An empty result can mean no answer as well as no such
// variable.
QString MariaDbCluster::status(int node, const QString& variable) const {
    try {
        db::Recordset rs = admin(node)->query(
            QStringLiteral("select variable_value from information_schema.global_status where "
                           "variable_name = ?"),
            {variable.toUpper()});
        return rs.eof() ? QString() : rs.value(0).toText().trimmed();
    } catch (const std::exception&) {
        return {};
    }
}

namespace {
// Gives 0 for a missing file or one without a number; both callers treat that as no process.
pid_t pidOf(const QString& dir, int node) {
    QFile file(dir + QStringLiteral("/node%1/pid").arg(node));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    return pid_t(QString::fromLatin1(file.readAll()).trimmed().toLongLong());
}
}  // namespace

bool MariaDbCluster::freeze(int node, bool frozen) {
    return FreezeProcess(pidOf(dir_, node), frozen);
}

void MariaDbCluster::kill(int node) {
    const pid_t pid = pidOf(dir_, node);
    // The leading :: is needed, as the member function of the same name would be found first.
    if (pid <= 0 || ::kill(pid, SIGKILL) != 0) return;
    // Gone once the process is: its socket file stays, and nothing answers on it.
    for (int i = 0; i < 600 && ::kill(pid, 0) == 0; ++i) QThread::msleep(50);
}

// Two nested loops share one limit of 180 s: the outer one runs the start script, the inner one
// polls until the node is synced or its log says that it aborted. Only an abort leads to another
// start; a script that fails ends the whole attempt at once.
bool MariaDbCluster::start(int node, QString* why) {
    const QString folder = dir_ + QStringLiteral("/node%1/").arg(node);
    QFile log(folder + QStringLiteral("error.log"));
    QElapsedTimer t;
    t.start();
    QString state;
    const qint64 loggedFirst = log.size();
    // A port of the node's own may still be held for a moment, and the node ends at
    // once, unable to listen: it is started again then.
    while (t.elapsed() < 180000) {
        // Taken anew before each start, so that the abort of an earlier attempt is not read as the
        // end of this one: with 5000 bytes logged so far, only what follows byte 5000 is searched.
        const qint64 logged = log.size();
        QProcess script;
        script.start(QStringLiteral("bash"), {folder + QStringLiteral("start")});
        if (!script.waitForFinished(120000) || script.exitCode() != 0) {
            if (why)
                *why = QStringLiteral("the start of node %1 failed: ").arg(node) +
                       QString::fromLocal8Bit(script.readAllStandardError());
            return false;
        }
        bool ended = false;
        while (!ended && t.elapsed() < 180000) {
            state = status(node, QStringLiteral("wsrep_local_state_comment"));
            if (state == QLatin1String("Synced")) return true;
            QThread::msleep(100);
            if (log.open(QIODevice::ReadOnly)) {
                log.seek(logged);
                ended = log.readAll().contains("[ERROR] Aborting");
                log.close();
            }
        }
        // Leaves the port time to become free before the next start.
        QThread::msleep(1000);
    }
    if (why) {
        *why = QStringLiteral("node %1 did not join the others (%2)").arg(node).arg(state);
        // What the node wrote since it was started, for the run's log.
        if (log.open(QIODevice::ReadOnly)) {
            log.seek(loggedFirst);
            const QList<QByteArray> lines = log.readAll().split('\n');
            *why += QStringLiteral("; the end of its log:\n") +
                    QString::fromLocal8Bit(lines.mid(qMax(0, lines.size() - 40)).join('\n'));
        }
    }
    return false;
}

// Builds one text per node from its state, the cluster's size and the last committed change, and
// compares the texts. The nodes are asked one after another, so writes still going on can keep
// them apart; the test should have finished its own before it calls this.
bool MariaDbCluster::waitUntilAgreed(int seconds, QString* why) {
    // No cluster: nothing to agree on, and the test has said why already.
    if (!available()) {
        if (why) *why = reason_;
        return false;
    }
    QElapsedTimer t;
    t.start();
    QStringList seen;
    do {
        seen.clear();
        for (int node = 1; node <= nodes(); ++node)
            seen << status(node, QStringLiteral("wsrep_local_state_comment")) + QLatin1Char(' ') +
                        status(node, QStringLiteral("wsrep_cluster_size")) + QLatin1Char(' ') +
                        status(node, QStringLiteral("wsrep_last_committed"));
        // There is a first entry, since an available cluster has at least one node.
        const QString first = seen.first();
        // With three nodes the first text must begin "Synced 3 " and occur three times, as "Synced
        // 3 1207" would. The blank after the size keeps 3 from matching 30.
        if (first.startsWith(QStringLiteral("Synced %1 ").arg(nodes())) &&
            seen.count(first) == nodes())
            return true;
        QThread::msleep(100);
    } while (t.elapsed() < seconds * 1000);
    if (why) *why = QStringLiteral("the nodes do not agree: ") + seen.join(QStringLiteral(", "));
    return false;
}

// Sorted by name, so the lists of two nodes can be compared as they are. The table names are all
// read before the first checksum is asked for on the same connection.
QStringList MariaDbCluster::checksums(int node, const QString& database) const {
    db::ConnectionPtr c = admin(node);
    QStringList tables;
    for (db::Recordset rs = c->query(QStringLiteral("select table_name from "
                                                    "information_schema.tables where "
                                                    "table_schema = ? and table_type = 'BASE "
                                                    "TABLE' order by table_name"),
                                     {database});
         !rs.eof(); rs.moveNext())
        tables << rs.value(0).toText();
    QStringList out;
    for (const QString& table : tables) {
        db::Recordset rs =
            c->query(QStringLiteral("checksum table `%1`.`%2`").arg(database, table));
        // Column 0 of the answer is the table's name, column 1 its checksum.
        out << table + QLatin1Char(' ') + (rs.eof() ? QString() : rs.value(1).toText());
    }
    return out;
}

}  // namespace testsupport
