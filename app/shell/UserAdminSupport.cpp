/*
 * Small helpers for the user and rights screens: a role test, a look-up and a picker on the
 * userrole table, and the closing of a screen.
 */
#include "UserAdminSupport.h"

#include <QLineEdit>
#include <QMdiSubWindow>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/masters/LookupOrPick.h"

namespace shell {

bool IsPrivilegedRole(const QString& role) {
    const QString r = role.trimmed().toUpper();
    return r == QLatin1String("MANAGER") || r == QLatin1String("ADMIN");
}

bool UserNameExists(const QString& name, db::Connection* conn) {
    // The typed name is trimmed and upper-cased here and the column in the query, so " anna" finds
    // a stored "Anna ".
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral("select count(*) from userrole where upper(ltrim(rtrim(username))) = ?"),
        {base::Value(name.trimmed().toUpper())});
    return !rs.eof() && core::ToDbl(rs.value(0)) > 0;
}

QString PickUserName(QWidget* form, QLineEdit* box, const QString& listQuery) {
    masters::PickRequest r;
    r.keyType = QStringLiteral("S");
    r.code = box->text();
    r.keyColumn = QStringLiteral("username");
    r.table = QStringLiteral("userrole");
    r.listQuery = listQuery;
    r.orderColumn = QStringLiteral("username");
    r.orderableColumns = QStringLiteral("username");
    r.caption = QStringLiteral("Search form");
    r.callingForm = form;
    r.callingControl = box;
    const QString name = masters::LookupOrPick(r);
    // Written back on every outcome: an empty result clears what was typed.
    box->setText(name);
    return name;
}

void CloseChildScreen(QWidget* screen) {
    // The cast gives null for a screen without a parent or with another kind of parent; then the
    // screen itself is closed.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget()))
        sub->close();
    else
        screen->close();
}

}  // namespace shell
