#pragma once
#include <QString>
#include <QWidget>

namespace ui {

// Screens, grids and controls are laid out in twips; Qt lays out in pixels. At the
// 96 dpi the layouts were drawn for, one pixel is 15 twips.
constexpr int kTwipsPerInch = 1440;
constexpr int kDesignDpi = 96;
constexpr double kTwipsPerPixel = double(kTwipsPerInch) / kDesignDpi;  // 15

// The control libraries were laid out in twips for the old 8-point system font;
// Linux's fonts are wider, so their inner layout is drawn this much larger to keep
// digits and captions readable.
constexpr double kControlScale = 1.5;

// Pixels of a length in twips, rounded to the nearest pixel.
int twipsToPixels(double twips);
// Twips of a length in pixels.
double pixelsToTwips(int pixels);
// Pixels of a length in a control's own layout (see kControlScale).
int controlPixels(double twips);

// A new control of the window, named and placed by its design position in twips.
template <class W>
W* placeInTwips(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
    return w;
}

}  // namespace ui
