#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "WindowsReceipt.h"

namespace receipts {

// One booked test as the three-column layout places it: its department's code
// (the column's key) and name, the test's name and rate.
struct ColumnTest {
    QString code, department, name;
    double rate = 0;
};

// One printed line of the three-column layout: the band it belongs to (three
// departments a band) and, per column, the department and the test of the line
// (hasTest false: none in that column on this line).
struct ThreeColumnLine {
    int band = 0;
    QString department[3];
    QString name[3];
    double rate[3] = {0, 0, 0};
    bool hasTest[3] = {false, false, false};
};

// Stacks each department's tests in a column of its own, in the order of the
// tests (a department, by its code, keeps the column of its first test), three
// columns a band, as many bands as there are departments; lines with no test are
// left out.
std::vector<ThreeColumnLine> ThreeColumnLines(const std::vector<ColumnTest>& tests);

// The receipt of style S for one receipt number: the heading with the money
// sentence, the tests of one department line by line or of several departments
// in bands of three columns, and the amounts with the footing; over the
// booking's rows in memory (no table is made).
struct StandardType2Receipt : WindowsReceipt {
    int departmentGroups = 0;
    bool showRates = true;
};
StandardType2Receipt BuildStandardType2Receipt(const QString& receiptNo);

}  // namespace receipts
