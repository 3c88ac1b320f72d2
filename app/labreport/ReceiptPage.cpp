/*
 * Converts receipt lengths from inches to twips, 1440 to the inch, so a stored "1.50" gives 2160.
 */
#include "ReceiptPage.h"

#include "app/core/Conversions.h"
#include "platform/report/Units.h"

namespace labreport {

int ReceiptLengthTwips(const QString& stored, double factoryInches) {
    const double inches =
        stored.trimmed().isEmpty() ? factoryInches : core::ToDbl(base::Value(stored));
    return report::toTwips(inches * 1440);
}

}  // namespace labreport
