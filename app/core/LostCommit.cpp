#include "LostCommit.h"

#include "Conversions.h"
#include "Logs.h"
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

QStringList RowsAsTexts(db::Connection& conn, const QString& sql, const db::Params& params) {
    QStringList rows;
    for (db::Recordset rs = conn.query(sql, params); !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (int f = 0; f < rs.fieldCount(); ++f) {
            const base::Value& v = rs.value(f);
            // A null reads apart from an empty text, and bytes as they are.
            cells << (v.isNull()    ? QStringLiteral("\x01")
                      : v.isBytes() ? QString::fromLatin1(v.asBytes().toHex())
                                    : ToStr(v));
        }
        rows << cells.join(QChar(0x1f));
    }
    rows.sort();
    return rows;
}

QStringList TextsOf(const RecordTexts& record) {
    QStringList texts;
    for (const auto& [name, text] : record.fields()) texts << name + QChar(0x1f) + text;
    return texts;
}

bool ShownAsLostCommitOutcome(const base::Error& e, const QString& where) {
    if (e.number() != kNotStoredAfterLoss && e.number() != kStoredNotKnown) return false;
    LogError(where, true, 1, &e);
    ui::msgBox(e.description(), ui::OkOnly + ui::Exclamation);
    return true;
}

void CommitFindingOut(db::Connection& conn, const SavedBy& by) {
    // The local file answers its commits in the process; an inner level's commit
    // only joins the enclosing transaction.
    if (conn.isLocalFile() || conn.transactionLevel() != 1) {
        conn.commit();
        return;
    }
    const QStringList written = by.look(conn);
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
    // On a cluster the new session's reads wait for what the nodes committed before
    // them, so a node a proxy chose has applied the commit if it was made.
    try {
        stored = by.look(conn) == written;
    } catch (const base::Error& e) {
        LogError(QStringLiteral("Looking up ") + key + QStringLiteral(" after a lost commit"), true,
                 1, &e);
        throw base::Error(kStoredNotKnown, StoredNotKnownText(by, key),
                          QStringLiteral("CommitFindingOut"));
    }
    if (!stored)
        throw base::Error(kNotStoredAfterLoss, NotStoredAfterLossText(by),
                          QStringLiteral("CommitFindingOut"));
    const QString note = StoredAfterLossText(by, key);
    if (by.notices)
        by.notices->push_back({note, ui::Information});
    else
        ui::msgBox(note, ui::Information);
}

}  // namespace core
