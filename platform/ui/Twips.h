#pragma once
class QWidget;

namespace ui {

// Screens, grids and controls are laid out in twips; Qt lays out in pixels. At the
// 96 dpi the layouts were drawn for, one pixel is 15 twips.
constexpr int kTwipsPerInch = 1440;
constexpr int kDesignDpi = 96;
constexpr double kTwipsPerPixel = double(kTwipsPerInch) / kDesignDpi;  // 15

// Pixels of a length in twips, rounded to the nearest pixel.
int twipsToPixels(double twips);
// Twips of a length in pixels.
double pixelsToTwips(int pixels);

}  // namespace ui
