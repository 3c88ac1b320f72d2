#include "app/printing/ReportTemplate.h"

namespace printing {

QString EvalPrinterTemplate(const QString& text, const std::shared_ptr<base::Collection>&) {
    return text;
}

}  // namespace printing
