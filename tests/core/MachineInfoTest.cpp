// The workstation's name and address, the login time window and the manager guard.
#include <gtest/gtest.h>

#include <unistd.h>

#include "app/core/AppState.h"
#include "app/core/MachineInfo.h"
#include "support/ScriptedPrompter.h"

namespace {

// The window is given as typed on a twelve-hour clock with its halves, while hour and minute are
// the present time on a twenty-four-hour clock.
struct WindowCase {
    int sh, sm, eh, em;
    const char* startHalf;
    const char* endHalf;
    int hour, minute;
    bool permitted;
};

class TimeWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(TimeWindow, AdmitsTheTimesInsideTheWindow) {
    const WindowCase c = GetParam();
    // The function writes converted hours back into its arguments, so it gets copies and the
    // failure message can still show the original case.
    int sh = c.sh, sm = c.sm, eh = c.eh, em = c.em;
    const auto now = base::DateTime::fromParts(2024, 5, 1, c.hour, c.minute);
    EXPECT_EQ(core::IsWithinTimeWindow(sh, sm, eh, em, c.startHalf, c.endHalf, now), c.permitted)
        << c.sh << ":" << c.sm << c.startHalf << " - " << c.eh << ":" << c.em << c.endHalf << " at "
        << c.hour << ":" << c.minute;
}

// The start belongs to the window and the end does not: with 9 AM to 6 PM, 9:00 and 17:59 are
// admitted and 18:00 is refused. 12 PM stays noon, so 12:30 lies inside 12 PM to 2 PM. The halves
// may carry blanks and any letter case.
INSTANTIATE_TEST_SUITE_P(Windows, TimeWindow,
                         ::testing::Values(WindowCase{0, 0, 0, 0, "", "", 3, 0, true},  // no limit
                                           WindowCase{9, 0, 6, 0, "AM", "PM", 9, 0, true},
                                           WindowCase{9, 0, 6, 0, "AM", "PM", 17, 59, true},
                                           WindowCase{9, 0, 6, 0, "AM", "PM", 18, 0, false},
                                           WindowCase{9, 0, 6, 0, "AM", "PM", 8, 59, false},
                                           WindowCase{12, 0, 2, 0, "PM", "PM", 12, 30, true},
                                           WindowCase{12, 0, 2, 0, " pm", "Pm ", 14, 0, false},
                                           // Across midnight.
                                           WindowCase{10, 0, 6, 0, "PM", "AM", 23, 15, true},
                                           WindowCase{10, 0, 6, 0, "PM", "AM", 2, 0, true},
                                           WindowCase{10, 0, 6, 0, "PM", "AM", 6, 0, false},
                                           WindowCase{10, 0, 6, 0, "PM", "AM", 21, 59, false},
                                           // Hours and minutes together.
                                           WindowCase{10, 0, 10, 30, "AM", "AM", 10, 45, false},
                                           WindowCase{10, 0, 10, 30, "AM", "AM", 10, 15, true},
                                           WindowCase{9, 30, 11, 15, "AM", "AM", 9, 29, false},
                                           WindowCase{9, 30, 11, 15, "AM", "AM", 11, 14, true},
                                           // 12 AM is midnight.
                                           WindowCase{12, 0, 6, 0, "AM", "AM", 0, 30, true},
                                           WindowCase{12, 0, 6, 0, "AM", "AM", 12, 30, false}));

TEST(TimeWindow, GivesTheCallerTwentyFourHourValues) {
    int sh = 10, sm = 0, eh = 6, em = 0;
    core::IsWithinTimeWindow(sh, sm, eh, em, "PM", "AM",
                             base::DateTime::fromParts(2024, 1, 1, 1, 0));
    // 10 PM becomes 22. The end, 6 AM, falls on the next day and gets 24 added, 6 + 24 = 30, so it
    // stays greater than the start.
    EXPECT_EQ(sh, 22);
    EXPECT_EQ(eh, 30);
}

TEST(MachineInfo, HostNameAndFirstAddressThatIsNotLoopback) {
    // The zeroed buffer and the length one short of its size keep a closing zero even if the name
    // is cut.
    char buf[256] = {};
    gethostname(buf, sizeof buf - 1);
    EXPECT_EQ(core::LocalHostName(), QString::fromLocal8Bit(buf));
    EXPECT_EQ(core::FirstUsableIpv4(
                  {"127.0.0.1", "127.0.1.1", "::1", "fe80::1", "192.168.1.20", "10.0.0.5"}),
              "192.168.1.20");
    EXPECT_EQ(core::FirstUsableIpv4({"127.0.1.1", "not an address"}), "");
    const QString ip = core::LocalIpAddress();
    EXPECT_FALSE(ip.startsWith("127."));
    // A machine without a network may give an empty address. One that is given must pass the same
    // filter unchanged.
    if (!ip.isEmpty()) {
        EXPECT_EQ(core::FirstUsableIpv4({ip}), ip);
    }
    EXPECT_FALSE(core::WindowsVersionName().isEmpty());
}

TEST(RequireManager, AdmitsManagersAndAdministratorsOnly) {
    // This is a reference into the shared state, so each assignment below changes the role that
    // the next call sees. It is cleared at the end to keep the role from leaking into other tests.
    auto& role = core::app().currentUserRole;
    testsupport::ScriptedPrompter prompts;
    role = " admin ";
    EXPECT_TRUE(core::RequireManager(true));
    role = "MANAGER";
    EXPECT_TRUE(core::RequireManager(true));
    role = "USER";
    EXPECT_FALSE(core::RequireManager(false));
    // The argument decides whether a refusal is announced: with false nothing was asked, with true
    // the message below must appear. This check therefore has to stand before the announced
    // refusal.
    EXPECT_TRUE(prompts.asked().empty());
    prompts.expectMessage("You need Manager password to access this option");
    EXPECT_FALSE(core::RequireManager(true));
    role.clear();
}

}  // namespace
