#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "platform/base/DateTime.h"

namespace printing {
class PagePrinter;
}

// The text-mode lab report: the lab numbers of a range, or of a list of patients,
// as fixed-pitch lines for a dot-matrix printer through the page printer
// (printclass when printing, repwin when previewing).
namespace labreport {

// One printed test of a lab number, as the body prints it. The rows are kept in
// memory per run, so two workstations printing at once never share them.
struct TextReportRow {
    QString tcode;
    QString dcode;  // the test's department, whose signatory signs it
    QString hcode;
    QString hname;
    QString tname;
    QString units;
    QString norange;
    double sno = 0;
    QString deftab;
    QString tval;
    QString comments;
    QString intp;
    bool abnormal = false;
    QString headval;  // three letters, "NNN": no head block
};

// The booking values of the patient block.
struct TextBooking {
    QString patno, pcode, labno;
    base::DateTime tdate;
    QString consname, rctno, panel, mrdno, performby, imageno, sampledate, roomno;
};

// The rows of a lab number's performed tests, by head and serial number. The
// codes select tests (selectionIsTests) or heads; empty: all.
std::vector<TextReportRow> TextReportRows(const QString& labno, const QStringList& codes,
                                          bool selectionIsTests);

// The first test code of the lab number, "" when it has none.
QString FirstTestCodeInList(const QString& labno);

// The nine lines of the patient block (line 0 always empty).
std::array<QString, 9> PrintTextPatientHeader(const TextBooking& b);

// The body of one lab number from its rows.
void PrintTextReportBody(printing::PagePrinter& p, const std::vector<TextReportRow>& rows);

// The report. Patients are matched on the bookings' PATNO and replace the range
// (which must still be given); codes as for TextReportRows.
void PrintTextLabReport(bool preview, const QString& fromLabNo, const QString& toLabNo,
                        const QStringList& patients, const QStringList& codes,
                        bool selectionIsTests);

}  // namespace labreport
