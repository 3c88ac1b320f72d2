#pragma once
#include <QString>

#include "LabReportState.h"
#include "platform/report/ReportEngine.h"

// The grid the patient blocks of the report header place their caption/value
// pairs on: four columns (the caption column settings lbfstlft to lbfthwd), rows
// 350 twips apart from top 50, two cells to a pair, and the three text styles.
namespace labreport {

class LabReport;

// One font set of the patient block, read from the report settings once per
// block. Sizes are converted once here, so a blank or odd size prints at 9 points
// and fails nothing.
struct TextStyle {
    QString font;
    double size = 0;
    qint64 colour = 0;
    bool bold = false;
};
// Captions and most values: lbfnthd, lbszehd, lbclhd, bold lbrqblhdr.
TextStyle CaptionStyle();
// The patient's name: lbfntpname, lbszepname, lbclpname, bold lbnamebold.
TextStyle NameStyle();
// Referrers, the hospital registration number and the sample-by entry: lbfntRB,
// lbszeRB, lbclRB, bold as the captions.
TextStyle ReferrerStyle();
// The referrer style at a whole size (the second and third referrers).
TextStyle ReferrerWholeStyle();

// The standard height of a cell, and the distance between rows.
constexpr double kCellHeight = 350;

// Where the next cell of the block goes. `counter` is the number of the next cell
// of the current row (4: the row is full); `top` 0 means no row yet.
struct CellCursor {
    int counter = 0;
    double left = 0, top = 0, width = 0;
    // How far the tallest text of the current row grew past its cell: the next row
    // starts that much lower, so a grown text never covers what follows it.
    double rowGrowth = 0;
};

// Moves the cursor to the next cell: counter 0 starts a row (top 50 for the first,
// then 350 lower plus the row's growth), 1 to 3 stay on the row. A cell ends at
// the printable width.
void getlefttopwidth(CellCursor& cursor, const LabReportState& state);

// A text of the block: at whole twips, 350 high, in the style.
report::ReportObject& PlaceText(report::Section& section, const QString& text, double left,
                                double top, double width, const TextStyle& style);
// A text at the cursor's cell: whole twips, 350 high, in the style, growing
// downwards when it does not fit its cell (the row's growth notes it).
report::ReportObject& PlaceCell(report::Section& section, CellCursor& cursor, const QString& text,
                                const TextStyle& style);
// A caption and its value in the next two cells. Returns the value's object.
report::ReportObject& PlacePair(report::Section& section, CellCursor& cursor,
                                const LabReportState& state, const QString& caption,
                                const TextStyle& captionStyle, const QString& value,
                                const TextStyle& valueStyle);

// Records that the object, placed in the current row, may have grown past its cell.
void NoteGrowth(CellCursor& cursor, const report::ReportObject& object);

// The page header's patient-block section: the fourth of "PH".
report::Section& PatientBlockSection(LabReport& lab);

// The block's closing steps: every page-header section so far is dropped when it
// prints blank, and the border of the patient-block section alone.
void FinishPatientBlock(LabReport& lab);
// With lbrqbrd "Y": the patient-block section gets a 50-twip margin under its last
// row and a frame (30 twips, colour lbbrdclr, shadow with lbrqbrdsha) across the
// printable width from its top to the bottom of `end` (the section itself, or the
// last line of a block drawn in sections of their own).
void PatientBlockBorder(LabReport& lab, report::Section& end);

}  // namespace labreport
