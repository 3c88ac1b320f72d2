#pragma once
#include <QString>
#include <algorithm>
#include <vector>

#include "platform/db/Recordset.h"

namespace db {
class Connection;
}

namespace labels {

// A label: one sheet of equal cells (a `labelmast` row) and what every cell prints
// (its `minilabel` rows). Lengths are inches; the engine and the preview draw in
// twips (inches x 1440). Every reader, the engine, the preview and the designer,
// works from these two types and the cell geometry below.
struct LabelSheet {
    QString code;
    QString name;
    QString lquery;
    double topmargin = 0;
    double leftmargin = 0;
    double width = 0;
    double height = 0;
    double horzdiff = 0;
    double vertdiff = 0;
    int horzlnum = 0;  // cells across; 0 prints as 1 (cellsAcross)
    int vertlnum = 0;  // rows down; 0 prints as 1 (rowsDown)
    QString tablename;

    // The most cells a sheet has across or down. The smallest sample labels put
    // a few dozen on a page; a count typed by mistake (20,000 x 20,000) would have
    // every page laid out cell by cell until memory ran out.
    static constexpr int kMostCells = 100;
    int cellsAcross() const { return std::clamp(horzlnum, 1, kMostCells); }
    int rowsDown() const { return std::clamp(vertlnum, 1, kMostCells); }
    // Top-left corner of the cell in row r, column c (both from 1), in inches.
    double cellLeft(int column) const { return leftmargin + (column - 1) * (width + horzdiff); }
    double cellTop(int row) const { return topmargin + (row - 1) * (height + vertdiff); }
    // The extent of a whole sheet from the page's corner, in inches: the page a
    // label printer is handed.
    double pageWidth() const;
    double pageHeight() const;
};

// Item kinds (`minilabel.type`, any case): a text (fixed or a column's value) and a
// barcode of such a value. Other kinds print nothing.
struct LabelItem {
    QString code;
    QString mcode;
    QString tag;       // a column of the records, blank: print scaption
    QString scaption;  // the fixed text
    QString type;
    double top = 0;
    double left = 0;
    double width = 0;   // as designed; printing places, never sizes, by it
    double height = 0;  // as designed
    int fontsize = 0;   // points; 0 keeps the size in use
    QString fontname;   // blank: Arial
    int nochar = 0;     // characters printed at most; 0 or less prints nothing
    double nbarwidth = 0;
    int symb = 0;  // barcode symbology: 0 Code 39, 3 Codabar, 4 Code 93, 5 Code 128, 18 MaxiCode

    bool isText() const {
        return type.trimmed().compare(QLatin1String("L"), Qt::CaseInsensitive) == 0;
    }
    bool isBarcode() const {
        return type.trimmed().compare(QLatin1String("I"), Qt::CaseInsensitive) == 0;
    }
    // The text the item prints for the record the recordset stands on: the column
    // named by `tag` (without regard to case) or `scaption`, trimmed. A `tag` that
    // names no column of the records prints as an empty value (decided: one
    // misnamed item leaves its place blank instead of stopping every label).
    QString valueFor(const db::Recordset& records) const;
    // The same in two steps, for a reader that takes many records: the column
    // `tag` names (once), then the value of the record the recordset stands on.
    static constexpr int kFixedText = -2;  // a blank tag: `scaption`
    int fieldIn(const db::Recordset& records) const;
    QString valueAt(const db::Recordset& records, int field) const;
    // The text of a text item: the first `nochar` characters of a longer value,
    // nothing when `nochar` is 0 or less.
    QString printedText(const QString& value) const;
};

// The row the recordset stands on.
LabelSheet SheetFromRecord(const db::Recordset& rs);
LabelItem ItemFromRecord(const db::Recordset& rs);

// The sheet of that code, false when there is none. The label code is bound.
bool ReadLabelSheet(const QString& code, LabelSheet& sheet, db::Connection* conn = nullptr);
// Its items in the order every reader takes them: `top`, then `left`.
std::vector<LabelItem> ReadLabelItems(const QString& code, db::Connection* conn = nullptr);
// The statement that selects them (the two column names quoted for the database).
QString LabelItemsQuery();

// The automatic sample label: one 2 x 1 inch cell a page, its records the
// `printlabel` rows of the sample collection screen.
inline constexpr const char* kAutoLabelCode = "lab2*1";

// Writes lab2*1 when the database has no sheet of that code; an existing one,
// edited in the designer or not, stays as it is. Start-up calls it after the
// schema step, among the default rows.
void EnsureAutoLabel();
// The two writers of lab2*1 (they only insert); EnsureAutoLabel runs both in one
// transaction, so a label never stands without its items.
void SaveAutoLabelSheet();
void SaveAutoLabelItems();

}  // namespace labels
