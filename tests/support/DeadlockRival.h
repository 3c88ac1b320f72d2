#pragma once
// Another workstation's transaction that a save's transaction deadlocks with, on
// the MariaDB test server, at a statement of the save's the test chooses: the
// server takes the save's transaction for its victim and ends it, as it would when
// two saves meet (or a cluster finds two saves' rows in conflict).
#include <QString>
#include <functional>
#include <memory>

#include "platform/db/Connection.h"
#include "support/MariaDb.h"

namespace testsupport {

class DeadlockRival {
public:
    // Watches the statements the save sends on `save` (its statement observer, put
    // back to none at the end). The rival works on a table of its own.
    DeadlockRival(const MariaDbDatabase& server, db::Connection& save);
    ~DeadlockRival();
    DeadlockRival(const DeadlockRival&) = delete;
    DeadlockRival& operator=(const DeadlockRival&) = delete;

    // Just before the save sends a statement `at` picks, inside a transaction, the
    // save's transaction is made to lose a deadlock with the rival: the statement
    // fails with the server's conflict, and the save's transaction is gone. So for
    // the first `times` transactions that send such a statement.
    void loseAt(std::function<bool(const QString& sql)> at, int times = 1);
    // How many times the save lost so far.
    int lost() const { return lost_; }

private:
    void observe(const QString& sql);

    db::Connection& save_;
    db::ConnectionPtr rival_, look_;
    std::int64_t rivalSession_ = 0;
    std::function<bool(const QString&)> at_;
    int times_ = 0;
    int lost_ = 0;
    bool inside_ = false;
};

}  // namespace testsupport
