#pragma once
#include <QString>
#include <functional>

#include "app/core/Logs.h"
#include "app/core/Notices.h"
#include "platform/db/Connection.h"

namespace core {

class RowInserts;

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
// was lost (db::ErrorKind::CommitUnknown): by a mark that only the save itself
// writes (see CommitFindingOut), whatever other desks write meanwhile. What it
// names is what the messages need.
struct SavedBy {
    // What was being saved, as the messages name it: "the payment".
    QString what;
    // Its key as the user looks it up, read once the save's work is done:
    // "receipt no. R-00000602".
    std::function<QString()> key;
    // Where the note that the save is stored goes, to be shown with the save's other
    // messages once it is over; without it the note is shown at once.
    Notices* notices = nullptr;
    // A deletion and a withdrawal say it in their own words: "It is deleted.",
    // "nothing was withdrawn".
    SavedWork work = SavedWork::Saving;
};

// The table of the saves' marks: one row a workstation connection (its desk), which
// holds the token of that connection's latest save.
inline constexpr const char* kSaveMarkTable = "Corvantis_SaveMark";

// Commits the save's outermost transaction. On a server the save's transaction first
// writes its mark: a token of its own, drawn at random, in the row of the
// connection's desk, which no other connection writes. When the answer to the commit
// is lost it is read again once connected again, after the lost session has ended on
// its server (db::Connection::lostCommitSettled): the token there, the save is
// stored, and the user is told so with its key; not there, the database undid it,
// which raises kNotStoredAfterLoss. A look-up that fails, or a lost session that
// could not be seen to end (it may still commit), raises kStoredNotKnown, which names
// the key to look up before saving again. Inside a caller's transaction it only
// commits its level. The local file answers its commits in the process: no mark.
void CommitFindingOut(db::Connection& conn, const SavedBy& by);

// The mark of the save's transaction held with its statements that are still to be
// sent (RowInserts::run, which the caller runs before the commit as it must), so that
// it costs no round trip of its own; CommitFindingOut then writes no other. Nothing
// where the statements are not held (the local file, inside a caller's transaction).
void HoldSaveMark(db::Connection& conn, RowInserts& held);

// At a start, on a server: the marks of desks that saved nothing for a day go, so
// that the table keeps about one row a workstation.
void ForgetOldSaveMarks(db::Connection& conn);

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

// Shows the words of a failure told after a lost answer (not stored, not known) as
// they stand, never after the screen's own that nothing was saved, and logs it;
// false for any other failure, which the screen shows in its own way.
bool ShownAsLostCommitOutcome(const base::Error& e, const QString& where);

}  // namespace core
