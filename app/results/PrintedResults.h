#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "TESTCAPS.h"
#include "platform/base/DateTime.h"
#include "platform/db/Connection.h"

// A report that has left (printed, written to a PDF file, mailed) is what its
// reader holds: a result of it changes only for a user with the right "Allow Edit
// After Print", and only once asked.
namespace results {

// What a user without the modify right of result entry is told.
inline constexpr const char* kNoModifyRightText =
    "You are not allowed to modify the results of this Lab no.";

// What result entry says when the report was printed at another desk since its
// page was read, and the user may not change a printed report.
inline constexpr const char* kPrintedSinceReadText =
    "This report was printed at another desk since this page was read; your user may not "
    "change a printed report's results. Nothing of the page was stored.";

// Whether a test row counts as printed: its isprnt is anything but "N".
bool CountsAsPrinted(const base::Value& isprnt);

// What the page says of a field it shows read-only: the report was printed (on
// the day, when known) and the user may not change it.
QString PrintedLockedText(const base::DateTime& printedOn);

// The printed results that saving the fields would change, read as stored now.
struct PrintedChange {
    QStringList labnos;     // their lab numbers, trimmed, in the order met
    base::DateTime latest;  // the latest day one of them left; zero when none is known
    bool any() const { return !labnos.isEmpty(); }
};
PrintedChange PrintedResultsChanged(const std::vector<const TESTCAPS*>& fields,
                                    db::Connection& conn);

// The question before such a change: "This report was printed on <day>. Change
// it?" (several lab numbers: "These reports were printed: ...").
QString PrintedChangeQuestion(const PrintedChange& change);

}  // namespace results
