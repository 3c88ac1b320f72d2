#pragma once
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

namespace barcode {

// The barcodes the program prints: the symbologies of the old barcode control.
enum class Symbology { Code39, Codabar, Code93, Code128, MaxiCode };

// The value drawn as a black-on-white picture, bars only (no text under them),
// each module `moduleWidth` pixels wide and the bars `barHeight` modules tall; a
// null image, with the encoder's reason in `error`, for a value the symbology
// cannot hold.
QImage render(const QString& value, Symbology symbology = Symbology::Code128, int moduleWidth = 2,
              int barHeight = 40, QString* error = nullptr);

// Draws the value's barcode into `box` (painter units are device dots) as filled
// rectangles on whole dots: each module the largest whole number of dots for which
// the symbol's width fits the box, the bars the box's height, from its left edge.
// MaxiCode, a two-dimensional symbol of fixed shape, is drawn as large as the box
// holds without smoothing. False, drawing nothing, when the symbology cannot hold
// the value or the symbol does not fit at one dot a module (the reason in `error`).
bool drawInBox(QPainter& painter, const QRect& box, const QString& value, Symbology symbology,
               QString* error = nullptr);

}  // namespace barcode
