// The receipt dispatcher as its two callers use it: the booking screen's Print
// and Slip, and the Print Receipt screen with a typed range. What it chose is
// read at the openers it hands each receipt, invoice or slip to; each of those
// windows is tried in its own tests.
#include <gtest/gtest.h>

#include "app/receipts/ReceiptDispatch.h"
#include "app/shell/ShellWindows.h"
#include "booking/BookingFixture.h"

namespace {

using bookingtest::Backend;

// Checks which screen the receipt dispatch opens, for which number and with which list, without
// showing the windows. SetUp swaps the three openers in the shared receiptScreens() for recorders
// that add one line of text per call to a list, with screenName giving the window's name in
// receipt lines. The tests store a style setting, call a dispatch function, then compare the
// recorded lines and the prompter's messages. TearDown puts the saved openers back, since the
// shared set outlives the fixture.
QString screenName(receipts::ReceiptScreen screen) {
    switch (screen) {
        case receipts::ReceiptScreen::Windows:
            return QStringLiteral("WINRCT");
        case receipts::ReceiptScreen::Windows4Inch:
            return QStringLiteral("WIN4RCT");
        case receipts::ReceiptScreen::StandardType2:
            return QStringLiteral("frmCrystalReceiptFormat");
    }
    // The switch has no default, so a compiler can warn when a new screen is not handled; this
    // return covers a value that matches no case.
    return {};
}

class ReceiptDispatch : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        OPEN_BOOKING_DATABASE(db, GetParam());
        shell::RegisterShellWindows();
        // Copied after the windows are registered and before the first opener is replaced, so
        // TearDown restores what the registration left.
        programOpeners = receipts::receiptScreens();
        auto& s = receipts::receiptScreens();
        // Records, for example, WINRCT R0000002 [R0000002] -1: screen, receipt, whole list,
        // preview. The recorders capture this fixture and must not stay installed after it is
        // gone.
        s.openReceipt = [this](receipts::ReceiptScreen screen, const QString& receiptNo,
                               const QStringList& list, int preview) {
            opened << QStringLiteral("%1 %2 [%3] %4")
                          .arg(screenName(screen), receiptNo, list.join(QStringLiteral(", ")))
                          .arg(preview);
        };
        s.openTaxInvoice = [this](const QString& labNo) {
            opened << QStringLiteral("frmTaxinvoice ") + labNo;
        };
        s.openBookingSlip = [this](receipts::SlipScreen screen, const QString& labNo, int preview) {
            opened << QStringLiteral("%1 %2 %3")
                          .arg(screen == receipts::SlipScreen::FourInch
                                   ? QStringLiteral("frm4inchBookingSlip")
                                   : QStringLiteral("frmBookSlip"),
                               labNo)
                          .arg(preview);
        };
        prompts.allowAnyMessage();
        // Five bookings whose receipts are stored out of order, one cancelled.
        const char* rows[][3] = {{"LB0000004", "R0000004", "0"},
                                 {"LB0000002", "R0000002", "0"},
                                 {"LB0000001", "R0000001", "0"},
                                 {"LB0000003", "R0000003", "1"},
                                 {"LB0000005", "R0000005", "0"}};
        // All five bookings share one date, so only the receipt number can put them in order. The
        // third text becomes the cancel flag as a number.
        for (const auto& r : rows)
            db.exec(
                "insert into labm (labno, rctno, pcode, cancellab, tdate) "
                "values (?, ?, 'P1', ?, ?)",
                {QString::fromLatin1(r[0]), QString::fromLatin1(r[1]),
                 QString::fromLatin1(r[2]).toDouble(), base::DateTime::fromParts(2024, 1, 5)});
    }
    void TearDown() override { receipts::receiptScreens() = programOpeners; }
    QStringList& asked() { return opened; }
    QStringList messages() const { return prompts.messages(); }

    receipts::ReceiptScreens programOpeners;
    QStringList opened;
    bookingtest::BookingDatabase db;
    testsupport::ScriptedPrompter prompts;
};

TEST_P(ReceiptDispatch, ReportStylesFollowTheSettingAsStoredWithBlanksAndCase) {
    struct Case {
        const char* style;
        int preview;
        const char* expected;
    };
    // The first case has blanks around a small w and still has to choose the Windows screen. The
    // last uses a lab number that no booking holds: an invoice takes the number it is given.
    const Case cases[] = {
        {" w ", -1, "WINRCT R0000002 [R0000002] -1"},
        {"W", 0, "WINRCT R0000002 [R0000002] 0"},
        {"r", -1, "WIN4RCT R0000002 [R0000002] -1"},
        {"S", -1, "frmCrystalReceiptFormat R0000002 [R0000002] -1"},
        {"t", -1, "frmTaxinvoice LB0000009"},
    };
    for (const Case& c : cases) {
        db.setting("lbrcprnstyl", QString::fromLatin1(c.style));
        // Emptied on each pass, because the comparison expects exactly one line.
        asked().clear();
        receipts::PrintReceipts("R0000002", "R0000002", c.preview, "", "LB0000009");
        EXPECT_EQ(asked(), QStringList{QString::fromLatin1(c.expected)}) << c.style;
    }
}

TEST_P(ReceiptDispatch, BlankAndCancelledReceiptsAreRefusedWithTheirMessages) {
    db.setting("lbrcprnstyl", "W");
    receipts::PrintReceipts(" ", "R0000002", -1, "", "");
    receipts::PrintReceipts("R0000002", "", -1, "", "");
    // Style T needs both receipt numbers as well.
    db.setting("lbrcprnstyl", "T");
    // A lab number alone is not enough, although the invoice is opened by it.
    receipts::PrintReceipts("", "", -1, "", "LB0000001");
    // Three copies, one for each of the three calls above.
    EXPECT_EQ(messages(), QStringList(3, "Receipt No is Blank"));
    EXPECT_TRUE(asked().isEmpty());
    prompts.allowAnyMessage();

    // Called directly, the range function refuses a blank end with its own wording, Receipt No
    // Blank, not the dispatcher's Receipt No is Blank.
    receipts::PrintWindowsReceiptRange("R0000001", " ", 0);
    EXPECT_FALSE(receipts::OpenWindowsReceipt("R0000003", -1, {"R0000003"}));
    EXPECT_TRUE(asked().isEmpty());
    // Messages accumulate over the test, so the first three, already compared, are passed over.
    EXPECT_EQ(messages().mid(3),
              (QStringList{"Receipt No Blank",
                           "LabNo For Receipt R0000003 has Been Cancel so Receipt can't been "
                           "Printed"}));
}

TEST_P(ReceiptDispatch, ARangePrintsEveryReceiptInOrderAndSkipsTheCancelledOne) {
    db.setting("lbrcprnstyl", "W");
    // Typed in lower case with a trailing blank: compared as the database compares text.
    receipts::PrintReceipts("r0000002", "r0000005 ", 0, "CASH RECIEPT", "");
    // The cancelled R0000003 stays in the list handed to each screen, though no screen is opened
    // for it: four numbers, three openings.
    const QString list = "[R0000002, R0000003, R0000004, R0000005]";
    EXPECT_EQ(asked(),
              (QStringList{"WINRCT R0000002 " + list + " 0", "WINRCT R0000004 " + list + " 0",
                           "WINRCT R0000005 " + list + " 0"}));
    EXPECT_EQ(messages(), QStringList{"LabNo For Receipt R0000003 has Been Cancel so Receipt "
                                      "can't been Printed"});
    // A preview opens one screen, on the first receipt it may show, with the whole list.
    asked().clear();
    // The range starts on the cancelled receipt, so the preview moves on to R0000004 while the
    // list keeps all three numbers.
    receipts::PrintStandardType2ReceiptRange("R0000003", "R0000005", -1);
    EXPECT_EQ(asked(), QStringList{"frmCrystalReceiptFormat R0000004 [R0000003, R0000004, "
                                   "R0000005] -1"});
    // Only -1 previews the report-built receipts.
    asked().clear();
    // A preview value of 1 counts as printing, so both receipts are opened; -1 would open one.
    receipts::PrintWindows4InchReceiptRange("R0000001", "R0000002", 1);
    EXPECT_EQ(asked().size(), 2);
}

TEST_P(ReceiptDispatch, TaxInvoiceFromTheRangeFindsItsBookingsLabNumbers) {
    db.setting("lbrcprnstyl", "T");
    // With no lab number given, each invoice's number has to come from the booking that holds the
    // receipt.
    receipts::PrintReceipts("R0000001", "R0000002", 0, "CASH RECIEPT", "");
    EXPECT_EQ(asked(), (QStringList{"frmTaxinvoice LB0000001", "frmTaxinvoice LB0000002"}));
}

TEST_P(ReceiptDispatch, AReceiptNumberHoldingAQuoteSelectsNothingAndChangesNothing) {
    db.setting("lbrcprnstyl", "W");
    const QString before = db.value("select count(*) from labm");
    // Both ends are the same text, quotes included, and no stored receipt equals it, so the range
    // is empty and the blank message follows.
    receipts::PrintReceipts("R0000002' or '1'='1", "R0000002' or '1'='1", 0, "", "");
    // As plain text a quote sorts before R and Z after it, so all five receipts lie in this range.
    receipts::PrintReceipts("'; delete from labm; --", "Z", 0, "", "");
    // The first end is the longer text and sorts after R0000001, which leaves nothing between the
    // two ends.
    EXPECT_EQ(receipts::ReceiptRange("R0000001' or 'a'='a", "R0000001"), QStringList{});
    // The same count as before shows that the delete inside the typed text was compared as text
    // and not run.
    EXPECT_EQ(db.value("select count(*) from labm"), before);
    // The second range holds every receipt as text: all but the cancelled one print.
    EXPECT_EQ(asked().size(), 4);
    EXPECT_EQ(messages().first(), "Receipt No Blank");
}

TEST_P(ReceiptDispatch, SlipStyleFourInchInAnyCaseWithBlanksOtherwiseNormal) {
    // Case and outer blanks are ignored, but a blank inside the word is not: FOUR INCH gives the
    // normal slip, as does an empty setting.
    const std::pair<const char*, const char*> cases[] = {{"FOURINCH", "frm4inchBookingSlip"},
                                                         {" fourInch ", "frm4inchBookingSlip"},
                                                         {"4 Inch", "frmBookSlip"},
                                                         {"Normal", "frmBookSlip"},
                                                         {"", "frmBookSlip"},
                                                         {"FOUR INCH", "frmBookSlip"}};
    for (const auto& [style, screen] : cases) {
        db.setting("BSlipstyle", QString::fromLatin1(style));
        asked().clear();
        receipts::PrintBookingSlip("LB0000001", -1);
        EXPECT_EQ(asked(), QStringList{QString::fromLatin1(screen) + " LB0000001 -1"}) << style;
    }
}

// Every test runs on both databases, so the text comparison and ordering the ranges rely on have
// to agree between them.
INSTANTIATE_TEST_SUITE_P(Databases, ReceiptDispatch,
                         testing::Values(Backend::LocalFile, Backend::MariaDb),
                         bookingtest::backendName);

}  // namespace
