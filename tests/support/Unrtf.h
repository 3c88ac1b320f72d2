#pragma once
#include <QString>

namespace testsupport {

// The plain text an independent reader (`unrtf --text`) finds in an RTF text: the
// lines after its banner, joined by single blanks; "" when unrtf is missing.
QString UnrtfText(const QString& rtfText);

}  // namespace testsupport
