/*
 * Builds a report's areas and groups: an area owns its numbered sections, and a group owns a
 * header and a footer area that point back to it for their names.
 */
#include "Area.h"

#include "Report.h"
#include "platform/base/Error.h"

namespace report {

Area::Area(Report* report, AreaKind kind, Group* group)
    : report_(report), kind_(kind), group_(group) {
    // An area has a section from the start, so section(1) is valid at once.
    addSection();
}

QString Area::name() const {
    switch (kind_) {
        case AreaKind::ReportHeader:
            return QStringLiteral("RH");
        case AreaKind::PageHeader:
            return QStringLiteral("PH");
        case AreaKind::GroupHeader:
            return QStringLiteral("GH") + QString::number(group_->number());
        case AreaKind::Details:
            return QStringLiteral("D");
        case AreaKind::GroupFooter:
            return QStringLiteral("GF") + QString::number(group_->number());
        case AreaKind::PageFooter:
            return QStringLiteral("PF");
        case AreaKind::ReportFooter:
            return QStringLiteral("RF");
    }
    return {};
}

Section& Area::section(int number) const {
    if (number < 1 || number > count()) raise(err::SubscriptOutOfRange);
    return *sections_[size_t(number - 1)];
}

Section& Area::addSection() {
    // The number is taken before the append, so the first section is 1. Holding sections by
    // pointer keeps earlier references valid as the vector grows.
    sections_.push_back(std::make_unique<Section>(this, count() + 1));
    return *sections_.back();
}

// Both areas keep this group's address, so a group must stay where it was built.
Group::Group(Report* report, int number, QString reference)
    : number_(number),
      reference_(std::move(reference)),
      header_(std::make_unique<Area>(report, AreaKind::GroupHeader, this)),
      footer_(std::make_unique<Area>(report, AreaKind::GroupFooter, this)) {}

}  // namespace report
