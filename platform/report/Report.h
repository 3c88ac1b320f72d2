#pragma once
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "Area.h"
#include "RowSet.h"
#include "platform/base/DateTime.h"

namespace report {

class Layout;

// A report built at run time: paper and margins, areas of numbered sections
// holding objects, groups on columns, and the rows it prints, handed to it in
// memory. Laying it out runs every format handler once; preview, printing and PDF
// export all draw that one layout.
//
// The areas print in this order: the report header once at the top of the first
// page, the page header at the top of every page, per group its header, the
// details once per row, per group its footer, the page footer at the foot of every
// page, the report footer once after the last row.
class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Paper: A4 portrait unless set. A custom size is in twips, width before height
    // as the paper is fed (a 4-inch roll: 5760 wide).
    void setPaper(QPageSize::PageSizeId id);
    void setCustomPaper(double width, double height);
    void setOrientation(QPageLayout::Orientation orientation);
    QPageLayout::Orientation orientation() const { return orientation_; }
    QPageSize pageSize() const;
    // The sheet as it prints, orientation applied.
    Twips pageWidth() const;
    Twips pageHeight() const;

    // Margins in twips (whole, never negative), read back as set.
    void setLeftMargin(double twips);
    void setRightMargin(double twips);
    void setTopMargin(double twips);
    void setBottomMargin(double twips);
    Twips leftMargin() const { return left_; }
    Twips rightMargin() const { return right_; }
    Twips topMargin() const { return top_; }
    Twips bottomMargin() const { return bottom_; }
    // The page width less the left and right margins.
    Twips printableWidth() const;

    // Areas by name: "RH", "PH", "D", "PF", "RF", and per group "GH"/"GF" (the first
    // group) or "GH2"/"GF2" ...; any other name raises error 9. Each area starts
    // with one section of height 0.
    Area& area(const QString& name);
    Area& reportHeader() { return *rh_; }
    Area& pageHeader() { return *ph_; }
    Area& details() { return *details_; }
    Area& pageFooter() { return *pf_; }
    Area& reportFooter() { return *rf_; }
    // Every area in print order.
    std::vector<Area*> areasInOrder() const;

    // A group on a column (a field reference or a bare name): inside the groups
    // added before it.
    Group& addGroup(const QString& reference);
    int groupCount() const { return int(groups_.size()); }
    Group& group(int number) const;  // 1-based; error 9 outside

    // The rows. Field names are the columns, in order, as "{ADO.NAME}"
    // references would name them; fieldPosition gives the 1-based position of a
    // reference or name, 0 when there is none.
    void setData(RowSet rows);
    const RowSet& data() const { return data_; }
    QStringList fieldNames() const { return data_.columns(); }
    int fieldPosition(const QString& reference) const;
    // Rows for which the filter says false do not print (the record selection).
    void setRecordFilter(std::function<bool(const RowView&)> filter) {
        filter_ = std::move(filter);
    }
    const std::function<bool(const RowView&)>& recordFilter() const { return filter_; }

    // The first object of that name in any section (without regard to case), or null.
    ReportObject* findObject(const QString& name) const;
    // The sub-report placed under that name, or null.
    Report* subreport(const QString& name) const;

    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    // The date print-date fields show; today when the report is laid out unless set.
    void setPrintDate(const base::DateTime& date) { printDate_ = date; }
    std::optional<base::DateTime> printDate() const { return printDate_; }

    // The pages, laid out on the first call and kept: every later call, and every
    // output, sees the same pages. Changing the report afterwards is not seen
    // until relayout() is called.
    const Layout& layout();
    void relayout();
    int pageCount();

    // What went wrong while the report was built and laid out (a field the rows do
    // not have, a failing format handler, a picture that cannot be read), each
    // message once, for the caller to show once.
    void addWarning(const QString& text);
    const QStringList& warnings() const { return warnings_; }

    // The report as built: paper, margins, areas, sections and objects, for tests
    // and for saving a copy of what was printed.
    QJsonObject designJson() const;

    // Pictures decoded from files, kept for the report's life.
    QImage cachedPicture(const QString& path);

private:
    QPageSize paper_;
    QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
    Twips left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
    std::unique_ptr<Area> rh_, ph_, details_, pf_, rf_;
    std::vector<std::unique_ptr<Group>> groups_;
    RowSet data_;
    std::function<bool(const RowView&)> filter_;
    QString title_;
    std::optional<base::DateTime> printDate_;
    QStringList warnings_;
    QHash<QString, QImage> pictures_;
    std::unique_ptr<Layout> layout_;
};

}  // namespace report
