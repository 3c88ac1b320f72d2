/*
 * Adds two detail sections, the record's picture and below it the comments. The picture's path
 * travels in a hidden field, and a format handler loads the file when the record is laid out. A
 * missing path, a missing file or an unreadable image ends the handler early, with the picture
 * object left as it was.
 */
#include <QFileInfo>

#include "Body.h"
#include "app/core/Conversions.h"
#include "app/labreport/ReportSettingValues.h"

namespace labreport::body {

void BuildImageAndComments(BodyBuilder& b) {
    report::Area& d = b.r.details();
    report::Section& image = d.addSection();
    report::ReportObject& address = image.addField(QStringLiteral("{ADO.IMAGEADDRESS}"), 0, 0);
    address.setSuppress(true);
    address.setName(QStringLiteral("IMAGEADDRESS"));
    if (!b.s.reportImage.trimmed().isEmpty()) {
        // Each record gets its own picture while it is laid out; the object is only
        // its place.
        report::ReportObject& picture = image.addPicture(QImage(), 0, 0);
        picture.setName(QStringLiteral("IMAGEPICTURE"));
        picture.setSuppress(true);
    }
    image.setHeight(0);
    image.setSuppressIfBlank(true);

    report::Report* r = &b.r;
    // The handler takes the state, the report and the width rather than the builder, which is a
    // local of central() and gone by layout time. The report and the state must live until the
    // layout is done.
    const LabReportState* s = &b.s;
    const double width = b.W;
    image.setFormatHandler([r, s, width](report::SectionInstance& i) {
        if (s->reportImage.trimmed().isEmpty()) return;
        const QString path = core::ToStr(i.fieldValue(QStringLiteral("IMAGEADDRESS"))).trimmed();
        if (path.isEmpty() || !QFileInfo(path).isFile()) return;
        report::ReportObject* picture = i.object(QStringLiteral("IMAGEPICTURE"));
        const QImage loaded = r->cachedPicture(path);
        if (!picture || loaded.isNull()) return;
        picture->setPicture(loaded);
        // At its natural size, but never wider than the page's printable width.
        QSize size = report::naturalSizeInTwips(loaded);
        // Shrinks width and height by the same factor: with a printable width of 9000, a picture
        // of 12000 by 6000 becomes 9000 by 4500. Smaller pictures are not enlarged.
        if (size.width() > width && size.width() > 0)
            size = QSize(int(width), int(double(size.height()) * width / size.width()));
        picture->setHeight(size.height());
        picture->setWidth(size.width());
        picture->setSuppress(false);
    });

    report::Section& comments = d.addSection();
    comments.setHeight(0);
    report::ReportObject& text = comments.addField(QStringLiteral("{ADO.COMMENTS}"), 0, 0);
    text.setLeft(100);
    text.setTop(0);
    // Lets a long comment continue on the next page.
    text.setKeepTogether(false);
    text.setWidth(b.W - 100);
    text.setTextFormat(report::TextFormat::Rtf);
    text.setCanGrow(true);
    text.setFontName(ReportValue(QStringLiteral("lbfntcmnt")));
    text.setFontSize(getFontsizeforRepoTun(QStringLiteral("lbszecmnt")));
}

}  // namespace labreport::body
