#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/base/DateTime.h"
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

// The approvers of each head (LabTestLibApprovals, whatever the department), by
// the head trimmed and upper-cased, each user once as stored. One read.
QHash<QString, QStringList> ApproversOfHeads(const QStringList& heads, db::Connection& conn);

// A head-wise approval request of a lab number.
struct HeadRequest {
    QString head;      // TestLibcode
    QString headName;  // the head's name
    QString user;      // ApprovalUser as stored, or as the approvers' list has it
    QString userDescription;
    bool required = false;  // an approver's request; not: the head needs no approval
    QString status;         // "Y" approved, "N" waiting (stored: trimmed, upper-cased)
    base::DateTime date;
    bool dated = false;  // the request carries an approval date
    // False for a request the approvers in force make that no row holds yet.
    bool stored = true;
    int readOrder = 0;  // of a stored request, the order the rows were read in
};

// The lab number's head-wise requests as the approvers in force have them, by head
// and user: each stored request of an approver; for each head of its test rows
// (and of its stored requests), a waiting request of each approver of the head now
// who has none stored; and a head left without any approver's request needs no
// approval (one request, not required and approved: the stored one, or one made
// here). A stored request "not required" counts only for a head that has no
// approver now, so one written before the head had approvers, or a booking saved
// while approval was not required, is approved by nobody's request. One read of
// the requests, one of the heads, one of their approvers.
std::vector<HeadRequest> RequestsInForce(const QString& labNo, db::Connection& conn);

// Whether the requests approve the report: every one approved.
bool RequestsApprove(const std::vector<HeadRequest>& requests);

}  // namespace booking
