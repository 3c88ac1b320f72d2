/*
 * Stores the sizes and pictures given to an object and measures how high it stands as built. Sizes
 * are kept beside flags saying they were set, which the measuring code reads to choose between a
 * given height and a natural one. Picture files go through the report's cache, while raw bytes are
 * decoded on the spot.
 */
#include "ReportObject.h"

#include <QBuffer>
#include <QImageReader>

#include "Area.h"
#include "Report.h"
#include "Section.h"
#include "detail/TextBlock.h"
#include "platform/base/Error.h"

namespace report {

ReportObject::ReportObject(ObjectKind kind, Section* section) : kind_(kind), section_(section) {}

void ReportObject::setWidth(double twips) {
    width_ = qMax(0, toTwips(twips));
    widthSet_ = true;
}

void ReportObject::setHeight(double twips) {
    height_ = qMax(0, toTwips(twips));
    heightSet_ = true;
}

void ReportObject::setHorizontalAlignment(int code) {
    if (code >= 1 && code <= 3) alignment_ = Alignment(code);
}

void ReportObject::setCornerEllipse(double width, double height) {
    cornerWidth_ = qMax(0, toTwips(width));
    cornerHeight_ = qMax(0, toTwips(height));
}

void ReportObject::setPictureFile(const QString& path) {
    picture_ = section_->area().report().cachedPicture(path);
}

void ReportObject::setPictureBytes(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    QImage image = reader.read();
    // The check comes before the assignment, so bytes that cannot be decoded leave the earlier
    // picture in place.
    if (image.isNull()) raise(err::InvalidPicture, reader.errorString());
    picture_ = image;
}

Twips ReportObject::grownHeight() const {
    switch (kind_) {
        case ObjectKind::Text:
        case ObjectKind::Field:
        case ObjectKind::Special:
        case ObjectKind::Summary: {
            Twips h = heightSet_ ? height_ : TextBlock::lineHeight(font_);
            if (kind_ == ObjectKind::Text && canGrow_) {
                const Twips w = widthSet_ ? width_ : 0;
                const auto block = format_ == TextFormat::Rtf
                                       ? TextBlock::rich(text_, font_, w, alignment_, true)
                                       : TextBlock::plain(text_, font_, w, alignment_, true);
                // Growth only adds: a set height of 300 becomes 720 for a block of 720, but stays
                // 300 for one of 240.
                h = qMax(h, block->height());
            }
            return h;
        }
        case ObjectKind::Picture:
            return heightSet_ ? height_ : naturalSizeInTwips(picture_).height();
        case ObjectKind::Line:
        case ObjectKind::Box:
            // A bottom in a later section is measured from that section's top, so it cannot be
            // compared with top_ and counts 0. Within one section, top 100 and bottom 400 give
            // 300, and a bottom above the top gives 0.
            return endSection_ == nullptr || endSection_ == section_ ? qMax(top_, bottom_) - top_
                                                                     : 0;
        case ObjectKind::Subreport:
            return 0;
    }
    return height_;
}

}  // namespace report
