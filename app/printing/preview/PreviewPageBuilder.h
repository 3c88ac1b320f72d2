#pragma once
#include "PreviewPage.h"

namespace printing {

// The load routine of one preview page: set-up, page header and captions, the
// record step with the grouped and ungrouped rows, the totals and the report
// footer, drawing through the page's label, line and band methods. One builder
// builds one page and is gone; what the next page continues from lives in the job.
class PreviewPageBuilder {
public:
    explicit PreviewPageBuilder(PreviewJob& job);
    void build();

    // The page's drawing methods, under the names the layout calls them by.
    void loadlabelt(int icount, double width, double height, double left, double top,
                    const QString& pcaption, int alignment, bool fontbold);
    void loadHEADlabelt(int icNt, double width, double height, double left, double top,
                        QString& caption);
    void loadnewlabel(const QString& lcap, int coun, double ht, double tp, double lft, bool fbold);
    int createnewlabel(int icNt, bool labfontbold, int labalign, bool highlightlabel,
                       double labelWidth);
    void createnewline(qint64 leftpos, qint64 toppos, qint64 ht);
    void crealineControl(qint64 lft, qint64 rt, qint64 tp, qint64 bott);
    void createShapeControl(qint64 lft, qint64 tp, qint64 wd, qint64 ht);
    void sethighlightvals(double& l, double& r, double& t, double& b, int icount);
    void printGroupHeaderLabel(int& icount, double& tppos, const QString& cap, qint64 currcontcount,
                               double& Y);
    bool printReportFooter(const QString& ftrline, double& tppos);
    QString calldynfunc(const QString& text);

    int labcount() const { return labcount_; }
    void setLabcount(int n) { labcount_ = n; }
    // Starts a page for the drawing methods alone (no header, no rows).
    void beginBarePage(qint64 windowWidth, qint64 windowHeight, qint64 reportWidth);

private:
    PreviewPage& page();
    std::vector<report::PlacedItem>& items();
    PreviewLabel& label(int index);
    report::PlacedItem& itemOf(const PreviewLabel& l);
    PreviewLabel& loadLabel(int index);
    void relay(PreviewLabel& l);
    void setLabel(PreviewLabel& l, double left, double top, double width, double height,
                  const QString& caption, int alignment, bool bold);
    bool roomFor(double line) const;

    void setUp();
    void header();
    QString mainGroupValue() const;
    QString subGroupValue() const;
    // The record loop; false when the page ended before the data did.
    void records();
    bool groupHeader();
    void row(bool grouped);
    void textCell(PreviewLabel& first, const prnclass& c, const base::Value& v, bool grouped,
                  double& rowBottom);
    // The totals of the group that ended, where the walk of the records left the
    // lines: its sub-group's, when the report has sub-groups, and the main group's
    // when it ended too; each row's caption once.
    void groupTotals(bool mainEnded, double captionWidth);
    bool groupFooters();
    bool lastFooters();
    void totalPair(const prnclass& c, double y, double captionWidth, const QString& caption,
                   bool drawCaption, double value, bool drcr, bool grand);
    void ruleAt(double y);
    // Whether a total row's caption may stand over its first amount (a first column
    // that is totalled): the row then takes a line more.
    bool totalsMayDrop() const;
    // Moves on past the line a dropped total row took.
    void endTotalsRow();

    PreviewJob& job_;
    RenderJob& r_;
    qint64 windowWidth_ = 11520, windowHeight_ = 15840;
    qint64 reportWidth_ = 0;
    int labcount_ = 1;
    double curline_ = 0;
    double extralines_ = 0;
    int maxextralines_ = 0;
    bool summary_ = false;
    double lh_ = 100000, rh_ = 0, th_ = 100000, bh_ = 0;
    qint64 ruleLeft_ = 0, ruleRight_ = 0, rowRight_ = 0;
    double lastBottom_ = 0;
    // Twips the amounts of the total row being drawn stand below its caption: 0, or
    // a line where the caption would cover the first amount.
    double totalsDrop_ = 0;
    bool firstRow_ = true, mainHeader_ = true, headerFlag_ = true;
    bool newGroup_ = false;  // the current record starts a group
    bool difference_ = false;
    qint32 recordCount_ = 0;
    qint64 rowWidth_ = 0;
    int groupLevel_ = 1;
};

}  // namespace printing
