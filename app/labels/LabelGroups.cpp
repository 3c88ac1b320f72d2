#include "LabelGroups.h"

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Indexes.h"
#include "app/core/RowSave.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "app/testlib/Transaction.h"
#include "platform/db/DbError.h"

namespace labels {

QString NextLabelGroupCode(db::Connection* conn) {
    db::Recordset rs = core::ConnOr(conn).query(core::SqlFirstRows(
        QStringLiteral("select Code as code1 from LabTestGroups order by Code desc"), 1));
    const QString largest = rs.eof() ? QString() : core::ToStr(rs.value(0)).trimmed();
    return core::NextCode(largest.isEmpty() ? QStringLiteral("GPT0000000") : largest);
}

namespace {

void writeTests(db::Connection& c, const QString& code, const std::vector<LabelGroupTest>& tests) {
    for (const LabelGroupTest& t : tests) {
        if (t.tcode.trimmed().isEmpty()) continue;
        core::WriteRow(QStringLiteral("LabTestGroupTR"),
                       {{QStringLiteral("tcode"), t.tcode},
                        {QStringLiteral("gcode"), code},
                        {QStringLiteral("tname"), t.tname}},
                       {}, {}, &c);
    }
}

}  // namespace

QString SaveLabelGroup(const QString& code, const QString& name,
                       const std::vector<LabelGroupTest>& tests, db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    if (!code.trimmed().isEmpty()) {
        testlib::Transaction t(c);
        c.execute(QStringLiteral("delete from LabTestGroupTR where gcode = ?"), {code.trimmed()});
        writeTests(c, code.trimmed(), tests);
        t.commit();
        return code.trimmed();
    }
    for (int attempt = 0;; ++attempt) {
        const QString next = NextLabelGroupCode(&c);
        try {
            testlib::Transaction t(c);
            core::WriteRow(QStringLiteral("LabTestGroups"),
                           {{QStringLiteral("Code"), next},
                            {QStringLiteral("Name"), name},
                            {QStringLiteral("CreateDate"), core::ServerNow(&c).datePart()}},
                           {}, {}, &c);
            writeTests(c, next, tests);
            t.commit();
            return next;
        } catch (const db::DbError& e) {
            // Another workstation saved a group under this code first: draw again.
            if (e.kind() != db::ErrorKind::DuplicateKey || attempt >= 20) throw;
        } catch (const base::Error& e) {
            // The row writer reports the refusal as its own error; the code decides.
            if (attempt >= 20 ||
                !c.query(QStringLiteral("select 1 from LabTestGroups where Code = ?"), {next})
                     .recordCount())
                throw;
        }
    }
}

std::vector<LabelGroupTest> LoadLabelGroupTests(const QString& code, db::Connection* conn) {
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral("select tcode, tname from LabTestGroupTR where gcode = ?"),
        {code.trimmed()});
    std::vector<LabelGroupTest> out;
    for (; !rs.eof(); rs.moveNext())
        out.push_back({core::ToStr(rs.value(0)).trimmed(), core::ToStr(rs.value(1)).trimmed()});
    return out;
}

QString LabelGroupName(const QString& table, const QString& code, db::Connection* conn) {
    const QString t = table.compare(QLatin1String("testlib"), Qt::CaseInsensitive) == 0
                          ? QStringLiteral("testlib")
                          : QStringLiteral("LabTestGroups");
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral("select name from %1 where code = ?").arg(t), {code.trimmed()});
    return rs.eof() ? QString() : core::ToStr(rs.value(0)).trimmed();
}

bool NeighbourLabelGroup(const QString& code, bool next, QString& foundCode, QString& foundName,
                         db::Connection* conn) {
    const QString sql =
        next ? QStringLiteral("select code, name from LabTestGroups where code > ? order by code")
             : QStringLiteral(
                   "select code, name from LabTestGroups where code < ? order by code desc");
    db::Recordset rs = core::ConnOr(conn).query(core::SqlFirstRows(sql, 1), {code.trimmed()});
    if (rs.eof() || core::ToStr(rs.value(0)).trimmed().isEmpty()) return false;
    foundCode = core::ToStr(rs.value(0)).trimmed();
    foundName = core::ToStr(rs.value(1)).trimmed();
    return true;
}

void EnsureLabelGroupKey(db::Connection* conn) {
    core::EnsureUniqueColumn(core::ConnOr(conn), QStringLiteral("LabTestGroups"),
                             QStringLiteral("Code"),
                             QStringLiteral("Two label groups share a code: LabTestGroups.Code "
                                            "stays without its unique index"));
}

}  // namespace labels
