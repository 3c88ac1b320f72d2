#pragma once
#include <QHash>
#include <QString>

#include "app/testlib/TestDefinition.h"
#include "platform/base/Value.h"
#include "platform/db/Connection.h"

// The normal range of a test for one patient, and the one rule that says whether a
// result lies outside it. Result entry, the worksheet, the lab report rows and the
// text-mode report all call these, so a value is marked the same on screen and on
// paper.
namespace results {

// The patient as the range selection sees him: age in years, months and days (0
// when not recorded) and the sex as stored.
struct PatientAge {
    double years = 0;
    double months = 0;
    double days = 0;
    QString sex;
};

// The pair of the test's bands that applies to the patient: the default pair when
// no age is recorded, when the sex is neither M nor F (trimmed, any case), or when
// the band found has neither bound; the first year band (C, A, O, E, F in that
// order) whose upper age reaches the years; below one year the infant bands by
// months, then band C while its upper age in months is above the months. A band
// with one bound gives that bound and an empty other one.
testlib::BoundPair SelectNormalRange(const testlib::NormalRangeBands& bands,
                                     const PatientAge& patient);

// The same for a test by its code, reading its library row (empty bounds when
// the test has none). Errors of the query reach the caller.
testlib::BoundPair GetNormalRange(const QString& testCode, const PatientAge& patient,
                                  db::Connection* conn = nullptr);
// ... from an open library row (a recordset positioned on the test's testlib
// row); the recordset is left as it was.
testlib::BoundPair GetNormalRange(const db::Recordset& libraryRow, const PatientAge& patient);
// ... from a library row held as its columns by upper-cased name.
testlib::BoundPair GetNormalRange(const QHash<QString, base::Value>& libraryRow,
                                  const PatientAge& patient);

// Whether a result lies outside its normal range. Only a number is compared: a
// blank result, a word ("Positive") or a text such as "<5" is never marked. A bound
// that is blank or not a number is no bound, so a range with one bound is checked
// on that side only; a range whose two bounds are both 0 marks nothing (a test
// without a range). A value equal to a bound is normal.
bool IsAbnormal(const QString& value, const QString& lower, const QString& upper);

}  // namespace results
