/*
 * Gathers styled texts into four column lists and places single texts in page-header sections.
 * Collecting draws nothing: a cell appears once its values are passed to
 * DrawTextBoxinHeaderPartNew, which takes from the shared state just the section number.
 */
#include "HeaderCells.h"

#include <cmath>

namespace labreport {

void addtoCollection(CustomHeaderCells& cells, short position, const QString& capval,
                     double capcolor, const QString& capfontname, double capfontsize,
                     bool capfontbold, double lft, double top1, double wid) {
    if (position < 0 || position > 3) return;
    cells.columns[size_t(position)].push_back(
        {position, capval, capcolor, capfontname, capfontsize, capfontbold, lft, top1, wid});
}

report::ReportObject& DrawTextBoxinHeaderPartNew(report::Report& report,
                                                 const CustomHeaderCells& cells,
                                                 const QString& capval, double capcolor,
                                                 const QString& capfontname, double capfontsize,
                                                 bool capfontbold, int lft, int top1, int wid) {
    report::Area& header = report.pageHeader();
    // One section at most is added per call. With two sections and rowSection 3, the first cell of
    // the line adds the third section and the later cells find it, so they share it.
    if (header.count() < cells.rowSection) header.addSection().setHeight(250);
    // A line more than one past the last section is the engine's error 9.
    report::ReportObject& text = header.section(cells.rowSection).addText(capval, 0, 0);
    text.setLeft(lft);
    text.setWidth(wid);
    text.setTop(top1);
    text.setHeight(350);
    text.setCanGrow(true);
    // Rounded, not cut, so a stored 254.9999 becomes 255.
    text.setTextColourRgb(qint64(std::nearbyint(capcolor)));
    text.setFontName(capfontname);
    text.setFontSize(capfontsize);
    text.setBold(capfontbold);
    return text;
}

}  // namespace labreport
