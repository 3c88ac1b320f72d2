#pragma once
#include "platform/base/Error.h"
#include "platform/db/Connection.h"

namespace core {

class ReadsTogether;
class RowInserts;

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
// Each save also writes the row (its count of saves). On a cluster whose nodes
// all take writes a lock is its node's own: two saves on two nodes would both hold
// it and both draw the same numbers, most of which (receipt numbers, department
// numbers, voucher codes) no key of their rows would tell apart. The cluster
// certifies the rows each transaction wrote, so two saves that both wrote the lock
// row at once cannot both commit: one is ended by the server and saved again
// (SaveAgainOnConflict), and it then reads what the other stored.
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

    // Takes the lock, waiting up to waitSeconds for another workstation's save, and
    // writes its row.
    void take();
    // The same, with the caller's first reads: the lock's read is added to reads
    // that hold only locking reads, run() runs them all; the row's write goes with
    // the caller's held statements where it gives them (sent before the commit).
    void addTo(ReadsTogether& reads);
    void run(ReadsTogether& reads, RowInserts* held = nullptr);

    // How long a save waits for another workstation's, in seconds: as long as every
    // statement of the session waits for a lock (db::lockWaitSeconds).
    static int waitSeconds() { return db::lockWaitSeconds(); }
    // What a save that waited that long is told, inside the catch of that wait: the
    // refusal of every save that waited until the bound (SaveWaitedText).
    static base::Error waitedTooLong();

private:
    // Runs the reads with the lock's; taken() puts back a deleted row and locks it.
    void locked(ReadsTogether& reads);
    void taken(ReadsTogether& reads);
    void written(RowInserts* held);

    db::Connection& conn_;
    bool needed_ = false;
    int read_ = -1;
};

}  // namespace core
