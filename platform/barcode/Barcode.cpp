/*
 * Encodes a value with the zint library and delivers it as an image or as rectangles on a painter.
 * render() runs the encoder and copies its bitmap. drawInBox() also starts from render(), but for
 * the linear codes it reads one row of a picture with one pixel a module and paints the bars
 * itself; MaxiCode has no such row, so its picture is scaled into the box.
 */
#include "Barcode.h"

#include <zint.h>

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <memory>

namespace barcode {

namespace {

int zintCode(Symbology s) {
    switch (s) {
        case Symbology::Code39:
            return BARCODE_CODE39;
        case Symbology::Codabar:
            return BARCODE_CODABAR;
        case Symbology::Code93:
            return BARCODE_CODE93;
        case Symbology::MaxiCode:
            return BARCODE_MAXICODE;
        case Symbology::Code128:
            break;
    }
    return BARCODE_CODE128;
}

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

}  // namespace

QImage render(const QString& value, Symbology symbology, int moduleWidth, int barHeight,
              QString* error) {
    // The deleter frees the symbol, with the bitmap and error text it owns, on each return path.
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol) {
        if (error) *error = QStringLiteral("Out of memory");
        return {};
    }
    symbol->symbology = zintCode(symbology);
    // At scale 1 zint draws a module two pixels wide, so a module width of 1 needs scale 0.5 and a
    // width of 2 needs 1.0.
    symbol->scale = float(std::max(1, moduleWidth)) / 2.0f;
    symbol->height = float(std::max(1, barHeight));
    symbol->show_hrt = 0;
    const QByteArray data = value.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer(
        symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()),
        0);
    // Codes below ZINT_ERROR are warnings that still leave a symbol, so they pass.
    if (rc >= ZINT_ERROR || !symbol->bitmap) {
        if (error) *error = QString::fromLatin1(symbol->errtxt);
        return {};
    }
    QImage image(symbol->bitmap_width, symbol->bitmap_height, QImage::Format_RGB888);
    // Copied row by row because QImage pads its rows to four bytes: 101 pixels take 303 bytes in
    // the bitmap but 304 in the image.
    for (int y = 0; y < symbol->bitmap_height; ++y)
        std::memcpy(image.scanLine(y), symbol->bitmap + size_t(y) * symbol->bitmap_width * 3,
                    size_t(symbol->bitmap_width) * 3);
    return image.convertToFormat(QImage::Format_RGB32);
}

bool drawInBox(QPainter& painter, const QRect& box, const QString& value, Symbology symbology,
               QString* error) {
    if (box.width() <= 0 || box.height() <= 0) {
        if (error) *error = QStringLiteral("No room for the barcode");
        return false;
    }
    if (symbology == Symbology::MaxiCode) {
        const QImage symbol = render(value, symbology, 2, 40, error);
        if (symbol.isNull()) return false;
        const QSize size = symbol.size().scaled(box.size(), Qt::KeepAspectRatio);
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRect(box.topLeft(), size), symbol);
        painter.restore();
        return true;
    }
    // One pixel a module: a row of the picture is the symbol's module pattern.
    const QImage modules = render(value, symbology, 1, 10, error);
    if (modules.isNull()) return false;
    const int count = modules.width();
    // Whole division: 300 dots for 123 modules give 2 dots each, so the symbol is 246 dots wide
    // and 54 stay blank at the right.
    const int dots = count > 0 ? box.width() / count : 0;
    if (dots < 1) {
        if (error) *error = QStringLiteral("The barcode is wider than its box");
        return false;
    }
    const int y = modules.height() / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int x = 0; x < count;) {
        if (qGray(modules.pixel(x, y)) >= 128) {
            ++x;
            continue;
        }
        // Neighbouring dark modules become one rectangle, so no seam can show inside a bar.
        int end = x;
        while (end < count && qGray(modules.pixel(end, y)) < 128) ++end;
        painter.drawRect(QRect(box.left() + x * dots, box.top(), (end - x) * dots, box.height()));
        x = end;
    }
    painter.restore();
    return true;
}

}  // namespace barcode
