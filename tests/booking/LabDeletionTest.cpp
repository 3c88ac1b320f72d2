#include "SaveFixture.h"
#include "app/booking/LabDeletion.h"

using namespace booking;
using namespace bookingtest;

namespace {

class Deletion : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        lab.setSetting("reqaproval", "Y");
        lab.conn->execute(
            "insert into labitemmast (code, name, balance) values ('TUBE', 'Tube', 10)");
        lab.conn->execute("insert into labitemtest (tcode, icode, qty) values ('CBC', 'TUBE', 2)");
        BookingEntry e = entry({"CBC", "GLU"});
        ASSERT_TRUE(save(e));
        BookingEntry other = entry({"ESR"}, "LB-0000002");
        ASSERT_TRUE(save(other));
        lab.conn->execute(
            "insert into labtestcult (labno, tcode, cultfld, cultval) values "
            "('LB-0000001', 'CBC', 'ORG', 'E. coli')");
    }
};

}  // namespace

TEST_P(Deletion, ALabNumberGoesWithEverythingThatBelongsToIt) {
    EXPECT_EQ(lab.number("select balance from labitemmast"), 8);
    ASSERT_TRUE(DeleteLabNo("LB-0000001"));
    for (const char* t :
         {"labm", "labtest", "payment", "lab_approval_request", "labtestcult", "labbilltr"})
        EXPECT_EQ(lab.number(QString("select count(*) from %1 where labno = 'LB-0000001'").arg(t)),
                  0)
            << t;
    EXPECT_EQ(lab.number("select count(*) from accounts where refno = 'LB-0000001'"), 0);
    EXPECT_EQ(lab.number("select balance from labitemmast"), 10);
    EXPECT_EQ(lab.number("select count(*) from labm where labno = 'LB-0000002'"), 1);
    EXPECT_EQ(lab.number("select count(*) from accounts where refno = 'LB-0000002'"), 4);
}

TEST_P(Deletion, ALockedVoucherKeepsTheWholeLabNumber) {
    lab.conn->execute("create table clientlock (acode char(10), lockdt datetime)");
    lab.conn->execute("insert into clientlock values ('CASH', ?)", {day()});
    lab.setSetting("sylmclosing", "Y");
    prompts.expectMessage("Sorry this client is locked upto 15/Dec/2023")
        .expectMessage(
            "Sorry this transaction cannot be completed as this will delete the locked client");
    EXPECT_FALSE(DeleteLabNo("LB-0000001"));
    EXPECT_EQ(lab.number("select count(*) from labm where labno = 'LB-0000001'"), 1);
    EXPECT_EQ(lab.number("select count(*) from labtest where labno = 'LB-0000001'"), 2);
    EXPECT_EQ(lab.number("select count(*) from accounts where refno = 'LB-0000001'"), 4);
    EXPECT_EQ(lab.number("select balance from labitemmast"), 8);
}

TEST_P(Deletion, AFailureHalfWayKeepsEverything) {
    lab.failOn("accounts", "delete");
    EXPECT_THROW(DeleteLabNo("LB-0000001"), base::Error);
    EXPECT_EQ(lab.number("select count(*) from labm where labno = 'LB-0000001'"), 1);
    EXPECT_EQ(lab.number("select count(*) from labbilltr"), 1);
    EXPECT_EQ(lab.number("select balance from labitemmast"), 8);
}

INSTANTIATE_TEST_SUITE_P(Databases, Deletion,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
