/*
 * Turns a job's planned pages into marks, then draws the marks with a QPainter. PlanJobPages()
 * settles which record fills which cell, LabelPageMarks() reads those records into texts and
 * barcodes placed in twips, and DrawLabelMarks() converts twips to dots as it paints.
 * DrawLabelPage() and LabelPagePdf() run the last two steps for the printer. Building marks moves
 * the position of the job's shared recordset, but drawing them needs no records.
 */
#include "LabelPage.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

#include "app/core/Conversions.h"

namespace labels {

namespace {

int dotsOf(double twips, int dpi) {
    return int(std::lround(twips * dpi / 1440.0));
}

// The template caption's size, kept on the preview by an item whose `fontsize` is 0;
// also the printer's size until an item sets one.
constexpr double kTemplateFontSize = 10;

// The barcode's box: 1.5 x 0.3 inches whatever the item's stored size.
constexpr double kBarcodeWidth = 2160;
constexpr double kBarcodeHeight = 432;

}  // namespace

// Missing, closed or empty records give a count of 0 and so no pages.
std::vector<LabelPagePlan> PlanJobPages(const LabelJob& job, int startRow, int startColumn) {
    const int count = job.records && job.records->isOpen() ? job.records->recordCount() : 0;
    std::vector<int> cells(std::max(0, count), job.copies);
    const int barqty =
        job.barqty && count > 0 ? job.records->fieldIndex(QStringLiteral("BARQTY")) : -1;
    // These counts replace the job's copies for every record. A fraction is cut off, so 2.9 gives
    // 2, and PlanLabelPages() raises anything below 1 to one cell.
    if (barqty >= 0)
        for (int r = 0; r < count; ++r) cells[r] = int(core::ToDbl(job.records->cell(r, barqty)));
    return PlanLabelPages(job.sheet, cells, startRow, startColumn);
}

barcode::Symbology BarcodeSymbologyOf(int symb) {
    switch (symb) {
        case 3:
            return barcode::Symbology::Codabar;
        case 4:
            return barcode::Symbology::Code93;
        case 5:
            return barcode::Symbology::Code128;
        case 18:
            return barcode::Symbology::MaxiCode;
        default:
            return barcode::Symbology::Code39;
    }
}

std::vector<LabelMark> LabelPageMarks(LabelJob& job, const LabelPagePlan& page,
                                      LabelReader reader) {
    std::vector<LabelMark> marks;
    if (!job.records) return marks;
    const bool preview = reader == LabelReader::Preview;
    const LabelSheet& sheet = job.sheet;
    const double H = sheet.height * 1440;
    const double W = sheet.width * 1440;
    // Each item's column and font family, once a page.
    std::vector<int> fields;
    std::vector<QString> families;
    fields.reserve(job.items.size());
    families.reserve(job.items.size());
    for (const LabelItem& item : job.items) {
        fields.push_back(item.fieldIn(*job.records));
        const QString name = item.fontname.trimmed();
        families.push_back(name.isEmpty() ? QStringLiteral("Arial") : name);
    }
    marks.reserve(page.cells.size() * job.items.size());
    // Carried from item to item and from cell to cell, and back at 10 on each page. With items
    // sized 14 and 0 the printer draws both at 14, while the preview shows the second at 10. The
    // order of the items therefore affects their size.
    double sizeInUse = kTemplateFontSize;
    for (const LabelCell& cell : page.cells) {
        if (cell.record < 0) continue;
        // Recordset positions count from 1, the plan's record indexes from 0.
        job.records->setAbsolutePosition(cell.record + 1);
        const double x = sheet.cellLeft(cell.column) * 1440;
        const double y = sheet.cellTop(cell.row) * 1440;
        for (std::size_t i = 0; i < job.items.size(); ++i) {
            const LabelItem& item = job.items[i];
            const double dx = item.left * 1440;
            const double dy = item.top * 1440;
            LabelMark mark;
            if (item.isText()) {
                // Taken before the empty-text check below, so an item that prints nothing still
                // sets the size for those after it.
                if (item.fontsize != 0) sizeInUse = item.fontsize;
                // The designed size is the designer's box: the printer prints the whole
                // text from the item's place, so that is its box.
                double width = item.width * 1440;
                double height = item.height * 1440;
                if (preview) {
                    // The preview shows the printed text up to its cell's right and
                    // bottom edges, and no item that starts outside its cell.
                    if (dy > H || dx > W) continue;
                    // Measured from the item's own place, so the box ends at the cell's edge even
                    // when dx is negative and the item starts left of the cell.
                    width = W - dx;
                    height = H - dy;
                    mark.cut = true;
                }
                mark.text = item.printedText(item.valueAt(*job.records, fields[i]));
                // The preview keeps an empty text as a mark, and DrawLabelMarks() passes over it.
                if (!preview && mark.text.isEmpty()) continue;
                mark.twips = QRectF(x + dx, y + dy, width, height);
                mark.font = families[i];
                mark.size = preview && item.fontsize == 0 ? kTemplateFontSize : sizeInUse;
            } else if (item.isBarcode()) {
                mark.text = item.valueAt(*job.records, fields[i]);
                if (mark.text.isEmpty()) continue;
                mark.barcode = true;
                mark.twips = QRectF(x + dx, y + dy, kBarcodeWidth, kBarcodeHeight);
                mark.symbology = BarcodeSymbologyOf(item.symb);
            } else {
                continue;
            }
            marks.push_back(std::move(mark));
        }
    }
    return marks;
}

void DrawLabelMarks(QPainter& painter, int dpi, const std::vector<LabelMark>& marks,
                    QStringList* problems, int barcodeDpi, const QRect& within) {
    if (barcodeDpi <= 0) barcodeDpi = dpi;
    painter.save();
    for (const LabelMark& mark : marks) {
        const QRect box(dotsOf(mark.twips.left(), dpi), dotsOf(mark.twips.top(), dpi),
                        dotsOf(mark.twips.width(), dpi), dotsOf(mark.twips.height(), dpi));
        // A text that is not cut can run past its box, so the box cannot tell whether it meets the
        // area; it is skipped only when it starts below it. Cut texts and barcodes stay inside
        // their boxes and are tested by them.
        if (!within.isNull() &&
            !(mark.cut || mark.barcode ? within.intersects(box) : box.top() <= within.bottom()))
            continue;
        if (!mark.barcode) {
            if (mark.text.isEmpty()) continue;
            QFont font(mark.font);
            font.setPointSizeF(mark.size);
            painter.setFont(font);
            painter.setPen(mark.found ? Qt::red : Qt::black);
            if (mark.cut) painter.setClipRect(box);
            const QFontMetrics metrics(font, painter.device());
            // drawText() at a point takes the baseline, so the ascent is added to put the top of
            // the text at the box's top. The metrics are taken for the painter's device, as the
            // ascent in dots depends on its resolution.
            painter.drawText(QPoint(box.left(), box.top() + metrics.ascent()), mark.text);
            // Without this the next marks would be cut to this one's box.
            if (mark.cut) painter.setClipping(false);
            continue;
        }
        QString why;
        bool drawn = false;
        if (barcodeDpi == dpi) {
            drawn = barcode::drawInBox(painter, box, mark.text, mark.symbology, &why);
        } else {
            // Laid on the printer's dots, then shown at this painter's scale.
            QImage image(dotsOf(mark.twips.width(), barcodeDpi),
                         dotsOf(mark.twips.height(), barcodeDpi), QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                // The inner block ends this painter before the image is scaled and drawn.
                QPainter onImage(&image);
                drawn = barcode::drawInBox(onImage, image.rect(), mark.text, mark.symbology, &why);
            }
            if (drawn)
                painter.drawImage(box.topLeft(), image.scaled(box.size(), Qt::IgnoreAspectRatio,
                                                              Qt::SmoothTransformation));
        }
        // A failed barcode does not stop the page: the remaining marks are still drawn, and
        // without a list the reason is dropped.
        if (!drawn && problems)
            *problems << QStringLiteral("Barcode of \"%1\": %2").arg(mark.text, why);
    }
    painter.restore();
}

void DrawLabelPage(QPainter& painter, int dpi, LabelJob& job, const LabelPagePlan& page,
                   QStringList* problems) {
    DrawLabelMarks(painter, dpi, LabelPageMarks(job, page, LabelReader::Printer), problems);
}

// Each side falls back by itself: a width of 0 with a height of 3 gives 2 x 3.
QSizeF LabelPageInches(const LabelSheet& sheet) {
    return QSizeF(sheet.pageWidth() > 0 ? sheet.pageWidth() : 2,
                  sheet.pageHeight() > 0 ? sheet.pageHeight() : 1);
}

QByteArray LabelPagePdf(LabelJob& job, const LabelPagePlan& page, QStringList* problems, int dpi) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // The painter's units follow this resolution, so it must be the dpi passed to
        // DrawLabelPage() or the marks would come out at the wrong scale.
        writer.setResolution(dpi);
        writer.setPageSize(QPageSize(LabelPageInches(job.sheet), QPageSize::Inch));
        // Without margins the painter's origin is the page's corner, from which the marks are
        // measured.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator(QStringLiteral("Corvantis"));
        writer.setTitle(QStringLiteral("Label"));
        QPainter painter(&writer);
        DrawLabelPage(painter, dpi, job, page, problems);
    }
    // Read only after the block above has ended the painter and then the writer, since the PDF is
    // complete only once painting has ended.
    return buffer.data();
}

}  // namespace labels
