#pragma once
// One laboratory's day, as its staff live it: a fresh installation started by
// the real start-up, a person logged in through the login window, and every
// screen reached from the main menu and worked with keys and clicks. The test
// writes no SQL but the queries that check what was stored.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/shell/LoginFrm.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "app/shell/Startup.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/Grid.h"
#include "support/MariaDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/WhenShown.h"
#include "support/app/ProgramLogin.h"

namespace labday {

enum class Backend { LocalFile, MariaDb };

inline std::string backendName(const testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::LocalFile ? "LocalFile" : "MariaDb";
}

// Lets posted events run: focus changes, deferred closes, queued checks.
inline void settle() {
    for (int i = 0; i < 4; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Runs `action` on the window of that name once it shows and takes keys.
inline void whenShown(const QString& name, std::function<void(QWidget*)> action,
                      int timeoutMs = 15000) {
    testsupport::whenShown(name, std::move(action), timeoutMs);
}

// Runs `action` on a window of that name other than `other` once it takes keys:
// the next report or page while the one before it is still closing.
inline void whenAnotherShown(const QString& name, QPointer<QWidget> other,
                             std::function<void(QWidget*)> action) {
    auto* timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == name && top != other && testsupport::takesKeys(top)) {
                timer->stop();
                timer->deleteLater();
                action(top);
                return;
            }
        if ((*waited += 10) > 15000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no other " << name.toStdString() << " showed";
        }
    });
    timer->start(10);
}

template <class T = QWidget>
T* child(QWidget* w, const char* name) {
    T* c = w ? w->findChild<T*>(QLatin1String(name)) : nullptr;
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// The box a person types into: a number box's inner line.
inline QWidget* typingTarget(QWidget* w) {
    if (auto* n = qobject_cast<zvTextBox*>(w)) return n->textBox();
    return w;
}

// Clicks into the box, types over what it holds and leaves it with Tab, so that
// its checks run as they run for the user.
inline void type(QWidget* box, const QString& text) {
    ASSERT_NE(box, nullptr);
    QWidget* target = typingTarget(box);
    if (!QApplication::activeWindow() || QApplication::activeWindow() != target->window()) {
        QApplication::setActiveWindow(target->window());
        settle();
    }
    target->setFocus();
    settle();
    if (auto* line = qobject_cast<QLineEdit*>(target)) line->selectAll();
    if (auto* combo = qobject_cast<QComboBox*>(target); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    QTest::keyClicks(target, text);
    QWidget* now = QApplication::focusWidget();
    QTest::keyClick(now ? now : target, Qt::Key_Tab);
    settle();
}

inline void click(QWidget* on, const char* button) {
    auto* b = child<QPushButton>(on, button);
    ASSERT_NE(b, nullptr) << button;
    ASSERT_TRUE(b->isEnabled()) << button;
    QTest::mouseClick(b, Qt::LeftButton);
    settle();
}

// Types a text into a cell of a grid as the user does: the first key opens the
// cell's editor, the rest go into it, Enter writes the cell.
inline void typeInCell(ui::Grid* g, int row, int col, const QString& text) {
    ASSERT_NE(g, nullptr);
    QApplication::setActiveWindow(g->window());
    g->setFocus();
    g->setCurrent(row, col);
    settle();
    QTest::keyClicks(g, text.left(1));
    settle();
    QWidget* editor = QApplication::focusWidget();
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
}

inline void clickCell(ui::Grid* g, int row, int col) {
    g->setTopRow(std::max(1, row - 2));
    settle();
    const QRect cell = g->visualRect(g->model()->index(row, col));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    settle();
}

// The row of a grid whose column holds the text (trimmed, without case), -1 if none.
inline int rowOf(const ui::Grid* g, int col, const QString& text) {
    for (int r = 0; r < g->rows(); ++r)
        if (g->textMatrix(r, col).trimmed().compare(text, Qt::CaseInsensitive) == 0) return r;
    return -1;
}

using testsupport::chooseInList;
using testsupport::chooseInListIfOpened;

class LabDayTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (GetParam() == Backend::MariaDb) {
            maria = std::make_unique<testsupport::MariaDbDatabase>();
            REQUIRE_MARIADB(*maria);
            // The workstation reaches the server through its connection file.
            folder.write(
                QStringLiteral("LabConn.txt"),
                (maria->connectionString() + QStringLiteral("||MYSQL||root||\r\n")).toUtf8());
        }
        core::app().sharedConnection.reset();
        // A window nobody answers would hold the day for ever: after a while it
        // fails the test by its name and is closed.
        QObject::connect(&watchdog, &QTimer::timeout, &watchdog, [this] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || m != lastModal) {
                lastModal = m;
                modalSeconds = 0;
                return;
            }
            if (++modalSeconds < 30) return;
            ADD_FAILURE() << "nobody answered the window " << m->objectName().toStdString() << " \""
                          << m->windowTitle().toStdString() << "\" over "
                          << (m->parentWidget() ? m->parentWidget()->objectName().toStdString()
                                                : std::string("nothing"));
            m->close();
        });
        watchdog.start(1000);
    }
    void TearDown() override {
        watchdog.stop();
        quitProgram();
        core::app().sharedConnection.reset();
        core::app().currentUserName.clear();
        core::app().currentUserRole.clear();
    }

    // Starts the program as its users start it and logs the user in through the
    // login window. The first start on the local file makes the database.
    void startProgram(const QString& user, const QString& password) {
        shell::RegisterShellWindows();
        if (GetParam() == Backend::LocalFile && !QFile::exists(folder.file("Corvantis.mdb")))
            prompts.expectMessageContaining(
                QStringLiteral("Unable to find Corvantis.mdb file in your application folder "),
                ui::No);
        testsupport::loginWhenShown(user, password);
        ASSERT_TRUE(shell::StartupMain(QString()));
        frame = qobject_cast<shell::MDIForm1*>(shell::MainWindow());
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(core::app().currentUserName, user);
        QApplication::setActiveWindow(frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        settle();
    }
    // Ends the program: every window closed, the main window without its
    // good-bye dialog.
    void quitProgram() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != shell::MainWindow()) w->close();
        settle();
        if (auto* w = shell::MainWindow()) {
            auto keep = shell::MDIForm1::goodByeDialog();
            shell::MDIForm1::goodByeDialog() = nullptr;
            w->close();
            settle();
            shell::MDIForm1::goodByeDialog() = keep;
        }
        frame = nullptr;
        core::app().sharedConnection.reset();
    }

    // Picks a main-menu entry; the screen it opened in the main window, if any.
    template <class T = QWidget>
    T* menu(const char* control) {
        QApplication::setActiveWindow(frame);
        settle();
        EXPECT_TRUE(frame->menuAction(QLatin1String(control))->isEnabled()) << control;
        frame->runMenu(QLatin1String(control));
        settle();
        QMdiSubWindow* sub = frame->mdiArea()->activeSubWindow();
        return sub ? qobject_cast<T*>(sub->widget()) : nullptr;
    }
    // A screen of that object name open in the main window.
    QWidget* screenNamed(const char* name) const {
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == QLatin1String(name))
                return sub->widget();
        return nullptr;
    }
    // Closes the screens opened on the main window; the welcome screen stays.
    void closeScreens() {
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (!sub->widget() || sub->widget()->objectName() != QLatin1String("Form1"))
                sub->close();
        QTest::qWait(50);
        settle();
    }

    // What the database holds, for the checks.
    QString value(const QString& sql, const db::Params& params = {}) {
        db::Recordset rs = core::SharedConnection().query(sql, params);
        return rs.eof() ? QStringLiteral("<no row>") : core::ToStr(rs.value(0)).trimmed();
    }
    QStringList rows(const QString& sql, const db::Params& params = {}) {
        QStringList out;
        for (db::Recordset rs = core::SharedConnection().query(sql, params); !rs.eof();
             rs.moveNext()) {
            QStringList cols;
            for (int i = 0; i < rs.fieldCount(); ++i) cols << core::ToStr(rs.value(i)).trimmed();
            out << cols.join(QLatin1Char('|'));
        }
        return out;
    }

    testsupport::TempProgramFolder folder;
    std::unique_ptr<testsupport::MariaDbDatabase> maria;
    testsupport::ScriptedPrompter prompts;
    QPointer<shell::MDIForm1> frame;
    QTimer watchdog;
    QPointer<QWidget> lastModal;
    int modalSeconds = 0;
};

}  // namespace labday
