#include "TestLibRecords.h"

#include "CodeColumns.h"
#include "Transaction.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"

namespace testlib {

namespace {

// Deletes the definition rows of the tests the selection names ("select code
// from testlib where ..." with its values), before the tests themselves go.
void deleteDefinitionRows(db::Connection& c, const QString& selection, const db::Params& values) {
    for (const CodeColumn& col : TestCodeColumns()) {
        if (!col.definition) continue;
        c.execute(QStringLiteral("delete from %1 where %2 in (%3)")
                      .arg(QLatin1String(col.table), QLatin1String(col.column), selection),
                  values);
    }
}

}  // namespace

bool FlagSet(const QString& flagText) {
    return flagText.trimmed().toUpper() == QLatin1String("Y");
}

bool IsCompositeTest(const QString& code, db::Connection* conn) {
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral("select ispf, ispkg, isgrp from testlib where code = ?"), {code});
    if (rs.eof()) return false;
    for (int f = 0; f < 3; ++f)
        if (FlagSet(core::ToStr(rs.value(f)))) return true;
    return false;
}

void ShiftTestSno(int position, const QString& headCode, db::Connection* conn) {
    // One statement moves every row at once, so no row is ever moved onto a
    // number that another still has to leave, and rows sharing a number move
    // together.
    db::Connection& c = core::ConnOr(conn);
    Transaction t(c);
    c.execute(QStringLiteral("update testlib set sno = sno + 1, isUploaded = 0, isModified = 1 "
                             "where lcode = ? and sno >= ?"),
              {headCode, double(position)});
    t.commit();
}

void DeleteTestHead(const QString& headCode, db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    Transaction t(c);
    const QString tests = QStringLiteral("select code from testlib where lcode = ?");
    deleteDefinitionRows(c, tests, {headCode});
    for (const CodeColumn& col : HeadCodeColumns()) {
        if (!col.definition) continue;
        c.execute(QStringLiteral("delete from %1 where %2 = ?")
                      .arg(QLatin1String(col.table), QLatin1String(col.column)),
                  {headCode});
    }
    c.execute(QStringLiteral("delete from testlibhead where code = ?"), {headCode});
    c.execute(QStringLiteral("delete from testlib where lcode = ?"), {headCode});
    t.commit();
}

void DeleteTest(const QString& code, db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    Transaction t(c);
    deleteDefinitionRows(c, QStringLiteral("?"), {code});
    c.execute(QStringLiteral("delete from testlib where code = ?"), {code});
    t.commit();
}

QStringList SubTestCodes(const QString& mainCode, db::Connection* conn) {
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral(
            "select code from testlib where grp = ? and ismain = 'N' order by sno, code"),
        {mainCode});
    QStringList codes;
    for (; !rs.eof(); rs.moveNext()) codes << core::ToStr(rs.value(0)).trimmed();
    return codes;
}

}  // namespace testlib
