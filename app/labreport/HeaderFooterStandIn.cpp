#include "LabReport.h"

// Stand-ins for the report's header and footer builders until they are built:
// the page header and footer keep their sections at the heights the report gave
// them, and nothing is placed in them.
namespace labreport {

void header(LabReport&) {}
void footer(LabReport&) {}

}  // namespace labreport
