#pragma once
#include <QByteArray>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "LabelLayout.h"
#include "LabelSheet.h"
#include "platform/barcode/Barcode.h"
#include "platform/db/Recordset.h"

class QPainter;

namespace labels {

// Label pages are drawn on the dot grid of the label printer: every position, bar
// and module lands on a whole dot at its resolution; this one when the printer's
// queue reports none.
inline constexpr int kLabelDotsPerInch = 203;

// One label job as the engine runs it and hands it to the preview: the sheet, its
// items in the order of `top` then `left`, the records, and the copies and start cell.
struct LabelJob {
    LabelSheet sheet;
    std::vector<LabelItem> items;
    std::shared_ptr<db::Recordset> records;
    int copies = 0;
    bool barqty = false;  // the records carry a BARQTY column: their own counts
    int strow = 0;
    int stcol = 0;
};

// Where each label of the job goes, for the printer and the preview alike, from
// `startRow` and `startColumn`: every record fills `copies` cells, or, when the
// records carry a BARQTY column, the larger of its BARQTY and 1.
std::vector<LabelPagePlan> PlanJobPages(const LabelJob& job, int startRow, int startColumn);

// The symbology of a barcode item's `symb`: 3 Codabar, 4 Code 93, 5 Code 128,
// 18 MaxiCode; 0 and any other code Code 39, the first of the item dialog's list.
barcode::Symbology BarcodeSymbologyOf(int symb);

// Who reads the page. The printer takes every item at its place, a font size of 0
// keeping the size in use. The preview shows the same text cut at its cell's right
// and bottom edges (not at the item's designed size, which the printer ignores too),
// leaves out an item that starts outside its cell, and gives size 0 the template
// caption's 10 points.
enum class LabelReader { Printer, Preview };

// One item of a page as it is drawn: a text or a barcode, in twips from the page's
// corner.
struct LabelMark {
    bool barcode = false;
    // A text: its place and, when `cut`, the box it is cut to (to its cell's right
    // and bottom edges); otherwise its designed size, which nothing reads. A
    // barcode: its box, always 1.5 x 0.3 inches.
    QRectF twips;
    bool cut = false;
    QString text;  // the printed text, or the barcode's value
    QString font;  // family
    double size = 10;
    barcode::Symbology symbology = barcode::Symbology::Code39;
    bool found = false;  // a text the preview's search marked: drawn red
};

// What one planned page of the job shows, in drawing order: cell by cell, the
// items in the job's order. The records are moved to each cell's record. Empty
// barcode values and, for the printer, empty texts give no mark.
std::vector<LabelMark> LabelPageMarks(LabelJob& job, const LabelPagePlan& page, LabelReader reader);

// Draws marks on a painter whose units are dots at `dpi`: texts at their place in
// their font, barcodes by barcode::drawInBox. Barcode modules are laid on the dots
// of `barcodeDpi` (0: `dpi`), so a screen at 96 dots an inch shows, scaled, the
// bars a 203 dpi printer gets. Only marks meeting `within` (dots; null: all) are
// drawn. A barcode the symbology cannot carry is left out and its reason added
// to `problems`.
void DrawLabelMarks(QPainter& painter, int dpi, const std::vector<LabelMark>& marks,
                    QStringList* problems = nullptr, int barcodeDpi = 0,
                    const QRect& within = QRect());

// Draws one planned page of the job as the printer gets it, on a painter whose
// units are dots at `dpi` (the PDF page of a print, or a picture).
void DrawLabelPage(QPainter& painter, int dpi, LabelJob& job, const LabelPagePlan& page,
                   QStringList* problems = nullptr);
// The page as a one-page PDF document at the label printer's resolution, its page
// the sheet's extent.
QByteArray LabelPagePdf(LabelJob& job, const LabelPagePlan& page, QStringList* problems = nullptr,
                        int dpi = kLabelDotsPerInch);
// The sheet's extent in inches; 2 x 1 (the automatic label's cell) for a sheet
// without one.
QSizeF LabelPageInches(const LabelSheet& sheet);

}  // namespace labels
