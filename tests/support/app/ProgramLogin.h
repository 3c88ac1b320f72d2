#pragma once
// Logging in to the program through its login window, as its users do, the first
// login's new password included.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/shell/LoginFrm.h"
#include "support/WhenShown.h"

namespace testsupport {

// The password a test gives the manager at his first login, in place of the
// built-in one the program refuses to keep.
inline QString ChangedPassword(const QString& builtIn) {
    return builtIn.trimmed() + QStringLiteral("-lab");
}

// Whether the user's stored password opens with that password.
inline bool StoredPasswordIs(const QString& user, const QString& password) {
    try {
        db::Recordset rs = core::SharedConnection().query(
            QStringLiteral("select lpass from userrole where username = ?"), {base::Value(user)});
        return !rs.eof() && shell::PasswordMatches(password, core::ToStr(rs.value(0)));
    } catch (const base::Error&) {
        return false;
    }
}

// Logs the user in through the login window once it shows. The first start of a
// program folder makes its database first, which a loaded machine takes its time
// over, so the wait is long; a window that never shows still fails the test.
// A test names the manager with his built-in password throughout: at the first
// login the program asks for a new one, which gets ChangedPassword, and the later
// logins type that.
inline void loginWhenShown(const QString& user, const QString& password, int timeoutMs = 120000) {
    whenShown(
        QStringLiteral("LoginFrm"),
        [user, password](QWidget* login) {
            QString typed = password;
            if (shell::IsBuiltInPassword(user, password) && !StoredPasswordIs(user, password))
                typed = ChangedPassword(password);
            if (shell::IsBuiltInPassword(user, typed))
                whenShown(QStringLiteral("frmNewPassword"), [password](QWidget* ask) {
                    QTest::keyClicks(ask->findChild<QLineEdit*>("Text1"),
                                     ChangedPassword(password));
                    QTest::keyClicks(ask->findChild<QLineEdit*>("Text2"),
                                     ChangedPassword(password));
                    QTest::mouseClick(ask->findChild<QPushButton*>("Command1"), Qt::LeftButton);
                });
            QTest::keyClicks(login->findChild<QLineEdit*>("Text1"), user);
            QTest::keyClicks(login->findChild<QLineEdit*>("Text2"), typed);
            QTest::mouseClick(login->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        },
        timeoutMs);
}

}  // namespace testsupport
