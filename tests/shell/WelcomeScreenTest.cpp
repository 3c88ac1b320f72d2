// The welcome screen as a user meets it in the main window: its buttons run the
// main menu's entries (fake screens registered here), with the entries' checks
// and the user's menu rights.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <array>

#include "app/core/AppState.h"
#include "app/core/SettingCatalogues.h"
#include "app/core/Settings.h"
#include "app/core/schema/EnsureSchema.h"
#include "app/core/settings/frmPassform.h"
#include "app/shell/Form1.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/Rights.h"
#include "app/shell/Startup.h"
#include "app/shell/WelcomeWindows.h"
#include "app/shell/frmutil.h"
#include "platform/base/DateTime.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

namespace {

using base::Value;

// The entries the welcome screen and the utility panel run.
const char* const kEntries[] = {"mnuaccpttest", "mnuperftest",       "mnuprntrep",
                                "Mnutotcoll",   "mnumaster",         "mnuservicerates",
                                "mnurepset",    "mnulinktowhatsapp", "mnulogfile"};

// Each test drives the welcome screen against a temporary database. Menu actions, screen openers,
// the good-bye dialog and the link opener are static, so SetUp replaces them with recorders that
// fill ran, opened and goodByes, and TearDown puts the kept ones back. Tests create their windows
// themselves, often after changing the role, a setting or a registration that the new window is to
// see.
class Welcome : public ::testing::Test {
protected:
    void SetUp() override {
        // The connection comes first because the schema and settings calls below work on the
        // database.
        core::app().sharedConnection = folder.openLocalDatabase();
        core::app().databaseType = "ACCESS";
        core::app().versionText = "31.8";
        // With both figures at 0 neither warning appears, so a test that is not about warnings
        // starts with a plain screen.
        core::app().databaseSizeMB = 0;
        core::app().freeDiskSpaceMB = 0;
        core::EnsureSchema();
        core::DefineLabSettings();
        core::EnsureSettings(shell::WelcomeSettingDefinitions());
        core::LoadSettings();
        core::app().currentUserName = "ASHA";
        core::app().currentUserRole = "MANAGER";
        // The welcome screen of a program that registered no screen of another part
        // and only the entries the tests count.
        keepActions = shell::MDIForm1::menuActions();
        keepScreens = shell::Form1::screens();
        // Cleared only after both tables have been copied; otherwise TearDown would restore empty
        // ones.
        shell::MDIForm1::menuActions().clear();
        shell::Form1::screens().clear();
        for (const char* e : kEntries)
            shell::MDIForm1::registerMenuAction(e, [this, e](shell::MDIForm1*) { ran << e; });
        keepGoodBye = shell::MDIForm1::goodByeDialog();
        // Counts the call and returns false, which lets the main window go on closing, as the exit
        // test relies on.
        shell::MDIForm1::goodByeDialog() = [this](QWidget*) {
            ++goodByes;
            return false;
        };
        keepOpener = shell::Form1::urlOpener();
        // Records the address and reports success, so no browser starts during the tests.
        shell::Form1::urlOpener() = [this](const QUrl& u) {
            opened << u.toString();
            return true;
        };
    }
    void TearDown() override {
        // The recorders hold this fixture's pointer, so they must be out of the static tables
        // before it is destroyed.
        shell::MDIForm1::menuActions() = keepActions;
        shell::Form1::screens() = keepScreens;
        shell::MDIForm1::goodByeDialog() = keepGoodBye;
        shell::Form1::urlOpener() = keepOpener;
        core::app().sharedConnection.reset();
        core::app().currentUserRole.clear();
        core::app().databaseSizeMB = 0;
        core::app().freeDiskSpaceMB = 0;
    }
    // ASSERT_NE cannot be used in a function that returns a value, so a missing button is reported
    // by name and null is returned.
    QPushButton* button(shell::Form1& f, const char* name) {
        auto* b = f.findChild<QPushButton*>(name);
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    QLabel* label(shell::Form1& f, const char* name) {
        auto* l = f.findChild<QLabel*>(name);
        EXPECT_NE(l, nullptr) << name;
        return l;
    }
    // Adds a rights row for ASHA, the user set in SetUp. An open window follows it only after
    // ApplyMenuRights has been called.
    void hideForUser(const char* control) {
        core::SharedConnection().execute("insert into menuitem (code, name) values (?, ?)",
                                         {Value("ASHA"), Value(control)});
    }

    testsupport::TempProgramFolder folder;
    // Any message nobody expected fails the test rather than waiting on a box.
    testsupport::ScriptedPrompter noOtherPrompts;
    QStringList ran;
    QStringList opened;
    int goodByes = 0;
    std::function<bool(QWidget*)> keepGoodBye;
    std::function<bool(const QUrl&)> keepOpener;
    QHash<QString, shell::MDIForm1::MenuAction> keepActions;
    QHash<QString, shell::Form1::ScreenOpener> keepScreens;
};

TEST_F(Welcome, ButtonsRunTheirMenuEntries) {
    struct Case {
        const char* button;
        const char* entry;
    };
    constexpr std::array<Case, 6> cases{{{"Command1", "mnuaccpttest"},
                                         {"Command2", "mnuperftest"},
                                         {"Command3", "mnuprntrep"},
                                         {"Command4", "Mnutotcoll"},
                                         {"Command8", "mnumaster"},
                                         {"cmdwhatsApp", "mnulinktowhatsapp"}}};
    shell::MDIForm1 w;
    shell::Form1 f(&w);
    f.show();
    for (const Case& c : cases) {
        ran.clear();
        QPushButton* b = button(f, c.button);
        // A disabled button ignores clicks, so stopping here names the real cause instead of
        // reporting an empty list.
        ASSERT_TRUE(b->isEnabled()) << c.button;
        QTest::mouseClick(b, Qt::LeftButton);
        // Comparing the whole list shows that the entry ran once and that nothing else ran with
        // it.
        EXPECT_EQ(ran, QStringList{c.entry}) << c.button;
    }
    // F3 and its label run "Search For Test".
    ran.clear();
    // The key goes to a button rather than to the form, so F3 has to work while a button has the
    // focus. One run comes from the key and one from the label, hence the entry twice.
    QTest::keyClick(button(f, "Command2"), Qt::Key_F3);
    QTest::mouseClick(label(f, "Label5"), Qt::LeftButton);
    EXPECT_EQ(ran, (QStringList{"mnuservicerates", "mnuservicerates"}));
}

TEST_F(Welcome, ScreensOfOtherPartsOpenOnlyWhenRegistered) {
    shell::MDIForm1 w;
    {
        // This form is built before any screen is registered and goes away before the next one is
        // built. The same main window then serves a form that finds the screens registered.
        shell::Form1 f(&w);
        for (const char* name : {"Command7", "Command11", "Command12"}) {
            EXPECT_FALSE(button(f, name)->isEnabled()) << name;
            EXPECT_EQ(button(f, name)->toolTip(), "Not available in this version");
        }
        EXPECT_FALSE(label(f, "lblUp")->isEnabled());
    }
    for (const char* screen :
         {"frmmaintainMasters", "frmsuggestion", "frmWizard", "frmupdatecorvantis"})
        shell::Form1::registerScreen(screen, [this, screen](shell::MDIForm1*) { ran << screen; });
    shell::Form1 f(&w);
    f.show();
    for (const char* name : {"Command7", "Command11", "Command12"})
        QTest::mouseClick(button(f, name), Qt::LeftButton);
    QTest::mouseClick(label(f, "lblUp"), Qt::LeftButton);
    // The order is that of the clicks, which ties each control to its screen: Command7 to the
    // first name, lblUp to the last.
    EXPECT_EQ(ran, (QStringList{"frmmaintainMasters", "frmsuggestion", "frmWizard",
                                "frmupdatecorvantis"}));
}

TEST_F(Welcome, ManagerOnlyButtonsRefuseAPlainUser) {
    core::app().currentUserRole = "USER";
    // Command7 and Command12 are disabled without these screens, and a disabled button would
    // ignore the click instead of showing the refusal.
    for (const char* screen : {"frmmaintainMasters", "frmWizard"})
        shell::Form1::registerScreen(screen, [this, screen](shell::MDIForm1*) { ran << screen; });
    shell::MDIForm1 w;
    shell::Form1 f(&w);
    f.show();
    const char* managerOnly[] = {"Command3", "Command4",  "Command5",   "Command6",
                                 "Command7", "Command12", "cmdwhatsApp"};
    testsupport::ScriptedPrompter prompts;
    for (const char* name : managerOnly) {
        // One expectation per click, so each button has to give its own refusal.
        prompts.expectMessage("You need Manager password to access this option");
        QTest::mouseClick(button(f, name), Qt::LeftButton);
    }
    // Nothing pending means that every expected refusal was really shown.
    EXPECT_FALSE(prompts.pending());
    EXPECT_TRUE(ran.isEmpty()) << ran.join(",").toStdString();
    // The same user's everyday buttons work.
    QTest::mouseClick(button(f, "Command2"), Qt::LeftButton);
    EXPECT_EQ(ran, QStringList{"mnuperftest"});
    // An administrator passes the manager check.
    core::app().currentUserRole = "ADMIN";
    // The form was built while the role was USER, so this passes only if the role is read at the
    // click. ran is not cleared, which is why the earlier entry is expected again.
    QTest::mouseClick(button(f, "cmdwhatsApp"), Qt::LeftButton);
    EXPECT_EQ(ran, (QStringList{"mnuperftest", "mnulinktowhatsapp"}));
}

TEST_F(Welcome, ButtonsFollowTheMenuRightsAppliedAfterTheScreenOpened) {
    core::app().currentUserRole = "USER";
    // The registration of Print Reports is taken away: that entry is not in this version.
    shell::MDIForm1::menuActions().remove("mnuprntrep");
    shell::MDIForm1 w;
    shell::Form1 f(&w);
    EXPECT_TRUE(button(f, "Command1")->isEnabled());
    EXPECT_TRUE(button(f, "Command2")->isEnabled());
    EXPECT_FALSE(button(f, "Command3")->isEnabled());
    EXPECT_EQ(button(f, "Command3")->toolTip(), "Not available in this version");
    hideForUser("mnutests");     // the whole Booking group
    hideForUser("mnuperftest");  // one entry
    // The form is already open, so the rights applied to the main window have to reach its buttons
    // too. Command1 goes off although only its group is hidden, Command2 through its group and its
    // own entry, and Command8 shows that other buttons are left alone.
    shell::ApplyMenuRights(&w);
    EXPECT_FALSE(button(f, "Command1")->isEnabled());
    EXPECT_FALSE(button(f, "Command2")->isEnabled());
    EXPECT_TRUE(button(f, "Command8")->isEnabled());
}

TEST_F(Welcome, ReportSettingsOpenWhereverTheirWindowIsBuilt) {
    int shown = 0;
    core::SetReportSettingsWindowHook([&] { ++shown; });
    shell::MDIForm1::menuActions().remove("mnurepset");
    {
        // Both windows of this block are gone before the entry is registered; the second main
        // window below is built with the entry in place.
        shell::MDIForm1 w;
        shell::Form1 f(&w);
        EXPECT_FALSE(button(f, "Command6")->isEnabled());
    }
    // The report settings register their menu entry; an ADMIN, who has no Settings
    // group, still opens them from here.
    shell::MDIForm1::registerMenuAction("mnurepset",
                                        [](shell::MDIForm1*) { core::OpenReportSettings(); });
    core::app().currentUserRole = "ADMIN";
    shell::MDIForm1 w;
    shell::Form1 f(&w);
    f.show();
    ASSERT_TRUE(button(f, "Command6")->isEnabled());
    QTest::mouseClick(button(f, "Command6"), Qt::LeftButton);
    // The count shows that the click went through the menu entry and OpenReportSettings to the
    // hook, once.
    EXPECT_EQ(shown, 1);
    shell::MDIForm1::menuActions().remove("mnurepset");
    // The hook refers to the local variable shown, and TearDown does not reset it, so it has to be
    // cleared before the test returns.
    core::SetReportSettingsWindowHook({});
}

TEST_F(Welcome, RightClickPopsUpTheMainMenuGroup) {
    core::app().currentUserRole = "USER";
    shell::MDIForm1 w;
    w.show();
    shell::Form1 f(&w);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Presses the right button, takes whatever pop-up is open, closes it so that the next call
    // starts without one, and returns it, or null if none opened. The press must return while the
    // menu is still open, so a menu run by a blocking exec() would hang here. The pointer is
    // compared with the main window's own group, so a copy of the menu would not pass.
    auto popupAfterRightClick = [&](const char* name) -> QWidget* {
        QTest::mousePress(button(f, name), Qt::RightButton);
        QWidget* p = QApplication::activePopupWidget();
        if (p) p->close();
        return p;
    };
    // "Masters" is disabled for this version (no launcher registered) and refuses the
    // user, yet its right click offers the Masters group.
    EXPECT_FALSE(button(f, "Command7")->isEnabled());
    EXPECT_EQ(popupAfterRightClick("Command7"), w.menuGroup("mnumast"));
    EXPECT_EQ(popupAfterRightClick("Command1"), w.menuGroup("mnutests"));
    EXPECT_EQ(popupAfterRightClick("Command5"), w.menuGroup("mnuutils"));
    for (const char* none :
         {"Command2", "Command6", "Command8", "Command9", "Command11", "Command12", "cmdwhatsApp"})
        EXPECT_EQ(popupAfterRightClick(none), nullptr) << none;
    // A right click only offers the menu; it must not run the button's own entry as well.
    EXPECT_TRUE(ran.isEmpty());
    // A group hidden by the user's menu rights does not come back as a pop-up.
    hideForUser("mnutests");
    shell::ApplyMenuRights(&w);
    EXPECT_EQ(popupAfterRightClick("Command1"), nullptr);
}

TEST_F(Welcome, LoadShowsSizeAndDiskWarnings) {
    struct Case {
        const char* type;
        double sizeMB;
        double freeMB;
        const char* sizeText;  // nullptr: no size warning
        bool diskWarning;
    };
    // The size is shown as MB / 1024 with two decimals: 1600 / 1024 = 1.5625 gives 1.56 and 1537 /
    // 1024 gives 1.50. Exactly 1536 MB, or 1.5 GB, gives no warning yet. The disk warning comes at
    // 499 MB free but not at 500, and not at 0, which counts as unmeasured. The MYSQL row has 499
    // MB free and still gets none.
    constexpr std::array<Case, 6> cases{{
        {"ACCESS", 1536, 500, nullptr, false},
        {"ACCESS", 1600, 499,
         "Your database Size is 1.56 GB and after 2 GB it may be corrupt..Click here to "
         "take backup and compress",
         true},
        {"ACCESS", 1537, 0, "Your database Size is 1.50 GB", false},
        {"ACCESS", 100, 1, nullptr, true},
        {"MYSQL", 0, 499, nullptr, false},
        {"ACCESS", 0, 0, nullptr, false},  // a connection file: nothing measured
    }};
    shell::MDIForm1 w;
    for (const Case& c : cases) {
        core::app().databaseType = c.type;
        core::app().databaseSizeMB = c.sizeMB;
        core::app().freeDiskSpaceMB = c.freeMB;
        // Built anew for each row, because the three values set above have to be in place when the
        // screen loads.
        shell::Form1 f(&w);
        QLabel* size = label(f, "lblDbSizeMsg");
        // The form is never shown here, so isVisible() would be false for every label; isHidden()
        // tells whether the label itself was hidden.
        EXPECT_EQ(!size->isHidden(), c.sizeText != nullptr) << c.sizeMB;
        if (c.sizeText) {
            // Only the beginning is compared, so the 1537 MB row can leave out the rest of the
            // sentence.
            EXPECT_TRUE(size->text().startsWith(c.sizeText)) << size->text().toStdString();
        }
        // Without a disk warning this label has an empty text; unlike the size label, it is not
        // checked for being hidden.
        EXPECT_EQ(label(f, "lblDiskspaceMsg")->text(),
                  c.diskWarning ? "Low Disk Space ,Check your harddisk space.." : "")
            << c.freeMB;
        EXPECT_FALSE(label(f, "lblUp")->isHidden());
    }
}

TEST_F(Welcome, ShowsTodayTheVersionAndTheDaysBookings) {
    auto& conn = core::SharedConnection();
    const base::DateTime today = base::DateTime::today();
    // The time of day is given as a fraction of a day: 0.4 is 09:36 today, -0.1 is 21:36
    // yesterday, and 1 is midnight tomorrow, the first moment that no longer counts.
    const auto add = [&](const char* labno, const base::DateTime& when, double amt,
                         Value cancelled) {
        conn.execute("insert into LabM (labno, tdate, amt, CancelLab) values (?, ?, ?, ?)",
                     {Value(labno), Value(when), Value(amt), cancelled});
    };
    add("1", today.addDays(0.4), 1200.5, Value::null());
    add("2", today.addDays(0.9), 100, Value(0));
    add("3", today.addDays(0.5), 999, Value(1));       // cancelled
    add("4", today.addDays(-0.1), 50, Value::null());  // yesterday
    add("5", today.addDays(1), 70, Value::null());     // tomorrow
    shell::MDIForm1 w;
    {
        shell::Form1 f(&w);
        EXPECT_EQ(label(f, "datecap")->text(), today.format("dd/MMM/yyyy"));
        EXPECT_EQ(label(f, "VERCAP")->text(), "31.8");
        EXPECT_EQ(label(f, "Label4")->text(), "Today's  Date:");
        EXPECT_EQ(label(f, "Label1")->text(), "Right Click on the Buttons for Additional Options");
        // Bookings 1 and 2 make 1200.50 + 100 = 1300.50. A CancelLab of null or 0 counts and 1
        // does not, and the bookings of the other days stay out.
        EXPECT_EQ(label(f, "AmtCap")->text(), "1,300.50");
        EXPECT_FALSE(label(f, "AmtCap")->isHidden());
        // A booking saved later in the day shows when the screen is in sight again,
        // and its timer keeps the amount up to date meanwhile.
        f.show();
        add("6", today.addDays(0.6), 200, Value::null());
        f.hide();
        f.show();
        // 1300.50 + 200: hiding and showing the form was enough to read the bookings again.
        EXPECT_EQ(label(f, "AmtCap")->text(), "1,500.50");
        add("7", today.addDays(0.7), 10, Value::null());
        auto* timer = f.findChild<QTimer*>("Timer1");
        ASSERT_NE(timer, nullptr);
        // Checked separately, because firing the signal by hand below would work with a stopped
        // timer too.
        EXPECT_TRUE(timer->isActive());
        // Fires the timer without waiting for its interval. The direct connection runs the refresh
        // before the next line, which then expects 1500.50 + 10.
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
        EXPECT_EQ(label(f, "AmtCap")->text(), "1,510.50");
    }
    // Only an exact "N" hides the booking amount.
    for (const char* value : {"n", "", "N"}) {
        core::SaveSetting("lbshowrev", Value(value));
        // A new form for each value, so the setting saved just before is the one it loads. Label2
        // has to be hidden and shown together with the amount.
        shell::Form1 f(&w);
        const bool hidden = QString(value) == "N";
        EXPECT_EQ(label(f, "Label2")->isHidden(), hidden) << value;
        EXPECT_EQ(label(f, "AmtCap")->isHidden(), hidden) << value;
    }
}

// A screen opened yesterday and left open over midnight shows the day it is now,
// at its timer and whenever it comes back into sight, the booking amount or none.
TEST_F(Welcome, TheDayShownFollowsTheClockPastMidnight) {
    const QString today = base::DateTime::today().format("dd/MMM/yyyy");
    const QString yesterday = base::DateTime::today().addDays(-1).format("dd/MMM/yyyy");
    shell::MDIForm1 w;
    for (const char* amount : {"Y", "N"}) {
        SCOPED_TRACE(amount);
        // Both values are tried because the date must move on even when the amount is hidden and
        // there is no sum to refresh.
        core::SaveSetting("lbshowrev", Value(amount));
        shell::Form1 f(&w);
        f.show();
        // As it stood at midnight.
        label(f, "datecap")->setText(yesterday);
        auto* timer = f.findChild<QTimer*>("Timer1");
        ASSERT_NE(timer, nullptr);
        EXPECT_TRUE(timer->isActive());
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
        EXPECT_EQ(label(f, "datecap")->text(), today);
        // Set back to yesterday so that showing the form has to correct the date by itself,
        // without help from the timer above.
        label(f, "datecap")->setText(yesterday);
        f.hide();
        f.show();
        EXPECT_EQ(label(f, "datecap")->text(), today);
    }
}

TEST_F(Welcome, SizeWarningOffersBackupAndCompactionAndTheProgramGoesOn) {
    // Above the warning limit and set before the form is built, so the label is there to be
    // clicked.
    core::app().databaseSizeMB = 1600;
    int ends = 0;
    auto keepEnd = shell::Form1::programEnd();
    // Counts the calls instead of ending the program. The lambda refers to the local variable ends
    // and TearDown does not restore this hook, so the last line of the test puts the kept one
    // back.
    shell::Form1::programEnd() = [&] { ++ends; };
    shell::MDIForm1 w;
    shell::Form1 f(&w);
    f.show();
    QLabel* size = label(f, "lblDbSizeMsg");
    {
        // Each click has its own prompter in its own block, so the answers for one click cannot be
        // used up by the other.
        testsupport::ScriptedPrompter prompts;
        prompts.expectMessage("Do you want to take backup And Compress your database ?", ui::No);
        QTest::mouseClick(size, Qt::LeftButton);
    }
    // Answering No leaves the warning in place, ready for the second click.
    EXPECT_TRUE(size->isVisible());
    {
        testsupport::ScriptedPrompter prompts;
        // Four questions follow one another and each needs a Yes. The closing message is matched
        // by a part of its text only.
        prompts.expectMessage("Do you want to take backup And Compress your database ?", ui::Yes)
            .expectMessage(
                "Please first take Backup of your database before trying this option. Also make "
                "sure that no other user is using the software. Also if you are running under "
                "multiuser envirnment, Please close packages in all other machines. \r\n (It is "
                "required to run this option from server machine only). \r\nDo you want to "
                "continue?",
                ui::Yes)
            .expectMessage(
                "Please Close all the windows in the package before Start, Do you want to "
                "continue?",
                ui::Yes)
            .expectMessage("Are you sure you want to continue?", ui::Yes)
            .expectMessageContaining("Success fully compacted Data");
        QTest::mouseClick(size, Qt::LeftButton);
    }
    EXPECT_EQ(ends, 0) << "the database is open again on the compacted file";
    EXPECT_FALSE(size->isVisible());
    // Compaction works on the database file, so the shared connection has to be open again and the
    // file intact afterwards.
    EXPECT_TRUE(core::SharedConnection().isOpen());
    EXPECT_EQ(core::SharedConnection().integrityCheck(), "ok");
    // Each question mark in the pattern matches one character, so the .old file left in the
    // program folder has four characters after the fixed part of its name.
    EXPECT_FALSE(QDir(folder.path()).entryList({"Corvantis????.old"}).isEmpty());
    shell::Form1::programEnd() = keepEnd;
}

TEST_F(Welcome, LinksOpenThePagesOfTheConfiguredSite) {
    shell::MDIForm1 w;
    shell::Form1 f(&w);
    f.show();
    for (const char* name : {"Label3", "Label7", "lblPortal", "lblhelp"})
        QTest::mouseClick(label(f, name), Qt::LeftButton);
    // The addresses are listed in the order of the clicks, which ties each label to its page.
    EXPECT_EQ(opened, (QStringList{
                          "http://localhost/QorReleaseNotes/Forms/frmReleaseNotes.aspx?pcode=003",
                          "http://localhost/lab-software-machine.htm",
                          "http://localhost/labPortal.htm", "http://localhost/Corvantishelp.htm"}));
    EXPECT_TRUE(label(f, "lblPortal")
                    ->text()
                    .startsWith("Enable patient to see  reports online. Click here for details."));
    opened.clear();
    // Saved while the form is open, so the address has to be built at the click. This value ends
    // in a slash and the one used further down does not; both are joined to the page name with a
    // single slash.
    core::SaveSetting("sywebsite", Value("https://lab.example.org/site/"));
    QTest::mouseClick(label(f, "lblhelp"), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{"https://lab.example.org/site/Corvantishelp.htm"});
    // An address that is not a web page is refused rather than handed to the desktop.
    opened.clear();
    core::SaveSetting("sywebsite", Value("file:///usr/bin"));
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage("The web site address is not valid: file:///usr/bin/Corvantishelp.htm");
    QTest::mouseClick(label(f, "lblhelp"), Qt::LeftButton);
    // The refusal names the complete address, and the opener must not have been called at all.
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(Welcome, ExitClosesTheMainWindowThroughTheGoodBye) {
    // Created with new because WA_DeleteOnClose makes Qt delete the window after closing; a window
    // on the stack would be destroyed twice. The QPointer turns null when that happens.
    auto* w = new shell::MDIForm1;
    w->show();
    QPointer<shell::MDIForm1> alive(w);
    w->setAttribute(Qt::WA_DeleteOnClose);
    shell::Form1* f = shell::ShowWelcome(w);
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->findChild<QPushButton*>("Command9"), Qt::LeftButton);
    EXPECT_EQ(goodByes, 1);
    // The deletion is only queued by the close, and no event loop runs here to carry it out, so it
    // is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    // The pointer to the welcome screen must be cleared along with the window, or the next
    // ShowWelcome could return a deleted form.
    EXPECT_EQ(shell::WelcomeScreen(), nullptr);
}

TEST_F(Welcome, StartUpShowsOneWelcomeScreenInTheFrame) {
    shell::RegisterWelcomeWindows();
    shell::MDIForm1 w;
    w.resize(1280, 800);
    w.show();
    // The hook is set by RegisterWelcomeWindows; the test stops here rather than call one that is
    // unset.
    ASSERT_TRUE(shell::startupWindows().showWelcome);
    shell::startupWindows().showWelcome(&w);
    shell::Form1* f = shell::WelcomeScreen();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Welcome");
    ASSERT_EQ(w.mdiArea()->subWindowList().size(), 1);
    // The MDI area holds a sub-window as a frame around the form, so the form is compared with the
    // frame's inner widget.
    EXPECT_EQ(w.mdiArea()->subWindowList().first()->widget(), f);
    EXPECT_FALSE(w.mdiArea()->subWindowList().first()->isMaximized());
    EXPECT_EQ(w.mdiArea()->background().color(), QColor(255, 224, 192));
    // Shown again, the same one instance comes forward.
    EXPECT_EQ(shell::ShowWelcome(&w), f);
    EXPECT_EQ(w.mdiArea()->subWindowList().size(), 1);
    // Its settings joined the catalogue of the database.
    EXPECT_FALSE(core::SharedConnection()
                     .query("select code from systun where code = ?", {Value("sycalcprog")})
                     .eof());
}

TEST_F(Welcome, UtilitiesOpenThePanelWhoseButtonRunsItsEntry) {
    shell::MDIForm1 w;
    shell::Form1 f(&w);
    f.show();
    bool seen = false;
    // The click on Command5 does not return until the modal panel has closed, so the click inside
    // the panel is queued first and runs in the panel's own event loop. Another modal window in
    // its place is closed, since the test would otherwise hang.
    QTimer::singleShot(0, [&] {
        auto* panel = qobject_cast<shell::frmutil*>(QApplication::activeModalWidget());
        seen = panel != nullptr;
        if (panel)
            QTest::mouseClick(panel->findChild<QPushButton*>("Command4"), Qt::LeftButton);
        else if (QApplication::activeModalWidget())
            QApplication::activeModalWidget()->close();
    });
    QTest::mouseClick(button(f, "Command5"), Qt::LeftButton);
    EXPECT_TRUE(seen);
    // The entry was run by the panel's button; Command5 itself adds nothing to the list.
    EXPECT_EQ(ran, QStringList{"mnulogfile"});
}

}  // namespace

// On a small monitor the frame is narrower than the buttons and the information
// panel side by side: the panel goes below the buttons, nothing over anything and
// every button's caption whole.
TEST_F(Welcome, OnANarrowFrameThePanelGoesBelowTheButtonsAndNothingOverlaps) {
    shell::MDIForm1 w;
    for (int width : {1300, 900}) {
        SCOPED_TRACE(width);
        // A new form for each width, so the narrow arrangement does not depend on the wide one
        // before it.
        shell::Form1 f(&w);
        f.resize(width, 700);
        f.show();
        // Lets the pending resize and layout events take effect before positions are read.
        QApplication::processEvents();
        auto* panel = f.findChild<QWidget*>("infoPanel");
        ASSERT_TRUE(panel);
        const QList<QPushButton*> buttons = f.findChildren<QPushButton*>();
        // The comparisons below use geometry(), which is relative to a widget's parent, so they
        // hold only while the buttons and the panel share the form as parent.
        ASSERT_EQ(buttons.size(), 12);
        for (QPushButton* b : buttons) {
            EXPECT_FALSE(b->geometry().intersects(panel->geometry()))
                << b->objectName().toStdString();
            EXPECT_TRUE(f.rect().contains(b->geometry())) << b->objectName().toStdString();
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()))
                << b->objectName().toStdString();
            for (QPushButton* other : buttons) {
                if (other != b) {
                    EXPECT_FALSE(b->geometry().intersects(other->geometry()));
                }
            }
        }
        EXPECT_TRUE(f.rect().contains(panel->geometry()));
        const bool below = panel->geometry().top() > buttons.first()->geometry().bottom();
        // At 1300 the panel's top must not lie below the first button's bottom edge; at 900 it
        // must.
        EXPECT_EQ(below, width == 900);
    }
}

// A small laboratory monitor is 1024 x 768: the screen stands whole inside the
// frame, as opened and maximised, with every caption readable.
TEST_F(Welcome, FitsASmallMonitorWithEveryCaptionWhole) {
    shell::RegisterWelcomeWindows();
    shell::MDIForm1 w;
    w.resize(1024, 768);
    w.show();
    shell::startupWindows().showWelcome(&w);
    shell::Form1* f = shell::WelcomeScreen();
    ASSERT_NE(f, nullptr);
    QMdiSubWindow* sub = w.mdiArea()->subWindowList().first();
    // The order matters: the sub-window is checked as it opened first, then maximised, and is not
    // set back.
    for (bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised" : "as opened");
        if (maximised) sub->showMaximized();
        QApplication::processEvents();
        QWidget* frame = w.mdiArea()->viewport();
        EXPECT_TRUE(frame->rect().contains(sub->geometry()));
        // The form sits inside the sub-window's frame, so its corner is mapped to the viewport
        // before the two rectangles are compared.
        EXPECT_TRUE(frame->rect().contains(QRect(f->mapTo(frame, QPoint(0, 0)), f->size())));
        for (QWidget* c : f->findChildren<QWidget*>()) {
            // Leaves out what the form itself has hidden, such as a warning that does not apply;
            // hidden widgets need not have a sensible place.
            if (!c->isVisibleTo(f)) continue;
            // Children may be nested, so each position is mapped to the form instead of using
            // geometry().
            const QRect at(c->mapTo(f, QPoint(0, 0)), c->size());
            EXPECT_TRUE(f->rect().contains(at)) << c->objectName().toStdString();
        }
        // Each button needs 16 pixels more than its text, so a 100 pixel caption wants at least
        // 116.
        for (QPushButton* b : f->findChildren<QPushButton*>())
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 16)
                << b->objectName().toStdString();
        for (QLabel* l : f->findChildren<QLabel*>()) {
            if (!l->isVisibleTo(f) || l->text().isEmpty()) continue;
            SCOPED_TRACE(l->objectName().toStdString());
            // A wrapped label is whole when it is high enough for its text at the present width; a
            // label on one line has to be wide enough instead.
            if (l->wordWrap())
                EXPECT_GE(l->height(), l->heightForWidth(l->width()));
            else
                EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()));
        }
    }
}
