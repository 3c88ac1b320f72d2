#pragma once
#include <QString>

#include "app/core/Logs.h"
#include "platform/base/Error.h"
#include "platform/db/Connection.h"

namespace core {

// Runs writes that belong together as one transaction: committed when the work
// returns, undone when it raises (the error goes on to the caller). Under a
// transaction of the caller's it nests.
template <typename Work>
void InTransaction(db::Connection& conn, Work work) {
    conn.beginTransaction();
    try {
        work();
        conn.commit();
    } catch (...) {
        conn.rollback();
        throw;
    }
}

// The same, where an undo that fails as well (a lost connection) must not hide the
// error that stopped the work: that failure goes to the error log under `undoing`,
// and the work's own error goes on to the caller.
template <typename Work>
void InTransaction(db::Connection& conn, const QString& undoing, Work work) {
    conn.beginTransaction();
    try {
        work();
        conn.commit();
    } catch (...) {
        try {
            conn.rollback();
        } catch (const base::Error& undo) {
            LogError(undoing, false, 1, &undo);
        }
        throw;
    }
}

}  // namespace core
