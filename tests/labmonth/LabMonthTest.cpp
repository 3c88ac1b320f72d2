// A laboratory's month from a fresh installation, through its screens only: the
// day's catalogue and bookings, more bookings on the days before, each printing
// its receipt and its booking slip, the bench's results and approval, a balance
// paid on the Balance Payments screen, the month's revenue and collection read
// back equal to the bookings, and the backup restored whole, every file the month
// left in the program folder readable by its user only; the same month on the
// local file and on the MariaDB server.
#include "ReportSteps.h"

namespace labmonth {
namespace {

class LabMonth : public MonthReports {};

TEST_P(LabMonth, FromTheFreshInstallationToTheRestoredBackup) {
    whatsapp = std::make_unique<testsupport::SoapPeer>(waNamespace);
    ASSERT_GT(whatsapp->port(), 0);
    setUpPrinters();
    startOnlinePeers();
    startProgram(QStringLiteral("KESTRAL7"), QStringLiteral("kestral7"));
    defineTheLaboratory();
    defineLabelGroup();
    defineConsumables();
    defineConsultant();
    defineBiochemistry();
    defineMoreCuts();
    defineCentreAndConcession();
    linkWhatsApp(whatsapp->url(waPath), waNamespace);
    addTechnician();
    nameHeadApprovers();
    // Receipts in the Windows style; the front desk books the days before on
    // their own dates, with a concession where one is given; approval requests
    // are written from the first booking.
    tune({{"lbrcprnstyl", "W"},
          {"chnuserdat", "Y"},
          {"lbConc", "Y"},
          {"reqaproval", "Y"},
          {"compapprove", "Y"},
          {"lbrctAC", "Y"}});
    quitProgram();

    startProgram(QStringLiteral("DESK"), QStringLiteral("front1"));
    // The front desk books; the masters are not its own.
    prompts.expectMessage(QStringLiteral("Sorry, You Don't Have The Power To View Dept. Master"));
    frame->runMenu(QStringLiteral("Mnudpt"));
    EXPECT_EQ(screenNamed("FrmDepartmentMaster"), nullptr);
    bookTheDay();
    bookTheDaysBefore();
    nameTheDaysBookings();
    bookTheCasesOf(2, Receipt::Windows);
    quitProgram();
    // Yesterday the counter printed its receipts on its text printer.
    startProgram(QStringLiteral("KESTRAL7"), QStringLiteral("kestral7"));
    tune({{"lbrcprnstyl", "D"}});
    quitProgram();
    startProgram(QStringLiteral("DESK"), QStringLiteral("front1"));
    bookTheCasesOf(1, Receipt::Text);
    quitProgram();
    checkTextReceipts();
    startProgram(QStringLiteral("KESTRAL7"), QStringLiteral("kestral7"));
    tune({{"lbrcprnstyl", "W"}});
    quitProgram();
    startProgram(QStringLiteral("DESK"), QStringLiteral("front1"));
    bookTheCasesOf(0, Receipt::Windows);
    quitProgram();

    startProgram(QStringLiteral("KESTRAL7"), QStringLiteral("kestral7"));
    printHisLabel();
    benchTheDay();
    mailHerReport();
    reopenBooking();
    payBalances();
    bookAndCancelEsrs();
    bookOnTheSecondScreen(CaseOf(QStringLiteral("ajay")), CaseOf(QStringLiteral("geeta")));
    checkWhatsAppMessages();
    // From here the biochemistry is approved head by head.
    tune({{"compapprove", "N"}, {"theadapprove", "Y"}});
    quitProgram();

    // The bench's technician, who may not book.
    startProgram(QStringLiteral("TECH"), QStringLiteral("bench1"));
    prompts.expectMessage(QStringLiteral("Sorry, You Don't Have The Power To Accept Tests"));
    frame->runMenu(QStringLiteral("mnuaccpttest"));
    EXPECT_EQ(screenNamed("frmAcceptTest"), nullptr);
    collectTheSamples();
    enterTheBiochemistryWorksheet();
    enterArjunsResults();
    approveHeadWise("kavita");
    quitProgram();

    startProgram(QStringLiteral("KESTRAL7"), QStringLiteral("kestral7"));
    previewHeadWiseReports("kavita", "sanjay");
    printTextReports("kavita", "sanjay");
    readTheMonthsReports();
    readReferredByStatement();
    readPerformedByStatement();
    markDeliveries();
    readStockMovement();
    uploadTheMonth();
    consoleRefusesAWrite();
    backUpAndRestore();
    everyFileIsTheUsersAlone();
}

INSTANTIATE_TEST_SUITE_P(Databases, LabMonth, testing::Values(Backend::LocalFile, Backend::MariaDb),
                         backendName);

}  // namespace
}  // namespace labmonth
