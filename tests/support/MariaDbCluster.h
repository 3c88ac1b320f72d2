#pragma once
#include <QString>
#include <QStringList>

#include "platform/db/Connection.h"
#include "support/QtPrint.h"

namespace testsupport {

// The test cluster that scripts/test starts with scripts/mariadb-cluster: MariaDB
// nodes that each take writes and replicate them to the others, each on a socket
// of its own (CORV_CLUSTER_SOCKETS, separated by commas), with their folders under
// CORV_CLUSTER_DIR (each node's pid file and the script that starts it again).
// Without the cluster a test is skipped, unless CORV_REQUIRE_MARIADB=1, where it
// fails (REQUIRE_CLUSTER). Nodes count from 1.
class MariaDbCluster {
public:
    // Finds the cluster and checks that every node answers as one of the cluster.
    MariaDbCluster();

    bool available() const { return reason_.isEmpty(); }
    // Why the cluster cannot be used ("" when it can).
    const QString& reason() const { return reason_; }
    int nodes() const { return int(sockets_.size()); }
    const QString& socket(int node) const { return sockets_.at(node - 1); }
    // The connection string of a database on that node.
    QString connectionString(int node, const QString& database) const;

    // Ends the node's server at once, as a power cut would: no shutdown, no
    // answer to the connections it had.
    void kill(int node);
    // Stops the node's server where it is (SIGSTOP), as a server that hangs: it
    // answers nothing and keeps its connections; false frees it again (SIGCONT).
    // False when the node's process is not found.
    bool freeze(int node, bool frozen = true);
    // Starts the node again (it joins the others and takes what it missed) and
    // waits until it takes part again; false, with why, when it does not.
    bool start(int node, QString* why);
    // Waits until every node has applied every change of the others (all of them
    // taking part and at the same last change); false, with why, after `seconds`.
    bool waitUntilAgreed(int seconds, QString* why);
    // A status variable of a node ("" when the node does not answer).
    QString status(int node, const QString& variable) const;
    // "table checksum" of every table of the database on that node, by name.
    QStringList checksums(int node, const QString& database) const;

private:
    db::ConnectionPtr admin(int node) const;

    QStringList sockets_;
    QString dir_;
    QString reason_;
};

}  // namespace testsupport

// Skips the test (or fails it when MariaDB is required) without the cluster.
#define REQUIRE_CLUSTER(cluster)                                                                 \
    do {                                                                                         \
        if (!(cluster).available()) {                                                            \
            if (qEnvironmentVariable("CORV_REQUIRE_MARIADB") == QLatin1String("1"))              \
                FAIL() << "MariaDB test cluster required: " << (cluster).reason().toStdString(); \
            GTEST_SKIP() << "no MariaDB test cluster: " << (cluster).reason().toStdString();     \
        }                                                                                        \
    } while (0)
