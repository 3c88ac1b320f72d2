#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "TestLibServices.h"

class QWidget;

// Stand-ins for two screens that later parts of the program build: the
// department test picker of the booking screen and the tabular report preview.
// The start-up replaces them (TestLibServices) once those screens exist.
namespace testlib {

// Stand-in for the department test picker: a multi-select list of every test of
// the library with the present members chosen, in their order; new choices follow
// them. Nothing when the list was left with Esc.
std::optional<QStringList> StandInMemberPicker(QWidget* parent, const QString& heading,
                                               const QStringList& members);

// Stand-in for the tabular report preview: the query's rows in a plain grid
// window under the heading; "Sorry No data found" and no window without rows.
void StandInReportPreview(const QString& query,
                          const std::vector<TestLibServices::ReportColumn>& columns,
                          const QString& heading);

}  // namespace testlib
