#include "BookingDoor.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "Conversions.h"
#include "ReadsTogether.h"
#include "RowSave.h"
#include "TableDeclarations.h"
#include "TextUtilities.h"
#include "platform/db/DbError.h"
#include "schema/LabNumberTables.h"
#include "schema/PermanentTables.h"

namespace core {

namespace {

// Lab numbers a statement names at most.
constexpr int kPerStatement = 500;

QString marks(qsizetype n) {
    QStringList m;
    for (qsizetype i = 0; i < n; ++i) m << QStringLiteral("?");
    return m.join(QLatin1String(", "));
}

}  // namespace

bool BookingState::approvedByAnother(const QString& user) const {
    const QString a = approver();
    return !a.isEmpty() && a.toUpper() != user.trimmed().toUpper();
}

QString BookingRefusalText(BookingRefusal why, const BookingState& state) {
    const QString labno = state.labno.trimmed();
    switch (why) {
        case BookingRefusal::Deleted:
            return QStringLiteral(
                       "Lab no %1 no longer exists: it was deleted at another desk. "
                       "Nothing was stored.")
                .arg(labno);
        case BookingRefusal::Cancelled:
            return QStringLiteral("Lab no %1 is cancelled. Nothing was stored.").arg(labno);
        case BookingRefusal::ApprovedByAnother:
            return QString::fromLatin1(kApprovedByAnotherText);
        case BookingRefusal::ApprovedAlready:
            return QStringLiteral(
                       "Report is Already Approved. It was approved by %1; your approval "
                       "was not stored.")
                .arg(state.approver());
        case BookingRefusal::ReportApproved:
            if (state.approver().isEmpty())
                return QStringLiteral(
                           "Tests of lab no %1 are approved: what their report shows cannot "
                           "change until the approval is withdrawn. Nothing was stored.")
                    .arg(labno);
            return QStringLiteral(
                       "The report of lab no %1 is approved by %2: what it shows cannot change "
                       "until the approval is withdrawn. Nothing was stored.")
                .arg(labno, state.approver());
        case BookingRefusal::ResultsChanged:
            return QStringLiteral(
                       "The results of lab no %1 were changed since they were shown. "
                       "Nothing was stored: look at them again.")
                .arg(labno);
    }
    return {};
}

BookingRefused::BookingRefused(BookingRefusal why, const BookingState& state, const QString& source)
    : BookingRefused(why, BookingRefusalText(why, state), source) {}

BookingRefused::BookingRefused(BookingRefusal why, const QString& text, const QString& source)
    : base::Error(kBookingRefused, text, source), why_(why) {}

namespace {

// The databases whose marks' table is known to be there in this run.
QSet<QString>& marksEnsured() {
    static QSet<QString> databases;
    return databases;
}

// Makes the marks' table from the schema step's declaration where it is missing
// (once a database: it cannot be done inside a transaction).
void ensureMarks(db::Connection& conn) {
    if (conn.transactionLevel() > 0 || marksEnsured().contains(DatabaseKeyOf(conn))) return;
    for (const TableDeclaration& t : PermanentTables())
        if (t.name.compare(QLatin1String(kBookingMarkTable), Qt::CaseInsensitive) == 0)
            EnsureTable(t.fields, t.name, &conn);
    marksEnsured().insert(DatabaseKeyOf(conn));
}

}  // namespace

BookingDoor::BookingDoor(db::Connection& conn, Draws draws) : conn_(conn) {
    if (draws == Draws::Numbers) lock_.emplace(conn);
    // The local file's write transaction already excludes every other writer.
    marks_ = conn.dialect() == db::Dialect::MySql;
    if (marks_) ensureMarks(conn);
}

void BookingDoor::mark(const QStringList& labnos, RowInserts& held) {
    QStringList rows;
    db::Params p;
    for (const QString& l : labnos) {
        // A booking still to be numbered has no row to mark: nothing else can
        // write it before it is stored.
        if (!marks_ || l.trimmed().isEmpty()) continue;
        rows << QStringLiteral("(?, 1)");
        p.push_back(l);
    }
    try {
        // With the save lock's count where the door took the lock: one round trip.
        if (!rows.isEmpty()) {
            const QString sql = QStringLiteral("insert into ") + QLatin1String(kBookingMarkTable) +
                                QStringLiteral(" (labno, saves) values ") +
                                rows.join(QStringLiteral(", ")) +
                                QStringLiteral(" on duplicate key update saves = saves + 1");
            if (!held.hold(sql, p)) conn_.execute(sql, p);
        }
        held.run();
    } catch (const db::DbError& e) {
        if (e.kind() == db::ErrorKind::LockWait) throw SaveLock::waitedTooLong();
        // A table dropped meanwhile is made again by the next save.
        if (e.kind() == db::ErrorKind::MissingTable) marksEnsured().remove(DatabaseKeyOf(conn_));
        throw;
    }
}

BookingState BookingDoor::enter(const QString& labno, const std::vector<Column>& columns,
                                int reads) {
    return enter(QStringList{labno}, columns, reads).front();
}

std::vector<BookingState> BookingDoor::enter(const QStringList& labnos,
                                             const std::vector<Column>& columns, int reads) {
    std::vector<BookingState> states;
    QHash<QString, qsizetype> placeOf;
    QStringList distinct;
    for (const QString& l : labnos) {
        BookingState s;
        s.labno = l;
        s.values.resize(columns.size());
        states.push_back(s);
        if (!placeOf.contains(TrimUpper(l))) {
            placeOf.insert(TrimUpper(l), qsizetype(states.size()) - 1);
            distinct << l;
        }
    }
    QString bookingColumns = QStringLiteral("labno, CancelLab");
    QByteArray bookingKinds("tn");
    for (const Column& c : columns) {
        bookingColumns += QStringLiteral(", ") + c.name;
        bookingKinds += c.kind;
    }
    // No lab number (a list found empty): the save lock all the same, the one way
    // in of every writer.
    if (distinct.isEmpty()) {
        if (lock_) lock_->take();
        return states;
    }
    // The rows of several lab numbers are locked in one order whatever the order
    // given, so that two desks entering the same ones never wait for each other.
    std::sort(distinct.begin(), distinct.end(),
              [](const QString& a, const QString& b) { return TrimUpper(a) < TrimUpper(b); });
    ResultPageReads pages;
    // The save lock first, then the bookings, then their marks: the one order of
    // every writer.
    ReadsTogether together;
    if (lock_) lock_->addTo(together);
    for (qsizetype start = 0; start < distinct.size(); start += kPerStatement) {
        const QStringList part = distinct.mid(start, kPerStatement);
        db::Params p;
        for (const QString& l : part) p.push_back(l);
        // Each table's rows of the lab numbers, by the lab number column it declares.
        const QString numbers = QStringLiteral(" in (") + marks(part.size()) + QLatin1Char(')');
        const auto in = [&](const char* table) {
            return LabNumberColumn(QLatin1String(table)) + numbers;
        };
        const int booking =
            together.addLocking(QStringLiteral("labm"), bookingColumns, bookingKinds.constData(),
                                in("labm"), p, SaveLock::waitSeconds());
        const int approval =
            together.addLocking(QStringLiteral("Lab_Approval_Selection_Details"),
                                QStringLiteral("labno, ApprovalUser, Status"), "ttt",
                                in("Lab_Approval_Selection_Details"), p, SaveLock::waitSeconds());
        const int heads =
            together.addLocking(QStringLiteral("Lab_Approval_Request"),
                                QStringLiteral("labno, TestLibcode, Status, AppReqd"), "ttnn",
                                in("Lab_Approval_Request"), p, SaveLock::waitSeconds());
        if (reads & Results)
            pages.add(together, QLatin1Char('(') + marks(part.size()) + QLatin1Char(')'), p, true,
                      SaveLock::waitSeconds());
        RowInserts held(conn_);
        if (start == 0 && lock_) {
            lock_->run(together, &held);
        } else {
            try {
                together.run(conn_);
            } catch (const db::DbError& e) {
                if (e.nativeCode() == kLockWaitTimeout) throw SaveLock::waitedTooLong();
                throw;
            }
        }
        mark(part, held);
        auto stateOf = [&](const base::Value& labno) -> BookingState* {
            const auto at = placeOf.constFind(TrimUpper(ToStr(labno)));
            return at == placeOf.constEnd() ? nullptr : &states[size_t(*at)];
        };
        for (db::Recordset& rs = together.rows(booking); !rs.eof(); rs.moveNext()) {
            BookingState* s = stateOf(rs.value(0));
            if (!s) continue;
            if (s->rows++ > 0) continue;  // the first row's values
            s->cancelled = ToDbl(rs.value(1)) == 1;
            for (size_t c = 0; c < columns.size(); ++c) s->values[c] = rs.value(int(c) + 2);
        }
        for (db::Recordset& rs = together.rows(approval); !rs.eof(); rs.moveNext()) {
            BookingState* s = stateOf(rs.value(0));
            if (s && ToStr(rs.value(2)) == QLatin1String("Y"))
                s->approvers << ToStr(rs.value(1)).trimmed();
        }
        for (db::Recordset& rs = together.rows(heads); !rs.eof(); rs.moveNext()) {
            BookingState* s = stateOf(rs.value(0));
            if (s && ToStr(rs.value(2)) == QLatin1String("Y") && ToDbl(rs.value(3)) == 1)
                s->approvedHeads.insert(ToStr(rs.value(1)).trimmed().toUpper());
        }
        if (reads & Results) pages.take(together);
    }
    const QHash<QString, ResultPage> pagesRead =
        reads & Results ? pages.finish(conn_) : QHash<QString, ResultPage>();
    // A lab number given twice gets the state read once.
    for (BookingState& s : states) {
        const BookingState& read = states[size_t(placeOf.value(TrimUpper(s.labno)))];
        if (&read != &s) {
            const QString given = s.labno;
            s = read;
            s.labno = given;
        }
        if (reads & Results) {
            s.page = pagesRead.value(TrimUpper(s.labno));
            s.page.labno = s.labno;
            s.results = s.page.version();
        }
    }
    return states;
}

}  // namespace core
