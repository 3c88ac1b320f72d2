#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "app/core/LostCommit.h"
#include "app/core/SaveAgain.h"
#include "app/core/SaveLock.h"
#include "app/core/ShownRecord.h"
#include "platform/db/Connection.h"

namespace core {

// What the rows of a master are written by: the master's records routine, below its
// screens. An editor hands its records routine what it showed and what its user
// typed; the routine writes only the fields the user changed, and refuses, through
// ShownRecord, where another desk changed one of them since it was shown. No screen
// writes a master's rows itself (the schema step's MasterTables() names each
// master's routine).

// What an editor hands the records routine of its master: the record as it showed
// it (as stored, the captions of its fields with it), and the editor's boxes as they
// showed it and as they stand at the save, each field as the text its box holds (a
// box's text, a check's "Y"/"N"), so that a box whose text a round trip through the
// box would change (a rich text, a number's decimals) counts as changed only when
// its user changed it.
struct RecordEdit {
    ShownRecord shown;
    RecordTexts before;
    RecordTexts after;

    // The fields its user changed: the only ones the save writes.
    QStringList changed() const { return ShownRecord::changedIn(before, after); }
};

// A record of lines (a panel's rates, a consultant's cuts, the items of a bill
// heading) has a field per line and column: the line's key (its code without the
// blanks a fixed-width column keeps after it) and the column's name.
QString LineField(const QString& line, const QString& column);
QString LineOfField(const QString& field);
// A code as a fixed-width column gives it back: without the blanks after it.
QString KeyText(const QString& code);

// The columns of the first row a statement reads, each as the text ToStr gives its
// value (Null as ""), under the names given (in the statement's column order).
RecordTexts ReadRowTexts(db::Connection& conn, const QString& sql, const db::Params& params,
                         const QStringList& names);

// What a master's save is named by where the answer to its commit was lost (its own
// mark then tells whether it is stored): as its user knows it ("the department",
// "department HA").
SavedBy MasterSavedBy(const QString& what, const QString& key, SavedWork work = SavedWork::Saving);

// Runs the work of a master's save: again from its start where the server ended it
// for another desk's save at the same moment (SaveAgainOnConflict), in one
// transaction under the save lock (so that the record it reads again is the one the
// other desk's save left, and none comes between its check and its write), committed
// through CommitFindingOut. Inside a caller's transaction it joins it.
template <typename Work>
void SaveMasterRecord(db::Connection& conn, const SavedBy& by, Work work) {
    SaveAgainOnConflict(conn, QStringLiteral("Saving ") + by.what, [&] {
        SaveLock lock(conn);
        InTransactionFindingOut(conn, by, [&] {
            lock.take();
            work();
        });
    });
}

// The refusal of an edit of a record no longer stored (another desk deleted it),
// in the words of its master: nothing was saved.
inline constexpr int kRecordGone = 1137;
[[noreturn]] void RefuseGone(const QString& message);
// The refusal of a new record whose code another desk stored meanwhile.
inline constexpr int kRecordTaken = 1138;
[[noreturn]] void RefuseTaken(const QString& message);

// Inside the catch of a master's save that stored nothing: shows the refusals that
// are told in their own words (another desk's change since the record was shown, a
// record no longer stored or a code taken meanwhile, a wait for or a conflict with another desk's
// save, a lost commit's outcome as CommitFindingOut found it) and gives true; false for any other
// failure, which the screen tells in its own way.
bool ShownAsMasterRefusal(const base::Error& e, const QString& what);

}  // namespace core
