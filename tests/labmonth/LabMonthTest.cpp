// A laboratory's month from a fresh installation, through its screens only: the
// day's catalogue and bookings, more bookings on the days before, each printing
// its receipt and its booking slip, the bench's results and approval, a balance
// paid on the Balance Payments screen, the month's revenue and collection read
// back equal to the bookings, and the backup restored whole; the same month on
// the local file and on the MariaDB server.
#include "ReportSteps.h"

namespace labmonth {
namespace {

class LabMonth : public MonthReports {};

TEST_P(LabMonth, FromTheFreshInstallationToTheRestoredBackup) {
    startProgram(QStringLiteral("KESTRAL7"), QStringLiteral("kestral7"));
    defineTheLaboratory();
    defineLabelGroup();
    defineConsumables();
    defineConsultant();
    // Receipts in the Windows style; the front desk books the days before on
    // their own dates.
    tune({{"lbrcprnstyl", "W"}, {"chnuserdat", "Y"}});
    quitProgram();

    startProgram(QStringLiteral("DESK"), QStringLiteral("front1"));
    bookTheDay();
    bookTheDaysBefore();
    quitProgram();

    startProgram(QStringLiteral("KESTRAL7"), QStringLiteral("kestral7"));
    printHisLabel();
    benchTheDay();
    mailHerReport();
    reopenBooking();
    payHerBalance();
    readTheMonthsReports();
    readReferredByStatement();
    bookAndCancelEsrs();
    readStockMovement();
    consoleRefusesAWrite();
    backUpAndRestore();
}

INSTANTIATE_TEST_SUITE_P(Databases, LabMonth, testing::Values(Backend::LocalFile, Backend::MariaDb),
                         backendName);

}  // namespace
}  // namespace labmonth
