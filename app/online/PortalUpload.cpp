#include "app/online/PortalUpload.h"

#include "app/online/ScreenParts.h"

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Statements.h"
#include "app/core/ValueTests.h"

namespace online {

namespace {

QStringList firstColumn(db::Recordset rs) {
    QStringList out;
    for (; !rs.eof(); rs.moveNext()) {
        const QString v = core::ToStr(rs.value(0)).trimmed();
        if (!out.contains(v)) out << v;
    }
    return out;
}

const QString kByLabno = QStringLiteral(" where labno = ?");

}  // namespace

QString StoredUploadAddress() {
    const db::Recordset rs =
        core::RememberedSelect(QStringLiteral("select URLUPLOAD from UPLOADWEBSERVICE"));
    return rs.eof() ? QString() : core::ToStr(rs.value(0));
}

QStringList BookingsToUpload(const base::DateTime& day) {
    const base::DateTime from = day.datePart();
    return firstColumn(core::RememberedSelect(
        QStringLiteral("select labno from labm where isuploaded=0 and tdate >= ? and tdate < ?"),
        {from, from.addDays(1)}));
}

QStringList BookingsOfDay(const base::DateTime& day) {
    const base::DateTime from = day.datePart();
    return firstColumn(core::RememberedSelect(
        QStringLiteral("select labno from labm where tdate >= ? and tdate < ?"),
        {from, from.addDays(1)}));
}

QString BookingStatements(const QString& labno, QString* refusal) {
    const db::Params key{labno};
    const db::Recordset booking =
        core::RememberedSelect(QStringLiteral("select * from labm") + kByLabno, key);
    if (booking.eof()) {
        if (refusal) *refusal = QStringLiteral("The booking is no longer there.");
        return {};
    }
    const base::Value mark = booking.value(QStringLiteral("ismodified"));
    const double m = core::ToDbl(mark);
    const db::Recordset tests =
        core::RememberedSelect(QStringLiteral("select * from labtest") + kByLabno, key);
    const db::Recordset cultures =
        core::RememberedSelect(QStringLiteral("select * from labtestcult") + kByLabno, key);
    const db::Recordset payments =
        core::RememberedSelect(QStringLiteral("select * from payment") + kByLabno, key);
    QString out;
    if (m == 0) {
        out += buildInsertQueries(booking, QStringLiteral("labm"));
        out += buildInsertQueries(tests, QStringLiteral("labtest"));
        out += buildInsertQueries(cultures, QStringLiteral("labtestcult"));
        out += buildInsertQueries(payments, QStringLiteral("Payment"));
        const QString pcode = core::ToStr(booking.value(QStringLiteral("pcode"))).trimmed();
        if (!pcode.isEmpty())
            out += buildInsertQueries(
                core::RememberedSelect(QStringLiteral("select * from patient where code = ?"),
                                       {pcode}),
                QStringLiteral("Patient"));
    } else if (m == 1) {
        const QString labnoColumn = QStringLiteral("labno");
        out += buildUpdateQuery(booking, QStringLiteral("labm"), labnoColumn, labno);
        // Always: rows deleted here must go from the portal too.
        out += buildDeleteQuery(tests, QStringLiteral("labtest"), labnoColumn, labno, true);
        out += buildDeleteQuery(cultures, QStringLiteral("labtestcult"), labnoColumn, labno, true);
        out += buildDeleteQuery(payments, QStringLiteral("Payment"), labnoColumn, labno, true);
        out += buildInsertQueries(tests, QStringLiteral("labtest"));
        out += buildInsertQueries(cultures, QStringLiteral("labtestcult"));
        out += buildInsertQueries(payments, QStringLiteral("Payment"));
    } else if (refusal) {
        *refusal = QStringLiteral("The booking's edit mark is %1, neither 0 nor 1; it is not sent.")
                       .arg(core::ToStr(mark));
    }
    return out;
}

bool uploadBooking(PortalClient& client, const QString& labno, QString& message) {
    QString refusal;
    const QString statements = BookingStatements(labno, &refusal);
    if (!refusal.isEmpty()) {
        message = refusal;
        return false;
    }
    return client.sendQueries(QueryList(statements), message);
}

const std::vector<MasterTable>& MasterTables() {
    static const std::vector<MasterTable> tables{{"testlib", "code"},
                                                 {"testlibtr", "mCode"},
                                                 {"testlibhead", "code"},
                                                 {"consmast", "code"},
                                                 {"WebReportSettings", ""}};
    return tables;
}

namespace {

QString keyColumnOf(const QString& table) {
    for (const MasterTable& t : MasterTables())
        if (table.compare(QLatin1String(t.table), Qt::CaseInsensitive) == 0)
            return QLatin1String(t.keyColumn);
    return QStringLiteral("code");
}

bool isComposite(const QString& table) {
    return table.compare(QLatin1String("testlibtr"), Qt::CaseInsensitive) == 0;
}

}  // namespace

QStringList MasterKeysToUpload(const QString& table) {
    const QString key = keyColumnOf(table);
    if (key.isEmpty()) {
        const db::Recordset rs = core::RememberedSelect(
            QStringLiteral("select count(*) from %1 where isuploaded=0").arg(table));
        return core::ToDbl(rs.value(0)) > 0 ? QStringList{QString()} : QStringList{};
    }
    return firstColumn(core::RememberedSelect(
        QStringLiteral("select %1 from %2 where isuploaded=0").arg(key, table)));
}

QString MasterStatements(const QString& key, const QString& table, QString* refusal) {
    const QString keyColumn = keyColumnOf(table);
    if (keyColumn.isEmpty()) {
        const db::Recordset all = core::RememberedSelect(QStringLiteral("select * from ") + table);
        return buildDeleteQuery(all, table, QString(), QString()) + buildInsertQueries(all, table);
    }
    const db::Recordset rows = core::RememberedSelect(
        QStringLiteral("select * from %1 where %2 = ?").arg(table, keyColumn), {key});
    if (rows.eof()) {
        if (refusal) *refusal = QStringLiteral("The row is no longer there.");
        return {};
    }
    const QString mark = core::ToStr(rows.value(QStringLiteral("ismodified"))).trimmed();
    // A row never marked either way is new to the portal, as a booking is.
    if (mark == QLatin1String("0") || mark.isEmpty()) return buildInsertQueries(rows, table);
    if (mark == QLatin1String("1")) {
        // A composite's member rows have no key of their own on the portal: its
        // rows there are replaced by the local ones.
        if (isComposite(table))
            return buildDeleteQuery(rows, table, keyColumn, key) + buildInsertQueries(rows, table);
        return buildUpdateQuery(rows, table, QStringLiteral("Code"),
                                core::ToStr(rows.value(QStringLiteral("code"))).trimmed());
    }
    if (refusal)
        *refusal =
            QStringLiteral("The row's edit mark is %1, neither 0 nor 1; it is not sent.").arg(mark);
    return {};
}

bool uploadMasterTable(PortalClient& client, const QString& key, const QString& table,
                       QString& message) {
    QString refusal;
    const QString statements = MasterStatements(key, table, &refusal);
    if (!refusal.isEmpty()) {
        message = refusal;
        return false;
    }
    return client.sendQueries(QueryList(statements), message);
}

void MarkBookingUploaded(const QString& labno) {
    core::ExecuteSqlWith(
        QStringLiteral("update labm set isuploaded=1, ismodified=0 where labno = ?"), {labno});
}

void MarkMasterUploaded(const QString& key, const QString& table) {
    const QString keyColumn = keyColumnOf(table);
    if (keyColumn.isEmpty()) {
        core::ExecuteSql(QStringLiteral("update %1 set isuploaded=1").arg(table));
        return;
    }
    core::ExecuteSqlWith(QStringLiteral("update %1 set isuploaded=1, ismodified=0 where %2 = ?")
                             .arg(table, keyColumn),
                         {key});
}

const QStringList& AlignedTables() {
    static const QStringList tables{"labm",        "patient",          "labtest",   "testlib",
                                    "testlibhead", "consmast",         "testlibtr", "Payment",
                                    "labtestcult", "WebReportSettings"};
    return tables;
}

QStringList StructureStatements(const QString& table, const std::vector<db::Field>& local,
                                const QStringList& portalColumns) {
    QStringList out;
    for (const db::Field& f : local) {
        if (portalColumns.contains(f.name.trimmed().toUpper())) continue;
        QString type;
        if (core::IsDateType(f.type))
            type = QStringLiteral("  Date null ");
        else if (core::IsNumericType(f.type))
            type = QStringLiteral("  float null ");
        else if (f.definedSize > 0 && f.definedSize <= 255)
            type = QStringLiteral("  varchar(%1) null ").arg(f.definedSize);
        else
            type = QStringLiteral(" MEMO NULL ");
        out << QStringLiteral(" alter table ") + table + QStringLiteral(" add ") + f.name + type;
    }
    return out;
}

void syncTableStructure(PortalClient& client, const QString& table) {
    const QStringList portal = client.getTableColumns(table);
    const db::Recordset local =
        core::RememberedSelect(QStringLiteral("select * from %1 where 2=1").arg(table));
    const QStringList statements = StructureStatements(table, local.fields(), portal);
    if (!statements.isEmpty()) client.sendStatementList(statements);
}

}  // namespace online
