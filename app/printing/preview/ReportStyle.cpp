/*
 * Keeps one report style as a single database row: it brings the table to its declared columns,
 * reads the row into the settings a preview uses, and replaces it with newly entered ones. Loading
 * and saving meet only in the stored form, so the column names and the Y/N coding must agree on
 * both sides. A save first ensures the table, then deletes and writes in one transaction on one
 * connection. A load only reads, and expects the table to be there.
 */
#include "ReportStyle.h"

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/RowSave.h"
#include "app/core/Statements.h"
#include "app/core/TableDeclarations.h"

namespace printing {

namespace {

// The queries below spell this table name out again, so a rename has to touch them as well.
const QString kTable = QStringLiteral("testfrm");

QString yn(bool b) {
    return b ? QStringLiteral("Y") : QStringLiteral("N");
}

// Blank or space-only text becomes Null, which keeps an unset margin apart from a typed 0.
base::Value margin(const QString& typed) {
    if (typed.trimmed().isEmpty()) return base::Value::null();
    return base::Value(core::ToDbl(typed));
}

}  // namespace

// Each entry is the column name, a comma, then its SQL definition. A new setting needs an entry
// here, a value in SaveReportStyle and a read in LoadReportStyle.
QStringList ReportStyleDeclarations() {
    return {QStringLiteral("repstyl,repstyl varchar(100) null"),
            QStringLiteral("lleft,lleft float null"),
            QStringLiteral("rright,rright float null"),
            QStringLiteral("ttop,ttop float null"),
            QStringLiteral("bbottom,bbottom float null"),
            QStringLiteral("lbline,lbline char(1) null"),
            QStringLiteral("rbline,rbline char(1) null"),
            QStringLiteral("tbline,tbline char(1) null"),
            QStringLiteral("bbline,bbline char(1) null"),
            QStringLiteral("hghlight,hghlight char(1) null"),
            QStringLiteral("ffont,ffont varchar(50) null"),
            QStringLiteral("diffl,diffl char(1) null"),
            QStringLiteral("hchk,hchk char(1) null"),
            QStringLiteral("vchk,vchk char(1) null")};
}

void EnsureReportStyleTable(db::Connection* conn) {
    core::EnsureTable(ReportStyleDeclarations(), kTable, conn);
}

StoredReportStyle LoadReportStyle(db::Connection* conn) {
    StoredReportStyle s;
    db::Connection& c = core::ConnOr(conn);
    db::Recordset rs = c.query(QStringLiteral("select * from testfrm"));
    if (rs.eof()) return s;
    // The match is exact: a stored "y", or a column without a value, counts as off.
    auto flag = [&](const char* column) {
        return core::ToStr(rs.value(QLatin1String(column))) == QLatin1String("Y");
    };
    s.stored = true;
    s.repsettopmargin = core::ToDbl(rs.value(QStringLiteral("ttop")));
    s.repsetbottommargin = core::ToDbl(rs.value(QStringLiteral("bbottom")));
    s.repsetleftmargin = core::ToDbl(rs.value(QStringLiteral("lleft")));
    s.repsetrightmargin = core::ToDbl(rs.value(QStringLiteral("rright")));
    s.switches.repsetleftline = flag("lbline");
    s.switches.repsetrightline = flag("rbline");
    s.switches.repsettopline = flag("tbline");
    s.switches.repsetbottomline = flag("bbline");
    s.switches.repsethighlight = flag("hghlight");
    s.switches.repsetdifference = flag("diffl");
    s.switches.repsethorizontalline = flag("hchk");
    s.switches.repsetVerticalline = flag("vchk");
    s.repsetfont = core::ToStr(rs.value(QStringLiteral("ffont")));
    s.repstyl = core::ToStr(rs.value(QStringLiteral("repstyl")));
    return s;
}

void SaveReportStyle(const ReportStyleRow& row, db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    // Done ahead of beginTransaction, so a rollback covers just the delete and the write.
    EnsureReportStyleTable(&c);
    const core::RowValues values{{QStringLiteral("vchk"), yn(row.vchk)},
                                 {QStringLiteral("hchk"), yn(row.hchk)},
                                 {QStringLiteral("diffl"), yn(row.diffl)},
                                 {QStringLiteral("hghlight"), yn(row.hghlight)},
                                 {QStringLiteral("ffont"), row.ffont},
                                 {QStringLiteral("repstyl"), row.repstyl},
                                 {QStringLiteral("lleft"), margin(row.lleft)},
                                 {QStringLiteral("rright"), margin(row.rright)},
                                 {QStringLiteral("ttop"), margin(row.ttop)},
                                 {QStringLiteral("bbottom"), margin(row.bbottom)},
                                 {QStringLiteral("lbline"), yn(row.lbline)},
                                 {QStringLiteral("tbline"), yn(row.tbline)},
                                 {QStringLiteral("rbline"), yn(row.rbline)},
                                 {QStringLiteral("bbline"), yn(row.bbline)}};
    // The old row goes only together with the new one.
    c.beginTransaction();
    try {
        c.execute(QStringLiteral("delete from testfrm"));
        // Passing the same connection puts this write inside the transaction that the delete
        // belongs to.
        core::WriteRow(kTable, values, {}, {}, &c);
        c.commit();
    } catch (...) {
        c.rollback();
        // Rethrown so that the caller learns of the failure; frmcustrep::save then does not reach
        // its close().
        throw;
    }
}

}  // namespace printing
