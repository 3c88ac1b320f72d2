#pragma once
#include <QString>

#include "platform/db/Connection.h"

// The stored values of the numbering counters, as the counter screens show and
// overwrite them. The value is stored exactly as typed (blanks and quotes kept);
// a value longer than the 10 characters a counter holds is refused on every
// database (error 6, nothing written), since the local file would keep it whole
// and the next number drawn from it would no longer fit its column.
namespace booking {

inline constexpr int kCounterWidth = 10;

// Writes cvalue of the named counter of ccounter; the rows written (0 when the
// counter has no row).
qint64 StoreCounterValue(const QString& code, const QString& value, db::Connection* conn = nullptr);
// Writes Cval of the department's counter of Corvantis_labcounter.
qint64 StoreDepartmentCounterValue(const QString& dcode, const QString& value,
                                   db::Connection* conn = nullptr);
// Whether a booking or a consumable issue already carries the lab number.
bool LabNumberIssued(const QString& labno, db::Connection* conn = nullptr);
// The message of a value too long for a counter.
QString CounterTooLongMessage();

}  // namespace booking
