#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "app/core/Counters.h"
#include "app/core/ReadsTogether.h"
#include "platform/db/Connection.h"

// The numbers the booking save draws inside its transaction, so that a save that
// fails gives them back and two workstations never draw the same one. The named
// counters (PAT, RCP, LAB) of one save are drawn together (core::CounterDraws):
// a server answers each statement in a round trip.
namespace booking {

// The columns whose rows hold patient codes, receipt numbers and lab numbers: a
// number drawn from its counter is passed over while one of them holds it.
std::vector<core::CounterDraws::HeldIn> PatientCodesHeldIn();
std::vector<core::CounterDraws::HeldIn> ReceiptNumbersHeldIn();
std::vector<core::CounterDraws::HeldIn> LabNumbersHeldIn();

// The lab number of the counter scheme (setting UseCounter) comes from the
// department's own counter (NextDeptLabNo) when every booked code belongs to one
// department and DptCounter is on, else from counter LAB. This adds the read of
// the booked codes' departments to `reads` (-1 when the department counter cannot
// apply); DepartmentCounterOf tells from its rows the department whose counter
// draws, or nothing for counter LAB.
int AddBookedDepartmentsRead(const QStringList& bookedCodes, core::ReadsTogether& reads);
std::optional<QString> DepartmentCounterOf(core::ReadsTogether& reads, int read);

}  // namespace booking
