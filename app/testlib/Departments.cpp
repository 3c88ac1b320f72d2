/*
 * Reads departments and their signatures from the database, finds neighbouring codes for stepping
 * through the records, and carries out a deletion the user asked for. Codes passed to the queries
 * here go through keyOf and are bound as parameters, and the reading functions take their
 * connection from core::ConnOr. DeleteDepartmentAsked joins the parts: it checks the right and the
 * usage, asks the user and hands the removal to DeleteDepartment.
 */
#include "Departments.h"

#include "DepartmentRecords.h"

#include "Transaction.h"
#include "app/core/AppState.h"
#include "app/core/ColumnValues.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/RowSave.h"
#include "app/masters/MasterServices.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompter.h"

namespace testlib {

namespace {

// The department code as the key compares: char columns keep trailing blanks
// on some databases, so the code is matched without them.
base::Value keyOf(const QString& code) {
    // Works on a copy and cuts only spaces at the end: "AB  " becomes "AB", " AB" stays as it is,
    // and a code of nothing but spaces becomes empty.
    QString c = code;
    while (c.endsWith(QLatin1Char(' '))) c.chop(1);
    return base::Value(c);
}

// Serves the max and min queries below. Such a query returns one row even when no code matches,
// holding a null, so the eof test does not catch that case and the null goes through core::ToStr.
QString oneCode(const QString& sql, const db::Params& params, db::Connection* conn) {
    db::Recordset rs = core::ConnOr(conn).query(sql, params);
    return rs.eof() ? QString() : core::ToStr(rs.value(0));
}

bool flag(const db::Recordset& rs, const char* column) {
    return core::ToDbl(rs.value(QString::fromLatin1(column))) != 0;
}
double number(const db::Recordset& rs, const char* column) {
    return core::ToDbl(rs.value(QString::fromLatin1(column)));
}
QString text(const db::Recordset& rs, const char* column) {
    return core::ToStr(rs.value(QString::fromLatin1(column)));
}

}  // namespace

// Columns are fetched by name, so their order in the table does not matter, but a renamed column
// must be changed here too. No matching row gives nullopt, which callers can tell from a
// department with empty fields.
std::optional<Department> ReadDepartment(const QString& code, db::Connection* conn) {
    db::Recordset rs = core::ConnOr(conn).query(QStringLiteral("select * from dept where code = ?"),
                                                {keyOf(code)});
    if (rs.eof()) return std::nullopt;
    Department d;
    d.code = text(rs, "code");
    d.name = text(rs, "name");
    d.Signatory = text(rs, "Signatory");
    d.eor = text(rs, "eor");
    d.sno = number(rs, "sno");
    d.Dsno = text(rs, "Dsno");
    d.Dno = text(rs, "Dno");
    d.hasspecifysetting = flag(rs, "hasspecifysetting");
    d.hasheaderh = number(rs, "hasheaderh");
    d.hasfooterh = number(rs, "hasfooterh");
    d.hasheader = text(rs, "hasheader");
    d.hasfooter = text(rs, "hasfooter");
    d.hasleft = number(rs, "hasleft");
    d.hasright = number(rs, "hasright");
    d.hasbottom = number(rs, "hasbottom");
    d.hastop = number(rs, "hastop");
    d.haspageh = number(rs, "haspageh");
    d.haspagew = number(rs, "haspagew");
    d.webheaderh = number(rs, "webheaderh");
    d.webfooterH = number(rs, "webfooterH");
    d.webhead = text(rs, "webhead");
    d.webfoot = text(rs, "webfoot");
    d.webeor = text(rs, "webeor");
    d.websignatory = text(rs, "websignatory");
    d.isSepWidth = flag(rs, "isSepWidth");
    d.Namewid = number(rs, "Namewid");
    d.Resultwid = number(rs, "Resultwid");
    d.UnitWid = number(rs, "UnitWid");
    d.NorRange = number(rs, "NorRange");
    // Only a capital "Y" marks the department as out of use; the trimming allows for a padded char
    // column.
    d.notinuse = text(rs, "notinuse").trimmed() == QLatin1String("Y");
    // Reduces the type to two values: "L", padded or not, stays "L", and everything else, an empty
    // column included, reads as "X".
    d.Dtyp = text(rs, "Dtyp").trimmed() == QLatin1String("L") ? QStringLiteral("L")
                                                              : QStringLiteral("X");
    d.hasdigtsign = flag(rs, "hasdigtsign");
    d.Taxperc = number(rs, "Taxperc");
    return d;
}

// The highest code by the database's own ordering. In a char column that is text order, where "9"
// comes after "10".
QString LastDepartmentCode(db::Connection* conn) {
    return oneCode(QStringLiteral("select max(code) from dept"), {}, conn);
}

// The comparison is strict and `code` itself need not exist, so stepping also works from a code
// just deleted or only typed in.
QString DepartmentCodeBefore(const QString& code, db::Connection* conn) {
    return oneCode(QStringLiteral("select max(code) from dept where code < ?"), {keyOf(code)},
                   conn);
}

QString DepartmentCodeAfter(const QString& code, db::Connection* conn) {
    return oneCode(QStringLiteral("select min(code) from dept where code > ?"), {keyOf(code)},
                   conn);
}

// Adds up the rows of both tables that carry the code: three in one and one in the other give 4.
// The table name is joined into the SQL because a parameter cannot stand for it; both names are
// fixed here, and the code is bound.
int DepartmentUsage(const QString& code, db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    int used = 0;
    for (const char* table : {"testlib", "testlibhead"}) {
        db::Recordset rs =
            c.query(QStringLiteral("select count(*) from ") + QString::fromLatin1(table) +
                        QStringLiteral(" where dcode = ?"),
                    {keyOf(code)});
        if (!rs.eof()) used += int(core::ToDbl(rs.value(0)));
    }
    return used;
}

// Returns true only after the department has been deleted; a refusal, a blank code, a "No" and a
// database error all give false. The usage is checked before the question, so the user is not
// asked to confirm a deletion that would then be refused.
bool DeleteDepartmentAsked(const QString& code, const QString& screen) {
    if (!masters::MasterActionAllowed(3)) {
        ui::msgBox(QStringLiteral("Sorry, You Don't Have The Power To Delete "));
        return false;
    }
    if (code.trimmed().isEmpty()) return false;
    // The usage query stands inside the try as well, so its failure is logged and shown like one
    // of the deletion itself. Exceptions other than base::Error pass on to the caller.
    try {
        if (DepartmentUsage(code) > 0) {
            ui::msgBox(QStringLiteral("This Record can not be deleted."));
            return false;
        }
        if (ui::msgBox(QStringLiteral("Are you sure you want to delete this record"), ui::YesNo,
                       QStringLiteral("Delete Confirmation")) != ui::Yes)
            return false;
        DeleteDepartment(code);
    } catch (const base::Error& e) {
        core::LogError(QStringLiteral("Deleting department ") + code, false, 1, &e, screen);
        ui::msgBox(e.description(), ui::Critical);
        return false;
    }
    return true;
}

// The values are read by position, so the indexes 0 to 3 must follow the order of the select list.
std::optional<DepartmentSignature> ReadDepartmentSignature(const QString& code,
                                                           db::Connection* conn) {
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral(
            "select Digitalimage, ht, wid, IsStrechable from QV_DigtSign where code = ?"),
        {keyOf(code)});
    if (rs.eof()) return std::nullopt;
    DepartmentSignature s;
    const base::Value& picture = rs.value(0);
    // A column without bytes leaves the picture empty but still returns a signature, so its size
    // and stretch setting reach the caller.
    if (picture.isBytes()) s.picture = picture.asBytes();
    s.heightInches = core::ToDbl(rs.value(1));
    s.widthInches = core::ToDbl(rs.value(2));
    s.stretched = core::ToDbl(rs.value(3)) == 1;
    return s;
}

}  // namespace testlib
