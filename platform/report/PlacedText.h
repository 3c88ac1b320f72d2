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

}  // namespace report
