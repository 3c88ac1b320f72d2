#pragma once
#include <QColor>

class QWidget;

// The colours of result entry's fields: the text of a label or box, and the
// background of a box or button.
namespace results {

inline const QColor kRed{255, 0, 0};
inline const QColor kBlue{0, 0, 255};
inline const QColor kGreen{0, 255, 0};
inline const QColor kGrey{200, 200, 200};
inline const QColor kWhite{255, 255, 255};
inline const QColor kBlack{0, 0, 0};
inline const QColor kCyan{0, 255, 255};

void SetTextColour(QWidget* w, const QColor& colour);
QColor TextColour(const QWidget* w);
void SetBackColour(QWidget* w, const QColor& colour);
QColor BackColour(const QWidget* w);

}  // namespace results
