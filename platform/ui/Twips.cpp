/*
 * Converts between twips and pixels, scaling control lengths before rounding: 100 twips give 7
 * pixels, but 10 through controlPixels().
 */
#include "Twips.h"

#include <cmath>

namespace ui {

int twipsToPixels(double twips) {
    return int(std::lround(twips / kTwipsPerPixel));
}

double pixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

}  // namespace ui

namespace ui {

int controlPixels(double twips) {
    return twipsToPixels(twips * kControlScale);
}

}  // namespace ui
