/*
 * Fills a framed box with a colour and converts that colour to and from its stored text. Stored
 * text and the colour dialog both go through setColour(), which keeps the palette and colour_ in
 * step and emits changed() only when the colour differs.
 */
#include "ColourSwatch.h"

#include "app/core/StoredColour.h"
#include "platform/ui/Prompter.h"

namespace labreport {

ColourSwatch::ColourSwatch(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setMinimumSize(24, 18);
    // colour_ is already black, so this fills the box without emitting changed().
    setColour(Qt::black);
}

void ColourSwatch::setColour(const QColor& colour) {
    const bool moved = colour != colour_;
    colour_ = colour;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour_);
    setPalette(pal);
    if (moved) emit changed();
}

bool ColourSwatch::setStoredText(const QString& stored) {
    const std::optional<QColor> c = core::ColourFromSetting(stored);
    if (!c) return false;
    setColour(*c);
    return true;
}

QString ColourSwatch::storedText() const {
    return core::ColourSettingText(colour_);
}

bool ColourSwatch::choose() {
    const std::optional<QColor> chosen = ui::prompter().colour(colour_);
    if (!chosen || !chosen->isValid()) return false;
    setColour(*chosen);
    return true;
}

}  // namespace labreport
