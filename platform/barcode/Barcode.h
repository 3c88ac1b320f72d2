#pragma once
#include <QImage>
#include <QString>

namespace barcode {

// The barcodes the program prints: the symbologies of the old barcode control.
enum class Symbology { Code39, Codabar, Code93, Code128, MaxiCode };

// The value drawn as a black-on-white picture, bars only (no text under them),
// each module `moduleWidth` pixels wide and the bars `barHeight` modules tall; a
// null image, with the encoder's reason in `error`, for a value the symbology
// cannot hold.
QImage render(const QString& value, Symbology symbology = Symbology::Code128, int moduleWidth = 2,
              int barHeight = 40, QString* error = nullptr);

}  // namespace barcode
