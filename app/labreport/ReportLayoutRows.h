#pragma once
#include <QString>

#include "app/core/RowSave.h"

class QWidget;
namespace rtf {
class RichTextBox;
}

// The layout tables that hold one row and no key (RFORMAT, Dosformat,
// LabSlipDosformat, the logo tables): readers take the first row a plain
// select returns, so every writer keeps all rows equal.
namespace labreport {

// Every row takes the values; a table without a row gets one holding only
// them. Count and write run in one transaction, so two workstations saving at
// once leave one row.
void WriteEveryRowOrInsert(const QString& table, const core::RowValues& values,
                           db::Connection* conn = nullptr);
// Every row is replaced by one row of the values, in one transaction: a failed
// insert keeps the rows that were there.
void ReplaceWithOneRow(const QString& table, const core::RowValues& values,
                       db::Connection* conn = nullptr);

// The rich texts of RFORMAT that the report settings window edits.
enum class RichTextColumn { RepWnHD, RepWnFT, RepWnAdHD, RctWnHD, RctWnFT };
QString RichTextColumnName(RichTextColumn column);
// Stores one rich text (RTF as the editor gives it, or "") in RFORMAT.
void StoreRichText(RichTextColumn column, const QString& rtf, db::Connection* conn = nullptr);
// The "Update" of a rich text: the rich-text editor opens on the box's text under
// the caption "Rich Text Box"; the text it gives back, exactly as the editor
// wrote it (no rewrite of its groups), goes into the box and is stored at once. A failed save raises (the box keeps the edited text); the
// caller shows it.
void UpdateRichText(RichTextColumn column, rtf::RichTextBox* box, QWidget* parent = nullptr);

// The heading of the text-mode lab report (Dosformat.doshead), cut to 255.
void StoreDosHeading(const QString& text, db::Connection* conn = nullptr);

}  // namespace labreport
