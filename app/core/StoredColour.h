#pragma once
#include <QColor>
#include <QString>
#include <optional>

// Colours kept in settings and layout tables: the decimal number red + 256 *
// green + 65536 * blue ("255" is red, "9736828" the grey 124, 146, 148). The
// numbers themselves convert with report::colourFromRgbNumber / rgbNumberOf.
namespace core {

// The number a stored colour text holds: blank or not a number gives 0 (black),
// a fraction is taken to the nearest whole number with a half going to the even
// one (2.5 gives 2, 3.5 gives 4). Nothing when it lies outside the signed 32-bit
// range: no colour control takes such a number, so the caller keeps its colour.
std::optional<qint64> ColourNumberFromSetting(const QString& stored);
std::optional<QColor> ColourFromSetting(const QString& stored);
// The text a colour is stored as.
QString ColourSettingText(const QColor& colour);

}  // namespace core
