/*
 * Builds and measures one section of a report's design. The public add functions lead to add(),
 * which creates the object, places it and stores it; what is particular to the kind is filled in
 * afterwards, and a reference goes back so that the caller can set the rest. Lookups run over the
 * same list in the order of adding, by a number from 1 or by name.
 */
#include "Section.h"

#include <QFileInfo>

#include "Area.h"
#include "Report.h"
#include "detail/TextBlock.h"
#include "platform/base/Error.h"

namespace report {

Section::Section(Area* area, int number) : area_(area), number_(number) {}

// The hyphen keeps a group area's own number apart from the section number: section 2 of area GH1
// gives GH1-2, where plain joining would give GH12.
QString Section::label() const {
    const QString areaName = area_->name();
    if (area_->kind() == AreaKind::GroupHeader || area_->kind() == AreaKind::GroupFooter)
        return areaName + QLatin1Char('-') + QString::number(number_);
    return areaName + QString::number(number_);
}

// The section owns the object through a unique_ptr, so the returned reference stays valid when the
// vector grows and moves its pointers.
ReportObject& Section::add(ObjectKind kind, double left, double top) {
    auto obj = std::make_unique<ReportObject>(kind, this);
    obj->setLeft(left);
    obj->setTop(top);
    // An object ends in its own section unless addRule() overwrites this for a line or box that
    // ends further on.
    obj->endSection_ = this;
    objects_.push_back(std::move(obj));
    return *objects_.back();
}

ReportObject& Section::addText(const QString& text, double left, double top) {
    ReportObject& o = add(ObjectKind::Text, left, top);
    o.text_ = text;
    return o;
}

ReportObject& Section::addField(const QString& reference, double left, double top) {
    ReportObject& o = add(ObjectKind::Field, left, top);
    o.field_ = reference;
    return o;
}

ReportObject& Section::addSpecial(SpecialKind kind, double left, double top) {
    ReportObject& o = add(ObjectKind::Special, left, top);
    o.special_ = kind;
    return o;
}

ReportObject& Section::addSum(const QString& reference, double left, double top) {
    ReportObject& o = add(ObjectKind::Summary, left, top);
    o.field_ = reference;
    o.alignment_ = Alignment::Right;
    return o;
}

namespace {
// The end section must be this one or a later one of the same report.
bool comesAtOrAfter(const Section& start, const Section& end) {
    // Positions are looked up in one report's area list, so a section of another report is refused
    // first.
    if (&start.area().report() != &end.area().report()) return false;
    const auto areas = start.area().report().areasInOrder();
    const auto a = std::find(areas.begin(), areas.end(), &start.area());
    const auto b = std::find(areas.begin(), areas.end(), &end.area());
    if (a == areas.end() || b == areas.end()) return false;
    // Within one area the section numbers decide: from section 2, an end in section 2 or 3 passes
    // and one in section 1 does not.
    return b > a || (a == b && end.number() >= start.number());
}
}  // namespace

ReportObject& Section::addRule(ObjectKind kind, double left, double top, double right,
                               double bottom, Section* end) {
    // Tested before add(), so a refused end leaves the section as it was.
    if (end && !comesAtOrAfter(*this, *end))
        throw base::Error(
            5, QStringLiteral("A line or box must end in its own section or a later one"),
            QStringLiteral("report"));
    ReportObject& o = add(kind, left, top);
    o.setRight(right);
    o.setBottom(bottom);
    o.endSection_ = end ? end : this;
    return o;
}

ReportObject& Section::addLine(double left, double top, double right, double bottom, Section* end) {
    return addRule(ObjectKind::Line, left, top, right, bottom, end);
}

ReportObject& Section::addBox(double left, double top, double right, double bottom, Section* end) {
    return addRule(ObjectKind::Box, left, top, right, bottom, end);
}

ReportObject& Section::addPicture(const QImage& image, double left, double top) {
    ReportObject& o = add(ObjectKind::Picture, left, top);
    o.picture_ = image;
    return o;
}

ReportObject& Section::addPicture(const QString& file, double left, double top) {
    const QImage image = area_->report().cachedPicture(file);  // raises before anything is added
    return addPicture(image, left, top);
}

ReportObject& Section::addSubreport(const QString& name, double left, double top) {
    ReportObject& o = add(ObjectKind::Subreport, left, top);
    o.name_ = name;
    o.subreport_ = std::make_shared<Report>();
    return o;
}

ReportObject& Section::object(int index) const {
    // raise() does not return, so the subtraction below only sees 1 to objectCount().
    if (index < 1 || index > objectCount()) raise(err::SubscriptOutOfRange);
    return *objects_[size_t(index - 1)];
}

ReportObject* Section::find(const QString& name) const {
    // Among duplicate names the object added first wins.
    for (const auto& o : objects_)
        if (o->name().compare(name, Qt::CaseInsensitive) == 0) return o.get();
    return nullptr;
}

Twips Section::contentHeight() const {
    // A height of 200 with a visible object at top 150 that grows to 240 gives 390; without
    // visible objects the set height stands.
    Twips bottom = height_;
    for (const auto& o : objects_)
        if (!o->suppress()) bottom = qMax(bottom, o->top() + o->grownHeight());
    return bottom;
}

}  // namespace report
