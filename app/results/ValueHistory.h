#pragma once
#include <QString>
#include <QStringList>

#include "platform/db/Connection.h"

// The values typed before for each test (table Gridvals), offered again on the
// result screen: each value once per test, the newest 20 kept.
namespace results {

inline constexpr int kHistoryPerTest = 20;

// The test's values, newest first.
QStringList PreviousValues(const QString& testCode, db::Connection* conn = nullptr);

// Adds the value when the test does not hold it yet (a blank value adds nothing),
// then lets the oldest go beyond the newest 20. The value is cut to the 80
// characters the table holds.
void RememberValue(const QString& testCode, const QString& value, db::Connection* conn = nullptr);

}  // namespace results
