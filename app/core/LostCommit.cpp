#include "LostCommit.h"

#include <QRandomGenerator>
#include <QSet>
#include <map>
#include <mutex>

#include "Conversions.h"
#include "Logs.h"
#include "QueryError.h"
#include "RowSave.h"
#include "Statements.h"
#include "platform/db/DbError.h"
#include "platform/ui/Prompter.h"

namespace core {

namespace {

// The words of the three ends for the kind of work: what it is being ("saved"),
// what a stored one is ("stored", not known), and what saving it again is.
struct WorkWords {
    const char* done;
    const char* kept;
    const char* again;
};

WorkWords wordsOf(SavedWork work) {
    switch (work) {
        case SavedWork::Deleting:
            return {"deleted", "deleted", "deleting"};
        case SavedWork::Withdrawing:
            return {"withdrawn", "withdrawn", "withdrawing"};
        case SavedWork::Saving:
            break;
    }
    return {"saved", "stored", "saving"};
}

QString lostWhile(const SavedBy& by) {
    return QStringLiteral("The connection to the database was lost while ") + by.what +
           QStringLiteral(" was being ") + QLatin1String(wordsOf(by.work).done);
}

QString StoredAfterLossText(const SavedBy& by, const QString& key) {
    // A saved record is told by its key; a deletion or a withdrawal has no new one.
    if (by.work == SavedWork::Saving)
        return lostWhile(by) + QStringLiteral(". It is saved with ") + key + QLatin1Char('.');
    return lostWhile(by) + QStringLiteral(". It is ") + QLatin1String(wordsOf(by.work).done) +
           QLatin1Char('.');
}

QString NotStoredAfterLossText(const SavedBy& by) {
    const QString undone = lostWhile(by) + QStringLiteral(", and the database did not keep it");
    if (by.work == SavedWork::Saving) return undone + QLatin1Char('.');
    return undone + QStringLiteral(": nothing was ") + QLatin1String(wordsOf(by.work).done) +
           QLatin1Char('.');
}

QString StoredNotKnownText(const SavedBy& by, const QString& key) {
    const WorkWords words = wordsOf(by.work);
    return lostWhile(by) + QStringLiteral(", and it could not be looked up again: whether it is ") +
           QLatin1String(words.kept) + QStringLiteral(" is not known. Look up ") + key +
           QStringLiteral(" before ") + QLatin1String(words.again) + QStringLiteral(" it again.");
}

}  // namespace

bool ShownAsLostCommitOutcome(const base::Error& e, const QString& where) {
    if (e.number() != kNotStoredAfterLoss && e.number() != kStoredNotKnown) return false;
    LogError(where, true, 1, &e);
    ui::msgBox(e.description(), ui::OkOnly + ui::Exclamation);
    return true;
}

namespace {

// The mark of one connection's saves: its desk, drawn once, and the token of the
// save whose transaction holds it now (by the connection's count of transactions).
struct DeskMark {
    QString desk;
    std::uint64_t transaction = 0;
    QString token;
};

QString randomToken() {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex());
}

// Kept by the connection's serial: a few words for each connection that saved.
DeskMark& deskOf(db::Connection& conn) {
    static std::mutex m;
    static std::map<std::uint64_t, DeskMark> desks;
    std::lock_guard lock(m);
    DeskMark& mark = desks[conn.serial()];
    if (mark.desk.isEmpty()) mark.desk = randomToken();
    return mark;
}

// Whether this transaction's mark is written (or held to be sent before the commit).
bool marked(db::Connection& conn, const DeskMark& mark) {
    return !mark.token.isEmpty() && mark.transaction == conn.transactionsBegun();
}

// The statement that writes the desk's row with a new token for this transaction, in
// one statement on MariaDB (the row's own lock only: no range of the key is locked,
// so the marks of two desks never wait for each other), and its values.
struct MarkWrite {
    QStringList statements;
    db::Params params;
};
MarkWrite markWrite(db::Connection& conn, DeskMark& mark) {
    mark.transaction = conn.transactionsBegun();
    mark.token = randomToken();
    const QString table = QLatin1String(kSaveMarkTable);
    const QString insert = QStringLiteral("insert into ") + table +
                           QStringLiteral(" (desk, token, made) values (?, ?, current_timestamp)");
    if (conn.dialect() == db::Dialect::MySql)
        return {{insert + QStringLiteral(" on duplicate key update token = values(token), "
                                         "made = values(made)")},
                {mark.desk, mark.token}};
    return {{QStringLiteral("delete from ") + table + QStringLiteral(" where desk = ?"), insert},
            {mark.desk, mark.desk, mark.token}};
}

bool marksHere(db::Connection& conn) {
    return !conn.isLocalFile() && conn.transactionLevel() == 1;
}

// A database whose schema step has not made the table yet (an older one): the save
// goes on without a mark, and a lost answer of its commit is not known.
bool markTableMissing(const base::Error& e) {
    return DatabaseFailureKind(e) == db::ErrorKind::MissingTable;
}

// Writes this transaction's mark unless it is held already; false without one.
bool writeMark(db::Connection& conn, DeskMark& mark) {
    if (marked(conn, mark)) return true;
    const MarkWrite write = markWrite(conn, mark);
    try {
        if (write.statements.size() == 1) {
            conn.execute(write.statements[0], write.params);
        } else {
            conn.execute(write.statements[0], {write.params[0]});
            conn.execute(write.statements[1], {write.params[1], write.params[2]});
        }
        return true;
    } catch (const base::Error& e) {
        mark.token.clear();
        if (!markTableMissing(e) || conn.transactionEnded()) throw;
        static QSet<QString> told;
        if (!told.contains(conn.connectionString())) {
            told.insert(conn.connectionString());
            LogError(QStringLiteral("The table of the saves' marks is missing"), false, 1, &e);
        }
        return false;
    }
}

bool markFound(db::Connection& conn, const DeskMark& mark) {
    const db::Recordset rs =
        conn.query(QStringLiteral("select token from ") + QLatin1String(kSaveMarkTable) +
                       QStringLiteral(" where desk = ?"),
                   {mark.desk});
    return !rs.eof() && ToStr(rs.value(0)) == mark.token;
}

}  // namespace

void HoldSaveMark(db::Connection& conn, RowInserts& held) {
    if (!marksHere(conn) || !held.together()) return;
    DeskMark& mark = deskOf(conn);
    if (marked(conn, mark)) return;
    const MarkWrite write = markWrite(conn, mark);
    // Refused alone (the table missing), the save goes on without its mark.
    const bool holding =
        write.statements.size() == 1 &&
        held.hold(write.statements[0], write.params, {}, [&mark](const base::Error& e) {
            mark.token.clear();
            if (!markTableMissing(e)) throw;
        });
    if (!holding) mark.token.clear();
}

void CommitFindingOut(db::Connection& conn, const SavedBy& by) {
    // The local file answers its commits in the process; an inner level's commit
    // only joins the enclosing transaction.
    if (!marksHere(conn)) {
        conn.commit();
        return;
    }
    DeskMark& mark = deskOf(conn);
    const bool withMark = writeMark(conn, mark);
    try {
        conn.commit();
        return;
    } catch (const db::DbError& lost) {
        if (lost.kind() != db::ErrorKind::CommitUnknown) throw;
        LogError(
            QStringLiteral("The answer to the commit of ") + by.what + QStringLiteral(" was lost"),
            true, 1, &lost);
    }
    const QString key = by.key();
    bool stored = false;
    try {
        stored = withMark && markFound(conn, mark);
    } catch (const base::Error& e) {
        LogError(QStringLiteral("Looking up ") + key + QStringLiteral(" after a lost commit"), true,
                 1, &e);
        throw base::Error(kStoredNotKnown, StoredNotKnownText(by, key),
                          QStringLiteral("CommitFindingOut"));
    }
    // Not found is "not stored" only once the lost session can no longer commit it.
    if (!stored && !(withMark && conn.lostCommitSettled()))
        throw base::Error(kStoredNotKnown, StoredNotKnownText(by, key),
                          QStringLiteral("CommitFindingOut"));
    if (!stored)
        throw base::Error(kNotStoredAfterLoss, NotStoredAfterLossText(by),
                          QStringLiteral("CommitFindingOut"));
    const QString note = StoredAfterLossText(by, key);
    if (by.notices)
        by.notices->push_back({note, ui::Information});
    else
        ui::msgBox(note, ui::Information);
}

void ForgetOldSaveMarks(db::Connection& conn) {
    if (conn.isLocalFile() || conn.transactionLevel() != 0) return;
    const QString table = QLatin1String(kSaveMarkTable);
    // Read first and deleted by their keys: a delete by the day would lock every row
    // it passes, a save's mark under way among them.
    const db::Recordset old = conn.query(QStringLiteral("select desk from ") + table +
                                             QStringLiteral(" where made < ? or made is null"),
                                         {ServerNow(&conn).addDays(-1)});
    QStringList desks;
    db::Params params;
    for (int r = 0; r < old.recordCount(); ++r) {
        desks << QStringLiteral("?");
        params.push_back(old.cell(r, 0));
    }
    if (desks.isEmpty()) return;
    conn.execute(QStringLiteral("delete from ") + table + QStringLiteral(" where desk in (") +
                     desks.join(QLatin1Char(',')) + QLatin1Char(')'),
                 params);
}

}  // namespace core
