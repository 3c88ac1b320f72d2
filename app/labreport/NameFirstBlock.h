#pragma once
#include <vector>

#include "ReportSettingValues.h"

// The name-first patient block (header type 2): 27 caption/value pairs, the
// patient's name first, two pairs to a row of the patient block's grid.
namespace labreport {

// One setting that switches a pair on, with the test it is read with; a pair
// with several rows needs them all, one with none is always on.
struct NameFirstSwitch {
    int pair;
    const char* key;
    SwitchTest test;
    bool general = false;  // a systun setting, else a report setting
};
const std::vector<NameFirstSwitch>& NameFirstSwitches();
bool NameFirstPairOn(int pair);

}  // namespace labreport
