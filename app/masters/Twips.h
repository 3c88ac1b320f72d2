#pragma once
#include <QtMath>

namespace masters {

// Positions and sizes are written in twips, as the screens were laid out; a
// screen of 96 dots per inch shows 15 twips to the pixel.
constexpr int kTwipsPerPixel = 15;
inline int TwipsToPixels(int twips) {
    return qRound(double(twips) / kTwipsPerPixel);
}
inline int PixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

}  // namespace masters
