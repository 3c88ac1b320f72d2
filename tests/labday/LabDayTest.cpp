// One day of a laboratory from a fresh installation, through its screens only:
// the manager defines the tests and a panel's rate, a front-desk user books two
// patients, the bench enters their results, and their reports are printed; the
// same day on the local file and on the MariaDB server.
#include "LabDaySteps.h"

namespace labday {
namespace {

TEST_P(LabDay, FromTheTestLibraryToThePrintedReports) {
    startProgram(QStringLiteral("KESTRAL7"), QStringLiteral("kestral7"));
    defineTheLaboratory();
    quitProgram();

    startProgram(QStringLiteral("DESK"), QStringLiteral("front1"));
    EXPECT_FALSE(frame->menuAction(QStringLiteral("mnumaster"))->isEnabled() &&
                 shell::IsActionAllowed(2, 0));
    bookTheDay();
    quitProgram();

    startProgram(QStringLiteral("KESTRAL7"), QStringLiteral("kestral7"));
    benchTheDay();
    reopenBooking();
}

INSTANTIATE_TEST_SUITE_P(Databases, LabDay, testing::Values(Backend::LocalFile, Backend::MariaDb),
                         backendName);

}  // namespace
}  // namespace labday
