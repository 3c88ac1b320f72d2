#pragma once
#include <map>

#include "ReportCells.h"
#include "ReportJob.h"
#include "app/printing/printclass.h"

namespace printing {

// The text rendering of a report job through the text page printer: the heading
// block and captions, one or more report lines a row (wrapped texts on further
// lines), group and sub-group headings, sub-total, total and grand-total lines,
// the footer, the run line and the page index of the groups.
class printdos {
public:
    explicit printdos(RenderJob job) : r_(std::move(job)) {}

    // Renders into the page printer, which the caller has started.
    void showreport(printclass& prc);

private:
    // One row of report lines, built column by column: only the lines a cell
    // writes are kept; the others are the columns' blanks.
    struct RowLines {
        std::map<int, std::map<size_t, QString>> cells;  // line -> column -> text
        int last = 1;
    };
    void heading(printclass& prc);
    void renderRow(printclass& prc);
    void placeText(RowLines& row, size_t column, const QString& text, int width, int& next,
                   const QString& pre, const QString& post) const;
    QString totalLine(int level);
    void printTotal(printclass& prc, int level);
    void indexRow(printclass& prc);
    QString titleValue() const;
    std::array<QString, 6> repeatedHeader(const QString& title) const;

    RenderJob r_;
    std::vector<ColumnPlan> plans_;
    MasterLookups lookups_;
    QString margin_, pitch_, rule_, caption1_, caption2_;
    std::vector<bool> padsLines_;  // per column of the current row
    int totalWidth_ = 0;
    bool condensed_ = false;
    bool summary_ = false;
    int serial_ = 0;
    QString ntmptable_;
    QString groupField_, subField_, subValue_;
};

}  // namespace printing
