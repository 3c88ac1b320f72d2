#include "app/online/PortalUpload.h"

#include "app/online/ScreenParts.h"

#include <QElapsedTimer>
#include <algorithm>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/InTransaction.h"
#include "app/core/Statements.h"
#include "app/core/ValueTests.h"
#include "platform/base/Error.h"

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

namespace {

// A key as the databases compare lab numbers and codes: without regard to case or
// trailing blanks.
QString keyOf(const base::Value& v) {
    QString key = core::ToStr(v).toCaseFolded();
    qsizetype end = key.size();
    while (end > 0 && key.at(end - 1).isSpace()) --end;
    key.truncate(end);
    return key;
}

// "?, ?, ?" for n values.
QString marks(qsizetype n) {
    QString out;
    out.reserve(n * 3);
    for (qsizetype i = 0; i < n; ++i) out += i ? QLatin1String(", ?") : QLatin1String("?");
    return out;
}

// The rows of the table whose key column is one of the keys, in the order of the
// key's index (`order`), grouped by key.
BookingRows::Table readTable(const QString& table, const QString& keyColumn,
                             const QStringList& keys, const QString& order, bool locked) {
    BookingRows::Table out;
    if (keys.isEmpty()) return out;
    const db::Params values(keys.begin(), keys.end());
    QString where = keyColumn + QStringLiteral(" in (") + marks(keys.size()) + QLatin1Char(')');
    if (!order.isEmpty()) where += QStringLiteral(" order by ") + order;
    db::Connection& conn = core::SharedConnection();
    const QString sql = db::Connection::lockingSelectSql(
        locked ? conn.dialect() : db::Dialect::Access, table, QStringLiteral("*"), where);
    out.rows = PortalRows(core::RememberedSelect(sql, values));
    const db::Recordset& rs = out.rows.recordset();
    const int key = rs.fieldIndex(keyColumn);
    // The rows come by their key (all but the bookings' in its order): a row whose key
    // is the row before's joins its list without its key being worked out again.
    std::vector<int>* last = nullptr;
    for (int r = 0; key >= 0 && r < rs.recordCount(); ++r) {
        if (!last || !rs.sameCell(r, key, rs, r - 1, key))
            last = &out.byKey[keyOf(rs.cell(r, key))];
        last->push_back(r);
    }
    return out;
}

bool sameRows(const BookingRows::Table& a, const BookingRows::Table& b, const QString& key) {
    const std::vector<int>& x = a.of(key);
    const std::vector<int>& y = b.of(key);
    if (x.size() != y.size()) return false;
    const db::Recordset& p = a.rows.recordset();
    const db::Recordset& q = b.rows.recordset();
    if (x.empty()) return true;
    if (p.fieldCount() != q.fieldCount()) return false;
    for (int f = 0; f < p.fieldCount(); ++f)
        if (p.field(f).name != q.field(f).name || p.field(f).type != q.field(f).type) return false;
    for (size_t i = 0; i < x.size(); ++i)
        for (int f = 0; f < p.fieldCount(); ++f)
            if (!p.sameCell(x[i], f, q, y[i], f)) return false;
    return true;
}

}  // namespace

const std::vector<int>& BookingRows::Table::of(const QString& key) const {
    static const std::vector<int> none;
    const auto it = byKey.constFind(key);
    return it == byKey.constEnd() ? none : *it;
}

BookingRows::BookingRows(const QStringList& labnos, bool locked) {
    const QString labno = QStringLiteral("labno");
    bookings_ = readTable(QStringLiteral("labm"), labno, labnos, QString(), locked);
    tests_ =
        readTable(QStringLiteral("labtest"), labno, labnos, QStringLiteral("labno, tcode"), locked);
    cultures_ = readTable(QStringLiteral("labtestcult"), labno, labnos, labno, locked);
    payments_ =
        readTable(QStringLiteral("payment"), labno, labnos, QStringLiteral("labno, sno"), locked);
    const db::Recordset& rs = bookings_.rows.recordset();
    const int pcode = rs.fieldIndex(QStringLiteral("pcode"));
    QStringList codes;
    for (const QString& l : labnos) {
        const std::vector<int>& rows = bookings_.of(keyOf(l));
        if (rows.empty() || pcode < 0) continue;
        const QString code = core::ToStr(rs.cell(rows.front(), pcode)).trimmed();
        patientCodes_.insert(keyOf(l), code);
        if (!code.isEmpty() && !codes.contains(code)) codes << code;
    }
    patients_ =
        readTable(QStringLiteral("patient"), QStringLiteral("code"), codes, QString(), locked);
}

const QString& BookingRows::patientOf(const QString& labno) const {
    static const QString none;
    const auto it = patientCodes_.constFind(keyOf(labno));
    return it == patientCodes_.constEnd() ? none : *it;
}

QString BookingRows::statements(const QString& labno, QString* refusal) const {
    const QString key = keyOf(labno);
    const std::vector<int>& booking = bookings_.of(key);
    if (booking.empty()) {
        if (refusal) *refusal = QStringLiteral("The booking is no longer there.");
        return {};
    }
    const db::Recordset& labm = bookings_.rows.recordset();
    const int markField = labm.fieldIndex(QStringLiteral("ismodified"));
    if (markField < 0)
        throw base::Error::standard(base::err::ItemNotFound, QStringLiteral("ismodified"));
    const base::Value& mark = labm.cell(booking.front(), markField);
    const double m = core::ToDbl(mark);
    const std::vector<int>& tests = tests_.of(key);
    const std::vector<int>& cultures = cultures_.of(key);
    const std::vector<int>& payments = payments_.of(key);
    QString out;
    // Room for the statements of a booking with a few tests.
    out.reserve(8192);
    if (m == 0) {
        bookings_.rows.appendInserts(out, QStringLiteral("labm"), booking);
        tests_.rows.appendInserts(out, QStringLiteral("labtest"), tests);
        cultures_.rows.appendInserts(out, QStringLiteral("labtestcult"), cultures);
        payments_.rows.appendInserts(out, QStringLiteral("Payment"), payments);
        const QString& pcode = patientOf(labno);
        if (!pcode.isEmpty())
            patients_.rows.appendInserts(out, QStringLiteral("Patient"),
                                         patients_.of(keyOf(pcode)));
    } else if (m == 1) {
        const QString labnoColumn = QStringLiteral("labno");
        bookings_.rows.appendUpdate(out, QStringLiteral("labm"), labnoColumn, labno,
                                    booking.front());
        // Always: rows deleted here must go from the portal too.
        const db::Recordset none;
        out += buildDeleteQuery(none, QStringLiteral("labtest"), labnoColumn, labno, true);
        out += buildDeleteQuery(none, QStringLiteral("labtestcult"), labnoColumn, labno, true);
        out += buildDeleteQuery(none, QStringLiteral("Payment"), labnoColumn, labno, true);
        tests_.rows.appendInserts(out, QStringLiteral("labtest"), tests);
        cultures_.rows.appendInserts(out, QStringLiteral("labtestcult"), cultures);
        payments_.rows.appendInserts(out, QStringLiteral("Payment"), payments);
    } else if (refusal) {
        *refusal = QStringLiteral("The booking's edit mark is %1, neither 0 nor 1; it is not sent.")
                       .arg(core::ToStr(mark));
    }
    return out;
}

bool BookingRows::sameAs(const BookingRows& other, const QString& labno) const {
    const QString key = keyOf(labno);
    if (patientOf(labno).compare(other.patientOf(labno), Qt::CaseInsensitive) != 0) return false;
    return sameRows(bookings_, other.bookings_, key) && sameRows(tests_, other.tests_, key) &&
           sameRows(cultures_, other.cultures_, key) && sameRows(payments_, other.payments_, key) &&
           sameRows(patients_, other.patients_, keyOf(patientOf(labno)));
}

QString BookingStatements(const QString& labno, QString* refusal) {
    return BookingRows({labno}).statements(labno, refusal);
}

namespace {

// The marks of bookings whose rows are as they were sent.
void markUploaded(db::Connection& conn, const QStringList& labnos) {
    if (labnos.isEmpty()) return;
    const db::Params values(labnos.begin(), labnos.end());
    core::ExecuteSqlWith(QStringLiteral("update labm set isuploaded=1, ismodified=0 where "
                                        "labno in (") +
                             marks(labnos.size()) + QLatin1Char(')'),
                         values, &conn, true);
}

// Raised to undo marks written while another connection committed a change.
struct ChangedMeanwhile {};

using ChangeMark = db::Connection::ChangeMark;

// Marks all the accepted bookings where the database tells that nothing changed since
// `since`, a change mark taken before their rows were read: the mark is looked at
// before the marks are written and again after, when they hold the bookings' rows,
// so a change committed before the second look moves it, and a save elsewhere that
// writes a booking's flags later waits for this commit and leaves the booking to be
// sent again. False (nothing written) where it cannot tell. `since` becomes the mark
// after the marks: nothing changed up to it but the marks, which this connection
// counts as its own.
bool markIfNothingChanged(db::Connection& conn, std::optional<ChangeMark>& since,
                          const QStringList& accepted) {
    if (!since) return false;
    std::optional<ChangeMark> after;
    try {
        core::InTransaction(conn, [&] {
            if (conn.changeMark() != since) throw ChangedMeanwhile{};
            markUploaded(conn, accepted);
            // This connection's own count has moved with the marks.
            after = conn.changeMark();
            if (!after || after->others != since->others || after->layout != since->layout)
                throw ChangedMeanwhile{};
        });
    } catch (const ChangedMeanwhile&) {
        return false;
    }
    since = after;
    return true;
}

// Marks the accepted bookings of a group whose rows are as they were sent; the others
// stay not uploaded, and one the portal holds now (it was new) becomes edited. The
// rows are read again, locked, unless the database tells that none changed since
// `since` (as markIfNothingChanged keeps it; nothing once they were read again).
void markAccepted(const BookingRows& sent, const QStringList& accepted,
                  std::optional<ChangeMark>& since) {
    if (accepted.isEmpty()) return;
    db::Connection& conn = core::SharedConnection();
    if (markIfNothingChanged(conn, since, accepted)) return;
    since.reset();
    core::InTransaction(conn, [&] {
        const BookingRows now(accepted, true);
        QStringList same;
        for (const QString& labno : accepted) {
            if (now.sameAs(sent, labno))
                same << labno;
            else
                core::ExecuteSqlWith(QStringLiteral("update labm set ismodified=1 where labno = ? "
                                                    "and (ismodified=0 or ismodified is null)"),
                                     {labno}, &conn, true);
        }
        markUploaded(conn, same);
    });
}

}  // namespace

void UploadBookings(PortalClient& client, const QStringList& labnos, bool mark,
                    const BookingRunTold& told, int groupSize) {
    const PortalClient::RunSettings once(client);
    const qsizetype step = std::max(groupSize, 1);
    QElapsedTimer sinceMarks;
    sinceMarks.start();
    // The change mark a group's rows are read at: taken before they are read, or the
    // one the last marks left, since this connection wrote nothing else meanwhile (a
    // write of its own would move the mark too).
    std::optional<ChangeMark> since;
    for (qsizetype start = 0; start < labnos.size(); start += step) {
        const QStringList group = labnos.mid(start, step);
        if (mark && !since) since = core::SharedConnection().changeMark();
        const BookingRows rows(group);
        QStringList accepted;
        const auto markNow = [&] {
            if (mark) markAccepted(rows, accepted, since);
            accepted.clear();
            sinceMarks.restart();
        };
        try {
            for (qsizetype i = 0; i < group.size(); ++i) {
                const QString& labno = group[i];
                if (told.before) told.before(int(start + i));
                QString refusal, message;
                const QString statements = rows.statements(labno, &refusal);
                bool ok = false;
                if (refusal.isEmpty())
                    ok = client.sendQueries(QueryList(statements), message);
                else
                    message = refusal;
                if (ok) accepted << labno;
                if (told.after) told.after(labno, ok, message);
                if (sinceMarks.hasExpired(kMarkSeconds * 1000)) markNow();
            }
        } catch (...) {
            markNow();
            throw;
        }
        markNow();
    }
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
