#pragma once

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
    class RowLines {
    public:
        // Empties the row for the next record; the lines' texts keep their room.
        void reset(size_t columns) {
            if (columns != columns_) {
                cells_.clear();
                set_.clear();
                columns_ = columns;
            }
            used_ = 0;
        }
        // Line l (from 1) of the column, made when first written.
        QString& at(int l, size_t column) {
            while (used_ < l) {
                if (int(cells_.size()) == used_) {
                    cells_.emplace_back(columns_);
                    set_.emplace_back(columns_, false);
                } else {
                    set_[size_t(used_)].assign(columns_, false);
                }
                ++used_;
            }
            set_[size_t(l - 1)][column] = true;
            return cells_[size_t(l - 1)][column];
        }
        bool has(int l, size_t column) const { return l <= used_ && set_[size_t(l - 1)][column]; }
        int lines() const { return qMax(1, used_); }

    private:
        size_t columns_ = 0;
        int used_ = 0;
        std::vector<std::vector<QString>> cells_;
        std::vector<std::vector<bool>> set_;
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
    std::vector<bool> padsLines_;         // per column of the current row
    std::vector<labelTot*> totals_;       // per column, its totals when it is totalled
    std::vector<QString> strippedCodes_;  // the printer codes a text cell loses
    QString codeStarts_;                  // their first characters, and the bold code's
    QString boldOn_, boldOff_;
    std::vector<CellTextCache> cellTexts_;  // per column of numbers or dates
    std::vector<bool> looksUp_;             // per column: shows a master's value
    std::vector<double> amounts_;           // per column of numbers: the row's number
    RowLines row_;
    QString line_;
    int totalWidth_ = 0;
    bool condensed_ = false;
    bool summary_ = false;
    int serial_ = 0;
    QString ntmptable_;
    QString groupField_, subField_, subValue_;
};

}  // namespace printing
