// The standard text receipt printed to a file through the text printer, on
// bookings saved through the booking save, byte for byte against golden files;
// the same bytes from the local file and from MariaDB.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>

#include "ReceiptFixture.h"
#include "app/core/Formatting.h"
#include "app/core/TextUtilities.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/fileName.h"
#include "app/printing/printclass.h"
#include "app/printing/repwinView.h"
#include "app/receipts/ReceiptDispatch.h"
#include "app/receipts/TextReceipts.h"
#include "labreport/ReportSettingsInMemory.h"
#include "platform/ui/ProgramPrinter.h"
#include "support/PrivateCups.h"

namespace {

using testsupport::LabBackend;
using StandardReceipt = receiptstest::ReceiptFixture;

// The range covers all four fixture bookings: cash, cheque, card and no payment row. A mode of 0
// prints, where -1 asks for a preview.
TEST_P(StandardReceipt, ARangePrintsEveryReceiptAsItsGoldenFile) {
    receipts::PrintReceipts(receiptOf("LB-0000001"), receiptOf("LB-0000004"), 0, "CASH RECIEPT",
                            "");
    expectGolden("standard-cash-receipt.txt", printed());
    EXPECT_TRUE(prompts.messages().isEmpty());
    // The receipt leaves the report's printed flag alone.
    EXPECT_EQ(lab.number("select count(*) from labtest where isprnt = 'Y'"), 0);
}

// Prints the same range twice and compares line by line, so any difference outside the title shows
// with its line number. Each print replaces receipt.txt, so the first result is read before the
// second print.
TEST_P(StandardReceipt, LabSlipDiffersOnlyInItsTitleAndTheBookingScreensModeHasNone) {
    receipts::PrintReceipts(receiptOf("LB-0000001"), receiptOf("LB-0000004"), 0, "CASH RECIEPT",
                            "");
    const QList<QByteArray> receipt = printed().split('\n');
    receipts::PrintReceipts(receiptOf("LB-0000001"), receiptOf("LB-0000004"), 0, "LAB SLIP", "");
    const QList<QByteArray> slip = printed().split('\n');
    ASSERT_EQ(slip.size(), receipt.size());
    // The title as it stands in the file: four spaces, then the text centred in 75 characters
    // between two printer codes. The split at line feeds leaves the carriage return at the end of
    // the line.
    const QByteArray title =
        "    \x1bG" + core::CentreJustify(base::Value("CASH RECIEPT"), 75).toLatin1() + "\x1bH\r";
    const QByteArray slipTitle =
        "    \x1bG" + core::CentreJustify(base::Value("LAB SLIP"), 75).toLatin1() + "\x1bH\r";
    int titles = 0;
    for (int i = 0; i < slip.size(); ++i) {
        if (receipt[i] == title) {
            EXPECT_EQ(slip[i], slipTitle);
            ++titles;
        } else {
            EXPECT_EQ(slip[i], receipt[i]) << i;
        }
    }
    // One title for each receipt. The count also proves that the title built above matched, since
    // otherwise the loop would only have compared equal lines.
    EXPECT_EQ(titles, 4);
    // The title is matched by exact case: the lower-case form prints none, just as an empty mode
    // does.
    for (const char* mode : {"", "both", "cash reciept"}) {
        receipts::PrintReceipts(receiptOf("LB-0000001"), receiptOf("LB-0000001"), 0, mode, "");
        EXPECT_FALSE(printed().contains("CASH RECIEPT")) << mode;
    }
}

TEST_P(StandardReceipt, ReportDateColumnAndACancelledReceiptSkipped) {
    lab.setSetting("Reqrepdate", "Y");
    lab.conn->execute("update testlib set rptime = 2");
    // The cancelled booking lies in the middle of the range, so the golden file also shows that
    // printing goes on with the third receipt.
    lab.conn->execute("update labm set cancellab = 1 where labno = 'LB-0000002'");
    prompts.expectMessage(
        "This (LB-0000002) Lab no has been canceled, so Receipt No R-00000002 can't be Print ");
    // Calls the standard receipt directly, without the choice of style that PrintReceipts makes.
    receipts::PrintDraftReceipt(receiptOf("LB-0000001"), receiptOf("LB-0000003"), 0, "LAB SLIP");
    expectGolden("standard-lab-slip-report-date.txt", printed());
    EXPECT_EQ(prompts.messages(),
              QStringList{"This (LB-0000002) Lab no has been canceled, so Receipt No " +
                          receiptOf("LB-0000002") + " can't be Print "});
}

// R1 is not the number of a saved receipt. The second call still gets the message about the
// format, and neither refusal leaves a work file.
TEST_P(StandardReceipt, BlankRangeAndMissingFormatAreRefused) {
    prompts.expectMessage("SOME FIELDS ARE BLANK");
    receipts::PrintDraftReceipt("", "R1", 0, "");
    prompts.expectMessage(
        "Receipt cannot be printed. Please first goto Report Settings-> Receipt Settings and Set "
        "Receipt Header/Footer");
    lab.conn->execute("delete from dosformat");
    receipts::PrintDraftReceipt("R1", "R1", 0, "");
    EXPECT_EQ(prompts.messages(),
              (QStringList{"SOME FIELDS ARE BLANK",
                           "Receipt cannot be printed. Please first goto Report Settings-> "
                           "Receipt Settings and Set Receipt Header/Footer"}));
    EXPECT_FALSE(QFile::exists(lab.folder.file("receipt.txt")));
}

TEST_P(StandardReceipt, PrintedThroughTheSpoolerEachCopyIsAJobOfTheGoldenBytes) {
    REQUIRE_PRIVATE_CUPS();
    auto& cups = testsupport::PrivateCups::instance();
    // The backend's number is part of the name, so each database run prints to a queue of its own
    // and counts jobs from nothing.
    const QString queue = QStringLiteral("receipts%1").arg(int(GetParam()));
    ASSERT_TRUE(cups.addRawQueue(queue)) << cups.reason().toStdString();
    ui::ProgramPrinter::select(queue);
    // Replaces the fixture's answer, which named a file, with one that names none and asks for two
    // copies.
    printing::textPrintOptionsAsker() = [] {
        printing::TextPrintOptions o;
        o.alternatefile = true;
        o.copies = 2;
        return std::optional(o);
    };
    const size_t before = 0;
    receipts::PrintReceipts(receiptOf("LB-0000001"), receiptOf("LB-0000004"), 0, "CASH RECIEPT",
                            "");
    const auto jobs = cups.jobs(queue, 2);
    ASSERT_EQ(jobs.size(), before + 2);
    QFile golden(QStringLiteral(CORV_RECEIPT_GOLDEN "/standard-cash-receipt.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QByteArray expected = golden.readAll();
    // Two copies arrive as two jobs, each with the full golden bytes, not as one job holding the
    // text twice.
    for (size_t i = before; i < jobs.size(); ++i) EXPECT_EQ(jobs[i].bytes, expected);
    ui::ProgramPrinter::followDefault();
}

TEST_P(StandardReceipt, PreviewLaysTheReceiptsOutInThePageWindowAndWritesNothing) {
    receipts::PrintReceipts(receiptOf("LB-0000001"), receiptOf("LB-0000003"), -1, "CASH RECIEPT",
                            "");
    printing::repwinView* view = nullptr;
    // PrintReceipts returns no window, so the preview is looked for among the application's
    // top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<printing::repwinView*>(w)) view = v;
    ASSERT_NE(view, nullptr);
    // Three receipts, each on a page of its own.
    EXPECT_EQ(view->pageCount(), 3);
    EXPECT_FALSE(QFile::exists(lab.folder.file("receipt.txt")));
    EXPECT_EQ(lab.number("select count(*) from labtest where isprnt = 'Y'"), 0);
    // The window stays open after PrintReceipts returns; it is deleted here so that a later search
    // of the top-level windows does not find it.
    delete view;
}

TEST_P(StandardReceipt, FourInchReceiptPrintsAtOnceInItsGoldenLayout) {
    // Style F overrides the fixture's D, and PrintReceipts then picks the four-inch layout.
    lab.setSetting("lbrcprnstyl", "F");
    lab.setSetting("Reqrepbold", "Y");
    // Overpaid: no negative balance on the customer's receipt.
    lab.conn->execute("update labm set paid = 300 where labno = 'LB-0000003'");
    // The booking screen asks for a preview; the four-inch receipt always prints.
    receipts::PrintReceipts(receiptOf("LB-0000001"), receiptOf("LB-0000004"), -1, "CASH RECIEPT",
                            "");
    const QByteArray bold = printed();
    expectGolden("four-inch-bold.txt", bold);
    // The third booking is one GLU at 80, so 300 paid would leave 80 - 300 = -220.00.
    EXPECT_FALSE(bold.contains("-220.00"));

    // Without Reqrepbold the lines carry no printer code; pglen 0 gives 55 lines.
    lab.setSetting("Reqrepbold", "N");
    lab.conn->execute("update dosformat set pglen = 0");
    receipts::PrintReceipts(receiptOf("LB-0000001"), receiptOf("LB-0000002"), 0, "BOTH", "");
    QByteArray plain = printed();
    // The page-length command is ESC, C and one byte for the number of lines; 55 is the character
    // code of 7. The literal is split because C is a hex digit and would be read as part of \x1b.
    EXPECT_TRUE(
        plain.startsWith("\x1b"
                         "C7"));
    // Skips those three bytes, so only the receipt's own lines are searched.
    EXPECT_FALSE(plain.mid(3).contains("\x1bG"));
    EXPECT_FALSE(plain.contains("CASH RECIEPT"));
    // With the page length switched off no page-length command is sent.
    lab.conn->execute("update dosformat set chkpagelen = 1");
    receipts::PrintReceipts(receiptOf("LB-0000001"), receiptOf("LB-0000001"), 0, "", "");
    EXPECT_FALSE(
        printed().contains("\x1b"
                           "C"));
}

// The local file keeps a part of a year, which MariaDB's whole-number column
// rounds away.
TEST_P(StandardReceipt, AgeRoundingToNothingShowsTheSexAloneAndAPartOfAYearAsStored) {
    // MariaDB would store other ages than the ones given here, so the expected texts hold for the
    // local file only.
    if (GetParam() != LabBackend::LocalFile) GTEST_SKIP() << "ages are whole years here";
    const std::pair<double, const char*> cases[] = {
        {1.5, "\x1bGAGE/SEX        \x1bH1.5/M          "},
        {0.5, "\x1bGSEX            \x1bHM              "},
        {0.4, "\x1bGSEX            \x1bHM              "},
        {2.5, "\x1bGAGE/SEX        \x1bH2.5/M          "}};
    // An age of 0.5 counts as nothing, like 0.4, and the caption changes to SEX. Ages of 1.5 and
    // 2.5 pass the same test and are printed unrounded.
    for (const auto& [age, expected] : cases) {
        lab.conn->execute("update patient set age = ? where code = 'P0000001'", {age});
        receipts::PrintDraftReceipt(receiptOf("LB-0000001"), receiptOf("LB-0000001"), 0, "");
        EXPECT_TRUE(printed().contains(expected)) << age;
    }
}

// Both databases are held to the same golden files, so a difference between them fails one of the
// runs.
INSTANTIATE_TEST_SUITE_P(Databases, StandardReceipt,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

}  // namespace
