/*
 * Sets up the process-wide state that master screens read, shows the main window on top of it, and
 * takes both down after each test. SetUp puts the connection into core::app() before the schema
 * and settings calls, which take no arguments, and builds the window last. A test then goes from
 * open to editorOf and click, and reads the stored result back with count.
 */
#pragma once
// The master screens as the program runs them: a local database with the
// program's schema and settings, the registrations the start-up makes, and the
// main window, into which the main menu opens each master.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include "app/core/AppState.h"
#include "app/core/SettingCatalogues.h"
#include "app/core/Settings.h"
#include "app/core/schema/EnsureSchema.h"
#include "app/masters/HookRegistry.h"
#include "app/masters/MasterServices.h"
#include "app/masters/dbformgrid.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "support/TempProgramFolder.h"

namespace testsupport {

class MasterInFrame : public ::testing::Test {
protected:
    void SetUp() override {
        conn = folder.openLocalDatabase();
        core::app().sharedConnection = conn;
        core::app().databaseType = "ACCESS";
        core::app().errorLogFile = folder.file("Error.txt");
        core::EnsureSchema();
        core::DefineLabSettings();
        core::DefineGeneralSettings();
        core::DefinePrintSettings();
        core::LoadSettings();
        core::app().currentUserName = "KESTRAL7";
        core::app().currentUserRole = "MANAGER";
        shell::RegisterShellWindows();
        frame = new shell::MDIForm1;
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->show();
        frame->activateWindow();
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    }
    void TearDown() override {
        // The window deletes itself when a test closes it; the QPointer is then null and nothing
        // is deleted twice.
        if (frame) {
            for (QMdiSubWindow* s : frame->mdiArea()->subWindowList()) delete s;
            delete frame.data();
        }
        masters::HookRegistry::globalfn().clear();
        masters::HookRegistry::commfunc().clear();
        masters::masterServices() = {};
        core::app().sharedConnection.reset();
        core::app().currentUserRole.clear();
        core::app().currentUserName.clear();
        core::app().errorLogFile.clear();
    }

    // Gives null when no child window is active or when the active one holds another kind of
    // screen.
    masters::dbformgrid* open(const char* menu) {
        frame->runMenu(QString::fromLatin1(menu));
        QMdiSubWindow* sub = frame->mdiArea()->activeSubWindow();
        return sub ? qobject_cast<masters::dbformgrid*>(sub->widget()) : nullptr;
    }
    static QWidget* editorOf(masters::dbformgrid* s, const char* column) {
        for (const masters::txprops& f : s->contcol)
            if (f.csource.compare(QLatin1String(column), Qt::CaseInsensitive) == 0) return f.cont;
        return nullptr;
    }
    static void click(masters::dbformgrid* s, const char* button) {
        auto* b = s->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_TRUE(b && b->isVisible()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    double count(const QString& sql) { return conn->query(sql).value(0).toDouble(); }

    // Members are destroyed in reverse order, so the connection is released before its folder.
    TempProgramFolder folder;
    db::ConnectionPtr conn;
    QPointer<shell::MDIForm1> frame;
};

}  // namespace testsupport
