#pragma once

#include "platform/db/Connection.h"

// The approval scheme in force: which approval a report needs, and whether a
// report without it may still leave the laboratory.
namespace core {

struct ApprovalScheme {
    bool required = false;           // reqaproval, "Require Approval in Reports"
    bool completeReport = false;     // compapprove, approval of the complete report
    bool headWise = false;           // theadapprove, approval of each test head
    bool printUnapproved = true;     // apprepprit, "Allow To Print Report Without Apporovals"
    bool approverSignature = false;  // reqappsig, the approvers' names under the report
};

// The scheme as it is stored now, in one round trip, never from the settings cache:
// a manager's change at another workstation holds for this one's next approval and
// print at once, without a restart. The cache takes the values read, so this
// workstation's other readers agree with them.
ApprovalScheme ReadApprovalScheme(db::Connection* conn = nullptr);

class ReadsTogether;

// ReadApprovalScheme in two steps, for a save that sends the read with its own:
// the read is added when made, take() gives the scheme once the caller ran them.
class ApprovalSchemeRead {
public:
    ApprovalSchemeRead(ReadsTogether& reads, db::Connection& conn);
    ApprovalScheme take(ReadsTogether& reads) const;

private:
    int reads_[5] = {};
};

}  // namespace core
