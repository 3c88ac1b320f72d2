#pragma once
#include <QString>
#include <memory>
#include <vector>

#include "Section.h"

namespace report {

class Report;
class Group;

enum class AreaKind {
    ReportHeader,
    PageHeader,
    GroupHeader,
    Details,
    GroupFooter,
    PageFooter,
    ReportFooter
};

// An area of a report: its sections print one after the other, in their order,
// each time the area prints (once, per page, per group or per record).
class Area {
public:
    Area(Report* report, AreaKind kind, Group* group = nullptr);
    Area(const Area&) = delete;
    Area& operator=(const Area&) = delete;

    Report& report() const { return *report_; }
    AreaKind kind() const { return kind_; }
    Group* group() const { return group_; }
    // "RH", "PH", "GH1", "D", "GF1", "PF", "RF".
    QString name() const;

    int count() const { return int(sections_.size()); }
    // 1-based; error 9 for a number outside the area.
    Section& section(int number) const;
    // Appends a section of height 0 and returns it.
    Section& addSection();

    // Details: a record's sections start a new page together when they do not
    // fit the rest of the page (and fit on one).
    bool keepTogether() const { return keepTogether_; }
    void setKeepTogether(bool on) { keepTogether_ = on; }
    // Group headers: a group that does not fit the rest of the page starts on the next.
    bool keepGroupTogether() const { return keepGroupTogether_; }
    void setKeepGroupTogether(bool on) { keepGroupTogether_ = on; }
    // Group headers: printed again at the top of each page on which the group goes on.
    bool repeatGroupHeader() const { return repeatHeader_; }
    void setRepeatGroupHeader(bool on) { repeatHeader_ = on; }

private:
    Report* report_;
    AreaKind kind_;
    Group* group_;
    std::vector<std::unique_ptr<Section>> sections_;
    bool keepTogether_ = false, keepGroupTogether_ = false, repeatHeader_ = false;
};

// A group on a column: a new group starts at every change of the column's value,
// and the rows keep the order in which they were handed to the report.
class Group {
public:
    Group(Report* report, int number, QString reference);
    int number() const { return number_; }  // 1 for the outermost
    const QString& reference() const { return reference_; }
    Area& header() const { return *header_; }
    Area& footer() const { return *footer_; }

private:
    int number_;
    QString reference_;
    std::unique_ptr<Area> header_, footer_;
};

}  // namespace report
