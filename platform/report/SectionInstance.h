#pragma once
#include <QString>
#include <vector>

#include "ReportObject.h"
#include "RowSet.h"

namespace report {

class Section;

// What a format handler works on: one instance of a section, with copies of the
// section's objects and flags that the engine lays out for this instance only.
class SectionInstance {
public:
    SectionInstance(const Section& section, RowView row, int recordNumber);

    const Section& section() const { return *section_; }
    // The current row: a record's own row, a group header's first row, a group
    // footer's last row, a page's first row.
    const RowView& row() const { return row_; }
    const base::Value& value(int position) const { return row_.value(position); }
    const base::Value& value(const QString& name) const { return row_.value(name); }
    QString text(int position) const { return row_.text(position); }
    QString text(const QString& name) const { return row_.text(name); }
    // The current record, from 1 (0 where the instance has no record).
    int recordNumber() const { return recordNumber_; }

    // This instance's copy of the section's object of that name (without regard to
    // case), or null; changes to it hold for this instance only.
    ReportObject* object(const QString& name);
    ReportObject& object(int index);  // 1-based, error 9 outside
    int objectCount() const { return int(objects_.size()); }
    // The value the named field object shows for this instance, hidden or not;
    // Empty when the section has no such field.
    base::Value fieldValue(const QString& objectName) const;

    bool suppress() const { return suppress_; }
    void setSuppress(bool on) { suppress_ = on; }
    bool newPageBefore() const { return newPageBefore_; }
    void setNewPageBefore(bool on) { newPageBefore_ = on; }
    Twips height() const { return height_; }
    void setHeight(double twips) { height_ = qMax(0, toTwips(twips)); }

    std::vector<ReportObject>& objects() { return objects_; }
    const std::vector<ReportObject>& objects() const { return objects_; }

private:
    const Section* section_;
    RowView row_;
    int recordNumber_;
    std::vector<ReportObject> objects_;
    bool suppress_, newPageBefore_;
    Twips height_;
};

}  // namespace report
