#pragma once
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "app/booking/ApprovalRequests.h"
#include "app/core/BookingDoor.h"
#include "platform/base/DateTime.h"
#include "platform/db/Connection.h"

// The approval records the approval screens keep: who may approve complete
// reports, the complete-report approval of a lab number, the approvers of each
// department's test heads and the head-wise requests of a lab number. The booking
// save writes the requests (booking::WriteApprovalRequests), result entry's save
// honours a complete approval and the lab report reads both schemes.
// Names are compared trimmed and without regard to letter case. Every routine
// that writes a lab number's approval goes through core::BookingDoor, runs its
// statements as one transaction (again whole where the server ended it) and
// raises on a database error, leaving the records as they were.
namespace approval {

// ---- complete-report approvers (Lab_Approval_SelectedUsers) ----

// The approval users, as stored and in the order read.
QStringList ApprovalUsers(db::Connection* conn = nullptr);
// Every user name of the users' table that is not, exactly as written, one of
// the approval users, in the order read.
QStringList OtherUsers(const QStringList& approvalUsers, db::Connection* conn = nullptr);
// Replaces the approval users by the names, each with its user's description
// (empty for a name that has no user any more).
void SaveApprovalUsers(const QStringList& names, db::Connection* conn = nullptr);
// Whether the user is one of the names.
bool IsListed(const QStringList& names, const QString& user);

// ---- complete-report approval of a lab number (Lab_Approval_Selection_Details) ----

// The approver of the lab number's complete report: the user of its first row
// approved ("Y") by one of the approval users, or empty when it is not approved.
QString CompleteReportApprover(const QString& labno, const QStringList& approvalUsers,
                               db::Connection* conn = nullptr);
// Approves the lab number's complete report for the user: the lab number's
// approval rows replaced by one of the user (upper-cased), the booking and its
// test rows stamped with the name and the server's time and marked for upload.
// Through core::BookingDoor, in one transaction: a deleted or cancelled booking,
// a report an approval user approved already (at the same moment too) and, with
// `seen`, results other than the version the approver saw are refused
// (core::BookingRefused, with what to tell him) and nothing is written.
void ApproveCompleteReport(const QString& labno, const QString& user,
                           db::Connection* conn = nullptr,
                           const core::ResultsVersion* seen = nullptr);
// The booking register's approval key: as ApproveCompleteReport, with the name
// as the user logged in (neither trimmed nor upper-cased) and the test rows'
// upload marks left as they are.
void ApproveFromRegister(const QString& labno, const QString& user, db::Connection* conn = nullptr);
// Withdraws the user's approval of the lab number: his row "N" without a date
// (the zero date), the stamps of the booking and its test rows emptied and the
// booking marked for upload. False, with nothing written, when the lab number
// has no approved row of his. A booking deleted or cancelled meanwhile is refused
// (core::BookingRefused, with what to tell him) and nothing is written.
bool WithdrawCompleteApproval(const QString& labno, const QString& user,
                              db::Connection* conn = nullptr);

// The booking register's withdrawal key: every approval row of the lab number
// "N" without a date, whoever approved (the approval users correct each other
// there), the stamps emptied and the booking marked for upload. False, with
// nothing written, when nobody's approval stands (withdrawn at another desk
// meanwhile); a deleted or cancelled booking is refused as above.
bool WithdrawFromRegister(const QString& labno, db::Connection* conn = nullptr);

// ---- approvers of test heads (LabTestLibApprovals) ----

// The approvers of one head of the department, or of all its heads (each user
// once), in the order read.
QStringList HeadApprovers(const QString& dcode, const QString& head, bool allHeads,
                          db::Connection* conn = nullptr);
// Whether the department's approvers were saved for all its heads at once.
bool SavedForAllHeads(const QString& dcode, db::Connection* conn = nullptr);
// Saves the approvers: for all heads, every row of the department is replaced by
// one row per head and user (marked all-heads); for one head, the department's
// all-heads rows and the head's rows are replaced by one row per user. Blank
// names and heads are skipped.
void SaveHeadApprovers(const QString& dcode, const QString& head, bool allHeads,
                       const QStringList& departmentHeads, const QStringList& users,
                       db::Connection* conn = nullptr);

// ---- head-wise requests of a lab number (Lab_Approval_Request) ----

using booking::HeadRequest;

// The lab number's requests as the approvers in force have them
// (booking::RequestsInForce), by head.
std::vector<HeadRequest> LabRequests(const QString& labno, db::Connection* conn = nullptr);
// Approves the user's pending requests of the heads, each at the time it was
// ticked. A request that is no longer pending (or not his) is left alone; one
// that no row holds yet (he became the head's approver after the booking was
// saved) is written approved, in place of the head's request "not required". The
// number approved. Through core::BookingDoor: a booking deleted or cancelled
// meanwhile, and with `seen` (the page the approver was shown) a head of which a
// result differs from it, are refused (core::BookingRefused) and nothing is
// written.
int ApproveRequests(const QString& labno, const QString& user,
                    const std::vector<std::pair<QString, base::DateTime>>& ticks,
                    db::Connection* conn = nullptr, const core::ResultPage* seen = nullptr);

// A request of the pending list, with its lab number's booking.
struct ListedRequest {
    QString labno;
    QString patientName;
    base::DateTime labDate;
    bool labDated = false;
    HeadRequest request;
};
// Every request of each lab number that has a pending one or, with `all`, one
// approved from the first day's start to the last day's end; by lab number and
// head.
std::vector<ListedRequest> PendingRequests(bool all, const base::DateTime& from,
                                           const base::DateTime& to,
                                           db::Connection* conn = nullptr);
// A tick the user changed on the pending list: approved at `when`, or taken back.
struct RequestChange {
    QString labno;
    QString head;
    bool approved = false;
    base::DateTime when;
};
// A lab number whose changed requests were not stored, and what the user is told.
struct RequestRefusal {
    QString labno;
    QString text;
};
// Writes only the user's own changed requests, in one transaction; the rows
// written. The changes of a lab number deleted or cancelled meanwhile, and with
// `seen` (the pages as the list read them) of one with a head approved whose
// results differ from them, are left and given in `refused` with the door's words.
int SaveRequestChanges(const QString& user, const std::vector<RequestChange>& changes,
                       db::Connection* conn = nullptr,
                       const std::vector<core::ResultPage>* seen = nullptr,
                       std::vector<RequestRefusal>* refused = nullptr);

}  // namespace approval
