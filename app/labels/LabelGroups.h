#pragma once
#include <QString>
#include <vector>

#include "platform/db/Connection.h"

namespace labels {

// The label groups (`LabTestGroups`) and their tests (`LabTestGroupTR`).
struct LabelGroupTest {
    QString tcode;
    QString tname;
};

// The code after the largest, GPT0000001 for the first group.
QString NextLabelGroupCode(db::Connection* conn = nullptr);

// Saves a group whole, in one transaction: a new one (code empty) draws its code
// and gets `Name` and today's `CreateDate`, an existing one has its tests replaced
// (its name and date stay). Rows with a blank code are skipped. A new group whose
// code another workstation took meanwhile (the unique index on the code refuses it)
// draws the next one. Returns the group's code.
QString SaveLabelGroup(const QString& code, const QString& name,
                       const std::vector<LabelGroupTest>& tests, db::Connection* conn = nullptr);

std::vector<LabelGroupTest> LoadLabelGroupTests(const QString& code,
                                                db::Connection* conn = nullptr);

// The `name` of the row of that code in the table ("LabTestGroups" or "testlib"),
// "" when none; the code is bound.
QString LabelGroupName(const QString& table, const QString& code, db::Connection* conn = nullptr);

// The group after (next) or before the code, in code order; false when there is none.
bool NeighbourLabelGroup(const QString& code, bool next, QString& foundCode, QString& foundName,
                         db::Connection* conn = nullptr);

// The unique index on LabTestGroups.Code, made at start-up where it is missing.
void EnsureLabelGroupKey(db::Connection* conn = nullptr);

}  // namespace labels
