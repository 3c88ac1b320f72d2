#pragma once
#include <QString>

namespace core {

// The signed-quantity factor of the store bill lines for a movement mode:
// blank, "R" or "I"; "" for any other mode.
QString StoreBillSignExpr(const QString& mode);

bool IsOpdEcStrOn();

}  // namespace core
