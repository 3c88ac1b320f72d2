#pragma once

namespace labreport {

class LabReport;

// The patient blocks of the report header. header() calls one of them by the
// header type (lbHeadtype): 2 the name-first block, 4 the custom grid, any other
// value the standard block. Each adds its sections to the page header of
// lab.labReport() after the header's own ones.
void PatientBlockStandard(LabReport& lab);   // header types 1 and 3; ends with the investigation line
void PatientBlockNameFirst(LabReport& lab);  // header type 2
void customheadernew(LabReport& lab);        // header type 4: the laboratory's own grid

}  // namespace labreport
