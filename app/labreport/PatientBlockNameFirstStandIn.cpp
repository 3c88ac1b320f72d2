#include "PatientBlocks.h"

// Stand-in until this patient block is built: it places nothing.
namespace labreport {

void PatientBlockNameFirst(LabReport&) {}

}  // namespace labreport
