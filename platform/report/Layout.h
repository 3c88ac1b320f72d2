#pragma once
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLine>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

#include "ReportObject.h"

class QPainter;

namespace report {

class TextBlock;

// One thing placed on a page, in twips from the top-left corner of the sheet.
struct PlacedItem {
    enum class Kind { Text, Line, Box, Picture };
    Kind kind = Kind::Text;
    QRect rect;       // texts, boxes, pictures: the box; lines: the bounding box
    QLine line;       // lines: from one end to the other
    QString section;  // the section's label ("D1", "GH1-2"; a sub-report's "subrep:D1")
    QString name;     // the object's name, "" when it has none
    // Texts: the shown slice of the laid-out text, from `sliceTop` down, rect.height() tall.
    std::shared_ptr<const TextBlock> text;
    Twips sliceTop = 0;
    QString plainText;
    QColor colour;      // text, line or box-line colour
    QColor backColour;  // texts: background; boxes: fill
    FontSpec font;
    // Lines and boxes.
    Twips thickness = 0;
    LineStyle style = LineStyle::Single;
    bool shadow = false;
    Twips cornerWidth = 0, cornerHeight = 0;
    // A box split over pages has no top edge on its later segments and no bottom
    // edge on its earlier ones.
    bool openTop = false, openBottom = false;
    QImage picture;
    Twips pictureHeight = 0;  // the whole picture's height, of which rect shows a slice
    // Special fields are filled in once every page is known.
    // Kept in the page but drawn, printed and found by no output.
    bool hidden = false;
    bool special = false;
    SpecialKind specialKind = SpecialKind::PageNofM;
};

struct Page {
    std::vector<PlacedItem> items;
};

// The pages of a report as laid out once; every output draws them.
class Layout {
public:
    Twips pageWidth = 0;
    Twips pageHeight = 0;
    std::vector<Page> pages;

    int pageCount() const { return int(pages.size()); }
    // Placed items of one page (0-based) or of all pages: kind, section, name,
    // left, top, width, height in twips, text, font and colours, in drawing order.
    QJsonArray dumpPage(int page) const;
    QJsonObject dump() const;
};

// Draws one page (0-based) of a layout. The painter's units must be twips: scale
// it by device pixels per twip first (PageRenderer::scaleFor gives the factor).
// Boxes' fills and shadows are drawn first, then pictures, texts, and last the
// lines and box edges, so a band laid after its text never hides it.
class PageRenderer {
public:
    static void draw(QPainter& painter, const Layout& layout, int page);
    // Device pixels per twip of a paint device's resolution (dots per inch).
    static double scaleFor(double dotsPerInch) { return dotsPerInch / kTwipsPerInch; }
};

}  // namespace report
