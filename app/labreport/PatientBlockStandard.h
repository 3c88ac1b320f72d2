#pragma once
#include <QString>

#include "LabReport.h"
#include "PatientGrid.h"
#include "PatientParticulars.h"
#include "ReportSettingValues.h"

// The steps of the standard patient block (header types 1 and 3), which share
// one cell cursor over the block's section.
namespace labreport {

struct StandardBlock {
    StandardBlock(LabReport& lab, PatientParticulars particulars);

    LabReport& lab;
    report::Section& section;
    PatientParticulars p;
    CellCursor cursor;
    TextStyle caption, name, referrer;

    // A pair in the next two cells; returns the value's object.
    report::ReportObject& pair(const QString& captionText, const TextStyle& captionStyle,
                               const QString& value, const TextStyle& valueStyle);
    report::ReportObject& pair(const QString& captionText, const QString& value) {
        return pair(captionText, caption, value, caption);
    }
    // The pair, only when the value holds more than blanks.
    void pairUnlessBlank(const QString& captionText, const QString& value) {
        if (!value.trimmed().isEmpty()) pair(captionText, value);
    }
};

// A report setting of the block, and a switch of it tested as its item asks.
inline QString BlockSetting(const char* key) {
    return ReportValue(QString::fromLatin1(key));
}
inline bool BlockSwitch(const char* key, SwitchTest test) {
    return ReportSwitch(QString::fromLatin1(key), test);
}

// Date, department number and lab number (in the header type's order), name,
// age and sex, hospital registration number, sample by.
void VisitAndPatientItems(StandardBlock& b);
// Collection centre, date of birth, referrers, father's name, nationality,
// telephone, mobile, medical-record, patient and receipt numbers.
void ReferralAndContactItems(StandardBlock& b);
// Sample type to print date.
void SampleAndReportItems(StandardBlock& b);
// The booking's investigation text as one captioned line under the grid, when
// lbrqInv is on.
void InvestigationLine(StandardBlock& b);
// Places the line at `top`; nothing when the text is blank.
void printInvetigation(LabReport& lab, const QString& text, double top);

}  // namespace labreport
