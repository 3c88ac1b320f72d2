#pragma once
#include <QString>
#include <vector>

#include "app/core/ReadsTogether.h"
#include "platform/base/DateTime.h"
#include "platform/db/Connection.h"

namespace accounts {

// One booked test whose consumables are issued; only labno, labtestcode and
// labdate are ever set or read.
struct qvlabbbook {
    QString labno;
    QString icode;
    QString labtestcode;
    double rate = 0;
    QString grp;
    int sno = 0;
    base::DateTime labdate;
};

// Moves the stored balance of lab item icode by amount; an empty balance counts
// as 0, and a blank or unknown code moves nothing.
void AddToItemBalance(db::Connection& conn, const QString& icode, double amount);

// Keeps the stock in line with a booking: every earlier issue of the lab number
// goes back to stock and its labbilltr lines are deleted; then, unless deleteOnly,
// the consumables (labitemtest) of every record are issued as labbilltr lines
// ("PT", "I") and taken off their items' balances. A stored balance that is empty
// counts as 0, so an item's stock always moves. Inside a caller's transaction
// when conn has one open.
void issueLabConsumables(const std::vector<qvlabbbook>& records, bool deleteOnly,
                         const QString& labNo, db::Connection* conn = nullptr);

// issueLabConsumables in steps, for a caller that sends its reads with others of
// its own (the booking save): the reads of the lab number's issued lines and of
// the records' consumables are added to the caller's reads (which outlive this),
// and issue() writes once the caller has run them.
class ConsumablesIssue {
public:
    ConsumablesIssue(const QString& labNo, core::ReadsTogether& reads);
    void addConsumablesRead(const std::vector<qvlabbbook>& records, core::ReadsTogether& reads);
    void issue(const std::vector<qvlabbbook>& records, bool deleteOnly, db::Connection& conn);

private:
    QString labNo_;
    core::ReadsTogether* issuedIn_ = nullptr;
    core::ReadsTogether* consumablesIn_ = nullptr;
    int issued_ = -1, consumables_ = -1;
    QStringList codes_;
};

}  // namespace accounts
