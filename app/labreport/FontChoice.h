#pragma once
#include <QString>
#include <optional>

class QLabel;
class zvTextBox;

namespace labreport {

// A report item's font as the settings keep it: a face name and a size in
// points written as text. Bold and underline are switches of their own.
struct FontSetting {
    QString face;
    QString size;
};

// The font dialog opened on a face, a size (read as a number: blank or not a
// number opens on 0) and the sample's boldness. Only the face and the size
// come back, the size as the shortest text of its single-precision value with
// a point ("10.5", "10"); nothing when the dialog was cancelled.
std::optional<FontSetting> ChooseFont(const QString& face, const QString& size, bool bold);
// The same for a font sample and its size box: the sample takes the face, the
// box the size; Cancel leaves both as they were. True when a font was chosen.
bool ChooseFont(QLabel* sample, zvTextBox* sizeBox);

// A size in points as the font dialog gives it: single precision, shortest text.
QString ShortestSizeText(double points);

}  // namespace labreport
