#pragma once
#include <QString>
#include <memory>

#include "platform/base/Collection.h"

namespace printing {

// A page printer's line with its template expressions evaluated against the
// printer's own values (valcoll): no data row and no bill-head rows.
QString EvalPrinterTemplate(const QString& text, const std::shared_ptr<base::Collection>& valcoll);

}  // namespace printing
