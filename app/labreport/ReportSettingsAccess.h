#pragma once

class QWidget;

namespace labreport {

// The report settings change every printed report, so their windows open for a
// manager, or for anyone who gives the settings password.
bool MayChangeReportSettings(QWidget* parent = nullptr);

}  // namespace labreport
