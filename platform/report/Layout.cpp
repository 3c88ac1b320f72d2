/*
 * Turns a laid-out report into JSON or into drawing calls on a QPainter. Both walk a page's placed
 * items in their stored order, but drawing makes four passes over them: box shadows and fills,
 * pictures, texts, then lines and box edges. Hidden items are written to the JSON with a mark and
 * skipped in drawing. Pages are indexed from 0, and coordinates stay in the layout's own units, so
 * the painter must already carry the scale.
 */
#include "Layout.h"

#include <QPainter>
#include <QPainterPath>

#include "detail/TextBlock.h"

namespace report {

namespace {
QString kindName(PlacedItem::Kind k) {
    switch (k) {
        case PlacedItem::Kind::Text:
            return QStringLiteral("text");
        case PlacedItem::Kind::Line:
            return QStringLiteral("line");
        case PlacedItem::Kind::Box:
            return QStringLiteral("box");
        case PlacedItem::Kind::Picture:
            return QStringLiteral("picture");
    }
    return {};
}

// Flags and optional values are written only when set, so a reader must take a missing key as
// false, zero, no name or no fill.
QJsonObject itemJson(const PlacedItem& it) {
    QJsonObject j{{"kind", kindName(it.kind)}, {"section", it.section},
                  {"left", it.rect.left()},    {"top", it.rect.top()},
                  {"width", it.rect.width()},  {"height", it.rect.height()}};
    if (!it.name.isEmpty()) j["name"] = it.name;
    if (it.hidden) j["hidden"] = true;
    switch (it.kind) {
        case PlacedItem::Kind::Text:
            j["text"] = it.plainText;
            j["font"] = it.font.name;
            j["size"] = it.font.size;
            if (it.font.bold) j["bold"] = true;
            if (it.font.underline) j["underline"] = true;
            j["colour"] = double(rgbNumberOf(it.colour));
            if (it.sliceTop) j["sliceTop"] = it.sliceTop;
            break;
        case PlacedItem::Kind::Line:
            j["x1"] = it.line.x1();
            j["y1"] = it.line.y1();
            j["x2"] = it.line.x2();
            j["y2"] = it.line.y2();
            j["thickness"] = it.thickness;
            break;
        case PlacedItem::Kind::Box:
            j["thickness"] = it.thickness;
            if (it.backColour.isValid()) j["fill"] = double(rgbNumberOf(it.backColour));
            if (it.openTop) j["openTop"] = true;
            if (it.openBottom) j["openBottom"] = true;
            break;
        case PlacedItem::Kind::Picture:
            if (it.sliceTop) j["sliceTop"] = it.sliceTop;
            break;
    }
    return j;
}

QPen penOf(const PlacedItem& it) {
    Qt::PenStyle style = Qt::SolidLine;
    if (it.style == LineStyle::Dashed) style = Qt::DashLine;
    if (it.style == LineStyle::Dotted) style = Qt::DotLine;
    // The width is at least 1, because Qt draws a pen of width 0 one device pixel thick at any
    // scale. Flat caps end a line exactly at its end points.
    QPen pen(it.colour.isValid() ? it.colour : QColor(Qt::black), qMax(1, it.thickness), style,
             Qt::FlatCap);
    return pen;
}

void drawBoxEdges(QPainter& p, const PlacedItem& it) {
    // A box without an edge style still gets its fill and shadow, which draw paints on its own.
    if (it.style == LineStyle::None) return;
    p.setPen(penOf(it));
    p.setBrush(Qt::NoBrush);
    const QRectF r(it.rect);
    // Corners are rounded only on a box closed at both ends; an open one gets straight edges, with
    // its sides at full height.
    if ((it.cornerWidth > 0 || it.cornerHeight > 0) && !it.openTop && !it.openBottom) {
        p.drawRoundedRect(r, it.cornerWidth / 2.0, it.cornerHeight / 2.0);
        return;
    }
    if (!it.openTop) p.drawLine(r.topLeft(), r.topRight());
    if (!it.openBottom) p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.drawLine(r.topRight(), r.bottomRight());
}
}  // namespace

// A page outside the range gives an empty array, not an error.
QJsonArray Layout::dumpPage(int page) const {
    QJsonArray items;
    if (page < 0 || page >= pageCount()) return items;
    for (const PlacedItem& it : pages[size_t(page)].items) items.append(itemJson(it));
    return items;
}

QJsonObject Layout::dump() const {
    QJsonArray all;
    // The index counts from 0 and the written number from 1, so index 0 is dumped as page 1.
    for (int p = 0; p < pageCount(); ++p)
        all.append(QJsonObject{{"page", p + 1}, {"items", dumpPage(p)}});
    return QJsonObject{{"pageWidth", pageWidth}, {"pageHeight", pageHeight}, {"pages", all}};
}

void PageRenderer::draw(QPainter& p, const Layout& layout, int page) {
    if (page < 0 || page >= layout.pageCount()) return;
    const auto& items = layout.pages[size_t(page)].items;
    // Saving here and restoring at the end gives the caller back its pen, brush and render hints.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    constexpr Twips kShadow = 60;
    // Fills first, so a band laid after its texts never hides them.
    for (const PlacedItem& it : items) {
        if (it.kind != PlacedItem::Kind::Box || it.hidden) continue;
        const QRectF r(it.rect);
        // This is the same test as in drawBoxEdges, so that fill and outline have one shape;
        // change both together.
        const bool rounded =
            (it.cornerWidth > 0 || it.cornerHeight > 0) && !it.openTop && !it.openBottom;
        auto fill = [&](const QRectF& rect, const QColor& c) {
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            if (rounded)
                p.drawRoundedRect(rect, it.cornerWidth / 2.0, it.cornerHeight / 2.0);
            else
                p.drawRect(rect);
        };
        if (it.shadow && !it.openBottom) {
            // Only what shows beside and under the box: an unfilled box lets the
            // page show through, not its shadow.
            QPainterPath shadow, box;
            // A box of 1000 by 500 at 0,0 has its shadow from 60,60 to 1060,560; taking the box
            // away leaves a strip 60 wide at the right and below.
            const QRectF s = r.translated(kShadow, kShadow);
            if (rounded) {
                shadow.addRoundedRect(s, it.cornerWidth / 2.0, it.cornerHeight / 2.0);
                box.addRoundedRect(r, it.cornerWidth / 2.0, it.cornerHeight / 2.0);
            } else {
                shadow.addRect(s);
                box.addRect(r);
            }
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(128, 128, 128));
            p.drawPath(shadow.subtracted(box));
        }
        if (it.backColour.isValid()) fill(r, it.backColour);
    }
    for (const PlacedItem& it : items) {
        if (it.kind != PlacedItem::Kind::Picture || it.picture.isNull() || it.hidden) continue;
        const double full = qMax(1, it.pictureHeight);
        // Image pixels for each layout unit of the whole picture's height. With 1000 pixels over
        // 2000 units the scale is 0.5, so a slice from 800 with a height of 600 reads pixel rows
        // 400 to 700.
        const double scale = it.picture.height() / full;
        const QRectF source(0, it.sliceTop * scale, it.picture.width(), it.rect.height() * scale);
        p.drawImage(QRectF(it.rect), it.picture, source);
    }
    for (const PlacedItem& it : items) {
        if (it.kind != PlacedItem::Kind::Text || !it.text || it.hidden) continue;
        // A text's own background is laid over the box fills and pictures already drawn.
        if (it.backColour.isValid()) p.fillRect(QRectF(it.rect), it.backColour);
        it.text->draw(p, it.rect.topLeft(), it.rect.width(), it.sliceTop, it.rect.height(),
                      it.colour);
    }
    // Lines and edges come last, so that no fill, picture or text background covers them.
    for (const PlacedItem& it : items) {
        if (it.hidden) continue;
        if (it.kind == PlacedItem::Kind::Line) {
            if (it.style == LineStyle::None) continue;
            p.setPen(penOf(it));
            p.drawLine(it.line);
        } else if (it.kind == PlacedItem::Kind::Box) {
            drawBoxEdges(p, it);
        }
    }
    p.restore();
}

}  // namespace report
