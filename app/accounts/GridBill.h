#pragma once
#include <QString>

namespace accounts {

// One column of a bill-entry grid: how it shows, what it holds and the hooks
// named for entering and leaving its cells.
struct GridBill {
    bool hasfocus = true;
    int colalignment = 0;
    QString itemfld;
    bool VISIBLE = false;
    bool colenable = false;
    int colindex = 0;
    QString typ;
    QString cwhen;
    QString cvalid;
    int length = 0;
    QString Fname;
    QString CAP;
};

}  // namespace accounts
