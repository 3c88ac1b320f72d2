#pragma once
#include <QString>

// The laboratory's own patient grid (header type 4): the cells of table
// LABCustomReportSetting, each an item of a fixed list of 37, packed side by
// side (each side on its own: an empty item leaves no gap) and drawn one
// page-header section per line.
namespace labreport {

class LabReport;
struct PatientParticulars;

struct CustomGridItem {
    QString caption, value;  // nothing is placed when the value is blank
};
// Item `number` of the list for the report's booking and patient.
CustomGridItem CustomGridItemOf(LabReport& lab, const PatientParticulars& p, int number);

}  // namespace labreport
