#pragma once
#include <vector>

namespace testlib {

// A column of some table that holds a code of the library or of a consultant.
struct CodeColumn {
    const char* table;
    const char* column;
    // The row is part of the test's own definition (its options, consumables,
    // antibiotics, panel rates, memberships ...) and goes when the test goes;
    // rows of bookings and results are never deleted with a test.
    bool definition;
    // The table carries the upload flag isUploaded, set to 0 when the row changes.
    bool uploadFlag;
};

// Every column outside testlib that holds a test code (of a test, a profile, a
// group or a package).
const std::vector<CodeColumn>& TestCodeColumns();
// Every column outside testlibhead that holds a test head code.
const std::vector<CodeColumn>& HeadCodeColumns();
// Every column outside CONSMAST that holds a consultant code.
const std::vector<CodeColumn>& ConsultantCodeColumns();

}  // namespace testlib
