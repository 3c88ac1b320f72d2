// Every entry of the main menu as a manager meets it on a 1366x768 monitor: the
// entry chosen, its screen seen whole in the main window (or on the monitor, for a
// window of its own), and closed by the keyboard, Esc or its Exit button's access
// key, with no message left open and the program still running.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "MasterFrameFixture.h"
#include "app/core/Logs.h"
#include "app/core/Settings.h"
#include "app/shell/MainMenu.h"
#include "app/shell/WelcomeWindows.h"
#include "app/shell/frmNewPassword.h"
#include "app/messaging/MailSender.h"
#include "app/messaging/MailSendingWindow.h"
#include "app/messaging/frmmailsettings.h"
#include "platform/ui/QtPrompter.h"
#include "support/ScriptedPrompter.h"

namespace {

using testsupport::ScriptedPrompter;

// The monitor, and the title bar and border a window manager puts round a window
// on it: a maximised main window's frame of child windows is the monitor less its
// title bar and menu bar.
constexpr QSize kMonitor(1366, 768);
constexpr int kTitleBar = 30;
constexpr int kBorder = 4;

// A prompt an entry's walk meets, in order: as the entry opens its screen, or as
// the screen closes.
struct Asked {
    const char* text;
    ui::Answer answer = ui::Ok;
    bool whole = true;  // the text is the whole message; else a part of it
};

const char* kEveryonesData = shell::kChangesEveryonesData;

// What the walk is asked, entry by entry. Entries that change everyone's data are
// refused at their question: the walk opens screens, it runs no repairs.
const std::map<std::string, std::vector<Asked>>& promptsOf() {
    static const std::map<std::string, std::vector<Asked>> prompts = {
        {"mnuCalc",
         {{"The calculator program \"no-such-calculator\" was not found. Check the setting "
           "sycalcprog (General Tunning)."}}},
        {"mmubackup", {{"Backup taken. Backup File name is ", ui::Ok, false}}},
        {"mnuqryanaly",
         {{"Query analysis is on: every statement is recorded until you choose Query Analyze "
           "again."}}},
        {"mnuconnstrsettings", {{shell::kChangesTheDatabase, ui::Yes}}},
        {"mnucompact", {{"Please first take Backup of your database", ui::No, false}}},
        {"mnuresetcounters",
         {{"This Is a Very Command and can affect Proper Functioning of software,Have You "
           "Consulted Your Vendor",
           ui::No}}},
        {"mnuupdtTestlib", {{"Are you sure that you want to update Booking Snos", ui::No}}},
        {"mnuimport",
         {{"This is a very vital command and will erase Your existing Data", ui::No, false}}},
        {"mnuselfdiag", {{"Sorry No data found"}}},
        {"mnulogfile", {{"Nothing has been written to the log ", ui::Ok, false}}},
        {"mnuupprevacct", {{"Are you sure you want to update previous accounts entries", ui::No}}},
        {"MNUBLANKLABNO", {{kEveryonesData, ui::No}}},
        {"MNUPERFY", {{kEveryonesData, ui::No}}},
        {"mnufcd", {{kEveryonesData, ui::No}}},
        {"mnulabin", {{kEveryonesData, ui::No}}},
        {"mnuftr", {{kEveryonesData, ui::No}}},
        {"MnuClearwasteData", {{kEveryonesData, ui::No}}},
        {"MNUFILLPATNAME", {{"DONE"}}},
        {"MNUFILLCONSNAME", {{"DONE"}}},
        // Closing asks whether to keep what the screen holds.
        {"mnupwr", {{"Do You want to save the current Data", ui::No}}},
        {"mnulabelprinting", {{"Do U Want To Save Label", ui::No}}},
    };
    return prompts;
}

// Entries that are no screen of the program and end or leave it: Quit closes the
// main window (the program's own close is tried elsewhere).
bool skipped(const QString& control) {
    return control == QLatin1String("mnuquit");
}

// The screen a window shows: a child window's screen, or the window itself.
QWidget* screenOf(QWidget* window) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window)) return sub->widget();
    return window;
}

QString nameOf(QWidget* window) {
    QWidget* s = screenOf(window);
    return s ? s->objectName() + QStringLiteral(" \"") + window->windowTitle() + QLatin1Char('"')
             : QStringLiteral("?");
}

// The button that closes a screen by its access key: Exit, Close or Cancel.
QAbstractButton* exitButtonOf(QWidget* screen) {
    for (QAbstractButton* b : screen->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || !b->isEnabled() || QKeySequence::mnemonic(b->text()).isEmpty())
            continue;
        const QString caption = QString(b->text()).remove(QLatin1Char('&')).trimmed().toLower();
        if (caption == QLatin1String("exit") || caption == QLatin1String("close") ||
            caption == QLatin1String("cancel"))
            return b;
    }
    return nullptr;
}

bool gone(const QPointer<QWidget>& w) {
    return !w || w->isHidden();
}

// Events until the window, or the screen it shows, is gone: for a short while.
bool waitGone(const QPointer<QWidget>& window, const QPointer<QWidget>& screen) {
    for (int i = 0; i < 30 && !gone(window) && !gone(screen); ++i) QTest::qWait(10);
    return gone(window) || gone(screen);
}

// The main window maximised on the monitor, and the check that a window shows whole
// on it.
class OnTheMonitor : public testsupport::MasterInFrame {
protected:
    void SetUp() override {
        MasterInFrame::SetUp();
        if (HasFatalFailure()) return;
        core::EnsureSettings(shell::WelcomeSettingDefinitions());
        core::SaveSetting(QStringLiteral("sycalcprog"), QStringLiteral("no-such-calculator"));
        // A department for the screens that choose one first.
        conn->execute(QStringLiteral("insert into dept (code, Name) values ('D1', 'Haematology')"));
        core::LoadSettings();
        // The main window maximised on the monitor.
        frame->setGeometry(kBorder, kTitleBar, kMonitor.width() - 2 * kBorder,
                           kMonitor.height() - kTitleBar - kBorder);
        QTest::qWait(20);
    }
    void TearDown() override {
        if (core::QueryAnalysisOn()) core::ToggleQueryAnalysis();
        MasterInFrame::TearDown();
    }

    // Whether the window shows whole: inside the frame of child windows (or on the
    // monitor), and its screen given the room its controls need.
    void expectSeenWhole(QWidget* window) {
        SCOPED_TRACE(nameOf(window).toStdString());
        QWidget* screen = screenOf(window);
        ASSERT_TRUE(screen);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window)) {
            const QRect room = frame->mdiArea()->viewport()->rect();
            EXPECT_TRUE(room.contains(sub->geometry()))
                << "the child window at " << sub->x() << "," << sub->y() << " " << sub->width()
                << "x" << sub->height() << " runs past the frame's " << room.width() << "x"
                << room.height();
        } else if (window->isMaximized()) {
            // Maximised on the monitor, not on the test's own screen.
            window->showNormal();
            window->setGeometry(kBorder, kTitleBar, kMonitor.width() - 2 * kBorder,
                                kMonitor.height() - kTitleBar - kBorder);
            QApplication::processEvents();
        } else {
            EXPECT_LE(window->width() + 2 * kBorder, kMonitor.width());
            EXPECT_LE(window->height() + kTitleBar + kBorder, kMonitor.height());
        }
        // A screen squeezed below what its controls need shows them cut or over
        // one another.
        const QSize need = screen->minimumSizeHint().expandedTo(screen->minimumSize());
        if (need.isValid()) {
            EXPECT_LE(need.width(), screen->width()) << "wide enough";
            EXPECT_LE(need.height(), screen->height()) << "high enough";
        }
        // Every control in sight; a box drawn round the screen may run past its
        // edges on purpose, as its own border.
        for (QWidget* c : screen->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (c->isHidden() || c->metaObject() == &QFrame::staticMetaObject) continue;
            EXPECT_TRUE(screen->rect().contains(c->geometry()))
                << c->objectName().toStdString() << " at " << c->x() << "," << c->y() << " "
                << c->width() << "x" << c->height() << " runs past the screen's " << screen->width()
                << "x" << screen->height();
        }
    }

};

class MenuWalk : public OnTheMonitor,
                 public ::testing::WithParamInterface<std::vector<const char*>> {
protected:
    // Gives the window the keyboard, as a click on it would.
    void giveKeyboard(QWidget* window) {
        QWidget* top = window->window();
        if (!top->isActiveWindow()) {
            top->activateWindow();
            (void)QTest::qWaitForWindowActive(top);
        }
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window))
            frame->mdiArea()->setActiveSubWindow(sub);
        QApplication::processEvents();
    }

    // Where a key typed now goes.
    static QWidget* keyTarget(QWidget* window) {
        QWidget* f = QApplication::focusWidget();
        return f && (f == window || window->isAncestorOf(f)) ? f : screenOf(window);
    }

    // Checks the window and closes it by the keyboard: Esc, else its Exit button's
    // access key. A window neither closes fails the test and is closed for the walk
    // to go on.
    void seeAndClose(QWidget* window) {
        SCOPED_TRACE(nameOf(window).toStdString());
        handled_ << window;
        giveKeyboard(window);
        expectSeenWhole(window);
        QPointer<QWidget> w(window);
        QPointer<QWidget> screen(screenOf(window));
        QTest::keyClick(keyTarget(window), Qt::Key_Escape);
        bool closed = waitGone(w, screen);
        if (!closed)
            if (QAbstractButton* exit = exitButtonOf(screen)) {
                const QKeySequence key = QKeySequence::mnemonic(exit->text());
                QTest::keyClick(keyTarget(window), Qt::Key(key[0].key()), Qt::AltModifier);
                closed = waitGone(w, screen);
            }
        if (!closed) {
            ADD_FAILURE() << "closes neither by Esc nor by an Exit button's access key";
            if (auto* d = qobject_cast<QDialog*>(w.data())) d->reject();
            if (w) w->close();
        }
        // A screen that closed takes its child window with it.
        for (int i = 0; i < 200 && !gone(w); ++i) QTest::qWait(10);
        EXPECT_TRUE(gone(w)) << "the window stays after its screen closed";
    }

    // The windows the walk has not met yet: child windows of the frame and windows
    // of their own (a message box is no screen: the prompter answers every message).
    QList<QWidget*> newWindows() const {
        QList<QWidget*> found;
        for (QMdiSubWindow* s : frame->mdiArea()->subWindowList())
            if (s->isVisible() && !before_.contains(s) && !handled_.contains(s)) found << s;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && t != frame && !before_.contains(t) && !handled_.contains(t) &&
                !qobject_cast<QMessageBox*>(t) && t->windowType() != Qt::Popup &&
                t->windowType() != Qt::ToolTip)
                found << t;
        return found;
    }

    void walk(const shell::MenuEntry& e) {
        const QString control = QLatin1String(e.control);
        SCOPED_TRACE(control.toStdString() + " " + e.caption);
        ScriptedPrompter prompts;
        if (auto it = promptsOf().find(e.control); it != promptsOf().end())
            for (const Asked& a : it->second) {
                if (a.whole)
                    prompts.expectMessage(QString::fromUtf8(a.text), a.answer);
                else
                    prompts.expectMessageContaining(QString::fromUtf8(a.text), a.answer);
            }
        before_.clear();
        handled_.clear();
        for (QMdiSubWindow* s : frame->mdiArea()->subWindowList()) before_ << s;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible()) before_ << t;
        // A window the entry shows and waits on is met while the entry waits.
        QTimer modal;
        QObject::connect(&modal, &QTimer::timeout, [this, &modal] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || qobject_cast<QMessageBox*>(m) || handled_.contains(m)) return;
            modal.stop();
            seeAndClose(m);
            modal.start();
        });
        modal.start(20);
        frame->runMenu(control);
        QApplication::processEvents();
        modal.stop();
        // Windows the entry left open, and any a closed one opened in turn.
        for (int round = 0; round < 5; ++round) {
            const QList<QWidget*> open = newWindows();
            if (open.isEmpty()) break;
            for (QWidget* w : open)
                if (!gone(w)) seeAndClose(w);
        }
        ASSERT_TRUE(frame) << "the program goes on";
        EXPECT_FALSE(QApplication::activeModalWidget()) << "no message is left open";
        EXPECT_TRUE(newWindows().isEmpty());
        EXPECT_FALSE(prompts.pending());
        if (core::QueryAnalysisOn()) core::ToggleQueryAnalysis();
    }

    QList<QPointer<QWidget>> before_;
    QList<QPointer<QWidget>> handled_;
};

TEST_P(MenuWalk, EveryScreenShowsWholeAndClosesByTheKeyboard) {
    // The entries of the named groups (their own, not those of a submenu in them).
    std::vector<QString> groups;
    for (const char* g : GetParam()) groups.emplace_back(QLatin1String(g));
    std::vector<QString> stack;
    int walked = 0;
    for (const shell::MenuEntry& e : shell::MainMenuEntries()) {
        stack.resize(size_t(e.depth));
        const QString control = QLatin1String(e.control);
        if (e.group) {
            stack.push_back(control);
            continue;
        }
        if (stack.empty() || std::find(groups.begin(), groups.end(), stack.back()) == groups.end())
            continue;
        QAction* a = frame->menuAction(control);
        if (!a || a->isSeparator() || !a->isVisible() || !a->isEnabled() || skipped(control))
            continue;
        walk(e);
        if (HasFatalFailure()) return;
        ++walked;
    }
    EXPECT_GT(walked, 0);
    // Nothing the walk met went wrong behind the screens.
    EXPECT_FALSE(QFile::exists(core::ErrorLogPath()))
        << "Error.txt was written: " << core::ErrorLogPath().toStdString();
}

// The windows that a save or a login opens, which no menu entry shows by itself:
// the new password of a first login, the mail on its way, the mail settings with
// the laboratory key's buttons, and the question of the laboratory passphrase.
TEST_F(OnTheMonitor, WindowsThatASaveOrALoginOpensShowWhole) {
    messaging::EnsureOutboxTables();
    std::atomic<bool> cancel{false};
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.push_back(std::make_unique<shell::frmNewPassword>(QStringLiteral("KESTRAL7"), frame));
    windows.push_back(std::make_unique<messaging::MailSendingWindow>(
        frame, QStringLiteral("the.patient.with.a.long.name@laboratory.example.test"), 60,
        cancel));
    windows.push_back(std::make_unique<messaging::frmmailsettings>(frame));
    for (const auto& w : windows) {
        w->show();
        QApplication::processEvents();
        expectSeenWhole(w.get());
        w->hide();
    }
    bool asked = false;
    QTimer::singleShot(0, [&] {
        QWidget* m = QApplication::activeModalWidget();
        ASSERT_TRUE(m);
        asked = true;
        expectSeenWhole(m);
        if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
    });
    ui::QtPrompter real;
    EXPECT_FALSE(real.password(
                         QStringLiteral(
                             "This database has no laboratory key yet. Choose the laboratory "
                             "passphrase (at least 10 characters): the manager types it once on "
                             "every other workstation, so that each can use the laboratory's "
                             "stored passwords. Keep it safe; the program keeps no copy of it."),
                         QStringLiteral("Laboratory key"))
                     .has_value());
    EXPECT_TRUE(asked);
}

// The menu in parts, so that the parts run side by side.
INSTANTIATE_TEST_SUITE_P(
    MainMenu, MenuWalk,
    ::testing::Values(std::vector<const char*>{"mnumast", "mnusecsetting", "ccs"},
                      std::vector<const char*>{"mnutests", "mnutestre", "mnutstprnt", "mnutrans"},
                      std::vector<const char*>{"mnureports", "ccr"},
                      std::vector<const char*>{"Mnusett", "mnuutils", "mnusystun"},
                      std::vector<const char*>{"mnumang", "mnumisc", "MNUADMIN", "mnuupd"},
                      std::vector<const char*>{"mnuwind", "mnuhlp"}),
    [](const ::testing::TestParamInfo<std::vector<const char*>>& i) {
        return std::string(i.param.front());
    });

}  // namespace
