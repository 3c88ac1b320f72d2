#pragma once
#include <QString>

namespace testsupport {

// The plain text an independent reader (`unrtf --text`) finds in an RTF text: the
// lines after its banner, joined by single blanks; "" when unrtf is missing.
QString UnrtfText(const QString& rtfText);

// The body of what `unrtf --html` makes of an RTF text, so that a test sees the
// underlines (<u>) and bullets (&bull;) an independent reader finds; "" when
// unrtf is missing.
QString UnrtfHtml(const QString& rtfText);

}  // namespace testsupport
