#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <vector>

#include "platform/db/Connection.h"

// The report settings catalogue: every layout and wording choice of the lab
// report, the receipts and the slips that a laboratory may change, one row of
// reposettings each, made complete at every start.
namespace core {

struct ReportSettingRow {
    const char* code;
    const char* value;  // kProgramFolder or kHyphens stand for values known only at run time
    const char* description;
};

// The 192 factory rows, in the order they are inserted.
const std::vector<ReportSettingRow>& ReportSettingCatalogue();
// The row's factory value now: the program folder for pdflocapat, a line of 100
// hyphens for the three investigation lines, the listed text otherwise.
QString ReportFactoryValue(const ReportSettingRow& row);

// Adds the row when no row has the code (blanks and letter case aside); never
// changes an existing row. The code comes back upper-cased. A code longer than
// the column (15) is refused with error 5 rather than stored cut, which could
// make it another setting.
void AddReportSettingIfMissing(QString& code, const QString& value, const QString& description,
                               db::Connection* conn = nullptr);
// Inserts every catalogue row the table lacks, reading the stored codes with one
// select and inserting in one transaction; keeps one row per code with a unique
// index where the stored rows allow it.
void DefineReportSettings(db::Connection* conn = nullptr);
// Replaces ReportSettingsCache with the table's rows; of two rows with one code
// the first returned wins.
void LoadReportSettings(db::Connection* conn = nullptr);
// Deletes every report setting and writes the catalogue's factory rows back, as
// one transaction (a failure leaves the old rows), then reloads the cache.
void RestoreFactoryReportSettings(db::Connection* conn = nullptr);

// Writes the given values (code, value) in one transaction, each row marked for
// the next portal upload, then reloads the cache; a failure writes none of them
// and leaves the cache as it was. A catalogue code whose row is missing gets its
// row back.
void SaveReportSettingValues(const QList<QPair<QString, QString>>& values,
                             db::Connection* conn = nullptr);

}  // namespace core
