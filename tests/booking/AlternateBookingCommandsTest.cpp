// The second booking screen's Print and Test as the start-up wires them: the
// services the shell's registration sets reach the receipt printers and result
// entry.
#include "AlternateBookingFixture.h"
#include "app/core/Statements.h"
#include "app/receipts/ReceiptDispatch.h"
#include "app/receipts/WINRCT.h"
#include "app/shell/ShellWindows.h"
#include "support/LabDatabase.h"
#include "support/WhenShown.h"

namespace bookingtest {
namespace {

// The tests here share one stored booking, LB-0000001, so the screen opens on it in the view
// state. Its CBC row carries a consa of 10, which is what the Edit refusal and the check after
// Test rely on.
class AlternateBookingCommands : public AlternateScreen {
public:
    void SetUp() override {
        AlternateScreen::SetUp();
        // The base class sets up with fatal checks that leave its own function and not this one,
        // so without this line the inserts would go on against a database that may not have been
        // opened.
        if (IsSkipped() || HasFatalFailure()) return;
        shell::RegisterShellWindows();
        testsupport::CreateDeclaredTables({"rformat", "printset"});
        db.exec(
            "insert into labm (labno, pcode, patname, rctno, ramt, amt, paid, tdate) values "
            "('LB-0000001', 'P1', 'Anil', 'R-00000005', 100, 90, 90, ?)",
            {core::ServerNow()});
        db.exec(
            "insert into labtest (labno, tcode, bcode, rate, consa) values ('LB-0000001', "
            "'CBC', 'CBC', 100, 10)");
    }

    // The second standard receipts handed to the receipt opener, as "receipt [list]
    // preview", are added to `got` (until the test ends).
    void watchSecondStandardReceipt(QStringList& got) {
        // The hooks are shared by the whole process, so the opener in place is kept for TearDown.
        // Call this once in a test: a second call would keep the first watcher as the opener to
        // restore.
        auto& screens = receipts::receiptScreens();
        opener_ = screens.openReceipt;
        screens.openReceipt = [&got](receipts::ReceiptScreen screen, const QString& receiptNo,
                                     const QStringList& list, int preview) {
            if (screen == receipts::ReceiptScreen::StandardType2)
                got << receiptNo + " [" + list.join(", ") + "] " + QString::number(preview);
        };
    }
    void TearDown() override {
        // The opener goes back before the base class closes the windows, because the watcher
        // refers to a list local to the test body, which is gone by now.
        if (opener_) receipts::receiptScreens().openReceipt = opener_;
        AlternateScreen::TearDown();
    }

    // Joins ramt and amt as "100/90", so one comparison shows whether a print has rewritten the
    // booking.
    QString stored() {
        return db.value("select ramt from labm where labno = 'LB-0000001'") + '/' +
               db.value("select amt from labm where labno = 'LB-0000001'");
    }

private:
    decltype(receipts::receiptScreens().openReceipt) opener_;
};

TEST_F(AlternateBookingCommands, PrintInTheViewStatePrintsTheStoredReceiptAsTheSettingsSay) {
    // Neither setting: nothing is printed, nothing saved.
    open();
    const QString before = stored();
    click("PRINT");
    EXPECT_EQ(stored(), before);

    // The Windows receipts, previewed.
    db.setting("LBCONACRCTW", "Y");
    // A new screen is opened after the settings change, so that its opening reads the new values.
    screen->exitScreen();
    open();
    QString shown;
    // Armed before the click, since the handler has to run while the window is up; closing it
    // there lets the print command return.
    testsupport::whenShown("WINRCT", [&](QWidget* w) {
        shown = qobject_cast<receipts::WINRCT*>(w)->receiptNo();
        w->close();
    });
    prompts.allowAnyMessage();
    click("PRINT");
    EXPECT_EQ(shown, "R-00000005");
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(screen->labNo(), "LB-0000001");

    // The Print Receipt dialog's cash receipts.
    db.setting("LBCONACRCTW", "N");
    db.setting("LBCONACRCTD", "Y");
    db.setting("lbrcprnstyl", "S");
    screen->exitScreen();
    open();
    QStringList receipts;
    watchSecondStandardReceipt(receipts);
    press(Qt::Key_F11);
    // Preview 0 and a list holding just this receipt.
    EXPECT_EQ(receipts, QStringList{"R-00000005 [R-00000005] 0"});
    EXPECT_EQ(stored(), before);
}

TEST_F(AlternateBookingCommands, F11InTheEntryStateSavesFirstAndKeepsTheEntry) {
    db.setting("LBCONACRCTD", "Y");
    db.setting("lbrcprnstyl", "S");
    db.setting("lbrctAC", "Y");
    open();
    prompts.allowAnyMessage();
    click("ADD");
    enter("Text3", "meera");
    book("CBC");
    // Kept to prove that saving by F11 leaves the same screen object in place instead of reloading
    // it.
    QPointer<booking::frmnewAcceptTest> before = screen;
    QStringList receipts;
    watchSecondStandardReceipt(receipts);
    press(Qt::Key_F11);
    ASSERT_TRUE(screen->saved());
    EXPECT_EQ(screen.data(), before.data());
    EXPECT_TRUE(button("SAVE")->isEnabled());
    const QString receipt = db.value("select rctno from labm where labno = ?", {screen->labNo()});
    EXPECT_EQ(receipt, "R-00000006");  // after the stored booking's R-00000005
    EXPECT_EQ(receipts, QStringList{receipt + " [" + receipt + "] 0"});
    // A save that fails prints nothing.
    receipts.clear();
    // Emptying the five columns of row 1 leaves the booking without a test, so the next save is
    // refused.
    for (int col = 0; col < 5; ++col) grid()->setTextMatrix(1, col, "");
    press(Qt::Key_F11);
    EXPECT_FALSE(screen->saved());
    EXPECT_TRUE(receipts.isEmpty());
}

TEST_F(AlternateBookingCommands, TestOpensResultEntryForTheBookingAndReloadsOntoIt) {
    open();
    QPointer<booking::frmnewAcceptTest> first = screen;
    bool opened = false;
    testsupport::whenShown("performtest", [&](QWidget* w) {
        opened = true;
        // By the time result entry shows, the screen must be deleted, which makes the pointer
        // null, or at least hidden.
        EXPECT_FALSE(first && first->isVisible());
        QTest::keyClick(w, Qt::Key_Escape);
        if (w->isVisible()) w->close();
    });
    prompts.allowAnyMessage();
    click("TEST");
    settle();
    EXPECT_TRUE(opened);
    ASSERT_TRUE(screen);
    EXPECT_NE(screen.data(), first.data());
    EXPECT_EQ(screen->labNo(), "LB-0000001");
    // The booking was looked at, not saved again: its discount stays.
    EXPECT_EQ(db.value("select consa from labtest where labno = 'LB-0000001'"), "10");
}

TEST_F(AlternateBookingCommands, ABookingWithDiscountsOrTaxIsNotEditedHere) {
    db.setting("LBMDTEST", "Y");
    open();
    prompts.expectMessage(
        "The tests of lab no. LB-0000001 carry discounts or tax, which this screen does not keep. "
        "Please change it on the booking screen.");
    click("EDIT");
    EXPECT_FALSE(button("SAVE")->isEnabled());
    // The row is changed behind the open screen and the next click on Edit succeeds, so the check
    // reads the stored rows at the click.
    db.exec("update labtest set consa = 0");
    click("EDIT");
    EXPECT_TRUE(button("SAVE")->isEnabled());
}

TEST_F(AlternateBookingCommands, ACancelledBookingGetsResultEntrysOwnRefusal) {
    db.exec("update labm set cancellab = 1 where labno = 'LB-0000001'");
    open();
    prompts.expectMessage("This (LB-0000001) Lab no has been canceled, so it can't be Edit ");
    click("TEST");
    settle();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->labNo(), "LB-0000001");
}

}  // namespace
}  // namespace bookingtest
