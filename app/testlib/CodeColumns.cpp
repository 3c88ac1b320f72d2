#include "CodeColumns.h"

namespace testlib {

// A code renamed in fewer places than these leaves rows that point at nothing:
// options, consumables, antibiotics and panel rates of a test silently lost,
// approvals of a head or the second referrer of a booking kept under a code that
// no longer exists.

const std::vector<CodeColumn>& TestCodeColumns() {
    static const std::vector<CodeColumn> columns = {
        {"testlib", "GRP", false, true},
        {"testlibtr", "mCode", true, false},
        {"testlibtr", "Scode", true, false},
        {"TESTLINT", "CODE", true, false},
        {"labitemtest", "tcode", true, false},
        {"CultureTest", "tcode", true, false},
        {"PanelRate", "TCode", true, false},
        {"TestCut", "Tcode", true, false},
        {"LabTestGroupTR", "tcode", true, false},
        {"LABTEST", "tcode", false, false},
        {"LABTEST", "bcode", false, false},
        {"LABTEST", "GCODE", false, false},
        {"LabTestCult", "tcode", false, false},
        {"labbilltr", "labtestcode", false, false},
        {"lab_samp_collect", "tcode", false, false},
        {"lab_Sample_Coll_tstws", "testcode", false, false},
        {"LabGRAPH", "tcode", false, false},
        {"Top20TestCode", "TestCode", false, false},
    };
    return columns;
}

const std::vector<CodeColumn>& HeadCodeColumns() {
    static const std::vector<CodeColumn> columns = {
        {"testlib", "lcode", false, true},
        {"LabTestLibApprovals", "Testlibhead", true, false},
        {"Lab_Approval_Request", "TestLibcode", false, false},
    };
    return columns;
}

const std::vector<CodeColumn>& ConsultantCodeColumns() {
    static const std::vector<CodeColumn> columns = {
        {"LABM", "REFCON", false, true},     {"LABM", "refcon1", false, true},
        {"LABM", "refcon2", false, true},    {"LABM", "Performby", false, true},
        {"conscut", "Cons", false, false},   {"TestCut", "CCode", false, false},
        {"refbycut", "ccode", false, false}, {"perfbycut", "ccode", false, false},
        {"PROTR", "CONS", false, false},
    };
    return columns;
}

}  // namespace testlib
