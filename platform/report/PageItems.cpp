/*
 * Builds placed items for callers that compose pages themselves, and measures, hit-tests, images
 * and prints such pages. The builders return items by value for the caller to add to a page.
 * Imaging and printing both scale a painter to twips and leave the drawing to PageRenderer, so
 * they share its drawing order.
 */
#include "PageItems.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include "detail/TextBlock.h"

namespace report {

PlacedItem labelItem(const QString& text, const FontSpec& font, const QRect& box,
                     Alignment alignment, const QColor& colour, const QColor& back) {
    PlacedItem item;
    item.kind = PlacedItem::Kind::Text;
    // The plain text and font stay in the item beside the laid-out block, because relayLabel()
    // rebuilds the block from them.
    item.plainText = text;
    item.font = font;
    item.colour = colour;
    item.backColour = back;
    item.rect = box;
    relayLabel(item, alignment);
    return item;
}

void relayLabel(PlacedItem& item, Alignment alignment) {
    // A width of 0 would mean "as wide as the text": a label keeps its own box, so
    // a label without width shows nothing rather than running over its neighbours.
    const Twips width = qMax(1, item.rect.width());
    // A new block replaces the old one instead of changing it, so copies of the item made earlier
    // keep the text they had.
    item.text = TextBlock::plain(item.plainText, item.font, width, alignment, false);
}

PlacedItem ruleItem(const QLine& line, const QColor& colour, Twips thickness) {
    PlacedItem item;
    item.kind = PlacedItem::Kind::Line;
    item.line = line;
    // Normalized, so a line drawn right to left or upwards still has a proper bounding box;
    // item.line keeps the direction given.
    item.rect = QRect(line.p1(), line.p2()).normalized();
    item.colour = colour;
    item.thickness = thickness;
    return item;
}

PlacedItem bandItem(const QRect& box, const QColor& fill) {
    PlacedItem item;
    item.kind = PlacedItem::Kind::Box;
    item.rect = box;
    item.backColour = fill;
    // The default style is Single, which would give the band edges.
    item.style = LineStyle::None;
    return item;
}

double textWidth(const QString& text, const FontSpec& font) {
    return QFontMetricsF(detail::qtFont(font), detail::twipsDevice()).horizontalAdvance(text);
}

int textItemAt(const Layout& layout, int page, QPoint twips) {
    if (page < 0 || page >= layout.pageCount()) return -1;
    const auto& items = layout.pages[size_t(page)].items;
    // Searched from the end, because later items are drawn over earlier texts. The result is an
    // index into the page's items and holds only while that list is unchanged.
    for (int i = int(items.size()) - 1; i >= 0; --i) {
        const PlacedItem& it = items[size_t(i)];
        if (it.kind == PlacedItem::Kind::Text && !it.hidden && it.rect.contains(twips)) return i;
    }
    return -1;
}

QImage pageImage(const Layout& layout, int page, double dotsPerInch) {
    const double scale = PageRenderer::scaleFor(dotsPerInch);
    // Rounded to the nearest pixel and at least 1, so the image is never empty: 12240 twips at 96
    // dots per inch give 816 pixels.
    QImage img(qMax(1, int(layout.pageWidth * scale + 0.5)),
               qMax(1, int(layout.pageHeight * scale + 0.5)), QImage::Format_ARGB32);
    img.fill(Qt::white);
    // Dots per inch become dots per metre, so the image keeps its physical size: 96 / 0.0254
    // rounds to 3780.
    const int dpm = int(dotsPerInch / 0.0254 + 0.5);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    QPainter p(&img);
    p.scale(scale, scale);
    PageRenderer::draw(p, layout, page);
    // The painter must let go of the image before it is returned.
    p.end();
    return img;
}

OutputResult printPages(const Layout& layout, const std::vector<int>& pages, QPrinter& printer) {
    if (pages.empty()) return OutputResult::failure(QStringLiteral("There is no page to print"));
    const QString target = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                                         : printer.printerName();
    QPainter painter;
    if (!painter.begin(&printer))
        return OutputResult::failure(
            QStringLiteral("The print job could not be started on \"%1\"").arg(target));
    const double scale = PageRenderer::scaleFor(printer.resolution());
    painter.scale(scale, scale);
    bool first = true;
    // Pages print as listed, repeats included: {2, 0} gives the third page, then the first. Copies
    // and page setup are left as the caller set them on the printer.
    for (int p : pages) {
        if (!first && !printer.newPage()) {
            painter.end();
            return OutputResult::failure(QStringLiteral("The printer stopped the job"));
        }
        first = false;
        PageRenderer::draw(painter, layout, p);
    }
    painter.end();
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        return OutputResult::failure(QStringLiteral("The printer stopped the job"));
    return OutputResult::ok();
}

}  // namespace report
