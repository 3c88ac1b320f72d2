/*
 * Makes a copy of a section for one row, which a format handler can read and change.
 */
#include "SectionInstance.h"

#include "Section.h"

namespace report {

SectionInstance::SectionInstance(const Section& section, RowView row, int recordNumber)
    : section_(&section),
      row_(row),
      recordNumber_(recordNumber),
      suppress_(section.suppress()),
      newPageBefore_(section.newPageBefore()),
      height_(section.height()) {
    objects_.reserve(section.objects().size());
    // Copied by value and in the section's order, so one index means the same object in both.
    for (const auto& o : section.objects()) objects_.push_back(*o);
}

ReportObject* SectionInstance::object(const QString& name) {
    for (auto& o : objects_)
        if (o.name().compare(name, Qt::CaseInsensitive) == 0) return &o;
    return nullptr;
}

ReportObject& SectionInstance::object(int index) {
    if (index < 1 || index > objectCount()) raise(err::SubscriptOutOfRange);
    return objects_[size_t(index - 1)];
}

// The object's field reference is looked up in the current row; an object of another kind with the
// same name is passed over.
base::Value SectionInstance::fieldValue(const QString& objectName) const {
    for (const auto& o : objects_)
        if (o.kind() == ObjectKind::Field && o.name().compare(objectName, Qt::CaseInsensitive) == 0)
            return row_.value(o.field());
    return {};
}

}  // namespace report
