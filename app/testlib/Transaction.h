#pragma once
#include "app/core/Logs.h"
#include "app/core/LostCommit.h"
#include "platform/db/Connection.h"

namespace testlib {

// One transaction for the statements of one change of the library: begun when
// made, undone when left without commit() (an error on the way), so that a
// rename, a delete or a rewrite of serial numbers lands whole or not at all.
// Under a transaction of the caller's it nests, and only the caller's commit
// makes the changes last.
class Transaction {
public:
    explicit Transaction(db::Connection& conn) : conn_(conn) { conn_.beginTransaction(); }
    ~Transaction() {
        if (done_) return;
        try {
            conn_.rollback();
        } catch (const base::Error& e) {
            // The error that brought us here is the one the user must see.
            core::LogError(QStringLiteral("Undoing a change of the test library"), false, 1, &e);
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit() {
        conn_.commit();
        done_ = true;
    }
    // The commit of a save that finds out, when the commit's answer is lost, whether
    // the database kept it (core::CommitFindingOut).
    void commit(const core::SavedBy& by) {
        core::CommitFindingOut(conn_, by);
        done_ = true;
    }

private:
    db::Connection& conn_;
    bool done_ = false;
};

}  // namespace testlib
