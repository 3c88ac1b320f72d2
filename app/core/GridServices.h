#pragma once
#include <QString>
#include <functional>

#include "platform/base/DateTime.h"

class QWidget;

namespace db {
class Recordset;
}
namespace ui {
class Grid;
}

namespace core {

// Starts editing the grid's current cell with an editor control laid over it: a
// text box or QorText (text), a combo box (choice), a zvDate (date), a date-time
// box (date and time), or a numeric box (zvTextBox, QorNum, anything else). `key`
// is the character typed on the grid; 0 to 32 (13 or 32 from a double-click) start
// with the cell's text, BackSpace (8) with its text less the last character, any
// other starts a numeric box with that character and a text box with the cell's
// text followed by it (`typed` ReplacesCell: with that character alone, a choice
// box too, as a value typed over is meant to replace it). An empty date cell
// starts at the server's time, read through `serverNow` (the workstation's clock
// when none is given). The editor's "Tag" gets the column.
enum class TypedKey { AfterCellText, ReplacesCell };
void BeginGridCellEdit(ui::Grid* grid, QWidget* editor, int key,
                       const std::function<base::DateTime()>& serverNow = {},
                       TypedKey typed = TypedKey::AfterCellText);

// The 1-based position of the field of that name (without regard to case), 0 when none.
int RecordsetFieldIndex(const db::Recordset& rs, const QString& fieldName);

// Greys every second data row (RGB 240, 240, 240), the first data row first; at most
// up to row 400 unless all rows are asked for. The current cell is kept.
void StripeGridRows(ui::Grid* grid, bool allRows);

// Widens each shown column that is narrower than its caption or the texts of its
// first `rowsToMeasure` data rows, so that neither shows cut at the screen's font;
// a column is never made narrower.
void WidenColumnsToTexts(ui::Grid* grid, int rowsToMeasure = 50);

// Gives the control the focus when it is visible and enabled; false otherwise.
bool TrySetFocus(QWidget* control);

// Makes the installed printer of that name (without regard to case and blanks) the
// program's printer; with none of that name the printer stays as it was.
void SelectPrinterByName(const QString& printerName);

// Scales a screen laid out for 11940 x 7950 twips up to its present size; a screen
// smaller than that in either direction is left alone. Calling it twice scales twice.
void ResizeControls(QWidget* screen);

// Scrolls the grid a page per wheel turn (positive rotation: up).
void ScrollGridByWheel(ui::Grid* grid, int keyState, int rotation, int x, int y);

}  // namespace core
