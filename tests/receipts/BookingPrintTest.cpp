// The booking screen's Print and Slip as the start-up wires them: the services
// set by the shell's registration call the receipt dispatcher after the save.
#include <gtest/gtest.h>

#include "app/printing/repwinView.h"
#include "app/receipts/ReceiptDispatch.h"
#include "app/receipts/WIN4RCT.h"
#include "app/receipts/WINRCT.h"
#include "app/receipts/frmBookSlip.h"
#include "app/receipts/frmCrystalReceiptFormat.h"
#include "app/receipts/frmTaxinvoice.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "booking/ScreenFixture.h"
#include "support/LabDatabase.h"
#include "support/WhenShown.h"

namespace {

const QString kNotAvailable = QStringLiteral("Not available in this version");

// Drives the real booking screen with the shell's services registered, so a click on Print or Slip
// saves the booking and goes on to the receipt windows. The tests then look for the window that
// the style setting selects.
class BookingPrint : public bookingtest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        if (IsSkipped()) return;
        shell::RegisterShellWindows();
        // Saving and printing may raise messages that are not the subject here. They are let
        // through but still recorded, and ASaveThatFailsPrintsNothing reads them back.
        prompts.allowAnyMessage();
    }
    // Leaves a complete but unsaved booking on the screen. The name is needed because the save
    // refuses a booking without one.
    void newBooking(const QString& patient, const QString& name) {
        startBooking(patient);
        enter("Text3", name);
        book("CBC");
    }
    // The lab number the screen proposes beside its box, which the save gives the
    // booking where no other desk took it first.
    QString proposedLabNo() const {
        // Only the number is wanted, so the label's lead-in is removed. Read it before the click,
        // as the slip leaves the screen empty.
        return QString::fromStdString(text("lblproposedlabno"))
            .remove(QStringLiteral("Proposed: "));
    }
};

TEST_F(BookingPrint, PrintAndSlipAreAvailable) {
    open();
    for (const char* name : {"Cmdprint", "Cmdbookslip"}) {
        EXPECT_TRUE(c(name)->isEnabled()) << name;
        EXPECT_EQ(c(name)->toolTip(), "") << name;
    }
}

TEST_F(BookingPrint, PrintInTheWindowsStylesPreviewsTheReceiptInItsWindow) {
    testsupport::CreateDeclaredTables({"rformat", "COLLCENTRE", "printset", "PanelRate"});
    open();
    // Counting up from 60 gives the patients NEW61, NEW62 and NEW63, so each style prints the
    // booking of a new patient.
    int n = 60;
    for (const char* style : {"W", "R", "S"}) {
        // The style is set while the screen is already open, so it has to be read when Print is
        // clicked and not when the screen starts.
        db.setting("lbrcprnstyl", QString::fromLatin1(style));
        newBooking(QStringLiteral("NEW%1").arg(++n), "meera das");
        const QLatin1String s(style);
        QString shown;
        // The window is awaited by the name that belongs to the style, and the callback must be in
        // place before the click that opens it.
        testsupport::whenShown(
            s == QLatin1String("R")   ? "WIN4RCT"
            : s == QLatin1String("S") ? "frmCrystalReceiptFormat"
                                      : "WINRCT",
            [&](QWidget* w) {
                // The cast gives null for the classes that do not match, so only the window that
                // really opened fills in the number.
                if (auto* f = qobject_cast<receipts::WIN4RCT*>(w)) shown = f->receiptNo();
                if (auto* f = qobject_cast<receipts::WINRCT*>(w)) shown = f->receiptNo();
                if (auto* f = qobject_cast<receipts::frmCrystalReceiptFormat*>(w))
                    shown = f->receiptNo();
                // Closing the preview lets the click return, and the checks after it can run.
                w->close();
            });
        click("Cmdprint");
        const QString receiptNo = QString::fromStdString(text("trectno"));
        // The number must not be empty, or the comparison below would also hold when no window had
        // appeared.
        ASSERT_FALSE(receiptNo.isEmpty()) << style;
        EXPECT_EQ(shown, receiptNo) << style;
        // The name typed in small letters comes back capitalised. The booking stays on the screen
        // after printing, with Save disabled as it has been saved.
        EXPECT_EQ(text("Text3"), "Meera Das");
        EXPECT_FALSE(c("cmdsave")->isEnabled());
    }
}

TEST_F(BookingPrint, PrintInTheTaxInvoiceStyleShowsTheInvoiceOfTheBooking) {
    testsupport::CreateDeclaredTables({"Companysetting", "CONSMAST"});
    db.setting("lbrcprnstyl", "T");
    open();
    newBooking("NEW70", "meera das");
    // The number is taken before the click and must match the invoice's afterwards, which ties the
    // window to this booking.
    const QString labNo = proposedLabNo();
    ASSERT_FALSE(labNo.isEmpty());
    click("Cmdprint");
    receipts::frmTaxinvoice* invoice = nullptr;
    // The invoice is still open when the click returns, so it is sought among the top-level
    // widgets instead of being handled in a callback.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<receipts::frmTaxinvoice*>(w); t && t->isVisible()) invoice = t;
    ASSERT_NE(invoice, nullptr);
    EXPECT_EQ(invoice->invoice().labNo, labNo);
    ASSERT_TRUE(invoice->invoice().report);
    EXPECT_FALSE(c("cmdsave")->isEnabled());
    invoice->close();
    // A deletion put off with deleteLater waits for the event loop. Sending those events here
    // carries it out before the next test looks through the top-level widgets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(BookingPrint, PrintInTheDraftStyleOpensTheReceiptInThePageWindow) {
    db.setting("lbrcprnstyl", "D");
    db.exec("insert into dosformat (rcthd1, rctft1) values ('CITY LABORATORY', 'Thank you')");
    open();
    newBooking("NEW50", "meera das");
    const QString labNo = proposedLabNo();
    ASSERT_FALSE(labNo.isEmpty());
    click("Cmdprint");
    printing::repwinView* view = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<printing::repwinView*>(w)) view = v;
    // If no page window was found, the recorded messages usually tell why the print stopped, so
    // they are shown with the failure.
    ASSERT_NE(view, nullptr) << prompts.messages().join("|").toStdString();
    EXPECT_EQ(view->pageCount(), 1);
    // Print keeps the saved booking on the screen with its lab number, unlike Slip, which empties
    // it.
    EXPECT_EQ(text("txtlabno"), labNo.toStdString());
    EXPECT_FALSE(c("cmdsave")->isEnabled());
    // The test deletes the page window itself, so that no later search through the top-level
    // widgets finds it.
    delete view;
}

TEST_F(BookingPrint, ASaveThatFailsPrintsNothing) {
    db.setting("lbrcprnstyl", "W");
    open();
    startBooking("NEW30");
    book("CBC");
    click("Cmdprint");
    click("Cmdbookslip");
    // One refusal comes from Print and one from Slip: each tries its own save, and the missing
    // name stops both before any window opens.
    EXPECT_EQ(prompts.messages(), QStringList(2, "Please enter the patient's Name."));
    EXPECT_EQ(db.value("select count(*) from labm where pcode = 'NEW30'"), "0");
}

TEST_F(BookingPrint, SlipSavesTheBookingAndOpensTheSlipOfItsStyleOnAnEmptyScreen) {
    testsupport::CreateDeclaredTables({"printset", "PanelRate", "BookSlipFormat"});
    open();
    int n = 0;
    for (const char* style : {"Normal", "FOURINCH"}) {
        // The two styles run over the same open screen, so the second round also shows that a new
        // booking can be started after a slip.
        db.setting("BSlipstyle", QString::fromLatin1(style));
        newBooking(QStringLiteral("NEW4%1").arg(++n), "ravi kumar");
        const QString labNo = proposedLabNo();
        ASSERT_FALSE(labNo.isEmpty());
        click("Cmdbookslip");
        const QString name =
            n == 1 ? QStringLiteral("frmBookSlip") : QStringLiteral("frm4inchBookingSlip");
        // Both slips are of the same class and differ in object name and title, so the name is
        // compared before the cast.
        receipts::frmBookSlip* slip = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                slip = qobject_cast<receipts::frmBookSlip*>(w);
        ASSERT_NE(slip, nullptr) << name.toStdString();
        EXPECT_EQ(slip->slip().labNo, labNo);
        EXPECT_EQ(slip->windowTitle(), n == 1 ? "Booking Slip" : "Booking Slip 4 Inch");
        // The booking is in the database exactly once under the proposed number, although the
        // screen has already been emptied.
        EXPECT_EQ(db.value("select count(*) from labm where labno = ?", {labNo}), "1");
        EXPECT_EQ(text("txtlabno"), "");
        EXPECT_TRUE(screen->isVisible());
        // Escape closes the slip; the deferred deletion is then carried out, so the next round
        // cannot find the old window.
        QTest::keyClick(slip, Qt::Key_Escape);
        EXPECT_FALSE(slip->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// In the program the booking screen lives in the main window and closes and opens
// again there after the slip opened: the slip belongs to the main window, in front
// of it, where a window of its own could come up behind it.
TEST_F(BookingPrint, TheSlipBelongsToTheMainWindowItOpensOver) {
    testsupport::CreateDeclaredTables({"printset", "PanelRate", "BookSlipFormat"});
    shell::MDIForm1 frame;
    frame.show();
    QApplication::setActiveWindow(&frame);
    // A window becomes active only after the window system has answered, so the test waits for it
    // before the booking starts.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    open();
    // The screen is handed to the main window, as it is in the program, before the slip is asked
    // for.
    frame.addChild(screen);
    newBooking(QStringLiteral("NEW51"), "ravi kumar");
    click("Cmdbookslip");
    receipts::frmBookSlip* slip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<receipts::frmBookSlip*>(w); s && s->isVisible()) slip = s;
    ASSERT_NE(slip, nullptr);
    EXPECT_EQ(slip->parentWidget(), &frame);
    // The slip has the main window as its parent and is still a window of its own: it stays in
    // front of its owner without being embedded in it.
    EXPECT_TRUE(slip->isWindow());
    EXPECT_TRUE(screen->isVisible());
    QTest::keyClick(slip, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
