#pragma once
// The pieces every receipt and slip writes its lines with.
#include <QString>

#include "app/core/Formatting.h"
#include "app/core/ReportValues.h"
#include "app/core/TextUtilities.h"
#include "app/labreport/ReceiptPage.h"
#include "platform/base/Value.h"

namespace receipts {

// A text cut or filled with blanks to its width, on the left or on the right.
inline QString LeftText(const QString& text, int width) {
    return core::LeftJustify(base::Value(text), width);
}
inline QString RightText(const QString& text, int width) {
    return core::RightJustify(base::Value(text), width);
}
// A number with only the decimals it has (150, 99.5).
inline QString PlainNumber(double value) {
    return base::Value(value).toText();
}
// An amount with two decimals and digit grouping, as the receipts print money.
inline QString ReceiptMoney(double value) {
    return core::FormatAmount(base::Value(value), core::DecimalForm, false, true, 0);
}
// A length of the page in inches, stored in a report setting, as twips.
inline int ReceiptSettingTwips(const char* code, double factoryInches) {
    return labreport::ReceiptLengthTwips(core::GetReportValue(QString::fromLatin1(code)),
                                         factoryInches);
}

}  // namespace receipts
