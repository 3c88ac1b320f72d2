#pragma once
#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "ReportObject.h"

namespace report {

class Area;
class SectionInstance;

// Called once for every instance of a section (every record for a details
// section, every group for a group section, every page for a page section)
// before the instance is laid out. It reads the current row and changes the
// instance's objects and flags; the next instance starts from the section as it
// was built. Errors it raises become warnings of the report; it must not show
// anything.
using FormatHandler = std::function<void(SectionInstance&)>;

// One numbered section of an area. Its height is a minimum: a section grows to
// hold its visible objects, so a section of height 0 is as tall as its contents.
class Section {
public:
    Section(Area* area, int number);
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;

    Area& area() const { return *area_; }
    int number() const { return number_; }  // 1-based within its area
    // "D3", "GH1-2" ... as the layout dump names the section.
    QString label() const;

    Twips height() const { return height_; }
    void setHeight(double twips) { height_ = qMax(0, toTwips(twips)); }

    bool suppress() const { return suppress_; }
    void setSuppress(bool on) { suppress_ = on; }
    // Dropped for an instance whose visible texts, fields and sums all print
    // empty; hidden objects do not count, and a section with a visible line, box,
    // picture or sub-report is never blank.
    bool suppressIfBlank() const { return suppressIfBlank_; }
    void setSuppressIfBlank(bool on) { suppressIfBlank_ = on; }
    // An instance that does not fit the rest of the page starts the next page
    // (when it fits on one); otherwise it is split between its objects' lines.
    bool keepTogether() const { return keepTogether_; }
    void setKeepTogether(bool on) { keepTogether_ = on; }
    bool newPageBefore() const { return newPageBefore_; }
    void setNewPageBefore(bool on) { newPageBefore_ = on; }
    // Placed at the foot of the page's body, just above the page footer.
    bool printAtBottomOfPage() const { return printAtBottom_; }
    void setPrintAtBottomOfPage(bool on) { printAtBottom_ = on; }

    // New objects, at (left, top) in twips; set the rest on what they return.
    ReportObject& addText(const QString& text, double left = 0, double top = 0);
    // A field shows a column of the report's rows: "{ADO.TVAL}", or a bare name.
    ReportObject& addField(const QString& reference, double left = 0, double top = 0);
    ReportObject& addSpecial(SpecialKind kind, double left = 0, double top = 0);
    // The sum of a numeric column over the innermost group of this section's area
    // (a group header or footer), or over the whole report anywhere else.
    ReportObject& addSum(const QString& reference, double left = 0, double top = 0);
    // A line or box from (left, top) here to (right, bottom) in `end` (this section
    // when null), which must not come before this one. Lines are horizontal or
    // vertical: a line whose two ends lie at one height of one section runs
    // across, any other line runs down at its left.
    ReportObject& addLine(double left, double top, double right, double bottom,
                          Section* end = nullptr);
    ReportObject& addBox(double left, double top, double right, double bottom,
                         Section* end = nullptr);
    ReportObject& addPicture(const QImage& image, double left = 0, double top = 0);
    // Raises error 53 for a missing file and 481 for one that cannot be decoded;
    // nothing is added then.
    ReportObject& addPicture(const QString& file, double left = 0, double top = 0);
    // An empty sub-report with one section in each of its areas; fill it through
    // ReportObject::subreport(). One sub-report a section.
    ReportObject& addSubreport(const QString& name, double left = 0, double top = 0);

    int objectCount() const { return int(objects_.size()); }
    ReportObject& object(int index) const;  // 1-based; error 9 outside
    // The object of that name (without regard to case), or null.
    ReportObject* find(const QString& name) const;

    void setFormatHandler(FormatHandler handler) { handler_ = std::move(handler); }
    const FormatHandler& formatHandler() const { return handler_; }

    // How tall the section is as built, measured now: the larger of its height and
    // the bottom of its lowest visible object, texts grown to their literal text
    // (fields count one line). Builders use it to size a section before layout.
    Twips contentHeight() const;

    const std::vector<std::unique_ptr<ReportObject>>& objects() const { return objects_; }

private:
    ReportObject& add(ObjectKind kind, double left, double top);
    ReportObject& addRule(ObjectKind kind, double left, double top, double right, double bottom,
                          Section* end);
    Area* area_;
    int number_;
    Twips height_ = 0;
    bool suppress_ = false, suppressIfBlank_ = false, keepTogether_ = false;
    bool newPageBefore_ = false, printAtBottom_ = false;
    std::vector<std::unique_ptr<ReportObject>> objects_;
    FormatHandler handler_;
};

}  // namespace report
