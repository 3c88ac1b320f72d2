#pragma once
#include <QString>

#include "platform/db/Connection.h"

class QWidget;

namespace booking {

// The rate of a test for a panel: the panel's own rate from panelrate, or the
// default rate when the panel code is blank, the panel has no row for the test,
// or its row holds -1 or no rate at all. A stored 0 is a rate of 0.
double LookupPanelRate(const QString& panel, const QString& testCode, double defaultRate,
                       db::Connection* conn = nullptr);

// The typed panel code as panel stores it, or, when there is none such, the one
// chosen in the panel list ("" after Esc); a blank code stays blank.
QString PickPanel(QWidget* screen, const QString& typed);

}  // namespace booking
