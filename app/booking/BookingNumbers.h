#pragma once
#include <QString>
#include <QStringList>

#include "platform/db/Connection.h"

// The numbers the booking save draws inside its transaction, so that a save that
// fails gives them back and two workstations never draw the same one.
namespace booking {

// The lab number of the counter scheme (setting UseCounter): the department's own
// counter (NextDeptLabNo) when every booked code belongs to one department and
// DptCounter is on, else counter LAB, passing over numbers a booking holds.
// "" when none can be drawn. `checkedFree`, when given, is told whether the number
// drawn was looked up and found free by the draw itself, in the caller's transaction.
QString DrawCounterLabNo(const QStringList& bookedCodes, db::Connection& conn,
                         bool* checkedFree = nullptr);

// A receipt number: counter RCP with UseCounter on (passing over numbers in use),
// else the receipt series (NextSeriesReceiptNo). `checkedFree` as for the lab number.
QString DrawReceiptNo(db::Connection& conn, bool* checkedFree = nullptr);

// A patient code from counter PAT that no patient holds; previous receives the
// counter's value before the draw. "" when the counter has no row. A code drawn
// is one no patient row holds.
QString DrawPatientCode(db::Connection& conn, QString& previous);

}  // namespace booking
