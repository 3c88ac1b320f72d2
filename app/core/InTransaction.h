#pragma once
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

}  // namespace core
