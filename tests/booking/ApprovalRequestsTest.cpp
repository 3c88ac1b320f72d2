/*
 * Checks the approval rows that WriteApprovalRequests stores for a lab number, given its list of
 * tests and a flag telling whether the booking was loaded. The fixture names three doctors as
 * approvers of head BH and adds none for any other head. Each test writes rows for L1 and reads
 * them back through requests(), which turns them into short strings in a fixed order. The same
 * tests run on a local file and on MariaDB.
 */
#include "BookingLibrary.h"
#include "app/booking/ApprovalRequests.h"

using namespace booking;
using namespace bookingtest;

namespace {

class Approvals : public BookingTest {
protected:
    void SetUp() override {
        BookingTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // looked for here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* u : {"ANNA", "BEN", "CAROL"}) {
            lab.conn->execute("insert into userrole (username, role) values (?, 'DOCTOR')",
                              {QString(u)});
            lab.conn->execute(
                "insert into labtestlibapprovals (testlibhead, username) values "
                "('BH', ?)",
                {QString(u)});
        }
    }
    // The rows of the lab number: "head:user:status:appreqd" in a fixed order.
    QStringList requests(const QString& labNo = "L1") {
        db::Recordset rs = lab.conn->query(
            "select testlibcode, approvaluser, status, appreqd, approval_date from "
            "lab_approval_request where labno = ? order by testlibcode, approvaluser",
            {labNo});
        // A waiting row reads BH:ANNA:N:1. A row that needs no approval has no user and reads
        // HH::Y:0.
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            out << QStringList{core::ToStr(rs.value(0)).trimmed(),
                               core::ToStr(rs.value(1)).trimmed(), core::ToStr(rs.value(2)),
                               core::ToStr(rs.value(3))}
                       .join(':');
            // A row approved at once carries its date, a requested one none.
            EXPECT_EQ(rs.value(4).isNull(), core::ToStr(rs.value(3)) == "1");
        }
        return out;
    }
};

}  // namespace

TEST_P(Approvals, EachHeadGetsItsApproversOrAnApprovedRow) {
    WriteApprovalRequests("L1", {"CBC", "ESR", "LFT"}, false);
    // Three tests give rows for two heads only: a head gets one row for each of its approvers,
    // however many of its tests are booked. HH has no approver, so its single row is approved from
    // the start.
    const QStringList expected{"BH:ANNA:N:1", "BH:BEN:N:1", "BH:CAROL:N:1", "HH::Y:0"};
    EXPECT_EQ(requests(), expected);
    // The booking saved again, loaded: nothing new, nothing removed.
    lab.conn->execute("update lab_approval_request set status = 'Y' where approvaluser = 'BEN'");
    WriteApprovalRequests("L1", {"CBC", "ESR", "LFT"}, true);
    EXPECT_EQ(requests(), (QStringList{"BH:ANNA:N:1", "BH:BEN:Y:1", "BH:CAROL:N:1", "HH::Y:0"}));
    // The last test of a head taken off: its rows go, whatever their status.
    WriteApprovalRequests("L1", {"CBC"}, true);
    EXPECT_EQ(requests(), QStringList{"HH::Y:0"});
    // An empty list of tests takes off the last head too, leaving the lab number without rows.
    WriteApprovalRequests("L1", {}, true);
    EXPECT_EQ(requests(), QStringList{});
}

TEST_P(Approvals, AnApproverWhoseUserIsGoneIsStillWaitedFor) {
    // The approvers come from labtestlibapprovals alone. ANNA and CAROL are still asked although
    // their userrole rows are gone, while BEN drops out because his approver row is deleted.
    lab.conn->execute("delete from userrole where username in ('ANNA', 'BEN', 'CAROL')");
    lab.conn->execute("delete from labtestlibapprovals where username = 'BEN'");
    WriteApprovalRequests("L1", {"CBC", "LFT"}, false);
    EXPECT_EQ(requests(), (QStringList{"BH:ANNA:N:1", "BH:CAROL:N:1", "HH::Y:0"}));
}

TEST_P(Approvals, ABookingNotLoadedDoesNotReadTheRowsBeforeIt) {
    WriteApprovalRequests("L1", {"CBC"}, false);
    // With the flag false the rows already there are not looked up, so the same call adds a second
    // HH row. A caller changing a stored booking has to pass true, as the first test does.
    WriteApprovalRequests("L1", {"CBC"}, false);
    EXPECT_EQ(requests(), (QStringList{"HH::Y:0", "HH::Y:0"}));
}

INSTANTIATE_TEST_SUITE_P(Databases, Approvals,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);
