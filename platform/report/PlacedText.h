#pragma once
#include <QPoint>
#include <QString>

#include "Layout.h"

namespace report {

// A text placed by its top-left corner at its natural size: one line, as wide as
// the font draws it, measured in twips on the engine's 1440-dpi device, so the
// width a caller lays the next text against is the width every output draws.
PlacedItem placedText(const QString& text, const FontSpec& font, QPoint topLeft,
                      const QString& section = {});

// The height of a font above its baseline, in twips: where a text placed by its
// top has its baseline, for outputs that place texts by the baseline.
double textAscent(const FontSpec& font);

}  // namespace report
