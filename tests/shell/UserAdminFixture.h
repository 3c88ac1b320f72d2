/*
 * SetUp points the global core::app() at a database in a temporary folder before the schema and
 * settings are made, stores two users, and names the current user without going through the login
 * window. Tests derive from the fixture, write through conn, read back with column or value, and
 * try a password with logsIn. Because the application state is global, TearDown clears the
 * connection and the user again.
 */
#pragma once
// A fresh local database with the whole schema as the shared connection, a
// manager logged in, and the users most tests need.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Settings.h"
#include "app/core/schema/EnsureSchema.h"
#include "app/shell/LoginFrm.h"
#include "support/TempProgramFolder.h"
#include "support/WhenShown.h"

namespace useradmin {

using testsupport::whenShown;

class UserAdmin : public ::testing::Test {
protected:
    void SetUp() override {
        conn = folder.openLocalDatabase();
        core::app().sharedConnection = conn;
        core::app().databaseType = "ACCESS";
        core::app().versionText = "31.8";
        core::app().errorLogFile = folder.file("Error.txt");
        core::EnsureSchema();
        core::LoadSettings();
        addUser("KESTRAL7", "JUX", "MANAGER");
        addUser("ASHA", "asha", "USER");
        loginAs("KESTRAL7", "MANAGER");
    }
    void TearDown() override {
        core::app().sharedConnection.reset();
        core::app().currentUserName.clear();
        core::app().currentUserRole.clear();
    }
    void addUser(const QString& name, const QString& password, const QString& role) {
        conn->execute(
            "insert into userrole (username, lpass, role) values (?, ?, ?)",
            {base::Value(name), base::Value(shell::PasswordHash(password)), base::Value(role)});
    }
    // Nothing here looks at userrole, so name and role take effect even where no stored row agrees
    // with them.
    static void loginAs(const QString& name, const QString& role) {
        core::app().currentUserName = name;
        core::app().currentUserRole = role;
    }
    // One column of the rows a query returns, as texts.
    QStringList column(const QString& sql, const db::Params& params = {}) {
        QStringList out;
        for (db::Recordset rs = conn->query(sql, params); !rs.eof(); rs.moveNext())
            out << core::ToStr(rs.value(0));
        return out;
    }
    // No row gives a null QString, which compares equal to "", so a missing row and an empty
    // column look alike.
    QString value(const QString& sql, const db::Params& params = {}) {
        const QStringList c = column(sql, params);
        return c.isEmpty() ? QString() : c.front();
    }
    // Whether the login window lets the name and password in.
    static bool logsIn(const QString& name, const QString& password) {
        shell::LoginFrm login;
        login.Text1->setText(name);
        login.Text2->setText(password);
        return login.tryLogin();
    }

    // Declared before conn, so the connection is released first and the folder holding its file
    // after it.
    testsupport::TempProgramFolder folder;
    db::ConnectionPtr conn;
};

}  // namespace useradmin
