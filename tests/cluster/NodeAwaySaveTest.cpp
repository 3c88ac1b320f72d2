// A desk whose node leaves the cluster in the middle of its save: asked whether to
// connect again in the words that say the server is not part of the cluster, and,
// whatever it saves, told in one set of words that nothing was saved.
#include <QThread>

#include "app/core/Logs.h"
#include "app/core/SaveAgain.h"
#include "app/results/ResultSave.h"
#include "app/shell/DatabaseSelection.h"
#include "booking/Workstation.h"
#include "results/ResultsFixture.h"
#include "support/MariaDbCluster.h"

namespace {

class NodeAwaySave : public resultstest::ResultsTest {
protected:
    QString server() const override { return cluster.available() ? cluster.socket(3) : QString(); }
    void SetUp() override {
        REQUIRE_CLUSTER(cluster);
        ResultsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        head("H1", "Haematology", 1);
        test("HB", "Haemoglobin", "H1", 1);
        patient("P1", 30, "M");
        booking("L1", "P1", {"HB"});
        QString why;
        ASSERT_TRUE(cluster.waitUntilAgreed(60, &why)) << why.toStdString();
        admin.openOdbc(cluster.connectionString(3, QString()), db::Dialect::MySql);
        lab.conn->setLostConnectionHandler(shell::AskToReconnect);
        prompts.allowAnyMessage(ui::No);
    }
    void TearDown() override {
        if (admin.isOpen()) admin.execute("SET GLOBAL wsrep_provider_options = 'gmcast.isolate=0'");
        QString why;
        EXPECT_TRUE(cluster.waitUntilAgreed(180, &why)) << why.toStdString();
        ResultsTest::TearDown();
    }
    // Node 3, the desk's, is cut off from the others as the save sends `statement`.
    void awayAt(const QString& statement) {
        lab.conn->setStatementObserver([this, statement](const QString& sql, const db::Params&) {
            if (away || !sql.trimmed().startsWith(statement, Qt::CaseInsensitive)) return;
            away = true;
            admin.execute("SET GLOBAL wsrep_provider_options = 'gmcast.isolate=1'");
            for (int i = 0; i < 300; ++i) {
                if (admin.query("show status like 'wsrep_ready'").value(1).toText() == "OFF")
                    return;
                QThread::msleep(50);
            }
            ADD_FAILURE() << "the node stayed in the cluster";
        });
    }
    // The desk was asked once, in the words for a node away, and said No.
    void askedOnceAsAway() {
        lab.conn->setStatementObserver({});
        EXPECT_TRUE(away);
        ASSERT_EQ(prompts.asked().size(), 1u);
        EXPECT_EQ(prompts.asked()[0].text, shell::NodeAwayQuestion());
    }
    // What a node of the cluster other than the desk's holds.
    std::int64_t storedElsewhere(const QString& sql) {
        db::Connection other;
        other.openOdbc(cluster.connectionString(1, lab.maria->name()), db::Dialect::MySql);
        return other.query(sql).value(0).toInteger();
    }

    testsupport::MariaDbCluster cluster;
    db::Connection admin;
    bool away = false;
};

TEST_P(NodeAwaySave, ABookingSaveIsToldThatTheServerIsOutOfTheCluster) {
    bookingtest::WorkstationHost host;
    booking::BookingEntry e = bookingtest::WorkstationBooking("someone", {"HB"}, "LB-0000009");
    e.TxtPatientID = "P9";
    awayAt("insert into labm");
    booking::SaveBtn(e, host);
    askedOnceAsAway();
    EXPECT_FALSE(e.entrySaved);
    EXPECT_EQ(host.errors, QStringList{"The booking is not saved. " + core::NodeAwaySaveText()});
    EXPECT_EQ(storedElsewhere("select count(*) from labm where labno = 'LB-0000009'"), 0);
}

TEST_P(NodeAwaySave, AResultSaveIsToldInTheSameWords) {
    auto r = results::LoadLabNumberResults("L1", "");
    r.fields[0]->tval = "13.5";
    r.fields[0]->ISPERF = "Y";
    awayAt("update labtest");
    try {
        results::SaveLabResults("L1", r.fields, {1}, r.info, r.shown);
        ADD_FAILURE() << "saved on a node away";
    } catch (const base::Error& e) {
        EXPECT_FALSE(core::ShownAsLostCommitOutcome(e, "result entry"));
        // As result entry and the worksheet tell it, after their own words.
        EXPECT_EQ(core::LoggedFailureText("result entry", e), core::NodeAwaySaveText());
    }
    askedOnceAsAway();
    EXPECT_EQ(storedElsewhere("select count(*) from labtest where labno = 'L1' and tval = '13.5'"),
              0);
}

INSTANTIATE_TEST_SUITE_P(Cluster, NodeAwaySave, testing::Values(testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
