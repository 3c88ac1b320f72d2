// What the database tools' start-up tests do to a program folder: a fresh
// installation made by the start-up itself, the program closed as its user
// closes it, a page of a table's rows zeroed.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>

#include "app/core/AppState.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "app/shell/Startup.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/WhenShown.h"
#include "support/app/ProgramLogin.h"

namespace dbtoolstest {

// The main window closed without its good-bye dialog and the windows it took
// with it deleted (their statements let go of the file), then the connection.
inline void closeProgram() {
    if (auto* w = shell::MainWindow()) {
        auto keep = shell::MDIForm1::goodByeDialog();
        shell::MDIForm1::goodByeDialog() = nullptr;
        w->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shell::MDIForm1::goodByeDialog() = keep;
    }
    if (core::app().sharedConnection) core::SharedConnection().close();
    core::app().sharedConnection.reset();
    core::app().currentUserName.clear();
    core::app().currentUserRole.clear();
}

// A new laboratory's folder: the start-up makes the database, the manager logs in.
inline void installFresh(const testsupport::TempProgramFolder& folder) {
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage("Unable to find Corvantis.mdb file in your application folder " +
                              folder.path() +
                              "\nDo you want to link with existing multi-user database",
                          ui::No);
    testsupport::loginWhenShown("KESTRAL7", "KESTRAL7");
    ASSERT_TRUE(shell::StartupMain(QString()));
}

// Zeroes the table's leaf page that comes `offset` pages after its first.
inline void damageLeafPage(const QString& path, const QString& table, int offset) {
    db::Connection c;
    c.openLocalFile(path, false);
    const qint64 page =
        c.query(QStringLiteral("select pageno from dbstat where name = ? and pagetype = 'leaf' "
                               "order by pageno limit 1 offset %1")
                    .arg(offset),
                {table})
            .value(0)
            .toInteger();
    const qint64 size = c.query(QStringLiteral("PRAGMA page_size")).value(0).toInteger();
    c.close();
    ASSERT_GT(page, 0) << table.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek((page - 1) * size);
    f.write(QByteArray(int(size), '\0'));
}

}  // namespace dbtoolstest

// A program database whose rows table has a zeroed page (StartupRestoreTest.cpp).
QString makeDamagedDatabase(testsupport::TempProgramFolder& folder);
