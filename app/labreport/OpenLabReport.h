#pragma once
#include <QString>
#include <QStringList>

#include "LabReportState.h"

class QWidget;

namespace labreport {

struct PrintRun;

// The one entry to the lab report of a lab number, for every screen: refuses a
// user without the print-report right and a cancelled lab number (each with its
// message), then previews the report in a modal window (prev) or prints it
// without one. In a run of several reports `run` keeps the printer asked for once.
void OpenLabReport(const LabReportRequest& request, PrintRun* run = nullptr,
                   QWidget* parent = nullptr);
void OpenLabReport(const QString& labno, bool prev, const QStringList& retStr = {},
                   bool SelectiveTests = false, const QString& DNO = {}, bool forceheader = false);

QString CancelledMessage(const QString& labno);

}  // namespace labreport
