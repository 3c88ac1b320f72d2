#pragma once
#include <QString>
#include <QStringList>

#include "platform/db/Connection.h"

namespace booking {

// The approval requests of a booking (Lab_Approval_Request), when reports need
// approval: for each test head of the booked codes (a composite's members' heads),
// one pending row per approver of the head (LabTestLibApprovals), or one row
// approved at once when the head has none. A head that already has its rows keeps
// them: with bookingLoaded the lab number's stored heads count as requested.
// Rows of heads no longer booked are deleted. Raises on any database error.
void WriteApprovalRequests(const QString& labNo, const QStringList& bookedCodes, bool bookingLoaded,
                           db::Connection* conn = nullptr);

}  // namespace booking
