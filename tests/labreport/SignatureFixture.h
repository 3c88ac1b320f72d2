/*
 * Lets a test add departments to an opened laboratory database and read single values back.
 * Everything runs on the wrapped lab's connection, so lab must outlive this object and have a
 * connection before the first call.
 */
#pragma once
// A laboratory database with departments for the signature windows.
#include "support/LabDatabase.h"

namespace labreporttest {

class SignatureDatabase {
public:
    explicit SignatureDatabase(testsupport::LabDatabase& lab) : lab(lab) {
        testsupport::CreateDeclaredTables({"QV_DigtSign", "reposettings"});
    }
    db::Connection& conn() { return *lab.conn; }
    void dept(const QString& code, const QString& name, const QString& signatory = {}) {
        conn().execute(
            "insert into dept (code, name, signatory, hasdigtsign, isuploaded) values (?, ?, ?, "
            "1, 1)",
            {code, name, signatory});
    }
    // No row and a null column both come back as a null QString, so a caller can't tell them
    // apart.
    QString value(const QString& sql, const db::Params& params = {}) {
        db::Recordset rs = conn().query(sql, params);
        return rs.eof() || rs.value(0).isNull() ? QString() : rs.value(0).toText();
    }
    int count(const QString& sql, const db::Params& params = {}) {
        return int(conn().query(sql, params).value(0).toDouble());
    }
    testsupport::LabDatabase& lab;
};

}  // namespace labreporttest
