#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "BookingRecords.h"
#include "app/core/Lookups.h"
#include "app/core/ReadsTogether.h"
#include "platform/db/Connection.h"

namespace booking {

// The values of the booked item that every record of its expansion carries.
struct BookedItem {
    QString bookedCode;
    QString department;
    QString groupCode;
    double rate = 0;
    double consp = 0;
    double consa = 0;
    double ttax = 0;
    double ttaxamt = 0;
};

// Appends to result the member tests of a code, in the order of its testlibtr
// rows: a test with its own membership row yields itself, a profile, group or
// package its members, and a member that is itself a main item (ISMAIN "Y") is
// expanded in turn. The order counter grows by one for every member row read
// (a 16-bit counter: past 32767 it fails with error 6). A test already in
// repeatCheck (trimmed, any case) is not appended again. A membership that leads
// back to an item being expanded is a cycle in the test library: the expansion
// refuses it with error 5 and a message that names the chain, rather than
// following it for ever.
void expandProfileTests(const QString& code, std::vector<clstestbook>& result,
                        const BookedItem& item, int& counter, std::vector<clstestbook>& repeatCheck,
                        db::Connection* conn = nullptr);

// The membership rows of one code as the expansion reads them: each member's
// code and the member's ISMAIN, in member order.
using MemberRows = std::vector<std::pair<QString, QString>>;

// The same, with the code's own rows already read (ReadMemberRows).
void expandProfileTests(const QString& code, const MemberRows& rows,
                        std::vector<clstestbook>& result, const BookedItem& item, int& counter,
                        std::vector<clstestbook>& repeatCheck, db::Connection* conn = nullptr);

// The membership rows of several codes, and their test names (the name, or the
// code itself when the library has no such test, as LookupByCode gives it), each
// read for all the codes in one statement, a booking's items being saved
// together. Nothing when only the database's own comparison can tell which rows
// belong to which code: a code of other than plain printable characters, two
// codes alike but for letter case or trailing blanks, a row that matches none of
// the codes as written. The caller then reads each code on its own.
std::optional<std::vector<MemberRows>> ReadMemberRows(const QStringList& codes,
                                                      db::Connection& conn);
std::optional<QStringList> ReadTestNames(const QStringList& codes, db::Connection& conn);

// The same two reads sent with a caller's others (the booking save's): the reads
// are added when made, their answers taken once the caller has run them.
class ItemRowsRead {
public:
    ItemRowsRead(const QStringList& codes, core::ReadsTogether& reads);
    std::optional<std::vector<MemberRows>> members(core::ReadsTogether& reads) const;
    std::optional<QStringList> names(core::ReadsTogether& reads) const;

private:
    QStringList codes_;
    std::optional<core::CodePlaces> places_;
    int members_ = -1, names_ = -1;
};

// The message of a refused cycle, for the chain of codes that leads back to its start.
QString CompositeCycleMessage(const QStringList& chain);

}  // namespace booking
