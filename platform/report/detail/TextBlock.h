#pragma once
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>
#include <memory>
#include <vector>

#include "../ReportObject.h"

class QPaintDevice;
class QPainter;
class QTextDocument;
class QTextLayout;

namespace report {

namespace detail {
// A paint device of 1440 dots per inch: texts are laid out on it, so every length
// they report is in twips, whatever device they are drawn on later.
QPaintDevice* twipsDevice();
// The Qt font of a FontSpec: the size rule of effectiveFontSize, the metric
// twins for the usual Windows faces, the default face for an empty name.
QFont qtFont(const FontSpec& font);
}  // namespace detail

// A text laid out at a width, once: measured, split between lines and drawn.
// Plain texts lay out with QTextLayout, rich texts (RTF) through the RTF layer
// into a QTextDocument.
class TextBlock {
public:
    // `width` 0: as wide as the text's longest line. `wrap` off: one line per
    // paragraph, whatever the width.
    static std::shared_ptr<TextBlock> plain(const QString& text, const FontSpec& font, Twips width,
                                            Alignment alignment, bool wrap);
    static std::shared_ptr<TextBlock> rich(const QString& rtf, const FontSpec& font, Twips width,
                                           Alignment alignment, bool wrap);
    ~TextBlock();

    Twips height() const { return height_; }
    Twips naturalWidth() const { return naturalWidth_; }
    // Bottom of each line from the top of the text, in order: where it may be split.
    const std::vector<Twips>& lineBottoms() const { return lineBottoms_; }
    // The plain text, and whether it holds anything but blanks.
    const QString& plainText() const { return plain_; }
    bool blank() const { return blank_; }

    // Draws the slice [sliceTop, sliceTop + sliceHeight) of the text with its top at
    // `origin`, clipped to the slice and to `width` (0: no clip across).
    void draw(QPainter& painter, QPointF origin, Twips width, Twips sliceTop, Twips sliceHeight,
              const QColor& colour) const;

    // The height of one line of a font.
    static Twips lineHeight(const FontSpec& font);

private:
    TextBlock() = default;
    std::vector<std::unique_ptr<QTextLayout>> paragraphs_;
    std::vector<double> paragraphTops_;
    std::unique_ptr<QTextDocument> document_;
    Twips height_ = 0, naturalWidth_ = 0;
    std::vector<Twips> lineBottoms_;
    QString plain_;
    bool blank_ = true;
};

}  // namespace report
