#pragma once
#include <QString>
#include <array>
#include <vector>

#include "platform/report/ReportEngine.h"

// The cells of the laboratory's own patient grid (header type 4): collected first
// into four column lists, then drawn line by line, each line a page-header
// section of its own.
namespace labreport {

// One cell: a caption or a value with its style.
struct clsHeaderCap {
    short position = 0;  // the column list: 0 to 3 for columns 1 to 4
    QString capval;
    double capcolor = 0;  // a stored colour number
    QString capfontname;
    double capfontsize = 0;
    bool capfontbold = false;
    double lft = 0, top1 = 0, wid = 0;  // twips
};

// The grid's state for one report: the four column lists and the page-header
// section the next line is drawn into.
struct CustomHeaderCells {
    std::array<std::vector<clsHeaderCap>, 4> columns;
    int rowSection = 0;
};

// Appends the cell to the list of its position; a position outside 0 to 3 stores
// nothing.
void addtoCollection(CustomHeaderCells& cells, short position, const QString& capval,
                     double capcolor, const QString& capfontname, double capfontsize,
                     bool capfontbold, double lft, double top1, double wid);
// Draws one cell into page-header section cells.rowSection, appending that section
// (250 twips high) when the page header does not have it yet: a text 350 twips
// high that grows, at the left, top and width given.
report::ReportObject& DrawTextBoxinHeaderPartNew(report::Report& report,
                                                 const CustomHeaderCells& cells,
                                                 const QString& capval, double capcolor,
                                                 const QString& capfontname, double capfontsize,
                                                 bool capfontbold, int lft, int top1, int wid);

}  // namespace labreport
