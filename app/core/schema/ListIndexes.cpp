#include "ListIndexes.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "LabNumberTables.h"
#include "SchemaProgress.h"
#include "VoucherWidths.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Indexes.h"
#include "app/core/Logs.h"
#include "app/core/SqlDialect.h"

namespace core {

namespace {

// The indexes of the database: the names of all (upper-cased), and by table
// (upper-cased) the columns of each index read (upper-cased, in order).
struct Present {
    QHash<QString, QList<QStringList>> columns;
    QSet<QString> names;
    bool covers(const ListIndex& i) const {
        if (names.contains(IndexName(i.table, i.columns).toUpper())) return true;
        // An index of all the rows is no stand-in for one of some rows: the planner
        // would take it where the partial one was meant to stay out of the way; nor
        // is another index for one that keeps its rows apart.
        if (!i.where.isEmpty() || i.unique) return false;
        for (const QStringList& have : columns.value(i.table.toUpper())) {
            if (have.size() < i.columns.size()) continue;
            bool prefix = true;
            for (qsizetype k = 0; k < i.columns.size() && prefix; ++k)
                prefix = have[k] == i.columns[k].toUpper();
            if (prefix) return true;
        }
        return false;
    }
};

void addColumns(Present& p, const db::Recordset& rs) {
    QString lastKey;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QString table = ToStr(rs.cell(r, 0)).trimmed().toUpper();
        const QString name = ToStr(rs.cell(r, 1)).trimmed().toUpper();
        QString column = ToStr(rs.cell(r, 2)).trimmed().toUpper();
        p.names.insert(name);
        if (table.isEmpty()) continue;
        // A part over an expression (no column's name) matches no declared column, so
        // that such an index covers none of the list's.
        if (column.isEmpty()) column = QStringLiteral("(expression)");
        QList<QStringList>& list = p.columns[table];
        if (lastKey != table + QLatin1Char('.') + name) list.append(QStringList());
        lastKey = table + QLatin1Char('.') + name;
        list.last() << column;
    }
}

// On the local file the names come from the table list in one cheap read; the
// columns, which cost a read of every index, only for the tables of a wanted index
// that is not there by its name (one that a key or another index may cover).
Present localIndexes(db::Connection& c, const QSet<QString>& tables) {
    Present p;
    db::Recordset rs =
        c.query(QStringLiteral("select name from sqlite_master where type = 'index'"));
    for (int r = 0; r < rs.recordCount(); ++r)
        p.names.insert(ToStr(rs.cell(r, 0)).trimmed().toUpper());
    QStringList unnamed;
    for (const ListIndex& i : ListIndexes()) {
        const QString table = db::Connection::quoteLiteral(i.table.toUpper());
        if (tables.contains(i.table.toUpper()) && !unnamed.contains(table) &&
            !p.names.contains(IndexName(i.table, i.columns).toUpper()))
            unnamed << table;
    }
    if (!unnamed.isEmpty())
        addColumns(p, c.query(QStringLiteral("select m.tbl_name, m.name, i.name from sqlite_master "
                                             "m, pragma_index_info(m.name) i where m.type = "
                                             "'index' and upper(m.tbl_name) in (") +
                              unnamed.join(QLatin1Char(',')) +
                              QStringLiteral(") order by m.tbl_name, m.name, i.seqno")));
    return p;
}

// On a server database every index in one statement, with its columns where the
// catalogue lists them (the names alone otherwise).
Present presentIndexes(db::Connection& c, const QSet<QString>& tables) {
    if (c.isLocalFile()) return localIndexes(c, tables);
    Present p;
    QString sql;
    if (IsMySql())
        sql = QStringLiteral(
            "select table_name, index_name, column_name from information_schema.statistics where "
            "table_schema = database() order by table_name, index_name, seq_in_index");
    else if (IsSqlServer())
        sql = QStringLiteral("select '', name, '' from sysindexes where name is not null");
    else if (IsOracle())
        sql = QStringLiteral("select '', index_name, '' from user_indexes");
    if (!sql.isEmpty()) addColumns(p, c.query(sql));
    return p;
}

// Indexes that earlier versions made and a wider one of the list now serves:
// each still costs every insert into its table, so it goes once its successor
// stands.
struct Superseded {
    const char* table;
    const char* name;
    const char* by;
};
constexpr Superseded kSuperseded[] = {
    {"labtest", "labtest_tdate", "labtest_tdate_tcode_labno_bcode_rate"},
    {"labtest", "labtest_tdate_tcode", "labtest_tdate_tcode_labno_bcode_rate"},
    {"PAYMENT", "PAYMENT_Bdate", "PAYMENT_Bdate_rectno_labno_amt_paymode_username_pcode"},
    {"labm", "labm_tdate_labno", "labm_tdate_labno_panel_patname_testcodes_amt"},
    {"smstab", "smstab_labno", "smstab_labno_sentdate_status"},
    {"accounts", "accounts_refno_tc", "accounts_refno_tc_acode_drcr_amt"},
    {"accounts", "accounts_tc_vdate", "accounts_tc_vdate_refno"},
};

QString dropIndexStatement(const QString& table, const QString& name) {
    if (IsSqlServer()) return QStringLiteral("drop index ") + table + QLatin1Char('.') + name;
    if (IsMySql() || IsAccess())
        return QStringLiteral("drop index ") + name + QStringLiteral(" on ") + table;
    return QStringLiteral("drop index ") + name;
}

}  // namespace

const QStringList& BookingsByDateColumns() {
    static const QStringList columns{QStringLiteral("tdate"),     QStringLiteral("labno"),
                                     QStringLiteral("panel"),     QStringLiteral("patname"),
                                     QStringLiteral("testcodes"), QStringLiteral("amt")};
    return columns;
}

const QStringList& AccountsByBookingColumns() {
    static const QStringList columns{QStringLiteral("refno"), QStringLiteral("tc"),
                                     QStringLiteral("acode"), QStringLiteral("drcr"),
                                     QStringLiteral("amt")};
    return columns;
}

const std::vector<ListIndex>& ListIndexes() {
    // The keys start-up makes primary keys (test library, heads, departments,
    // bookings, items, bills) have their index already; an index that another
    // one's first columns cover is left out. None leads with the test rows'
    // department over all its rows: the local file keeps no statistics, so for a
    // booking's rows of one department it would take such an index as readily as
    // the booking's own and walk every test row of the department. The department
    // number draw reads the largest number of a department through an index of
    // only the numbered rows, which a statement takes only when it asks for those
    // rows (dno > ''), so every other statement leaves it alone. The daily draw
    // reads the day's test rows by their date; the test delay report reads a
    // month of them for their codes alone, which the date index then holds too.
    static const std::vector<ListIndex> list = [] {
        const char* rows[][4] = {
            {"patient", "code", ""},
            {"patient", "name", ""},
            {"Panel", "code", ""},
            {"consmast", "code", ""},
            {"sampleby", "code", ""},
            {"testlib", "dcode", ""},
            {"testlibtr", "mcode", ""},
            {"testlibtr", "scode", ""},
            {"labm", "pcode", ""},
            {"labm", "rctno", ""},
            {"labm", "patno", ""},
            // A consultant's bookings of a period (the referring consultants
            // report, and the PRO report's consultants): the period's other
            // bookings are never read.
            {"labm", "consname", "tdate"},
            {"labm", "refcon", "tdate"},
            {"labtest", "LABNO", "tcode"},
            {"labtest", "TCODE", ""},
            {"PanelRate", "PANEL", "TCODE"},
            {"Conscut", "CONS", "DCODE"},
            {"Testcut", "ccode", "tcode"},
            {"refbycut", "ccode", "dept"},
            {"perfbycut", "ccode", "dept"},
            {"PROMAST", "CODE", ""},
            {"PROTR", "CODE", "CONS"},
            {"LABHEAD", "CODE", ""},
            {"cCOUNTER", "CODE", ""},
            {"Gridvals", "CODE", ""},
            {"Concauth", "CODE", ""},
            {"LabExAmt", "LabNo", "icode"},
            {"accounts", "rectno", ""},
            {"accounts", "vcode", "tc"},
            {"accounts", "billno", "tc"},
            {"accounts", "tc", "vcode"},
            {"PAYMENT", "labno", "sno"},
            {"LABITEMTEST", "tcode", ""},
            // The online report document reads the cultures of its bookings and
            // the culture tests of their tests.
            {"labtestcult", "labno", ""},
            {"culturetest", "tcode", ""},
            {"LABBILLTR", "labno", "labtestcode"},
            {"LABBILLTR", "billno", "tc"},
            {"LABBILLTR", "icode", "bdate"},
            // The heads of the carried stock, one to an item and kind of line.
            {"LabStockMonth", "mon", ""},
            {"tagmemo", "tagname", ""},
            {"Lab_Approval_Request", "labno", ""},
            {"Lab_Approval_Request", "Status", ""},
            {"Lab_Approval_Selection_Details", "labno", ""},
            {"userrole", "username", ""},
            {"printlabel", "labno", ""},
            // A booking's queue rows, its latest's date and status at their end.
            {"smstab", "labno", "sentdate", "status"},
            {"lab_samp_collect", "labno", "tcode"},
            {"lab_Sample_Coll", "LabNo", ""},
            {"LabTestGroupTR", "tcode", ""},
            {"LabTestGroupTR", "gcode", ""},
            // The accounting side's bill lines and store lines, where the
            // database holds them: the stock postings and the batch picker.
            {"billtr", "billno", "tc"},
            {"billtr", "icode", "tc"},
            {"billtr", "efpubillno", ""},
            {"StoreBillTr", "icode", "gcode", "codefld1"},
            {"medimast", "code", ""},
            {"QV_PATNO_BILLHEAD", "Patno", ""},
            {"BankSetting", "Bcode", ""},
            {"billpos", "tc", "pos"},
        };
        std::vector<ListIndex> out;
        for (const auto& r : rows) {
            ListIndex i{QLatin1String(r[0]), {QLatin1String(r[1])}, {}};
            if (*r[2]) i.columns << QLatin1String(r[2]);
            if (r[3] && *r[3]) i.columns << QLatin1String(r[3]);
            out.push_back(i);
        }
        // Every table that carries a lab number is read and cleared by it (a
        // booking's deletion takes its rows from each): one its key or a wider
        // index above does not lead with it gets an index of its own.
        for (const LabNumberTable& t : LabNumberTables()) {
            if (t.key) continue;
            const bool led = std::any_of(out.begin(), out.end(), [&](const ListIndex& i) {
                return i.table.compare(t.table, Qt::CaseInsensitive) == 0 &&
                       i.columns.first().compare(t.column, Qt::CaseInsensitive) == 0;
            });
            if (!led) out.push_back({t.table, {t.column}, {}});
        }
        // The test rows of a period with their bookings, codes and rates (the
        // patient test report's fill): read from the index alone, where each row
        // looked up from a date index costs a server a search of the table's own
        // key. Wider than a date index alone, it is still one index for a booking
        // save to write.
        out.push_back({QStringLiteral("labtest"),
                       {QStringLiteral("tdate"), QStringLiteral("tcode"), QStringLiteral("labno"),
                        QStringLiteral("bcode"), QStringLiteral("rate")},
                       {}});
        // The bookings of a period in the order of their date and number, with
        // what the panel report prints of them, from the index alone: each row
        // looked up from a narrower date index costs the server a search of the
        // table's key (most of that report's time on a long table).
        out.push_back({QStringLiteral("labm"), BookingsByDateColumns(), {}});
        // The receipts of a period (the collection report) in the order of their
        // date and number, with what the report prints of them, from the index
        // alone.
        out.push_back({QStringLiteral("PAYMENT"),
                       {QStringLiteral("Bdate"), QStringLiteral("rectno"), QStringLiteral("labno"),
                        QStringLiteral("amt"), QStringLiteral("paymode"),
                        QStringLiteral("username"), QStringLiteral("pcode")},
                       {}});
        // A booking's voucher rows with what its balance sums of them (the balance
        // list, the paid amount, the balance due), from the index alone: each row
        // looked up from a narrower index costs a search of the table, most of the
        // balance list's time over a month's bookings.
        out.push_back({QStringLiteral("accounts"), AccountsByBookingColumns(), {}});
        // The vouchers of a period with the booking each is for, from the index
        // alone (the balance list's bookings billed in the period).
        out.push_back({QStringLiteral("accounts"),
                       {QStringLiteral("tc"), QStringLiteral("vdate"), QStringLiteral("refno")},
                       {}});
        // The carried stock: one row to an item, kind and month.
        out.push_back({QStringLiteral("LabStockMonth"),
                       {QStringLiteral("icode"), QStringLiteral("tc"), QStringLiteral("mon")},
                       {},
                       true});
        // The stock lines of a period with what the stock movement report sums of
        // them, from the index alone.
        out.push_back({QStringLiteral("LABBILLTR"),
                       {QStringLiteral("bdate"), QStringLiteral("icode"), QStringLiteral("tc"),
                        QStringLiteral("ri"), QStringLiteral("qty")},
                       {}});
        out.push_back({QStringLiteral("labtest"),
                       {QStringLiteral("dcode"), QStringLiteral("dno")},
                       QStringLiteral("dno > ''")});
        return out;
    }();
    return list;
}

QString ListIndexStatement(const ListIndex& i) {
    QString create = CreateIndexStatement(IndexName(i.table, i.columns), i.table, i.columns);
    if (i.unique) create.replace(0, 6, QStringLiteral("CREATE UNIQUE"));
    if (i.where.isEmpty() || !(IsAccess() || IsSqlServer())) return create;
    return create + QStringLiteral(" where ") + i.where;
}

void EnsureListIndexes() {
    EnsureListIndexes(SharedConnection().tables());
}

void EnsureListIndexes(const QStringList& existing) {
    db::Connection& c = SharedConnection();
    QSet<QString> tables;
    for (const QString& t : existing) tables.insert(t.trimmed().toUpper());
    const Present present = presentIndexes(c, tables);
    // An index made on a table that holds rows (an older database at its first
    // start with this version) reads the whole table, minutes on a large one: the
    // schema step's window names it meanwhile.
    std::vector<const ListIndex*> missing;
    for (const ListIndex& i : ListIndexes())
        if (tables.contains(i.table.toUpper()) && !present.covers(i)) missing.push_back(&i);
    const bool voucherWidth = tables.contains(QStringLiteral("ACCOUNTS")) &&
                              !present.names.contains(VoucherWidthIndexName().toUpper());
    const int total = int(missing.size()) + (voucherWidth ? 1 : 0);
    QSet<QString> made = present.names;
    for (std::size_t k = 0; k < missing.size(); ++k) {
        const ListIndex& i = *missing[k];
        const QString name = IndexName(i.table, i.columns);
        SchemaStep(QStringLiteral("Making the index %1 of table %2: %3 of %4")
                       .arg(name, i.table)
                       .arg(k + 1)
                       .arg(total),
                   int(k), total);
        try {
            c.execute(ListIndexStatement(i));
            made.insert(name.toUpper());
        } catch (const base::Error& e) {
            LogError(QStringLiteral("index ") + name + QStringLiteral(": ") + e.description(),
                     false, 1, &e);
        }
    }
    if (voucherWidth) {
        SchemaStep(QStringLiteral("Making the index %1 of table accounts: %2 of %2")
                       .arg(VoucherWidthIndexName())
                       .arg(total),
                   total - 1, total);
        EnsureVoucherWidthIndex(c);
    }
    for (const Superseded& s : kSuperseded) {
        const QString name = QLatin1String(s.name);
        if (!made.contains(name.toUpper()) || !made.contains(QString::fromLatin1(s.by).toUpper()))
            continue;
        try {
            c.execute(dropIndexStatement(QLatin1String(s.table), name));
        } catch (const base::Error& e) {
            LogError(QStringLiteral("index ") + name + QStringLiteral(": ") + e.description(),
                     false, 1, &e);
        }
    }
}

}  // namespace core
