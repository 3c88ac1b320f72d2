#include "EnsureSchema.h"

#include <functional>

#include "ListIndexes.h"
#include "PatientView.h"
#include "PermanentTables.h"
#include "SchemaCatalogue.h"
#include "SchemaProgress.h"
#include "SchemaRevision.h"
#include "SeedValues.h"
#include "TableKeys.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/core/StockMonths.h"
#include "app/core/TableDeclarations.h"
#include "platform/ui/Prompter.h"

namespace core {

namespace {

const QString kSource = QStringLiteral("EnsureSchema");

// Columns that an older layout declared too narrow for what the program stores
// in them: department codes are 10 characters, the users' names are up to 10
// (the cancelling user's name was cut to 8), and a password hash needs far more
// than the 10 characters of a plain password; the consultant's web password is
// kept sealed, which needs more than its 8 characters too, as do the mail
// account's password and the WhatsApp service's; the payment register's patient
// code is as wide as a patient code (the second booking screen's have 9).
const NarrowColumn kNarrowColumns[] = {
    {QStringLiteral("Corvantis_LabCounter"), QStringLiteral("Dcode"), 10,
     QStringLiteral("varchar(10)")},
    {QStringLiteral("USERROLE"), QStringLiteral("lpass"), 255, QStringLiteral("varchar(255)")},
    {QStringLiteral("LabM"), QStringLiteral("canceluser"), 10, QStringLiteral("char(10)")},
    {QStringLiteral("CONSMAST"), QStringLiteral("Passwd"), 255, QStringLiteral("varchar(255)")},
    {QStringLiteral("MailSend"), QStringLiteral("Password"), 255, QStringLiteral("varchar(255)")},
    {QStringLiteral("whatsappMsgSetting"), QStringLiteral("pass"), 255,
     QStringLiteral("varchar(255)")},
    {QStringLiteral("Payment"), QStringLiteral("pcode"), 10, QStringLiteral("char(10)")},
};

// Runs one step of the schema that changes `table`; a failure is logged with
// `logged` (the statement, where there is one) and shown, naming the table alone,
// and the run goes on. A step whose statements show their own failure (a failing
// ExecuteSql that is not silent raises 1122) is not shown again.
void runStep(const QString& table, const QString& logged, const std::function<void()>& step,
             bool showsItsOwn = true) {
    try {
        step();
    } catch (const base::Error& e) {
        CountSchemaFailure();
        LogError(logged + QStringLiteral(": ") + e.description(), true, 1, &e, kSource);
        if (!showsItsOwn || e.number() != base::err::QueryFailed)
            ui::msgBox(
                FailureMessage(QStringLiteral("Unable to change   ") + table + QLatin1Char('.')),
                ui::Critical);
    }
}

// A statement of the schema, run silently: runStep says what failed.
void runStatement(const QString& table, const QString& sql) {
    SchemaStep(QStringLiteral("Changing table %1").arg(table));
    runStep(
        table, sql, [&] { ExecuteSql(sql, nullptr, true); }, false);
}

// The tables to make or change, counted once for the window's bar.
struct TableSteps {
    int total = 0;
    int done = 0;
};

bool needsChange(const TableDeclaration& table, const SchemaCatalogue& catalogue) {
    return !catalogue.hasTable(table.name) || !catalogue.missingFields(table).isEmpty();
}

// True when a table of the range was created or changed.
bool ensureRange(const std::vector<TableDeclaration>& tables, size_t from, size_t to,
                 const SchemaCatalogue& catalogue, TableSteps& steps) {
    bool changed = false;
    for (size_t i = from; i < to && i < tables.size(); ++i) {
        if (!needsChange(tables[i], catalogue)) continue;
        // On a cluster each change stops every node's writes while it runs: the
        // window names the table.
        SchemaStep((catalogue.hasTable(tables[i].name) ? QStringLiteral("Changing table %1: %2 of %3")
                                                       : QStringLiteral("Making table %1: %2 of %3"))
                       .arg(tables[i].name)
                       .arg(steps.done + 1)
                       .arg(steps.total),
                   steps.done, steps.total);
        ++steps.done;
        runStep(tables[i].name, QStringLiteral("table ") + tables[i].name,
                [&] { changed = EnsureDeclaredTable(tables[i], catalogue) || changed; });
    }
    return changed;
}

void widenNarrowColumns(const SchemaCatalogue& catalogue) {
    for (const NarrowColumn& c : kNarrowColumns) {
        const db::ColumnInfo* info = catalogue.column(c.table, c.column);
        if (!info || info->size >= c.size) continue;
        runStatement(c.table, WidenColumnSql(c));
    }
}

// Databases made before the long types were declared keep 64 KB in their text
// and picture columns on MariaDB; each such column is widened in place.
void widenLongColumns(const std::vector<TableDeclaration>& tables,
                      const SchemaCatalogue& catalogue) {
    if (!IsMySql()) return;
    constexpr std::int64_t kLong = 16777216;  // past MEDIUMTEXT and MEDIUMBLOB
    for (const TableDeclaration& t : tables) {
        for (const QString& field : t.fields) {
            const QString def = RewriteDefinition(field.mid(field.indexOf(QLatin1Char(',')) + 1));
            const QString type = def.contains(QLatin1String(" LONGTEXT"), Qt::CaseInsensitive)
                                     ? QStringLiteral("LONGTEXT")
                                 : def.contains(QLatin1String(" LONGBLOB"), Qt::CaseInsensitive)
                                     ? QStringLiteral("LONGBLOB")
                                     : QString();
            if (type.isEmpty()) continue;
            const QString column = DeclaredColumnName(field);
            const db::ColumnInfo* info = catalogue.column(t.name, column);
            if (!info || info->size <= 0 || info->size >= kLong) continue;
            runStatement(t.name, WidenColumnSql({t.name, column, 0, type}));
        }
    }
}

// An older MariaDB database keeps the short texts that the layout now keeps in
// TEXT columns (ShortTextLength) in the row: their table passes the engine's row
// limit, and every later change of its layout is refused where the server checks
// that limit strictly, as it does by default. They are made TEXT in one change,
// before the table's missing columns are added.
void moveShortTextsOffTheRow(const std::vector<TableDeclaration>& tables,
                             const SchemaCatalogue& catalogue) {
    if (!IsMySql()) return;
    for (const TableDeclaration& t : tables) {
        QStringList changes;
        for (const QString& column : ShortTextsKeptLong(t.name)) {
            const db::ColumnInfo* info = catalogue.column(t.name, column);
            if (info && info->type != db::ado::LongVarWChar && info->type != db::ado::LongVarChar)
                changes << QStringLiteral("modify ") + column + QStringLiteral(" TEXT null");
        }
        if (changes.isEmpty()) continue;
        runStatement(t.name, QStringLiteral("alter table ") + t.name + QLatin1Char(' ') +
                                 changes.join(QStringLiteral(", ")));
    }
}

void ensureSmsUrlRow() {
    db::Recordset rs;
    OpenRecordset(rs, QStringLiteral("SELECT * FROM SMS_URL"));
    const bool empty = rs.recordCount() == 0;
    rs.close();
    if (!empty) return;
    const SeedValues& v = seedValues();
    ExecuteSql(QStringLiteral("INSERT INTO SMS_URL VALUES(") +
               db::Connection::quoteLiteral(v.smsServiceUrl) + QLatin1Char(',') +
               db::Connection::quoteLiteral(v.smsSiteUrl) + QLatin1Char(')'));
}

void ensureFirstCounters() {
    db::Recordset rs = SharedConnection().query(QStringLiteral("select * from COUNTER"));
    QString names;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        names +=
            QLatin1Char('{') + ToStr(rs.value(QStringLiteral("Name"))).toUpper() + QLatin1Char('}');
    rs.close();
    if (!names.contains(QLatin1String("{LNO}")))
        runStatement(QStringLiteral("COUNTER"),
                     QStringLiteral("insert into COUNTER values ('LNO','L00000001')"));
    if (!names.contains(QLatin1String("{PNO}")))
        runStatement(QStringLiteral("COUNTER"),
                     QStringLiteral("insert into COUNTER values ('PNO','P00000001')"));
}

}  // namespace

QString WidenColumnSql(const NarrowColumn& c) {
    const QString head = QStringLiteral("alter table ") + c.table;
    if (IsMySql())
        return head + QStringLiteral(" modify ") + c.column + QLatin1Char(' ') + c.type +
               QStringLiteral(" null");
    if (IsOracle())
        return head + QStringLiteral(" modify (") + c.column + QLatin1Char(' ') + c.type +
               QLatin1Char(')');
    return head + QStringLiteral(" alter column ") + c.column + QLatin1Char(' ') + c.type +
           QStringLiteral(" null");
}

bool EnsureDeclaredTable(const TableDeclaration& table, const SchemaCatalogue& catalogue) {
    if (!needsChange(table, catalogue)) return false;
    EnsureTable(table.fields, table.name);
    return true;
}

void EnsureSchema() {
    const std::vector<TableDeclaration> tables = PermanentTables();
    QStringList names;
    for (const TableDeclaration& t : tables) names << t.name;
    const SchemaCatalogue catalogue(SharedConnection(), names);

    TableSteps steps;
    for (const TableDeclaration& t : tables) steps.total += needsChange(t, catalogue) ? 1 : 0;

    moveShortTextsOffTheRow(tables, catalogue);
    bool created = ensureRange(tables, 0, 15, catalogue, steps);
    widenNarrowColumns(catalogue);
    created = ensureRange(tables, 15, 89, catalogue, steps) || created;
    runStep(QStringLiteral("SMS_URL"), QStringLiteral("SMS_URL"), ensureSmsUrlRow);
    created = ensureRange(tables, 89, 90, catalogue, steps) || created;
    runStep(QStringLiteral("VIEWLABPATIENTS"), QStringLiteral("VIEWLABPATIENTS"),
            CreatePatientView);
    created = ensureRange(tables, 90, tables.size(), catalogue, steps) || created;
    runStep(QStringLiteral("COUNTER"), QStringLiteral("COUNTER"), ensureFirstCounters);
    widenLongColumns(tables, catalogue);
    EnsureTableKeys(tables);
    // The table list read with the catalogue holds unless a table was made since.
    runStep(QStringLiteral("INDEXES"), QStringLiteral("INDEXES"),
            [&] { EnsureListIndexes(created ? SharedConnection().tables() : catalogue.tables()); });
    runStep(StockMonthTable(), StockMonthTable(), [] { EnsureStockMonths(); });
}

}  // namespace core
