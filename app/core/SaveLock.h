#pragma once
#include "platform/db/Connection.h"

namespace core {

class ReadsTogether;

// Keeps the saves that draw and store numbers (bookings, payments and their
// vouchers) of all workstations one after the other. The local file needs nothing:
// its write transaction already excludes every other writer. On MariaDB a
// transaction reads its own snapshot, so two saves could both find the same
// largest lab number, receipt number, voucher code or payment serial free; the
// save locks the one row of table Corvantis_savelock as the first statement of its
// transaction, before anything it reads makes the snapshot, so each save sees what
// the one before it committed, and the transaction's end lets the row go (no
// statement of its own).
//
//     core::SaveLock lock(conn);   // outside the transaction
//     conn.beginTransaction();
//     lock.take();                 // its first statement
class SaveLock {
public:
    // Makes the lock's table and row where they are missing (once a database, as
    // it cannot be done inside a transaction). Nothing for a connection already in
    // a transaction: the save that began it holds the lock.
    explicit SaveLock(db::Connection& conn);
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // Takes the lock, waiting up to waitSeconds for another workstation's save.
    void take();
    // The same, with the caller's first reads: the lock's read is added to reads
    // that hold only locking reads, run() runs them all.
    void addTo(ReadsTogether& reads);
    void run(ReadsTogether& reads);

    // How long a save waits for another workstation's, in seconds.
    static constexpr int waitSeconds = 60;

private:
    void taken(ReadsTogether& reads);

    db::Connection& conn_;
    bool needed_ = false;
    int read_ = -1;
};

}  // namespace core
