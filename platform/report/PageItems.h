#pragma once
#include <QColor>
#include <QImage>
#include <QLine>
#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

#include "Layout.h"
#include "Output.h"

class QPrinter;

namespace report {

// Pages built item by item by a caller that places every text itself (the tabular
// preview), drawn, printed and imaged here like every other layout.

// A text label: the text on one line in the box, aligned within its width and
// clipped to the box, over the back colour when one is valid.
PlacedItem labelItem(const QString& text, const FontSpec& font, const QRect& box,
                     Alignment alignment, const QColor& colour = Qt::black,
                     const QColor& back = QColor());
// Lays a label's text out again after its text, font, width or alignment changed.
void relayLabel(PlacedItem& item, Alignment alignment);
// A straight rule between two points, one twip thick unless told.
PlacedItem ruleItem(const QLine& line, const QColor& colour, Twips thickness = 0);
// A filled band without edges.
PlacedItem bandItem(const QRect& box, const QColor& fill);

// The width of a text on one line in a font, in twips, as every output draws it.
double textWidth(const QString& text, const FontSpec& font);

// The topmost shown text item of a page (0-based) whose box holds the point (in
// twips); -1 for none.
int textItemAt(const Layout& layout, int page, QPoint twips);

// One page drawn into an image at a resolution (dots per inch), on white.
QImage pageImage(const Layout& layout, int page, double dotsPerInch);

// Draws the pages (0-based, in the order given) on a printer the caller has set
// up, as one document with a page break between them; the printer's origin is
// the top-left corner of its printable area, as for every printed page.
OutputResult printPages(const Layout& layout, const std::vector<int>& pages, QPrinter& printer);

}  // namespace report
