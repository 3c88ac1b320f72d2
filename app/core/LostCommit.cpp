#include "LostCommit.h"

#include "Conversions.h"
#include "Logs.h"
#include "platform/db/DbError.h"
#include "platform/ui/Prompter.h"

namespace core {

namespace {

QString StoredAfterLossText(const QString& what, const QString& key) {
    return QStringLiteral("The connection to the database was lost while ") + what +
           QStringLiteral(" was being saved. It is saved with ") + key + QLatin1Char('.');
}

QString NotStoredAfterLossText(const QString& what) {
    return QStringLiteral("The connection to the database was lost while ") + what +
           QStringLiteral(" was being saved, and the database did not keep it.");
}

QString StoredNotKnownText(const QString& what, const QString& key) {
    return QStringLiteral("The connection to the database was lost while ") + what +
           QStringLiteral(
               " was being saved, and it could not be looked up again: whether it is stored "
               "is not known. Look up ") +
           key + QStringLiteral(" before saving it again.");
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
        throw base::Error(kStoredNotKnown, StoredNotKnownText(by.what, key),
                          QStringLiteral("CommitFindingOut"));
    }
    if (!stored)
        throw base::Error(kNotStoredAfterLoss, NotStoredAfterLossText(by.what),
                          QStringLiteral("CommitFindingOut"));
    const QString note = StoredAfterLossText(by.what, key);
    if (by.notices)
        by.notices->push_back({note, ui::Information});
    else
        ui::msgBox(note, ui::Information);
}

}  // namespace core
