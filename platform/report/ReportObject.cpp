#include "ReportObject.h"

#include <QBuffer>
#include <QImageReader>

#include "Area.h"
#include "Report.h"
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
    if (image.isNull()) raise(err::InvalidPicture, reader.errorString());
    picture_ = image;
}

}  // namespace report
