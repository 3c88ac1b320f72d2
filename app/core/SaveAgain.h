#pragma once
#include <QString>
#include <cstdint>
#include <memory>

#include "platform/base/Error.h"
#include "platform/db/Connection.h"

namespace core {

// The error a save is refused with when every try of it lost to another
// workstation's save at the same moment.
constexpr int kSaveConflict = 1127;
// How many times a save runs before it is refused so.
constexpr int kSaveTries = 5;

namespace detail {
// While a save runs its tries: a message that an earlier try showed (a notice, a
// question), or a text it asked for (input(), password()), is answered in a later
// try as it was answered then, without being asked again; what a later try asks
// anew is asked. Typed answers are kept only while the save runs.
class AskedOnce {
public:
    AskedOnce();
    ~AskedOnce();
    AskedOnce(const AskedOnce&) = delete;
    AskedOnce& operator=(const AskedOnce&) = delete;
    void nextTry();

private:
    class Kept;
    std::unique_ptr<Kept> kept_;
};

// Inside the catch of the failure that stopped a try: whether the server ended the
// try's work for a conflict with another session (the failure itself, or the end
// of a transaction the try began since `begun`, conn.transactionsBegun() before it;
// a save's own error may carry the conflict's text only).
bool EndedByConflict(db::Connection& conn, std::uint64_t begun);
// The same for a try that waited for what another session held (rows, a table, the
// whole database, the local file) until the session's bound: the server undid the
// statement, and the try's rollback the rest.
bool EndedByWait(db::Connection& conn, std::uint64_t begun);
// Before the next try: the levels of the ended transaction that the save left
// are ended; on one server the try then goes at once (it waits its turn in the
// save lock's queue), on the local file and on a cluster's node after a short
// random pause, longer after each try.
void BeforeNextTry(db::Connection& conn, int tried);
// Inside the same catch, after the last try: the conflict goes to the error log
// under `what`, and the refusal the user is shown in its place.
base::Error ConflictRefusal(const QString& what);
// Inside the catch of a try that EndedByWait: logged under `what`, and the refusal in
// its place (kSaveConflict, SaveWaitedText).
base::Error WaitRefusal(const QString& what);
}  // namespace detail

// Runs a save whose work the server may end for a conflict with another
// workstation's (a deadlock, a cluster's certification of two saves at once): on
// such an end the whole save runs again from its start, its transaction begun
// anew, so that it draws its numbers and reads what it checks again, up to
// kSaveTries times (on the local file and a cluster's node with a short random
// pause in between; on one server each try waits its turn for the save lock), and
// is only then refused
// with kSaveConflict, in words that say nothing was saved and saving again is safe.
// A try that waited for another session until the session's bound
// (db::lockWaitSeconds) is refused at once with kSaveConflict in such words
// (SaveWaitedText): waiting again would wait as long again. Every other failure goes
// on to the caller as it came, at once.
//
// `save` is the save's whole work: it begins and ends its own transaction (or runs
// a single statement outside one) and may be called again; a message it shows is
// shown once (AskedOnce). `again` runs before each new try and puts back what an earlier try left
// in the caller's state (numbers drawn, values read), so that nothing of it is
// taken for the new one. Inside a caller's transaction a save runs once: its
// conflict ends the caller's transaction, which the caller's own routine runs again.
template <typename Save, typename Again>
auto SaveAgainOnConflict(db::Connection& conn, const QString& what, Save save, Again again)
    -> decltype(save()) {
    const bool whole = conn.transactionLevel() == 0;
    if (!whole) return save();
    detail::AskedOnce asked;
    for (int tried = 1;; ++tried) {
        const std::uint64_t begun = conn.transactionsBegun();
        try {
            return save();
        } catch (...) {
            if (detail::EndedByWait(conn, begun)) throw detail::WaitRefusal(what);
            if (!detail::EndedByConflict(conn, begun)) throw;
            if (tried >= kSaveTries) throw detail::ConflictRefusal(what);
        }
        detail::BeforeNextTry(conn, tried);
        asked.nextTry();
        again();
    }
}

template <typename Save>
auto SaveAgainOnConflict(db::Connection& conn, const QString& what, Save save) -> decltype(save()) {
    return SaveAgainOnConflict(conn, what, save, [] {});
}

// The words of the refusal (kSaveConflict).
QString SaveConflictText();
// The words of the refusal after a wait for another session until the bound.
QString SaveWaitedText();
// The words of a save refused by a node of a cluster that is not part of it now
// (db::isNodeAway): every save says them, after its own, whatever it saves.
QString NodeAwaySaveText();

}  // namespace core
