#pragma once
#include "platform/db/Connection.h"

namespace core {

// Keeps the saves that draw and store numbers (bookings, payments and their
// vouchers) of all workstations one after the other. The local file needs nothing: its write
// transaction already excludes every other writer. On MariaDB a transaction reads its own snapshot,
// so two saves could both find the same largest lab number, receipt number, voucher code or payment
// serial free; a named server lock, taken before the transaction begins and held until it ends,
// makes each save see what the one before it committed.
class SaveLock {
public:
    explicit SaveLock(db::Connection& conn);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // How long a save waits for another workstation's, in seconds.
    static constexpr int waitSeconds = 60;

private:
    db::Connection& conn_;
    bool held_ = false;
};

}  // namespace core
