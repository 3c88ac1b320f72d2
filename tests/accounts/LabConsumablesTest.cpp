/*
 * Runs booking test lists through issueLabConsumables and compares the item balances and the
 * labbilltr lines left behind. The fixture seeds two items and the quantities that tests T and U
 * use of them, and issue() turns test codes into booking rows for LB-1. The tests build on
 * balances left by earlier calls, so the order of calls within a test matters.
 */
#include "app/accounts/LabConsumables.h"
#include "support/LabDatabase.h"

using namespace accounts;
using testsupport::LabBackend;

namespace {

class Consumables : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        LabDatabaseTest::SetUp();
        // A skip in the base set-up ends only that function, so it is checked again here before
        // the connection is used.
        if (IsSkipped()) return;
        lab.conn->execute(
            "insert into labitemmast (code, name, balance) values ('I1', 'Tubes', 50)");
        // An item whose balance was never counted.
        lab.conn->execute("insert into labitemmast (code, name) values ('I2', 'Slides')");
        // A T uses 2 of I1 and 0.25 of I2, a U uses 1 of I1; the expected balances below follow
        // from these quantities.
        lab.conn->execute("insert into labitemtest (tcode, icode, qty) values ('T', 'I1', 2)");
        lab.conn->execute("insert into labitemtest (tcode, icode, qty) values ('T', 'I2', 0.25)");
        lab.conn->execute("insert into labitemtest (tcode, icode, qty) values ('U', 'I1', 1)");
    }
    double balance(const char* item) {
        return lab.number("select balance from labitemmast where code = ?", {QString(item)});
    }
    static std::vector<qvlabbbook> issue(std::initializer_list<const char*> tests) {
        std::vector<qvlabbbook> v;
        for (const char* t : tests) {
            qvlabbbook r;
            r.labno = "LB-1";
            r.labtestcode = t;
            r.labdate = base::DateTime::fromParts(2023, 12, 15);
            v.push_back(r);
        }
        return v;
    }
};

}  // namespace

TEST_P(Consumables, ASaveIssuesItsTestsAndAReSaveMovesNothing) {
    issueLabConsumables(issue({"T", "T", "U"}), false, "LB-1");
    // Two T and one U use 2 + 2 + 1 = 5 tubes, so 50 becomes 45. The uncounted I2 starts from
    // nothing and goes to -0.5.
    EXPECT_EQ(balance("I1"), 45);
    EXPECT_DOUBLE_EQ(balance("I2"), -0.5);
    // Each T writes two lines and the U one, 2 + 2 + 1 = 5.
    EXPECT_EQ(lab.number("select count(*) from labbilltr where labno = 'LB-1' and tc = 'PT' and "
                         "ri = 'I' and billno = 'LB-1'"),
              5);
    issueLabConsumables(issue({"T", "T", "U"}), false, "LB-1");
    EXPECT_EQ(balance("I1"), 45);
    EXPECT_DOUBLE_EQ(balance("I2"), -0.5);
    // U no longer booked: its unit goes back.
    issueLabConsumables(issue({"T", "T"}), false, "LB-1");
    EXPECT_EQ(balance("I1"), 46);
}

TEST_P(Consumables, GivingBackReversesEveryLineOfTheLabNumber) {
    issueLabConsumables(issue({"T"}), false, "LB-1");
    // A receipt line of the lab number is reversed by lowering the balance.
    lab.conn->execute(
        "insert into labbilltr (billno, tc, labno, ri, icode, qty) values ('LB-1', "
        "'PT', 'LB-1', 'R', 'I1', 3)");
    lab.conn->execute(
        "insert into labbilltr (billno, tc, labno, ri, icode, qty) values ('B7', "
        "'MR', ' ', 'R', 'I1', 9)");
    issueLabConsumables({}, true, "LB-1");
    // The issue left 48. Giving back adds 2 and reversing the receipt takes 3, which makes 47.
    EXPECT_EQ(balance("I1"), 47);
    EXPECT_DOUBLE_EQ(balance("I2"), 0);
    // The line of bill B7 has no lab number, so it stays and its 9 never reach the balance.
    EXPECT_EQ(lab.rows("labbilltr"), 1);
}

// The tests' consumables are read together; codes in another case, or two codes
// alike but for case (read one by one then), issue what the library gives them.
TEST_P(Consumables, CodesInAnotherCaseIssueTheirConsumablesToo) {
    issueLabConsumables(issue({"t", "U"}), false, "LB-1");
    EXPECT_EQ(balance("I1"), 47);
    EXPECT_DOUBLE_EQ(balance("I2"), -0.25);
    issueLabConsumables(issue({"T", "t", "U"}), false, "LB-1");
    EXPECT_EQ(balance("I1"), 45);
    EXPECT_DOUBLE_EQ(balance("I2"), -0.5);
    // The re-save replaces the lines of the first save: two each for T and t, one for U.
    EXPECT_EQ(lab.number("select count(*) from labbilltr where labno = 'LB-1'"), 5);
}

INSTANTIATE_TEST_SUITE_P(Databases, Consumables,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
