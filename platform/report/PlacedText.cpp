/*
 * Makes a text item sized to its own text, and gives a font's ascent measured on the same twips
 * device.
 */
#include "PlacedText.h"

#include <QFontMetricsF>

#include "detail/TextBlock.h"

namespace report {

PlacedItem placedText(const QString& text, const FontSpec& font, QPoint topLeft,
                      const QString& section) {
    PlacedItem item;
    item.kind = PlacedItem::Kind::Text;
    item.text = TextBlock::plain(text, font, 0, Alignment::Left, false);
    item.plainText = text;
    item.font = font;
    item.colour = Qt::black;
    item.section = section;
    // The text is laid out first with width 0, meaning as wide as it needs, because the box takes
    // its size from the result.
    item.rect = QRect(topLeft, QSize(int(item.text->naturalWidth()), int(item.text->height())));
    return item;
}

double textAscent(const FontSpec& font) {
    return QFontMetricsF(detail::qtFont(font), detail::twipsDevice()).ascent();
}

}  // namespace report
