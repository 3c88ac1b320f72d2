#pragma once
#include <QList>
#include <QString>

// The patient fields a cell of the custom header grid can name: the grid shows
// the name, LABCustomReportSetting.valuetoprint keeps the number (1 to 37).
namespace labreport {

// The name of a field number; "" outside 1 to 37.
QString CustomHeaderFieldName(int number);
// The number of a name, trimmed and without regard to case; 0 when the text
// names none of the 37 fields.
int CustomHeaderFieldNumber(const QString& name);
// The numbers the grid's list offers, in its order. 24 to 29 are left out, but a
// stored cell holding one keeps its name.
QList<int> CustomHeaderListOrder();

}  // namespace labreport
