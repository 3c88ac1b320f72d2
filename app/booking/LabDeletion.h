#pragma once
#include <QString>

#include "platform/db/Connection.h"

namespace booking {

// Deletes a whole lab number, the data part of the booking screen's Delete (the
// screen checks the right and asks first). Every voucher of the lab number is
// checked against the client lock before anything is touched: a voucher that may
// not be deleted refuses the whole deletion (False, with its message). Otherwise,
// in one transaction through core::BookingDoor: the consumables go back to stock,
// the vouchers are deleted, and then the rows of every table that carries a lab
// number (core::LabNumberTables: the booking, its tests, payments, results,
// approvals, samples, labels, messages, extra charges), so that the next booking
// of the number starts with nothing of this one; a booking the portal took is
// noted for the next upload to take off it. A voucher of the lab number added
// since the check (a payment another desk took) is checked in its turn, and a
// deletion the server ended for another workstation's save runs again whole. A
// database error rolls everything back and reaches the caller.
bool DeleteLabNo(const QString& labNo, db::Connection* conn = nullptr);

}  // namespace booking
