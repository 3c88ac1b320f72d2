// An approval on one node of the cluster while a result save of the same lab number
// is under way on another: a node's locks hold nothing apart on the other nodes,
// so the two saves meet at the cluster's certification of the booking's mark, the
// one that loses runs again and reads what the other stored.
#include <gtest/gtest.h>

#include "app/approval/ApprovalRecords.h"
#include "app/core/BookingDoor.h"
#include "app/results/LabNumberLoad.h"
#include "app/results/ResultSave.h"
#include "results/ResultsFixture.h"
#include "support/MariaDbCluster.h"

namespace {

TEST(ClusterApproval, AResultSaveThatMeetsAnApprovalOnAnotherNodeRunsAgainAndSeesIt) {
    testsupport::MariaDbCluster cluster;
    REQUIRE_CLUSTER(cluster);
    testsupport::ScriptedPrompter prompts;
    testsupport::LabDatabase lab;
    ASSERT_TRUE(lab.open(testsupport::LabBackend::MariaDb, cluster.socket(1)));
    testsupport::CreateDeclaredTables(resultstest::ResultTableNames());
    db::Connection& near = *lab.conn;
    near.execute(
        "insert into testlibhead (code, name, dcode, sno) values ('H1', 'Haematology', "
        "'D1', 1)");
    near.execute(
        "insert into testlib (code, name, lcode, dcode, sno, ismain, ispf, isgrp, ispkg, "
        "TestType) values ('HB', 'Haemoglobin', 'H1', 'D1', 1, 'Y', 'N', 'N', 'N', "
        "'Normal')");
    near.execute("insert into patient (code, name, age, sex) values ('P1', 'Asha Rao', 30, 'F')");
    near.execute(
        "insert into labm (labno, pcode, patname, tdate, isuploaded, CancelLab) values "
        "('L1', 'P1', 'Asha Rao', '2024-03-05', 0, 0)");
    near.execute(
        "insert into labtest (labno, pcode, tcode, bcode, booksno, isperf, isprnt, tval) "
        "values ('L1', 'P1', 'HB', 'HB', 1, 'Y', 'N', '13')");
    near.execute("insert into Lab_Approval_SelectedUsers (ApprovalUser) values ('chief')");
    QString why;
    ASSERT_TRUE(cluster.waitUntilAgreed(60, &why)) << why.toStdString();

    db::Connection far;
    far.openOdbc(cluster.connectionString(2, lab.maria->name()), db::Dialect::MySql);
    const core::ResultsVersion seen = core::ReadResultsVersion("L1", far);
    auto page = results::LoadLabNumberResults("L1", "", &near);
    ASSERT_EQ(page.fields.size(), 1u);
    page.fields[0]->tval = "14";
    int tries = 0;
    bool approved = false;
    near.setStatementObserver([&](const QString& sql, const db::Params&) {
        // Each try marks the booking once, as it enters the door.
        if (sql.startsWith("insert into") && sql.contains(core::kBookingMarkTable)) ++tries;
        if (approved || !sql.startsWith("update LABM set isuploaded")) return;
        approved = true;
        // The results written here are not the other node's yet: it approves what its
        // approver saw, and commits first.
        approval::ApproveCompleteReport("L1", "chief", &far, &seen);
    });
    const results::SaveOutcome outcome =
        results::SaveLabResults("L1", page.fields, {1}, page.info, page.shown, &near);
    near.setStatementObserver({});
    ASSERT_TRUE(approved);
    EXPECT_EQ(tries, 2) << "the save ran again";
    EXPECT_EQ(outcome, results::SaveOutcome::ApprovedByAnother);
    ASSERT_TRUE(cluster.waitUntilAgreed(60, &why)) << why.toStdString();
    for (db::Connection* node : {&near, &far}) {
        EXPECT_EQ(node->query("select tval from labtest where labno = 'L1'").value(0).toText(),
                  "13");
        EXPECT_EQ(node->query("select ApprovalUser from Lab_Approval_Selection_Details where "
                              "Status = 'Y'")
                      .value(0)
                      .toText(),
                  "CHIEF");
    }
    lab.close();
}

}  // namespace
