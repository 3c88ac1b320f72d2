#include "frmpanelrep.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <numeric>
#include <optional>
#include <vector>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Indexes.h"
#include "app/core/SqlDialect.h"
#include "app/core/schema/ListIndexes.h"
#include "app/printing/tabular/prnclass.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"

namespace reports {

qint64 frmpanelrep::boundedFrom = 50000;
bool frmpanelrep::fromCoveringIndex = true;

frmpanelrep::frmpanelrep(QWidget* parent)
    : ReportScreen(QStringLiteral("frmpanelrep"), QStringLiteral("Panel Wise Report"),
                   QStringLiteral("F5 Adjust width"), parent) {
    auto* heading = new QLabel(QStringLiteral("Panel Report"), this);
    heading->setObjectName(QStringLiteral("Label3"));
    addFilter(QString(), heading);
    CodeBoxPick pick;
    pick.keyColumn = QStringLiteral("CODE");
    pick.table = QStringLiteral("PANEl");
    pick.listQuery = QStringLiteral("Select code,name from panel");
    pick.orderColumn = QStringLiteral("code");
    pick.orderableColumns = QStringLiteral("code`name");
    tpanel = addCodeBox(QStringLiteral("tpanel"), QStringLiteral("Panel"), pick);
    tlabno = addWidthBox(QStringLiteral("tlabno"), QStringLiteral("Labno"), QStringLiteral("10"));
    txtdate = addWidthBox(QStringLiteral("txtdate"), QStringLiteral("Date"), QStringLiteral("10"));
    tname = addWidthBox(QStringLiteral("tname"), QStringLiteral("Name"), QStringLiteral("20"));
    ttests = addWidthBox(QStringLiteral("ttests"), QStringLiteral("Tests"), QStringLiteral("20"));
    finishLoad();
}

namespace {

// A code of digits, capital letters and hyphens only: the collations below order
// such codes by their characters' codes, one that begins another first, as QString
// compares them.
bool plainCode(const QString& code) {
    if (code.isEmpty()) return false;
    for (const QChar c : code) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || u == u'-')) return false;
    }
    return true;
}

// Collations without a language's contractions or letters placed apart.
bool plainCollation(const QString& name) {
    static const QStringList plain{
        "utf8mb4_general_ci", "utf8mb4_bin",     "utf8mb4_unicode_ci", "utf8mb4_unicode_520_ci",
        "utf8mb3_general_ci", "utf8mb3_bin",     "utf8mb3_unicode_ci", "utf8_general_ci",
        "utf8_bin",           "utf8_unicode_ci", "latin1_general_ci",  "latin1_bin",
        "ascii_general_ci",   "ascii_bin"};
    return plain.contains(name, Qt::CaseInsensitive);
}

// What the server's schema tells of the bookings' table, read once per database in
// a run: asking it costs about as much as the period's bounds themselves.
struct BookingsTable {
    bool plainCollations = false;  // of the panel and the lab number columns both
    bool covered = false;          // the schema step's index of what the report prints
    qint64 rows = 0;               // the server's estimate
};

BookingsTable BookingsTableOf(db::Connection& conn) {
    static QHash<QString, BookingsTable> known;
    const QString database = conn.connectionString() + QLatin1Char('\n') + conn.defaultDatabase();
    const auto it = known.constFind(database);
    if (it != known.cend()) return *it;
    BookingsTable t;
    int plain = 0;
    for (db::Recordset rs = conn.query(QStringLiteral(
             "select collation_name from information_schema.columns where table_schema = "
             "database() and table_name = 'labm' and column_name in ('panel', 'labno')"));
         !rs.eof(); rs.moveNext())
        plain += plainCollation(core::ToStr(rs.value(0))) ? 1 : 0;
    t.plainCollations = plain == 2;
    // Whole columns only: a server that keeps index keys short (767 bytes) makes
    // the index of the test codes' first characters, which then still reads every
    // row.
    db::Recordset index = conn.query(
        QStringLiteral("select count(*), sum(sub_part is not null) from "
                       "information_schema.statistics where table_schema = database() and "
                       "table_name = 'labm' and index_name = ?"),
        {core::IndexName(QStringLiteral("labm"), core::BookingsByDateColumns())});
    t.covered = !index.eof() &&
                core::ToDbl(index.value(0)) == double(core::BookingsByDateColumns().size()) &&
                core::ToDbl(index.value(1)) == 0;
    db::Recordset rows = conn.query(
        QStringLiteral("select table_rows from information_schema.tables where table_schema = "
                       "database() and table_name = 'labm'"));
    if (!rows.eof()) t.rows = qint64(core::ToDbl(rows.value(0)));
    return *known.insert(database, t);
}

// The rows in the order of "order by panel, labno", put in that order here when
// every panel and lab number is a plain code; else null.
std::optional<db::Recordset> InPanelOrder(const db::Recordset& rows) {
    const int panel = rows.fieldIndex(QStringLiteral("panel"));
    const int labno = rows.fieldIndex(QStringLiteral("labno"));
    const int n = rows.recordCount();
    std::vector<std::pair<QString, QString>> keys;
    keys.reserve(size_t(n));
    for (int r = 0; r < n; ++r) {
        keys.emplace_back(core::ToStr(rows.cell(r, panel)), core::ToStr(rows.cell(r, labno)));
        if (!plainCode(keys.back().first) || !plainCode(keys.back().second)) return std::nullopt;
    }
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    const int width = rows.fieldCount();
    db::Recordset::Builder b{size_t(width)};
    for (const int r : order)
        for (int f = 0; f < width; ++f) b.add(rows.cell(r, f));
    return b.finish(rows.fields(), rows.source());
}

}  // namespace

void frmpanelrep::report(int outputKind) {
    const ReportPeriod p = period();
    // The server sorts rows this wide by their row references and reads each again:
    // they are sorted here instead where the codes and the columns' collations let
    // the order be told without the collation's rules. The local file's text
    // columns compare without case, which orders plain codes as their characters'
    // codes do; sorted here, its rows come from the date index without a sort.
    bool sortHere = core::SharedConnection().isLocalFile(), bounded = false;
    if (core::IsMySql()) {
        const BookingsTable table = BookingsTableOf(core::SharedConnection());
        sortHere = table.plainCollations;
        bounded = !(table.covered && fromCoveringIndex) && table.rows >= boundedFrom;
    }
    // The columns the report prints, not the booking's every column.
    const QString columns = QStringLiteral(
        "Select labm.labno, labm.tdate, labm.patname, labm.testcodes, labm.amt, labm.panel "
        "from ");
    QString where = QStringLiteral(" where 1=1") + p.condition(QStringLiteral("labm.tdate"));
    db::Params whereParams = p.params();
    if (!tpanel->text().trimmed().isEmpty()) {
        where += QStringLiteral(" and labm.panel = ?");
        whereParams.push_back(tpanel->text());
    } else {
        // Neither empty nor missing: a booking without a panel is never listed.
        where += QStringLiteral(" and labm.panel > ' '");
    }
    QString sql, order;
    db::Params params;
    // The date index holds every column the report reads: the period's bookings
    // come from it alone, whatever the table's size.
    if (bounded) {
        // Without that index, on a long table the period's bookings are read in
        // the table's own order, row after row, instead of each looked up from the
        // date index: those numbered between the period's first and last bookings
        // by date as one key range, then those numbered outside them (a booking
        // dated apart from its number's order) from the date index, whose entries
        // the server checks inside the index, reading only the rows that pass. The
        // two lab numbers come from the two ends of the date index inside the same
        // statement: a one-row derived table, worked out before the rest is
        // planned, so that both parts are planned on constant bounds.
        const QString firstLast = QStringLiteral("(select (select labno from labm where 1=1") +
                                  p.condition(QStringLiteral("tdate")) +
                                  QStringLiteral(
                                      " order by tdate, labno limit 1) as lo, (select labno "
                                      "from labm where 1=1") +
                                  p.condition(QStringLiteral("tdate")) +
                                  QStringLiteral(
                                      " order by tdate desc, labno desc limit 1) as hi) B "
                                      "straight_join labm");
        sql =
            columns + firstLast +
            QStringLiteral(" force index (primary) on labm.labno >= B.lo and labm.labno <= B.hi") +
            where + QStringLiteral(" union all ") + columns + firstLast +
            QStringLiteral(" on labm.labno < B.lo or labm.labno > B.hi") + where;
        for (int part = 0; part < 2; ++part) {
            for (int end = 0; end < 2; ++end)
                for (const base::Value& v : p.params()) params.push_back(v);
            for (const base::Value& v : whereParams) params.push_back(v);
        }
        order = QStringLiteral(" order by panel, labno");
    } else {
        sql = columns + QStringLiteral("labm") + where;
        params = whereParams;
        order = QStringLiteral(" order by labm.panel, labm.labno");
    }
    std::optional<db::Recordset> sorted;
    if (sortHere) sorted = InPanelOrder(openReport(sql, params));
    db::Recordset rs = sorted ? std::move(*sorted) : openReport(sql + order, params);

    printing::ReportColumns cols;
    printing::ColumnOptions o;
    o.group = QStringLiteral("Panel");
    printing::AddReportColumn(cols, QStringLiteral("Lab No."), QStringLiteral("labno"),
                              widthOf(tlabno), o);
    printing::AddReportColumn(cols, QStringLiteral("Date"), QStringLiteral("tdate"),
                              widthOf(txtdate), o);
    printing::AddReportColumn(cols, QStringLiteral("Name"), QStringLiteral("patname"),
                              widthOf(tname), o);
    printing::AddReportColumn(cols, QStringLiteral("Tests"), QStringLiteral("testcodes"),
                              widthOf(ttests), o);
    o.totals = true;
    o.showdecimal = true;  // amounts print with their paise
    printing::AddReportColumn(cols, QStringLiteral("Amount"), QStringLiteral("amt"),
                              base::Value(10.0), o);
    const QString title = QStringLiteral("Panel Wise Report from ") + TitleDate(zvDate1->value()) +
                          QStringLiteral(" To ") + TitleDate(zvDate2->value());
    run(outputKind, cols, standardJob(rs, title));
}

}  // namespace reports
