#pragma once
#include <QString>
#include <optional>

#include "platform/base/DateTime.h"
#include "platform/base/Value.h"

namespace core {

// The digit-grouping switch: thousands (123,456,789) when true, lakhs
// (12,34,56,789) when false. The settings store sets it from "sycurrcomm".
bool MillionCommaStyle();
void SetMillionCommaStyle(bool thousands);

// Amount forms.
enum AmountForm : int { WholeNumberForm = 1, DecimalForm = 2, DozensForm = 4 };

// The formatter of every amount and quantity the program shows. lakhGrouping
// chooses the grouping style; left out it follows MillionCommaStyle.
QString FormatAmount(const base::Value& value, int form = DecimalForm, bool showDrCr = false,
                     bool showZero = true, int width = 0, bool threeDecimals = false,
                     std::optional<bool> lakhGrouping = std::nullopt, int decimals = -1,
                     bool noGrouping = false, bool keepDecimalForm = false);

// The date pattern of a report column by its width.
QString DateFormatString(int withTime, int width);
base::DateTime DayStart(const base::DateTime& date);
base::DateTime DayEnd(const base::DateTime& date);

}  // namespace core
