// Two desks on one lab number series: the number a desk shows is the series'
// proposal, marked so beside the lab number box, and the save gives the booking its
// number; what the slip prints is the number stored.
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "Workstation.h"
#include "app/booking/BookingSave.h"
#include "app/booking/BookingServices.h"

namespace {

using namespace bookingtest;

class ProposedLabNumber : public ScreenTest, public testing::WithParamInterface<Backend> {
public:
    Backend backend() const override { return GetParam(); }

    // The other desk saves a booking of its own under the lab number.
    void otherDeskSaves(const QString& labNo, const QString& patient) {
        const db::ConnectionPtr desk = db.openDesk();
        booking::BookingEntry e = WorkstationBooking("Other Desk", {"ESR"}, labNo);
        e.TxtPatientID = patient;
        booking::BookingSaveHost host;
        booking::SaveBtn(e, host, desk.get());
        ASSERT_TRUE(e.entrySaved);
    }
};

TEST_P(ProposedLabNumber, TheOtherDesksBookingMovesTheNumberWithoutAWord) {
    QString slipOf;
    booking::bookingServices().printBookingSlip = [&](const QString& labNo, bool) {
        slipOf = labNo;
    };
    open();
    startBooking("NEW40");
    enter("Text3", "ravi shah");
    book("CBC");
    // The proposal stands beside the box; the box the clerk reads as final is blank.
    EXPECT_EQ(text("lblproposedlabno"), "Proposed: LB-0000007");
    EXPECT_EQ(text("txtlabno"), "");
    otherDeskSaves("LB-0000007", "NEW41");
    // Saved with no message (the scripted prompter fails on any): the next free
    // number of the series, which the slip prints.
    click("Cmdbookslip");
    EXPECT_EQ(db.value("select pcode from labm where labno = 'LB-0000007'"), "NEW41");
    EXPECT_EQ(db.value("select pcode from labm where labno = 'LB-0000008'"), "NEW40");
    EXPECT_EQ(slipOf, "LB-0000008");

    // Saved and shown again: the stored number plainly in the box.
    startBooking("NEW42");
    enter("Text3", "asha rao");
    book("GLU");
    EXPECT_EQ(text("lblproposedlabno"), "Proposed: LB-0000009");
    otherDeskSaves("LB-0000009", "NEW43");
    click("cmdsave");
    EXPECT_EQ(text("txtlabno"), "LB-0000010");
    EXPECT_FALSE(c("lblproposedlabno")->isVisible());
    EXPECT_EQ(db.value("select pcode from labm where labno = 'LB-0000010'"), "NEW42");

    // A number typed in the box is the clerk's own: the proposal goes while it
    // stands, and comes back when the box is emptied.
    click("CMDADD");
    c<QLineEdit>("TxtPatientID")->setText("NEW44");
    focusOn("TxtPatientID");
    tab();
    EXPECT_TRUE(c("lblproposedlabno")->isVisible());
    enter("txtlabno", "LB-0000100");
    EXPECT_FALSE(c("lblproposedlabno")->isVisible());
    focusOn("txtlabno");
    c<QLineEdit>("txtlabno")->selectAll();
    press(Qt::Key_Backspace);
    tab();
    EXPECT_EQ(text("lblproposedlabno"), "Proposed: LB-0000011");
}

INSTANTIATE_TEST_SUITE_P(Databases, ProposedLabNumber,
                         testing::Values(Backend::LocalFile, Backend::MariaDb), backendName);

}  // namespace
