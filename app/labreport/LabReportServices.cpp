/*
 * Holds the one shared set of handed-over functions, built on first use, and decides the
 * print-report right from it.
 */
#include "LabReportServices.h"

#include "app/core/AppState.h"

namespace labreport {

LabReportServices& labReportServices() {
    static LabReportServices services;
    return services;
}

bool PrintReportAllowed() {
    // An installed check decides alone, so it can refuse even a MANAGER.
    const auto& check = labReportServices().isActionAllowed;
    if (check) return check(5, 0);
    return core::app().currentUserRole.trimmed().toUpper() == QLatin1String("MANAGER");
}

QString NoPrintRightMessage() {
    return QStringLiteral("Sorry, You Don't Have The Power To Print Reports");
}

QString NotAvailableText() {
    return QStringLiteral("Not available in this version");
}

}  // namespace labreport
