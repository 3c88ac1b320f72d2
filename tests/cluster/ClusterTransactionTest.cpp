// A transaction that a node of the cluster ends because another node committed a
// change of a row it holds: the data layer knows it is ended, whatever statement
// meets the end, and nothing of it is stored.
#include <gtest/gtest.h>

#include <QThread>

#include "support/MariaDb.h"
#include "support/MariaDbCluster.h"

namespace {

// A row locked by a transaction on node 3, then changed by a commit on node 1:
// node 3 ends its own transaction to apply node 1's change, while its client waits
// between two statements.
TEST(ClusterTransaction, AnotherNodesCommitEndsItAndEveryLaterStepSaysSo) {
    testsupport::MariaDbCluster cluster;
    REQUIRE_CLUSTER(cluster);
    testsupport::MariaDbDatabase database(cluster.socket(1));
    REQUIRE_MARIADB(database);
    db::ConnectionPtr setup = database.connection();
    setup->execute("create table t (id int primary key, v int)");
    setup->execute("create table u (id int primary key, v int)");
    setup->execute("insert into t values (1, 0)");
    QString why;
    ASSERT_TRUE(cluster.waitUntilAgreed(60, &why)) << why.toStdString();

    struct Step {
        const char* name;
        std::function<void(db::Connection&)> run;
    };
    const Step steps[] = {
        {"a read", [](db::Connection& c) { c.query("select v from t where id = ?", {1}); }},
        {"a write", [](db::Connection& c) { c.execute("insert into u values (6, 6)"); }},
        {"the commit", [](db::Connection& c) { c.commit(); }},
    };
    for (const Step& first : steps) {
        SCOPED_TRACE(first.name);
        db::Connection near, far;
        near.openOdbc(cluster.connectionString(1, database.name()), db::Dialect::MySql);
        far.openOdbc(cluster.connectionString(3, database.name()), db::Dialect::MySql);
        far.beginTransaction();
        far.query("select v from t where id = 1 for update");
        far.execute("insert into u values (5, 5)");
        near.beginTransaction();
        near.execute("update t set v = v + 1 where id = 1");
        near.commit();
        ASSERT_TRUE(cluster.waitUntilAgreed(60, &why)) << why.toStdString();

        try {
            first.run(far);
            ADD_FAILURE() << first.name << " went on in a transaction the node ended";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), db::ErrorKind::Conflict) << e.what();
        }
        EXPECT_TRUE(far.transactionEnded() || far.transactionLevel() == 0);
        if (far.transactionLevel() > 0) {
            EXPECT_THROW(far.query("select v from t where id = ?", {1}), db::DbError);
            EXPECT_THROW(far.commit(), db::DbError);
        }
        if (far.transactionLevel() > 0) far.rollback();
        ASSERT_TRUE(cluster.waitUntilAgreed(60, &why)) << why.toStdString();
        EXPECT_EQ(setup->query("select count(*) from u").value(0).toText(), "0");
    }
}

}  // namespace
