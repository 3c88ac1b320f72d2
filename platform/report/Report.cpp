/*
 * Holds what a report is built from, finds its parts by name, and turns it into pages or a JSON
 * description. Builders fill the fixed areas and the groups, give it rows, then ask for the
 * layout, which runs the paginator over this same object and keeps the result. Object search,
 * sub-report search and the JSON description all walk areasInOrder(), so its order decides which
 * of two equal names is found first. Sizes are worked out from the paper and orientation each time
 * they are asked for, so setting either one later needs no other update.
 */
#include "Report.h"

#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>

#include "Layout.h"
#include "detail/Paginator.h"
#include "platform/base/Error.h"

namespace report {

// Each area receives this report's address, and objects follow it back through section and area,
// so a report must stay at one address for its whole life.
Report::Report()
    : paper_(QPageSize::A4),
      rh_(std::make_unique<Area>(this, AreaKind::ReportHeader)),
      ph_(std::make_unique<Area>(this, AreaKind::PageHeader)),
      details_(std::make_unique<Area>(this, AreaKind::Details)),
      pf_(std::make_unique<Area>(this, AreaKind::PageFooter)),
      rf_(std::make_unique<Area>(this, AreaKind::ReportFooter)) {}

// Defined here because the header only forward-declares Layout, and the unique_ptr holding it
// needs the complete type to delete it.
Report::~Report() = default;

void Report::setPaper(QPageSize::PageSizeId id) {
    paper_ = QPageSize(id);
}

void Report::setCustomPaper(double width, double height) {
    // At least one twip each way, so zero or negative input cannot give an empty sheet. Dividing
    // as double keeps the fraction: 3000 twips become about 2.083 inches, not 2.
    const QSizeF inches(qMax(1, toTwips(width)) / double(kTwipsPerInch),
                        qMax(1, toTwips(height)) / double(kTwipsPerInch));
    // ExactMatch stops Qt from replacing a size that is merely close to a standard sheet with that
    // standard sheet.
    paper_ = QPageSize(inches, QPageSize::Inch, QString(), QPageSize::ExactMatch);
}

void Report::setOrientation(QPageLayout::Orientation orientation) {
    orientation_ = orientation;
}

QPageSize Report::pageSize() const {
    return paper_;
}

namespace {
// The sheet in twips from the size as the paper is defined (millimetres for A4,
// inches for Letter), not from a size rounded to another unit.
QSizeF sheetTwips(const QPageSize& paper) {
    const QSizeF d = paper.definitionSize();
    switch (paper.definitionUnits()) {
        case QPageSize::Millimeter:
            // A4 is 210 mm wide, which gives about 11905.5 twips; going through Qt's whole points
            // (595) would give 11900.
            return d * (kTwipsPerInch / 25.4);
        case QPageSize::Point:
            return d * kTwipsPerPoint;
        case QPageSize::Inch:
            return d * kTwipsPerInch;
        default:
            // The remaining units, such as pica or didot, go through points and accept that
            // rounding.
            return paper.size(QPageSize::Point) * kTwipsPerPoint;
    }
}
}  // namespace

Twips Report::pageWidth() const {
    const QSizeF s = sheetTwips(paper_);
    // Landscape swaps the sides here only; paper_ keeps its own width and height. Letter is 12240
    // by 15840 twips, so its landscape width is 15840. The margins are not turned with the sheet.
    return toTwips(orientation_ == QPageLayout::Landscape ? s.height() : s.width());
}

Twips Report::pageHeight() const {
    const QSizeF s = sheetTwips(paper_);
    return toTwips(orientation_ == QPageLayout::Landscape ? s.width() : s.height());
}

void Report::setLeftMargin(double twips) {
    left_ = qMax(0, toTwips(twips));
}
void Report::setRightMargin(double twips) {
    right_ = qMax(0, toTwips(twips));
}
void Report::setTopMargin(double twips) {
    top_ = qMax(0, toTwips(twips));
}
void Report::setBottomMargin(double twips) {
    bottom_ = qMax(0, toTwips(twips));
}

Twips Report::printableWidth() const {
    return pageWidth() - left_ - right_;
}

Area& Report::area(const QString& name) {
    const QString n = name.trimmed().toUpper();
    if (n == QLatin1String("RH")) return *rh_;
    if (n == QLatin1String("PH")) return *ph_;
    if (n == QLatin1String("D")) return *details_;
    if (n == QLatin1String("PF")) return *pf_;
    if (n == QLatin1String("RF")) return *rf_;
    if (n.startsWith(QLatin1String("GH")) || n.startsWith(QLatin1String("GF"))) {
        bool ok = true;
        // A bare "GH" means group 1 and leaves ok true. "GH2" parses to 2, while "GHX" clears ok
        // and "GH0" fails the range check, so both fall through to the error below.
        const int number = n.size() == 2 ? 1 : n.mid(2).toInt(&ok);
        if (ok && number >= 1 && number <= groupCount()) {
            Group& g = *groups_[size_t(number - 1)];
            return n.startsWith(QLatin1String("GH")) ? g.header() : g.footer();
        }
    }
    raise(err::SubscriptOutOfRange, name);
}

// The list is built afresh on each call and its pointers are borrowed: the report still owns the
// areas.
std::vector<Area*> Report::areasInOrder() const {
    std::vector<Area*> out{rh_.get(), ph_.get()};
    for (const auto& g : groups_) out.push_back(&g->header());
    out.push_back(details_.get());
    // Footers run backwards because groups nest: with two groups the order is GH1, GH2, details,
    // GF2, GF1, so the inner group closes before the outer one.
    for (auto it = groups_.rbegin(); it != groups_.rend(); ++it) out.push_back(&(*it)->footer());
    out.push_back(pf_.get());
    out.push_back(rf_.get());
    return out;
}

Group& Report::addGroup(const QString& reference) {
    // The number is taken before the group is stored, so the first is 1 and group n sits at index
    // n - 1. Holding groups by pointer keeps earlier Group references valid when the vector grows.
    groups_.push_back(std::make_unique<Group>(this, groupCount() + 1, reference));
    return *groups_.back();
}

Group& Report::group(int number) const {
    if (number < 1 || number > groupCount()) raise(err::SubscriptOutOfRange);
    return *groups_[size_t(number - 1)];
}

void Report::setData(RowSet rows) {
    data_ = std::move(rows);
}

int Report::fieldPosition(const QString& reference) const {
    // Adding one turns the missing-column result -1 into 0 and matches the 1-based positions that
    // RowView::value takes.
    return data_.columnIndex(reference) + 1;
}

ReportObject* Report::findObject(const QString& name) const {
    for (Area* a : areasInOrder())
        for (int s = 1; s <= a->count(); ++s)
            if (ReportObject* o = a->section(s).find(name)) return o;
    return nullptr;
}

// Objects of another kind with the same name are passed over, so this can succeed where findObject
// returns a different object. It does not search inside the sub-reports it meets.
Report* Report::subreport(const QString& name) const {
    for (Area* a : areasInOrder())
        for (int s = 1; s <= a->count(); ++s)
            for (const auto& o : a->section(s).objects())
                if (o->kind() == ObjectKind::Subreport &&
                    o->name().compare(name, Qt::CaseInsensitive) == 0)
                    return o->subreport();
    return nullptr;
}

const Layout& Report::layout() {
    // layout_ is assigned only once the paginator has returned, so a run that ends in an exception
    // leaves it empty and the next call starts again.
    if (!layout_) layout_ = std::make_unique<Layout>(detail::Paginator::run(*this));
    return *layout_;
}

// Nothing is laid out here; the next layout() or pageCount() does that work. References obtained
// earlier from layout() are invalid after this call, while the collected warnings and decoded
// pictures stay.
void Report::relayout() {
    layout_.reset();
}

int Report::pageCount() {
    return layout().pageCount();
}

void Report::addWarning(const QString& text) {
    // Messages are compared by their exact text, so one repeated for a thousand rows is kept once,
    // but one that includes the row number is kept for each row.
    if (!warnings_.contains(text)) warnings_.append(text);
}

QImage Report::cachedPicture(const QString& path) {
    // The absolute path lets a relative and a full spelling of one file share an entry. The cache
    // is consulted before the disk, so a file changed or deleted after its first read still yields
    // the first image.
    const QString key = QFileInfo(path).absoluteFilePath();
    auto it = pictures_.constFind(key);
    if (it != pictures_.constEnd()) return *it;
    if (!QFileInfo(path).isFile()) raise(err::FileNotFound, path);
    QImageReader reader(path);
    // Applies the orientation stored in the file's metadata, so a photo taken sideways comes out
    // upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) raise(err::InvalidPicture, path);
    // Only decoded images are stored; a file that failed is tried again on the next request.
    pictures_.insert(key, image);
    return image;
}

namespace {
// These words are the "kind" values in the design JSON, so changing one changes the saved form.
// Note that a summary is written as "sum".
QString kindName(ObjectKind k) {
    switch (k) {
        case ObjectKind::Text:
            return QStringLiteral("text");
        case ObjectKind::Field:
            return QStringLiteral("field");
        case ObjectKind::Special:
            return QStringLiteral("special");
        case ObjectKind::Summary:
            return QStringLiteral("sum");
        case ObjectKind::Line:
            return QStringLiteral("line");
        case ObjectKind::Box:
            return QStringLiteral("box");
        case ObjectKind::Picture:
            return QStringLiteral("picture");
        case ObjectKind::Subreport:
            return QStringLiteral("subreport");
    }
    return {};
}

// Optional keys are written only when set or true, so a missing "width" means the object has none
// of its own, which differs from a width of 0.
QJsonObject objectJson(const ReportObject& o) {
    QJsonObject j{{"kind", kindName(o.kind())}, {"left", o.left()}, {"top", o.top()}};
    if (!o.name().isEmpty()) j["name"] = o.name();
    if (o.hasWidth()) j["width"] = o.width();
    if (o.hasHeight()) j["height"] = o.height();
    if (o.suppress()) j["suppress"] = true;
    switch (o.kind()) {
        case ObjectKind::Text:
        case ObjectKind::Field:
        case ObjectKind::Special:
        case ObjectKind::Summary:
            if (o.kind() == ObjectKind::Text) j["text"] = o.text();
            if (!o.field().isEmpty()) j["field"] = o.field();
            j["font"] = o.font().name;
            j["size"] = o.font().size;
            if (o.font().bold) j["bold"] = true;
            if (o.font().underline) j["underline"] = true;
            j["colour"] = double(rgbNumberOf(o.textColour()));
            j["align"] = int(o.alignment());
            if (o.canGrow()) j["canGrow"] = true;
            if (o.textFormat() == TextFormat::Rtf) j["rtf"] = true;
            break;
        case ObjectKind::Line:
        case ObjectKind::Box:
            j["right"] = o.right();
            j["bottom"] = o.bottom();
            j["end"] = o.endSection()->label();
            j["thickness"] = o.lineThickness();
            if (o.fillColour().isValid()) j["fill"] = double(rgbNumberOf(o.fillColour()));
            break;
        case ObjectKind::Picture:
            // Only the pixel size is recorded, not the image itself; an object without a picture
            // gives 0 by 0.
            j["pictureWidth"] = o.picture().width();
            j["pictureHeight"] = o.picture().height();
            break;
        case ObjectKind::Subreport:
            // Recurses through the nested report's own designJson(), so sub-reports at deeper
            // levels are written out in place.
            j["report"] = o.subreport()->designJson();
            break;
    }
    return j;
}
}  // namespace

// Describes the report as it stands now and does not trigger a layout.
QJsonObject Report::designJson() const {
    QJsonArray areas;
    for (Area* a : areasInOrder()) {
        QJsonArray sections;
        for (int s = 1; s <= a->count(); ++s) {
            const Section& sec = a->section(s);
            QJsonArray objects;
            for (const auto& o : sec.objects()) objects.append(objectJson(*o));
            QJsonObject js{{"number", s}, {"height", sec.height()}, {"objects", objects}};
            if (sec.suppress()) js["suppress"] = true;
            if (sec.suppressIfBlank()) js["suppressIfBlank"] = true;
            if (sec.keepTogether()) js["keepTogether"] = true;
            if (sec.newPageBefore()) js["newPageBefore"] = true;
            if (sec.printAtBottomOfPage()) js["printAtBottomOfPage"] = true;
            sections.append(js);
        }
        QJsonObject ja{{"name", a->name()}, {"sections", sections}};
        if (a->group()) ja["group"] = a->group()->reference();
        if (a->keepTogether()) ja["keepTogether"] = true;
        if (a->keepGroupTogether()) ja["keepGroupTogether"] = true;
        if (a->repeatGroupHeader()) ja["repeatGroupHeader"] = true;
        areas.append(ja);
    }
    // Orientation has no key because it is already applied to the page width and height. Of the
    // data, only the column names are written, not the rows.
    return QJsonObject{{"pageWidth", pageWidth()},
                       {"pageHeight", pageHeight()},
                       {"leftMargin", left_},
                       {"rightMargin", right_},
                       {"topMargin", top_},
                       {"bottomMargin", bottom_},
                       {"columns", QJsonArray::fromStringList(data_.columns())},
                       {"areas", areas}};
}

}  // namespace report
