#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/base/DateTime.h"
#include "platform/db/Connection.h"

namespace labels {

// The data routines of the sample collection screen. Every value is bound; the
// screen only lays out what they return and asks what they answer.

// ---- the booking list ----
enum class ListDates { DontRemember, Month, Week, Range, Today };
enum class LabelStatus { NotPrinted, Printed, All };

struct BookingListFilter {
    ListDates dates = ListDates::Today;
    LabelStatus status = LabelStatus::NotPrinted;
    base::DateTime from;  // "Specify Date Range"
    base::DateTime to;
    QString department;  // blank or "All" (any case): every department
    QString labnoLike;   // lab numbers ending so
    QString nameLike;    // names starting so
    QString mrdnoLike;   // MRD numbers ending so
};

struct BookingListRow {
    QString labno, pcode, patname, patno, mrdtype, patage, patsex, cashval;
    base::DateTime tdate;
    QString dateText;  // as the list shows it: on the local file d/m/yyyy
    int printedLabels = 0;
    QString typeText() const;  // "IPD", "OPD" or ""
};

// The list statement with its bound values: one select, the printed-label count a
// correlated count per booking, the period a range on labm.tdate ("Today" and
// "Specify Date Range" up to the next day's 00:00, exclusive).
struct Statement {
    QString sql;
    db::Params params;
};
Statement BookingListStatement(const BookingListFilter& filter, const base::DateTime& serverNow);
std::vector<BookingListRow> LoadBookingList(const BookingListFilter& filter,
                                            db::Connection* conn = nullptr);

// The departments of the user's roles, then "All" when the user's `depttype` is 1 or 0.
QStringList UserDepartments(const QString& userName, db::Connection* conn = nullptr);

// Every write of a booking's marks below (its collection mark, the samples that come
// later, the pre-samples): in one transaction through core::BookingDoor, refused
// with core::BookingRefused and nothing written when another desk deleted or
// cancelled the booking since the screen listed it; run again whole when it met
// another workstation's save at the same moment. A write that changes a part of
// the booking's result page (core::ResultPageParts: the collection mark's sample
// date) is undone and refused while its report or one of its tests is approved.
void WriteBookingMarks(const QString& labno, db::Connection& conn, const QString& what,
                       const std::function<void()>& write);

// ---- collection marking ----
// collectDate and collectBy of the booking; date value 2.0 when there is no booking.
struct CollectionState {
    base::DateTime collectDate{2.0};
    QString collectBy;
    bool shownCollected() const { return collectDate.serial() > 32874; }
    bool markedForMarking() const { return collectDate.serial() > 2.0; }
};
CollectionState ReadCollectionState(const QString& labno, db::Connection* conn = nullptr);

// Marks the booking collected at `when` (to the minute) by `user`, only where no mark
// stands: one conditional update, so two workstations marking at once leave one mark.
// False when a mark stood (the caller reads it again to say when).
bool MarkSampleCollected(const QString& labno, const QString& user, const base::DateTime& when,
                         db::Connection* conn = nullptr);
// Takes the mark off where one stands (collectDate Null, SampleDate kept). False when
// none stood.
bool UnmarkSampleCollected(const QString& labno, db::Connection* conn = nullptr);
// "dd/MMM/yyyy hh:mm" with English months.
QString CollectionTimeText(const base::DateTime& when);

// ---- the test grid and samples that come later ----
struct BookingTestRow {
    QString headName, tcode, name, narration;
    int status = 0;
};
// The booking's main tests, by head name, then the test's `sno`.
std::vector<BookingTestRow> LoadBookingTests(const QString& labno, db::Connection* conn = nullptr);
// Replaces the test's `lab_samp_collect` row by one of that status and remarks, the
// server's time and the user, in one transaction.
void SaveSampleLater(const QString& labno, const QString& tcode, const QString& narration,
                     int status, const QString& user, db::Connection* conn = nullptr);

// ---- pre-samples ----
struct PreSampleRow {
    QString code, name;
    bool collected = false;
};
std::vector<PreSampleRow> LoadPreSamples(const QString& labno, db::Connection* conn = nullptr);
// Records the pre-sample collected by the user at the server's time: a row of its
// own, where none stands yet; the rows already there keep who and when.
void SavePreSampleCollected(const QString& labno, const QString& sampleCode, const QString& user,
                            db::Connection* conn = nullptr);

// ---- the label grid ----
struct LabelChoiceRow {
    QString code, name, type;  // type "G" a label group, "T" a test in no group
    bool printed = false;
};
// The groups holding one of the test codes, then the booking's main tests in no group;
// a row is printed when a printlabel row of the booking carries its code and type.
std::vector<LabelChoiceRow> LoadLabelChoices(const QString& labno, const QStringList& testCodes,
                                             db::Connection* conn = nullptr);

struct PrintLabelRow {
    QString labno, name, gcode, lgroup, ageSex, ltype, type, paymentType;
    base::DateTime pdate, labdate;
};
void InsertPrintLabel(const PrintLabelRow& row, db::Connection* conn = nullptr);

}  // namespace labels
