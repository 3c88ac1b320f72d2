#include "app/printing/GraphicReportPdf.h"

#include <QBuffer>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>

#include "app/printing/pdf/clsPDFCreator.h"
#include "app/printing/repwin.h"
#include "platform/report/Layout.h"
#include "platform/report/PlacedText.h"

namespace printing {

ReportMailer& reportMailer() {
    static ReportMailer mailer;
    return mailer;
}

void ExportGraphicReportPdf(const GraphicReport& report, QString path) {
    const report::Layout& layout = report.layout;
    clsPDFCreator pdf;
    pdf.setScaleMode(ScaleInches);
    pdf.setPaperSize(PaperCustom);
    const int height = report.tallestPage();
    pdf.setPaperHeight(float(height / 1440.0));
    pdf.setPaperWidth(float(layout.pageWidth / 1440.0));
    pdf.setMargin(0);
    pdf.setEncodeASCII85(true);
    pdf.InitPDFFile(path);
    pdf.LoadFont(QStringLiteral("FontCourier"), QStringLiteral("Courier New"), FontRegular);
    pdf.LoadFont(QStringLiteral("FontCourierBold"), QStringLiteral("Courier New"), FontBold);
    // The pictures (logo, photograph, barcodes) go in as on paper, each loaded once
    // before the pages, at no more than 300 dots an inch of its box.
    QHash<qint64, QString> pictureNames;
    for (const report::Page& page : layout.pages)
        for (const report::PlacedItem& item : page.items) {
            if (item.kind != report::PlacedItem::Kind::Picture || item.picture.isNull() ||
                item.rect.isEmpty() || pictureNames.contains(item.picture.cacheKey()))
                continue;
            const QSize most(std::max(1, item.rect.width() * 300 / 1440),
                             std::max(1, item.rect.height() * 300 / 1440));
            QImage picture = item.picture;
            if (picture.width() > most.width() || picture.height() > most.height())
                picture = picture.scaled(most, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            picture = picture.convertToFormat(QImage::Format_RGB888);
            QByteArray samples;
            const int row = picture.width() * 3;
            samples.reserve(row * picture.height());
            for (int y = picture.height() - 1; y >= 0; --y)  // the bottom row first
                samples.append(reinterpret_cast<const char*>(picture.constScanLine(y)), row);
            const QString name = QStringLiteral("Pic%1").arg(pictureNames.size() + 1);
            pdf.LoadImgFromArray(name, samples, QByteArray(), picture.width(), picture.height(), 24,
                                 0);
            pictureNames.insert(item.picture.cacheKey(), name);
        }
    for (int page = 0; page < layout.pageCount(); ++page) {
        pdf.BeginPage();
        for (const report::PlacedItem& item : layout.pages[size_t(page)].items) {
            if (item.kind == report::PlacedItem::Kind::Picture &&
                pictureNames.contains(item.picture.cacheKey())) {
                pdf.DrawImg(pictureNames.value(item.picture.cacheKey()),
                            float(item.rect.left() / 1440.0),
                            float((height - item.rect.top()) / 1440.0),
                            float(item.rect.width() / 1440.0), float(item.rect.height() / 1440.0));
                continue;
            }
            if (item.kind != report::PlacedItem::Kind::Text || item.plainText.trimmed().isEmpty())
                continue;
            const double baseline = item.rect.top() + report::textAscent(item.font);
            pdf.DrawText(
                float(item.rect.left() / 1440.0), float((height - baseline) / 1440.0),
                item.plainText,
                item.font.bold ? QStringLiteral("FontCourierBold") : QStringLiteral("FontCourier"),
                float(item.font.size));
        }
        pdf.EndPage();
    }
    pdf.ClosePDFFile();
}

QByteArray PrintedPage(const GraphicReport& report, int page) {
    // The page without its ruled lines, which are shown on screen only.
    report::Layout layout;
    layout.pageWidth = report.layout.pageWidth;
    layout.pageHeight = report.layout.pageHeight;
    layout.pages.emplace_back();
    for (const report::PlacedItem& item : report.layout.pages[size_t(page)].items)
        if (item.kind != report::PlacedItem::Kind::Line) layout.pages[0].items.push_back(item);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(1440);
        writer.setPageSize(QPageSize(QSizeF(layout.pageWidth / 1440.0, layout.pageHeight / 1440.0),
                                     QPageSize::Inch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator(QStringLiteral("Corvantis"));
        QPainter painter(&writer);
        // A window page taller than a sheet goes on as many sheets as it covers,
        // cut at the sheet's height, in the one job.
        const int sheet = layout.pageHeight;
        const int height = report.pageHeight(page);
        for (int top = 0; top < height; top += sheet) {
            if (top > 0) writer.newPage();
            painter.save();
            painter.setClipRect(QRect(0, 0, layout.pageWidth, sheet));
            painter.translate(0, -top);
            report::PageRenderer::draw(painter, layout, 0);
            painter.restore();
        }
    }
    return buffer.data();
}

}  // namespace printing
