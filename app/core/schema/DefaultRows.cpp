#include "DefaultRows.h"

#include "SeedValues.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Statements.h"
#include "platform/crypto/PasswordHash.h"

namespace core {

namespace {

bool isEmpty(const QString& sql) {
    db::Recordset rs;
    OpenRecordset(rs, sql);
    const bool empty = rs.recordCount() == 0;
    rs.close();
    return empty;
}

double countOf(const QString& sql) {
    db::Recordset rs = SharedConnection().query(sql);
    const double n = rs.eof() ? 0 : ToDbl(rs.value(0));
    rs.close();
    return n;
}

// The password goes in as the login stores one: a salted hash of the trimmed,
// upper-cased text, so the default password works at the first login without
// standing in the table in clear. The values are bound and the statement is not
// written to the query log, which would otherwise keep the hash. A user written out
// of use cannot log in until the manager gives it a password of its own: the
// built-in one is known to every installation.
void insertUser(const QString& name, const QString& password, const QString& role, bool inUse) {
    const QString stored = crypto::hashPassword(password.trimmed().toUpper());
    SharedConnection().execute(
        QStringLiteral("insert into userrole(username,lpass,role,Notinuse) values (?,?,?,?)"),
        {base::Value(name), base::Value(stored), base::Value(role), base::Value(inUse ? 0 : 1)});
}

}  // namespace

void SeedDefaultRows() {
    if (isEmpty(QStringLiteral("Select * from rformat")))
        ExecuteSql(QStringLiteral("INSERT INTO RFORMAT(RepWnHD) VALUES('')"));
    if (isEmpty(QStringLiteral("Select * from DOSFORMAT")))
        ExecuteSql(QStringLiteral("INSERT INTO DOSFORMAT(DOSHEAD) VALUES('')"));

    const SeedValues& v = seedValues();
    if (countOf(QStringLiteral("select count(1) from userrole")) == 0) {
        insertUser(v.managerUser, v.managerPassword, QStringLiteral("MANAGER"), true);
        insertUser(v.plainUser, v.plainPassword, QStringLiteral("USER"), false);
    }
    if (countOf(QStringLiteral("select count(1) from userrole WHERE ROLE='MANAGER'")) == 0)
        insertUser(v.managerUser, v.managerPassword, QStringLiteral("MANAGER"), true);

    if (countOf(QStringLiteral("select count(1) from prefixmas")) == 0) {
        for (const char* prefix : {"Mr.", "Mrs.", "Ms.", "Miss", "Mast.", "Baby", "Master"})
            ExecuteSql(QStringLiteral("insert into Prefixmas(code) values ('") +
                       QLatin1String(prefix) + QStringLiteral("')"));
    }
}

}  // namespace core
