#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "app/core/Logs.h"
#include "app/core/Notices.h"
#include "app/core/ShownRecord.h"
#include "platform/db/Connection.h"

namespace core {

// A save whose commit's answer was lost, found on the new connection not to be
// stored: nothing of it is there, and saving again is safe.
inline constexpr int kNotStoredAfterLoss = 1141;
// A save whose commit's answer was lost and which could not be looked up again:
// whether it is stored is not known.
inline constexpr int kStoredNotKnown = 1142;

// What a save's work does to its rows, as its messages say it: saved (with its
// key), deleted, withdrawn.
enum class SavedWork { Saving, Deleting, Withdrawing };

// How a save finds out whether the database kept it when the answer to its commit
// was lost (db::ErrorKind::CommitUnknown): by its own key (the receipt and its
// voucher, a lab number's results, a bill).
struct SavedBy {
    // What was being saved, as the messages name it: "the payment".
    QString what;
    // Its key as the user looks it up, read once the save's work is done:
    // "receipt no. R-00000602".
    std::function<QString()> key;
    // Every row of the save's work found by that key, as texts in an order of their
    // own: read the same way before the commit and after the loss.
    std::function<QStringList(db::Connection&)> look;
    // Where the note that the save is stored goes, to be shown with the save's other
    // messages once it is over; without it the note is shown at once.
    Notices* notices = nullptr;
    // A deletion finds its rows gone, a withdrawal its rows as it left them, and
    // says so in its own words: "It is deleted.", "nothing was withdrawn".
    SavedWork work = SavedWork::Saving;
};

// Commits the save's outermost transaction. On a server the save's rows are read
// first; when the answer to the commit is lost they are read again once connected
// again: found as the save left them, it is stored, and the user is told so with
// its key; otherwise the database undid it, which raises kNotStoredAfterLoss. A
// look-up that fails raises kStoredNotKnown, which names the key to look up before
// saving again. Inside a caller's transaction it only commits its level.
void CommitFindingOut(db::Connection& conn, const SavedBy& by);

// The same around a save's whole work: begun, run, committed as above, undone when
// the work raises (the error goes on to the caller; an undo that fails as well, on a
// lost connection, goes to the error log, not in its place).
template <typename Work>
void InTransactionFindingOut(db::Connection& conn, const SavedBy& by, Work work) {
    conn.beginTransaction();
    try {
        work();
        CommitFindingOut(conn, by);
    } catch (...) {
        try {
            conn.rollback();
        } catch (const base::Error& undo) {
            LogError(QStringLiteral("Undoing ") + by.what, false, 1, &undo);
        }
        throw;
    }
}

// The rows a statement reads, each as the texts of its cells, sorted: what a save's
// look is made of.
QStringList RowsAsTexts(db::Connection& conn, const QString& sql, const db::Params& params);

// A record as an editor compares it (its fields by name), as such texts.
QStringList TextsOf(const RecordTexts& record);

// Shows the words of a failure told after a lost answer (not stored, not known) as
// they stand, never after the screen's own that nothing was saved, and logs it;
// false for any other failure, which the screen shows in its own way.
bool ShownAsLostCommitOutcome(const base::Error& e, const QString& where);

}  // namespace core
