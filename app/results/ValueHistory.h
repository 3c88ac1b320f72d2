#pragma once
#include <QString>
#include <QStringList>

#include "platform/db/Connection.h"

// The values stored before for each test (table Gridvals), on any patient's
// report, offered again on the result screen: each value once per test, the newest
// 20 kept.
namespace results {

inline constexpr int kHistoryPerTest = 20;

// The first line of the list, above the values: whose they are.
QString PreviousValuesNote();

// The test's values, newest first.
QStringList PreviousValues(const QString& testCode, db::Connection* conn = nullptr);

// Adds a value stored as the test's result when the test does not hold it yet (a blank value adds
// nothing), then lets the oldest go beyond the newest 20. The value is cut to the 80 characters the
// table holds.
void RememberValue(const QString& testCode, const QString& value, db::Connection* conn = nullptr);

}  // namespace results
