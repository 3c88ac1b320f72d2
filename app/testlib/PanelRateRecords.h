#pragma once
#include <vector>

#include "PanelRates.h"
#include "app/core/ShownRecord.h"

namespace testlib {

// Every write of table PanelRate, below the panel-wise rates screen.

// The lines as a record: per test its panel rate ("" for none), the panel's code of
// the test and the note, each a field core::LineField(code, column).
core::RecordTexts PanelRateTexts(const std::vector<PanelRateLine>& lines);

// Stores what the screen's user changed of the panel's rates: `shown` are the lines
// as the screen listed them (as stored then), `now` as its grid holds them. Only the
// changed fields are written (a line the panel has no row for is inserted with its
// others), in one transaction under the save lock; nothing is written where another
// desk changed one of them since it was listed (core::kChangedSinceShown). No row is
// deleted.
void SavePanelRates(const QString& panel, const std::vector<PanelRateLine>& shown,
                    const std::vector<PanelRateLine>& now, db::Connection* conn = nullptr);

}  // namespace testlib
