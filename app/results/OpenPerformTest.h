#pragma once
#include <QString>

class QWidget;

namespace results {

// Result entry of one lab number ("" department: all departments), modal. True
// when a range of lab numbers goes on (the window was left otherwise than by
// Exit, or the lab number is cancelled), false when it stops (Exit, no right to
// perform tests, or a lab number that could not be opened).
bool OpenPerformTest(const QString& labno, const QString& departmentNo, QWidget* parent = nullptr);

}  // namespace results
