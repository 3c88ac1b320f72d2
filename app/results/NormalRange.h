#pragma once
#include <QHash>
#include <QString>
#include <array>
#include <optional>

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

// What a result text says as a number: the one reading of result entry, the
// worksheet, the formulas and the reports.
struct ResultNumber {
    enum class Kind {
        Empty,
        Number,      // a number: "4.5", "-2", "250,000", "3,2"
        Below,       // "<x": below x, as an assay reports below its limit
        Above,       // ">x"
        NotANumber,  // a word, or figures that are no number ("0.10.2")
    };
    Kind kind = Kind::Empty;
    double number = 0;  // of Number, and the x of Below and Above
    // The text a numeric test stores: as typed (trimmed), a decimal comma made a
    // point ("3,2" -> "3.2", "<0,01" -> "<0.01").
    QString text;
    // A single comma before three digits ("1,500"): a thousands comma, as it is
    // read here, or a decimal one; only the user knows.
    bool ambiguousComma = false;
    // Figures, points, commas and signs only, with at least one digit, and still
    // no number: a number mistyped.
    bool mistypedNumber = false;
    bool isPlainNumber() const { return kind == Kind::Number; }
};
// A number is a sign, digits and one point, with an exponent ("1.5E3") if need
// be. A comma is read as a thousands comma where it groups the digits before a
// point or stands more than once ("1,234.5", "2,50,000"), and as the decimal point
// where it stands alone with other than three digits after it ("3,2", "0,125");
// "1,500" is read as 1500 and marked ambiguous. "<" or ">" before a number (with
// an "=" and blanks after it, if any) make Below and Above.
ResultNumber ReadResultNumber(const QString& text);

// Whether a result lies outside its normal range. A number is compared with the
// bounds; "<x" is below the range when no value under x reaches the lower bound (x
// at most the lower bound), ">x" above it when x is at least the upper bound; a
// blank result or a word ("Positive") is never marked. A bound that is blank or
// not a number is no bound, so a range with one bound is checked on that side
// only; a range whose two bounds are both 0 marks nothing (a test without a
// range). A value equal to a bound is normal.
bool IsAbnormal(const QString& value, const QString& lower, const QString& upper);

// Whether a test's results are numbers: a text result (kind "T") that is worked by
// a formula, or whose range has a bound that is a number (a range of two zeros is
// no range).
bool IsNumericTest(const QString& entryKind, const QString& formula, const QString& lower,
                   const QString& upper);

// The range (and units) a result was read against, stored with it at its save.
struct ResultRange {
    testlib::BoundPair bounds;
    QString units;
};
// The stored range of a test row's three columns; nothing for a result saved
// before ranges were kept with results (all three Null).
std::optional<ResultRange> StoredResultRange(const base::Value& lower, const base::Value& upper,
                                             const base::Value& units);
// ... of a test row read with its StoredRangeColumns.
std::optional<ResultRange> StoredResultRange(const db::Recordset& row);
// The test row's columns of the stored range, each as ", <table>.<column>" for a
// select list, in the order StoredResultRange takes them.
QString StoredRangeColumnList(const QString& table = QStringLiteral("labtest"));
// Their names: lower bound, upper bound, units.
const std::array<QString, 3>& StoredRangeColumns();

}  // namespace results
