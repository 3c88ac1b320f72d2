#pragma once
#include <QString>

#include "NormalRange.h"
#include "TESTCAPS.h"
#include "app/core/ResultPage.h"
#include "platform/base/DateTime.h"
#include "platform/db/Connection.h"

// What result entry reads when it opens a lab number: its booked tests as fields,
// the patient's age and sex, the printed state and the lab number's additional
// information.
namespace results {

// The lab number's additional information (LABM) and its one remarks text
// (labtest.remarks, the same on every row of the lab number).
struct AdditionalInformation {
    QString Consname;  // referred by
    QString Performby;
    QString imageno;
    QString RepoTimeCap;
    QString RepoTimeVal;
    QString sampledate;
    QString manualrefno;
    QString sampletype;
    QString Bloodsource;
    QString Investigation;
    base::DateTime TDATE;
    QString remarks;
    friend bool operator==(const AdditionalInformation&, const AdditionalInformation&) = default;
};

// What a result page showed of its lab number, kept from its load to its saves:
// the page as read (core::ResultPage, with what the page's own saves stored since)
// and the additional information as shown. Its version is what an approval opened
// from the page approves. A save writes only what the user changed against it and
// leaves, naming them, the parts another desk changed since.
struct ShownLabNumber {
    core::ResultPage page;
    AdditionalInformation info;
    // Filled by each save: the fields (their numbers) and the captions of the
    // booking's parts it left because another desk had changed them since they were
    // shown; empty when it stored all it was asked to.
    std::vector<int> leftFields;
    QStringList leftParts;
    bool leftAny() const { return !leftFields.empty() || !leftParts.isEmpty(); }
};

struct LabNumberResults {
    FieldCollection fields;
    PatientAge patient;
    // Whether the lab number has test rows (of the department asked for).
    bool hasRows = false;
    // Whether the report counts as printed: its first test row's isprnt is
    // anything but "N".
    bool isprint = false;
    AdditionalInformation info;
    // What the page shows, read with it: the version of it and of every field.
    ShownLabNumber shown;
};

// The entry kind of a test: by its test type (trimmed, any case), else text, or a
// choice when it has fixed choices or TESTLINT options.
QString EntryKindOf(const QString& testType, const std::array<QString, 5>& choices,
                    bool hasOptionRows);

// The text a culture date is held in: "dd/MMM/yyyy", with " hh:nn" when the date
// carries a time of day.
QString CultureDateText(const base::DateTime& date);

// Reads the lab number's test rows (only those of the department number when it
// is not blank), in department, head and test order (booking order first when
// "Order of Perform Tests as in Booking" is on), and makes one field of each that
// is no composite; the patient comes from the shared database, else from the
// hospital link while it is open. Every value is bound. Errors reach the caller.
// Everything is read in one transaction, so that the page (`shown`) is one
// moment's: a save committed meanwhile is on the page whole or not at all.
LabNumberResults LoadLabNumberResults(const QString& labno, const QString& departmentNo,
                                      db::Connection* conn = nullptr);

// The testlib columns the normal range is read from, each as ", testlib.<column>",
// for a query whose rows GetNormalRange reads.
QString NormalRangeColumnList();

// The range (and units) a field shows and its result is flagged against: the
// one its stored result was read against (the row's stored range columns), else
// `today`'s, the field's units then staying the library's.
void ApplyResultRange(TESTCAPS& field, const testlib::BoundPair& today, const db::Recordset& row);

// Fills a culture field's specimens (spec1 .. spec20 of the row, those not blank),
// its antibiotics and its stored culture result (labtestcult of f.labno and
// f.FLDNAME; a result of an antibiotic the test no longer has is left out). A
// culture without stored rows gets the booking's and today's dates when asked.
void LoadCultureField(TESTCAPS& f, const db::Recordset& row, bool defaultDates,
                      db::Connection& conn);

// Whether the current user may save results of the lab number: a MANAGER always;
// anyone else needs the perform-test modify right (a "pt" row with allowmod "N"
// refuses, no row allows), and on a printed report a USER also needs isallowedit
// other than "N". Role and flags are compared trimmed and upper-cased.
bool ChkEditRights(bool isprint, db::Connection* conn = nullptr);

}  // namespace results
