// The first booking of a workstation that has just started, typed at once: the
// booking screen opened from the welcome screen in the main window, Add, a click in
// Name and the name typed at a clerk's speed while the database still makes the
// screen wait. Input reaches the program as the window system delivers it: the
// click to the window under the pointer, each key to the window that has the
// keyboard at the moment it is typed, both handed on once the wait is over.
#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWindow>

#include "ScreenFixture.h"
#include "app/core/DatabaseWait.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "app/shell/Startup.h"

namespace {

using namespace bookingtest;

class FirstBooking : public ScreenTest, public testing::WithParamInterface<Backend> {
public:
    Backend backend() const override { return GetParam(); }

    void SetUp() override {
        ScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        shell::RegisterShellWindows();
        // What the start-up sets on the shared connection.
        core::ShowDatabaseWaits(*db.conn);
    }
    void TearDown() override {
        core::SetWaitWindowWatcher(nullptr);
        if (db.conn) db.conn->setStepWatcher(nullptr);
        if (screen) screen->exitbtn();
        screen = nullptr;
        main.reset();
        ScreenTest::TearDown();
    }

    // The main window as the start-up shows it, with the welcome screen, and the
    // booking screen opened from the welcome screen's "Accept Test".
    void startAndOpenBookingScreen() {
        main = std::make_unique<shell::MDIForm1>();
        main->resize(1280, 900);
        main->show();
        QApplication::setActiveWindow(main.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        if (shell::startupWindows().showWelcome) shell::startupWindows().showWelcome(main.get());
        QApplication::processEvents();
        QPushButton* accept = nullptr;
        for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
            if (auto* b = sub->findChild<QPushButton*>(QStringLiteral("Command1"))) accept = b;
        ASSERT_NE(accept, nullptr) << "no welcome screen";
        QTest::mouseClick(accept, Qt::LeftButton);
        QApplication::processEvents();
        QMdiSubWindow* sub = main->mdiArea()->activeSubWindow();
        ASSERT_TRUE(sub);
        screen = qobject_cast<booking::frmAcceptTest*>(sub->widget());
        ASSERT_TRUE(screen);
        settleMain();
    }
    // Lets the posted work run; where nothing is active (a window that had the
    // keyboard went), the desktop gives it back to the main window.
    void settleMain() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        if (main && !QApplication::activeWindow() && !QApplication::activeModalWidget()) {
            QApplication::setActiveWindow(main.get());
            for (int i = 0; i < 3; ++i) QApplication::processEvents();
        }
    }

    // Another desk's save holds the patient counter's row.
    void holdPatientCounter() {
        other = db.openDesk();
        other->beginTransaction();
        if (GetParam() == Backend::MariaDb)
            other->query("select cvalue from ccounter where code = 'PAT' for update");
        else
            other->execute("update ccounter set cvalue = cvalue where code = 'PAT'");
    }

    std::unique_ptr<shell::MDIForm1> main;
    db::ConnectionPtr other;
};

// The clerk clicks Add, then Name at once and types the name while the screen
// still waits for another desk's save: the name lands in Name, and Patient ID keeps
// the code Add drew.
TEST_P(FirstBooking, ANameTypedWhileTheScreenWaitsLandsInName) {
    startAndOpenBookingScreen();
    ASSERT_FALSE(HasFatalFailure());
    holdPatientCounter();
    QPointer<QWindow> keyboard;
    int told = 0;
    bool waited = false;
    core::SetWaitWindowWatcher([&](core::DatabaseWaitWindow&) {
        // The clerk types once the window system has dealt with the wait window's
        // showing: where the X server sends what is typed now is the window that has
        // the keyboard.
        if (waited || ++told < 3) return;
        waited = true;
        keyboard = QGuiApplication::focusWindow();
        other->rollback();
    });
    click("CMDADD");
    ASSERT_TRUE(waited) << "the screen did not wait";
    // What the clerk did while it waited, handed on now: the click in Name, where
    // the pointer was, then the keys to the window that had the keyboard.
    auto* name = c<QLineEdit>("Text3");
    const QPoint at = name->mapTo(name->window(), name->rect().center());
    QTest::mouseClick(name->window()->windowHandle(), Qt::LeftButton, {}, at);
    for (const QChar ch : QStringLiteral("KILLED TWICE"))
        if (keyboard) QTest::keyClick(keyboard.data(), ch.toLatin1());
    settleMain();
    EXPECT_EQ(text("Text3"), "KILLED TWICE");
    EXPECT_EQ(text("TxtPatientID"), "P0000001");
    EXPECT_EQ(focus(), name);
}

// A message of the save shows in a window of its own, which the desktop makes the
// active one, and goes when answered; the desktop gives the main window its turn
// back later.
class WindowedPrompter : public testsupport::ScriptedPrompter {
public:
    ui::Answer message(const QString& prompt, int style, const QString& title) override {
        QDialog box(QApplication::activeWindow());
        box.show();
        QApplication::setActiveWindow(&box);
        QApplication::processEvents();
        const ui::Answer answer = ScriptedPrompter::message(prompt, style, title);
        box.hide();
        QApplication::processEvents();
        return answer;
    }
};

// After OK on a message of the save the booking screen stays in front of the
// welcome screen, the one the booking just saved.
TEST_P(FirstBooking, AMessageOfTheSaveLeavesTheBookingScreenInFront) {
    // A head without a department: the save's department numbers say so.
    db.exec("insert into testlibhead (code, name, dcode) values ('HX', 'No Department', '')");
    db.exec(
        "insert into testlib (code, name, dcode, lcode, rate, grp, ismain, ispf, isgrp, ispkg, "
        "sno) values ('XHD', 'Head Without Department', 'HAEM', 'HX', 40, 'XHD', 'Y', 'N', 'N', "
        "'N', 1)");
    db.exec("insert into testlibtr (mcode, scode, sno) values ('XHD', 'XHD', 1)");
    db.setting("lbdno", "Y");
    startAndOpenBookingScreen();
    ASSERT_FALSE(HasFatalFailure());
    QMdiSubWindow* booking = main->mdiArea()->activeSubWindow();
    startBooking("NEW50");
    enter("Text3", "asha rao");
    book("XHD");
    WindowedPrompter windowed;
    windowed.expectMessage("Cannot reset DNO counter because Department code is blank");
    press(Qt::Key_F2);
    settleMain();
    EXPECT_EQ(db.value("select pcode from labm where labno = 'LB-0000007'"), "NEW50");
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), booking);
    EXPECT_EQ(text("txtlabno"), "LB-0000007");
    EXPECT_TRUE(booking->isAncestorOf(focus()));
}

INSTANTIATE_TEST_SUITE_P(Databases, FirstBooking,
                         testing::Values(Backend::LocalFile, Backend::MariaDb), backendName);

}  // namespace
