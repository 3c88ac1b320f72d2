#pragma once
#include <QString>
#include <vector>

#include "ReferralCuts.h"
#include "app/core/ShownRecord.h"

namespace reports {

// Every write of the four cut tables, below the cut editors: each save writes only
// the cuts its user changed, in one transaction under the save lock, and writes
// nothing where another desk changed one of them since the editor listed it
// (core::kChangedSinceShown). A consultant's cut for a code is one row: inserted
// where there is none, else updated (conscut and TestCut keep one row to a
// consultant and code by a unique key; what an older database held twice the schema
// step made one, with the largest percent and amount, which is what every reader
// took of the pair).

// A consultant's department percents (refbycut, perfbycut): per department the
// stored text of its percent, "" for none (blank and "NA" store no row; a percent is
// stored as the whole number WholePercent gives).
core::RecordTexts DeptCutTexts(const std::vector<std::pair<QString, QString>>& cuts);
// Stores the departments whose percent its user changed: `shown` as the editor
// listed them, `now` as its grid holds them (dept, cut text).
void SaveDeptCuts(DeptCutKind kind, const QString& consCode,
                  const std::vector<std::pair<QString, QString>>& shown,
                  const std::vector<std::pair<QString, QString>>& now,
                  db::Connection* conn = nullptr);

// One department's consultant cuts (conscut): per consultant the percent and the
// amount.
core::RecordTexts ConsultantCutTexts(const std::vector<ConsultantCut>& cuts);
void SaveConsultantCuts(const QString& dept, const std::vector<ConsultantCut>& shown,
                        const std::vector<ConsultantCut>& now, db::Connection* conn = nullptr);

// One consultant's test cuts (TestCut): per test the percent and the amount.
core::RecordTexts TestCutTexts(const std::vector<TestCutLine>& lines);
void SaveTestCuts(const QString& consCode, const std::vector<TestCutLine>& shown,
                  const std::vector<TestCutLine>& now, db::Connection* conn = nullptr);

}  // namespace reports
