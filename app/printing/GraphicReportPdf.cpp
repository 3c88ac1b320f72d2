#include "app/printing/GraphicReportPdf.h"

#include <QBuffer>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <algorithm>

#include "app/printing/pdf/clsPDFCreator.h"
#include "app/printing/repwin.h"
#include "platform/report/Layout.h"
#include "platform/report/PlacedText.h"

namespace printing {

namespace {

quint32 tableChecksum(const QByteArray& table) {
    quint32 sum = 0;
    const auto* b = reinterpret_cast<const uchar*>(table.constData());
    for (qsizetype i = 0; i < table.size(); i += 4) {
        quint32 word = 0;
        for (int k = 0; k < 4; ++k) word = (word << 8) | (i + k < table.size() ? b[i + k] : 0u);
        sum += word;
    }
    return sum;
}

void putBig(QByteArray& out, quint32 value, int bytes) {
    for (int k = bytes - 1; k >= 0; --k) out.append(char((value >> (8 * k)) & 0xff));
}

}  // namespace

QByteArray TrueTypeProgram(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid()) return {};
    // The tables a PDF reader draws a TrueType font from, in tag order as the
    // table directory lists them.
    static const char* const kTags[] = {"OS/2", "cmap", "cvt ", "fpgm", "glyf", "head", "hhea",
                                        "hmtx", "loca", "maxp", "name", "post", "prep"};
    std::vector<std::pair<QByteArray, QByteArray>> tables;
    for (const char* tag : kTags) {
        const QByteArray table = raw.fontTable(tag);
        if (!table.isEmpty()) tables.emplace_back(QByteArray(tag, 4), table);
    }
    for (const char* needed : {"cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp"})
        if (std::none_of(tables.begin(), tables.end(),
                         [&](const auto& t) { return t.first == QByteArray(needed, 4); }))
            return {};  // not a TrueType outline font
    const int count = int(tables.size());
    int power = 1, log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    QByteArray out;
    putBig(out, 0x00010000, 4);
    putBig(out, quint32(count), 2);
    putBig(out, quint32(power * 16), 2);
    putBig(out, quint32(log), 2);
    putBig(out, quint32(count * 16 - power * 16), 2);
    quint32 offset = quint32(12 + 16 * count);
    qsizetype headAt = -1;
    QByteArray body;
    for (auto& [tag, table] : tables) {
        if (tag == "head" && table.size() >= 12) {
            // Its whole-file checksum is worked out once the file is put together.
            for (int k = 8; k < 12; ++k) table[k] = 0;
            headAt = offset;
        }
        out.append(tag);
        putBig(out, tableChecksum(table), 4);
        putBig(out, offset, 4);
        putBig(out, quint32(table.size()), 4);
        QByteArray padded = table;
        while (padded.size() % 4) padded.append('\0');
        body.append(padded);
        offset += quint32(padded.size());
    }
    out.append(body);
    if (headAt >= 0) {
        const quint32 adjust = 0xB1B0AFBAu - tableChecksum(out);
        for (int k = 0; k < 4; ++k) out[headAt + 8 + k] = char((adjust >> (8 * (3 - k))) & 0xff);
    }
    return out;
}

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
    // The fonts go into the file: a reader without Courier New or its metric twin
    // would draw the texts in a font of other widths.
    QFont courier(QStringLiteral("Courier New"));
    pdf.LoadFont(QStringLiteral("FontCourier"), QStringLiteral("Courier New"), FontRegular,
                 TrueTypeProgram(courier));
    courier.setBold(true);
    pdf.LoadFont(QStringLiteral("FontCourierBold"), QStringLiteral("Courier New"), FontBold,
                 TrueTypeProgram(courier));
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
