#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "LabReportRow.h"
#include "LabReportState.h"
#include "ReportSettingValues.h"
#include "app/results/NormalRange.h"
#include "platform/base/Value.h"

// The row stage of the lab report: from the performed tests of a lab number,
// their test library rows, the patient and the settings to the printable rows.
// It reads nothing itself, so every rule can be tried on rows made by hand;
// ReportRowsInput.h reads its input from the database.
namespace labreport {

// One performed test of the lab number, as labtest holds it.
struct BookedTest {
    QString labno, tcode, dno, gcode, bcode, tval, comments, remarks, imageaddress;
    double booksno = 0;
    // The range and units the result was read against, stored with it; none for a
    // result saved before they were kept, which prints today's.
    std::optional<results::ResultRange> storedRange;
};

// A test's library row with its department and test head.
struct LibraryTest {
    QString code, dcode, lcode, name, ismain, method, units, details, testtype, definetab;
    QString tablefont;
    double sno = 0, tablefontsize = 0, tablecaptionwidth = 0, tablecolwidth = 0;
    // Of the department.
    QString eor, signatory;
    // Of the test head.
    QString headName, headRemarks, unitreq, rangereq, printreq, headreq, reqmethod;
    double headSno = 0;
    // The whole library row by upper-cased column name, for the normal range.
    QHash<QString, base::Value> fields;
};

using results::PatientAge;
// The lower and upper bound texts of a test for a patient.
using NormalRangeFn = std::function<testlib::BoundPair(const LibraryTest&, const PatientAge&)>;

// One culture result row (LabTestCult).
struct CultureLine {
    QString cultfld, cultval, medcode;
    double cultsno = 0;
};

struct AntibioticMaster {
    QString name, groupCode;
};

// Two antibiotics of one group with their results, of one culture test.
struct AntibioticPair {
    QString testcode;
    QString MedName1, Result1, MedName2, Result2, GRPName;
};

// The settings the row stage reads, as the switches they are.
struct RowSettings {
    bool abnormalStar = false;          // lbabast
    bool removeRangeBrackets = false;   // rembrnorm
    bool subHeadUnderline = false;      // lbrqulsh
    bool mergeUnit = false;             // MergeUnit
    bool methodLines = false;           // lbreqmethd
    QString methodCaption;              // lbasmethod, trimmed
    bool profileHeads = true;           // syrqhdnmprf: tests print under their own heads
    bool profileLibraryOrder = true;    // sylmTordpr "N": a profile's tests by library serial
    bool sensitivitySameColumn = true;  // not shwsdc
    // Captions of the sensitivity classes: highly, moderately, slightly sensitive, resistant.
    SensitivityCaptions classCaptions;
    QString userName;
    QString runDate;  // the text of "[XRUNDATE]"
    // False while a required approval is missing: a signatory naming the user
    // ("[XUSER]") would sign off a report nobody approved, so it prints blank.
    bool userSignatory = true;
};

struct RowStageInput {
    QString labno;
    std::vector<BookedTest> performed;  // in booking order
    // Library rows by upper-cased, trimmed code; profiles and tests outside the
    // selection are not here.
    QHash<QString, LibraryTest> library;
    // The smallest booking serial of the lab number's tests booked under each code.
    QHash<QString, double> firstBookno;
    // Library names of the group codes and booked-under codes, and which of those
    // codes are profiles, groups or packages.
    QHash<QString, QString> codeNames;
    QSet<QString> compositeCodes;
    // Culture result rows of each culture test, by upper-cased test code.
    QHash<QString, std::vector<CultureLine>> cultureLines;
    QHash<QString, AntibioticMaster> antibiotics;  // by upper-cased code
    QHash<QString, QString> medicineGroups;        // group code (upper-cased) -> name
    PatientAge patient;
    RowSettings settings;
    NormalRangeFn normalRange;
    // The one abnormal rule of result entry and the report: (result, lower, upper).
    std::function<bool(const QString&, const QString&, const QString&)> isAbnormal;
    // Whether an image test's file may be printed: it exists and lies where
    // images are kept.
    std::function<bool(const QString& path)> imageUsable;
};

struct RowStageResult {
    LabReportRows rows;  // in insertion order, numbered by codepk from 2
    std::vector<AntibioticPair> antibioticPairs;
};

// Writes the rows and sets the state items the rows decide (tableFontSet,
// hasTableTest, tableColCount, reportImage, firstDeptCode, otherDeptFound,
// allSignatoriesSet, multiDept, the culture tests).
RowStageResult BuildReportRows(const RowStageInput& input, LabReportState& state);

// The sensitivity class of an antibiotic's result, by its first letter: 0 highly
// (H), 1 moderately (M), 2 slightly sensitive (S or +), 3 resistant (R); -1 none.
int SensitivityClassOf(const QString& result);
// The line under the antibiotic table that says what its letters stand for, in the
// words of the four class captions (highly, moderately, slightly sensitive,
// resistant): each result of a letter alone that the table holds, once, in class
// order ("S: Slightly Sensitive   R: Resistant"); empty when it holds none. A
// result written out explains itself.
QString SensitivityLegend(const QStringList& results, const SensitivityCaptions& classCaptions);

// "N" for a blank text, else the text.
QString FlagOrN(const QString& text);
// "[XUSER]" becomes the user name and "[XRUNDATE]" the run date, exactly as
// written; inside rich text the inserted texts keep their braces and backslashes.
QString ReplaceReportPlaceholders(const QString& text, const QString& userName,
                                  const QString& runDate);
// A serial as a right-aligned text sort key of the width; a serial too wide for
// it still sorts after every narrower one and in its own order.
QString SerialSortText(double serial, int width);

}  // namespace labreport
