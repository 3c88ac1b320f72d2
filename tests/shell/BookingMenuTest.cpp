// The booking screen reached as the front desk reaches it: the main menu's
// Accept Test Booking entry (and the welcome screen's button that runs it), with
// the department chooser first where the settings ask for it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/booking/BookingServices.h"
#include "app/booking/frmAcceptTest.h"
#include "app/core/AppState.h"
#include "app/core/SettingCatalogues.h"
#include "app/core/Settings.h"
#include "app/core/schema/EnsureSchema.h"
#include "app/shell/Form1.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

// Runs the real main window over a fresh local database with two departments and a manager logged
// in. The tests open booking screens through the menu, find them again with screens(), and work
// their controls by object name.
class BookingMenu : public ::testing::Test {
protected:
    void SetUp() override {
        core::app().sharedConnection = folder.openLocalDatabase();
        core::app().databaseType = "ACCESS";
        // The tables must exist before the setting definitions are added, and the definitions must
        // be in place before the settings are loaded.
        core::EnsureSchema();
        core::DefineGeneralSettings();
        core::DefineLabSettings();
        core::LoadSettings();
        // The F11 test stores its rights under this same user name. With another name here, its
        // userperm row would belong to somebody else.
        core::app().currentUserName = "FRONTDESK";
        core::app().currentUserRole = "MANAGER";
        shell::RegisterShellWindows();
        core::SharedConnection().execute(
            "insert into dept (code, name) values ('HAEM', 'Haematology')");
        core::SharedConnection().execute(
            "insert into dept (code, name) values ('BIO', 'Biochemistry')");
    }
    void TearDown() override {
        // The F11 test puts in a function that refers to its own local list. It has to be removed,
        // because the services outlive that list.
        booking::bookingServices().printReceipts = nullptr;
        core::app().sharedConnection.reset();
        core::app().currentUserRole.clear();
    }
    // The booking screens open in the main window.
    static QList<booking::frmAcceptTest*> screens(shell::MDIForm1& w) {
        QList<booking::frmAcceptTest*> found;
        for (QMdiSubWindow* sub : w.mdiArea()->subWindowList())
            if (auto* s = qobject_cast<booking::frmAcceptTest*>(sub->widget())) found << s;
        return found;
    }

    testsupport::TempProgramFolder folder;
    // A member and not a local, so it is in place from before SetUp until after TearDown.
    testsupport::ScriptedPrompter prompts;
};

TEST_F(BookingMenu, AcceptTestOpensANewBookingScreenEachTime) {
    shell::MDIForm1 w;
    w.show();
    // A booking number left over as if another screen had asked for it to be reopened. The menu
    // has to clear it and open an empty screen.
    booking::frmAcceptTest::reopenlabno() = "LB-0000099";
    shell::Form1 welcome(&w);
    welcome.show();
    auto* button = welcome.findChild<QPushButton*>("Command1");
    // A click sent to a disabled button does nothing, so this is checked first to keep a later
    // wrong count from being puzzling.
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    w.runMenu("mnuaccpttest");
    const auto open = screens(w);
    // One screen from the button and one from the menu entry. A second call must not bring the
    // first screen back to the front instead.
    ASSERT_EQ(open.size(), 2);
    EXPECT_NE(open[0], open[1]);
    EXPECT_EQ(open[0]->windowTitle(), "Test Booking");
    // No department was asked for, so the screen is not limited to one.
    EXPECT_EQ(open[0]->dcodeforSelection(), "");
    for (const char* name : {"Text3", "tconcauth", "tconcdescr", "tconcp"})
        EXPECT_FALSE(open[0]->findChild<QWidget*>(name)->isEnabled()) << name;
    // The menu never reopens a booking left by another screen.
    EXPECT_EQ(booking::frmAcceptTest::reopenlabno(), "");
}

// Closing the program with a booking half typed asks what the booking's Esc
// asks; No keeps the program running and the booking as it was.
TEST_F(BookingMenu, ClosingTheProgramAsksBeforeAHalfTypedBookingIsLost) {
    int goodByes = 0;
    // The dialog function is shared by the whole program. It is kept here and put back at the end,
    // because the replacement refers to this test's counter.
    auto keep = shell::MDIForm1::goodByeDialog();
    shell::MDIForm1::goodByeDialog() = [&goodByes](QWidget*) {
        ++goodByes;
        // False lets the closing go on: the second close below succeeds with this answer.
        return false;
    };
    shell::MDIForm1 w;
    w.show();
    w.runMenu("mnuaccpttest");
    // value(0) gives a null pointer for an empty list where an index would stop the program, so
    // the check below can report it.
    auto* screen = screens(w).value(0);
    ASSERT_NE(screen, nullptr);
    // The patient fields are disabled until Add starts an entry.
    QTest::mouseClick(screen->findChild<QPushButton*>("CMDADD"), Qt::LeftButton);
    auto* name = screen->findChild<QLineEdit*>("Text3");
    name->setText("Half Typed");
    prompts.expectMessage("Close the screen without saving the booking?", ui::No);
    EXPECT_FALSE(w.close());
    EXPECT_EQ(prompts.messages().last(), "Close the screen without saving the booking?");
    EXPECT_TRUE(w.isVisible());
    // The booking's question comes before the good-bye dialog, so a No there means the dialog is
    // not reached.
    EXPECT_EQ(goodByes, 0);
    ASSERT_EQ(screens(w).size(), 1);
    EXPECT_EQ(name->text(), "Half Typed");
    // Save still being enabled shows that the entry is open, and not just that its text is still
    // on view.
    EXPECT_TRUE(screen->findChild<QPushButton*>("cmdsave")->isEnabled());
    prompts.expectMessage("Close the screen without saving the booking?", ui::Yes);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(goodByes, 1);
    shell::MDIForm1::goodByeDialog() = keep;
}

TEST_F(BookingMenu, DepartmentIsChosenFirstWhenTheSettingsAskForIt) {
    // Stored before the menu runs, since the setting is what brings up the chooser.
    core::SaveSetting("LBRQCAT", "Y");
    shell::MDIForm1 w;
    w.show();
    // The modal chooser keeps runMenu from returning, so the code that answers it has to be queued
    // beforehand. It runs inside the chooser's own event loop.
    QTimer::singleShot(100, [] {
        auto* chooser = QApplication::activeModalWidget();
        ASSERT_NE(chooser, nullptr);
        auto* list = chooser->findChild<QListWidget*>("List1");
        ASSERT_NE(list, nullptr);
        // The list shows the names in capitals, though the table holds "Biochemistry". The screen
        // must then receive the department's code, BIO.
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == "BIOCHEMISTRY") list->setCurrentRow(i);
        QTest::mouseClick(chooser->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    });
    w.runMenu("mnuaccpttest");
    const auto open = screens(w);
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0]->dcodeforSelection(), "BIO");
}

TEST_F(BookingMenu, F11PrintsAViewedBookingAgainAndSavesItOnlyWithTheModifyRight) {
    auto& conn = core::SharedConnection();
    conn.execute("insert into patient (code, name) values ('P0000009', 'Anil Joshi')");
    conn.execute(
        "insert into testlib (code, name, dcode, rate, grp, ismain) values "
        "('CBC', 'Complete Blood Count', 'HAEM', 200, 'CBC', 'Y')");
    conn.execute("insert into testlibtr (mcode, scode, sno) values ('CBC', 'CBC', 1)");
    conn.execute(
        "insert into labm (labno, pcode, patname, rctno, cashval, paid, tdate, ismodified) "
        "values ('LB-0000001', 'P0000009', 'Anil Joshi', 'R-00000001', 'CASH', 200, ?, 0)",
        {base::DateTime::fromParts(2024, 3, 4, 10, 0)});
    conn.execute(
        "insert into labtest (labno, pcode, tcode, bcode, rate, dcode, booksno) values "
        "('LB-0000001', 'P0000009', 'CBC', 'CBC', 200, 'HAEM', 1)");
    // A clerk who may book but not change bookings.
    core::app().currentUserRole = "CLERK";
    conn.execute(
        "insert into userperm (username, actcode, allowview, allowadd, allowmod, allowdel) "
        "values ('FRONTDESK', 'AT', 'Y', 'Y', 'N', 'N')");
    // The receipt printer is a later subsystem's: a stand-in keeps the receipts asked for.
    QStringList printed;
    // Keeps the first receipt number and the lab number of each call, joined by a slash, so one
    // comparison checks how often it printed and what.
    booking::bookingServices().printReceipts = [&](const QString& first, const QString&, bool,
                                                   const QString&, const QString& labNo) {
        printed << first + "/" + labNo;
    };
    shell::MDIForm1 w;
    w.show();
    w.runMenu("mnuaccpttest");
    auto* screen = screens(w).value(0);
    ASSERT_NE(screen, nullptr);
    QApplication::setActiveWindow(&w);
    // Keyboard focus takes effect only in the active window, so the test waits for that before it
    // gives the Exit button the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Shows the one stored booking for viewing. Add is not pressed, so nothing is being entered
    // when F11 arrives.
    screen->nextbtn();
    auto* exit = screen->findChild<QPushButton*>("cmdexit");
    exit->setFocus();
    // The key goes to a button, not to the screen itself, so this also checks that F11 works from
    // whichever control has the keyboard.
    QTest::keyClick(exit, Qt::Key_F11);
    EXPECT_EQ(printed, QStringList{"R-00000001/LB-0000001"});
    // A save posts the booking's vouchers.
    auto vouchers = [&] {
        return conn.query("select count(*) from accounts where refno = 'LB-0000001'")
            .value(0)
            .toDouble();
    };
    EXPECT_EQ(vouchers(), 0) << "printed without saving";
    // The screen stays open, so the second F11 has to notice the changed right by itself.
    conn.execute("update userperm set allowmod = 'Y'");
    QTest::keyClick(exit, Qt::Key_F11);
    EXPECT_EQ(printed.size(), 2);
    EXPECT_GT(vouchers(), 0) << "saved before printing";
}

}  // namespace
