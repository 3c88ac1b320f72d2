/*
 * Lays a text out once, in twips, and later draws slices of it. Plain text becomes one QTextLayout
 * per paragraph and rich text a QTextDocument, but both yield the same line bottoms, height and
 * natural width, so a caller can measure and split without knowing which it has. Drawing uses the
 * document when there is one and the paragraphs otherwise. It expects slice edges taken from the
 * line bottoms.
 */
#include "TextBlock.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

#include "platform/rtf/Reader.h"
#include "platform/rtf/Rtf.h"

namespace report {

namespace detail {

QPaintDevice* twipsDevice() {
    // A QImage reports the resolution it stores: 56693 dots per metre is 1440 dpi.
    static QImage device = [] {
        // One pixel is enough, as only the resolution matters: at 1440 dpi a 10 point font
        // measures 200 units. The image is static because layouts keep using the pointer.
        QImage img(1, 1, QImage::Format_ARGB32);
        img.setDotsPerMeterX(56693);
        img.setDotsPerMeterY(56693);
        return img;
    }();
    return &device;
}

QFont qtFont(const FontSpec& font) {
    QString family = font.name.trimmed();
    // Names are matched without regard to case; a face not listed here is passed on under its own
    // name.
    const QString key = family.toUpper();
    // The metric-compatible twins keep every line break where the layouts expect it.
    if (family.isEmpty() || key == QLatin1String("ARIAL") || key == QLatin1String("HELVETICA"))
        family = defaultFontName();
    else if (key == QLatin1String("TIMES NEW ROMAN") || key == QLatin1String("TIMES"))
        family = QStringLiteral("Liberation Serif");
    else if (key == QLatin1String("COURIER NEW") || key == QLatin1String("COURIER"))
        family = QStringLiteral("Liberation Mono");
    else if (key == QLatin1String("COMIC SANS MS"))
        family = QStringLiteral("Comic Neue");
    QFont f(family);
    f.setPointSizeF(effectiveFontSize(font.size));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    // Hinting would fit glyphs to a device's pixels and could shift widths, and with them the line
    // breaks.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

}  // namespace detail

namespace {
Qt::Alignment qtAlignment(Alignment a) {
    switch (a) {
        case Alignment::Centre:
            return Qt::AlignHCenter;
        case Alignment::Right:
            return Qt::AlignRight;
        default:
            return Qt::AlignLeft;
    }
}
// Rounds up so that nothing is cut off, but forgives floating-point noise: 240.3 gives 241, while
// 240.0000001 stays 240.
Twips up(double v) {
    return Twips(std::ceil(v - 1e-6));
}
}  // namespace

// Defined here because the header only declares the Qt classes that the unique_ptr members must
// delete.
TextBlock::~TextBlock() = default;

Twips TextBlock::lineHeight(const FontSpec& font) {
    return up(QFontMetricsF(detail::qtFont(font), detail::twipsDevice()).height());
}

std::shared_ptr<TextBlock> TextBlock::plain(const QString& text, const FontSpec& font, Twips width,
                                            Alignment alignment, bool wrap) {
    std::shared_ptr<TextBlock> b(new TextBlock);
    QString t = text;
    // The pair is replaced first; otherwise "\r\n" would turn into two line breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    b->plain_ = t;
    b->blank_ = t.trimmed().isEmpty();
    const QFont qf = detail::qtFont(font);
    QTextOption option(qtAlignment(alignment));
    const bool wraps = wrap && width > 0;
    option.setWrapMode(wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    double y = 0, widest = 0;
    // An empty text still yields one empty paragraph, and so one line of height.
    const QStringList paragraphs = t.split(QLatin1Char('\n'));
    for (const QString& para : paragraphs) {
        auto layout = std::make_unique<QTextLayout>(para, qf, detail::twipsDevice());
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        double py = 0;
        for (;;) {
            QTextLine line = layout->createLine();
            if (!line.isValid()) break;
            line.setLineWidth(width > 0 ? width : 1e7);
            line.setPosition(QPointF(0, py));
            py += line.height();
            widest = qMax(widest, line.naturalTextWidth());
            b->lineBottoms_.push_back(up(y + py));
        }
        layout->endLayout();
        b->paragraphTops_.push_back(y);
        y += py;
        b->paragraphs_.push_back(std::move(layout));
    }
    b->height_ = up(y);
    b->naturalWidth_ = up(widest);
    // These lines were laid out 1e7 wide, where centred or right-aligned text sits far outside the
    // block. Nothing wraps here, so the new width moves lines without breaking them again.
    if (width <= 0) {
        // Without a width of their own, lines align within the widest one.
        for (auto& layout : b->paragraphs_)
            for (int i = 0; i < layout->lineCount(); ++i)
                layout->lineAt(i).setLineWidth(b->naturalWidth_);
    }
    return b;
}

std::shared_ptr<TextBlock> TextBlock::rich(const QString& rtf, const FontSpec& font, Twips width,
                                           Alignment alignment, bool wrap) {
    std::shared_ptr<TextBlock> b(new TextBlock);
    auto doc = std::make_unique<QTextDocument>();
    // The device is set before the text is read, so that fonts are measured in twips. Qt's default
    // document margin would shift the text and add to its height.
    doc->documentLayout()->setPaintDevice(detail::twipsDevice());
    doc->setDocumentMargin(0);
    // What the RTF does not set (no font table, no size) prints in the object's font.
    doc->setDefaultFont(detail::qtFont(font));
    QTextOption option(qtAlignment(alignment));
    const bool wraps = wrap && width > 0;
    option.setWrapMode(wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    doc->setDefaultTextOption(option);
    rtf::Reader::read(rtf::bytesOf(rtf), *doc);
    // A width of -1 leaves the document without a limit to wrap at.
    doc->setTextWidth(wraps ? width : -1);
    b->plain_ = rtf::plainTextOf(*doc);
    b->blank_ = b->plain_.trimmed().isEmpty();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QRectF br = layout->blockBoundingRect(block);
        const QTextLayout* tl = block.layout();
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            b->lineBottoms_.push_back(up(br.top() + line.y() + line.height()));
        }
    }
    // Document order need not run from top to bottom, as with table cells side by side, but
    // callers rely on ascending bottoms.
    std::sort(b->lineBottoms_.begin(), b->lineBottoms_.end());
    b->height_ = up(doc->size().height());
    b->naturalWidth_ = up(doc->idealWidth());
    // The last bottom must reach the full height, or space below the last line would belong to no
    // slice: bottoms 230, 460 with height 500 get 500 added.
    if (b->lineBottoms_.empty() || b->lineBottoms_.back() < b->height_)
        b->lineBottoms_.push_back(b->height_);
    b->document_ = std::move(doc);
    return b;
}

void TextBlock::draw(QPainter& painter, QPointF origin, Twips width, Twips sliceTop,
                     Twips sliceHeight, const QColor& colour) const {
    painter.save();
    const double clipWidth = width > 0 ? width : qMax(naturalWidth_, 1) + 1.0;
    // The clip is set before the shift, so it lies at the origin, and it narrows any clip the
    // caller has set. For a slice from 460 drawn at y 1000, the text then moves to 540, which puts
    // its line at 460 on 1000.
    painter.setClipRect(QRectF(origin.x(), origin.y(), clipWidth, sliceHeight), Qt::IntersectClip);
    painter.translate(origin.x(), origin.y() - sliceTop);
    painter.setPen(colour);
    // Only the lines inside the slice are drawn: a line split off to another page
    // must not be in this page's text at all, clipped or not. The slice's edges lie
    // on line boundaries, so the lines that only touch them are left out.
    const QRectF lines(-1e6, sliceTop + 0.5, 2e6, qMax(0.0, sliceHeight - 1.0));
    // A slice from 460, 230 high, selects 460.5 to 689.5: a line ending at 460 or starting at 690
    // stays out.
    if (document_) {
        QAbstractTextDocumentLayout* layout = document_->documentLayout();
        for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
            const QRectF br = layout->blockBoundingRect(block);
            if (br.bottom() < lines.top() || br.top() > lines.bottom()) continue;
            // A block's layout sits at its place in the document already.
            block.layout()->draw(&painter, QPointF(0, 0), {}, lines);
        }
    } else {
        for (size_t i = 0; i < paragraphs_.size(); ++i) {
            const double top = paragraphTops_[i];
            // Paragraphs are stored from top to bottom, so the first one below the slice ends the
            // loop. Those above it are passed on, and the rectangle keeps their lines out.
            if (top > lines.bottom()) break;
            paragraphs_[i]->draw(&painter, QPointF(0, top), {}, lines);
        }
    }
    painter.restore();
}

}  // namespace report
