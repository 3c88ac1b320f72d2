#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/base/DateTime.h"
#include "platform/base/Value.h"
#include "platform/db/Connection.h"

// A patient's results across visits: the lab numbers of a period side by side,
// one row per test. Everything is built in memory per screen, so two workstations
// building a history at once never share their rows.
namespace labreport {

struct HistoryLab {
    QString labno;
    base::DateTime tdate;
};

struct HistoryTest {
    QString tcode;
    QString tname;
    QString lcode;
    double headPlace = 0;  // the head's place in the test library, 0 without a head
    double sno = 0;        // the test's place in its head
    // One result per lab number, in the order of `labs`; "" where the test has none.
    QStringList values;
};

struct PatientHistoryData {
    std::vector<HistoryLab> labs;    // newest first, the greater lab number first at one time
    std::vector<HistoryTest> tests;  // by the head's place, the head, the test's place, the code
};

// Whom the history is of: a patient code (labm.pcode) or an MRD number (labm.patno).
struct HistoryPatient {
    bool byMrdNumber = false;
    QString code;
};

// The performed results of the patient's lab numbers booked from the first day to
// the last, both whole. Paragraph, table and "X" tests get no row; a lab number
// without results keeps its place. Two statements, every value bound.
PatientHistoryData ReadPatientHistory(const HistoryPatient& patient, const base::DateTime& fromDay,
                                      const base::DateTime& toDay, db::Connection* conn = nullptr);

// The date heading of a lab number's column: the booking date in the program's
// one form, and under it the time unless it is midnight.
QString HistoryDateHeading(const base::DateTime& when);

// The patient's title and name ("Mr. Ram Kumar") for the label beside the box;
// "" when no patient is found. An MRD number names the patient of its latest
// booking; with the hospital link open the hospital's patient row is read.
QString HistoryPatientName(const HistoryPatient& patient, db::Connection* conn = nullptr);

// One row of the print table: a test and the results of one group of at most
// five lab-number columns; the heads and lab numbers of the group beside them.
// A group narrower than five leaves the rest Null.
struct HistoryPrintRow {
    QString tname;
    std::vector<base::Value> val, head, lab;  // five each
    int grp = 0;
    int srno = 0;
};

// The grid as the screen shows it, cut into groups of five lab-number columns:
// one row per test and group in which it has a result.
struct HistoryGridText {
    QStringList heads, labs;                  // per lab-number column
    std::vector<QString> names;               // per test row
    std::vector<std::vector<QString>> cells;  // [test row][lab column], trimmed
};
std::vector<HistoryPrintRow> HistoryPrintTable(const HistoryGridText& grid);

}  // namespace labreport
