#pragma once
#include <QJsonArray>
#include <QWidget>
#include <memory>

#include "PreviewPage.h"

class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace printing {

class PreviewCanvas;

// The tabular report preview: one window holding the chain of a job's pages. A
// page is built when it is first shown ("&Next"), or every page at once when the
// job asks for it (calculateonpreview); Back and Next then only show pages.
//
// Controls: Frame1 with Command1 "&Print Page", Command5 "Print &All", cmddraft
// "&Dos Printing", Command9 "PDF", cmdcustrep "Setting", Command6 "&Show Printer",
// Command7 "&Fonts", Command8 "&Fonts" (the width factor), srch "&Search", Command4
// "&Back", Command2 "&Next", Command3 "E&xit"; the key hints Labelquit and
// Labelhlp; the page itself, pageCanvas, inside scrPage.
class testform : public QWidget {
    Q_OBJECT
public:
    // Takes the job (its recordset copied: the window outlives the caller's) and
    // builds the first page; show() it, or print every page with PrintAllPages.
    explicit testform(RenderJob job, QWidget* parent = nullptr);
    ~testform() override;

    // The chain: pages built so far, the one shown (1-based).
    int pageCount() const { return int(job_->pages.size()); }
    int currentPage() const { return current_ + 1; }
    const PreviewPage& page(int number) const { return job_->pages[size_t(number - 1)]; }
    const report::Layout& layout() const { return job_->layout; }
    // The page's items in twips, as report::Layout::dumpPage gives them.
    QJsonArray dumpPage(int number) const { return job_->layout.dumpPage(number - 1); }
    bool isReportCompleted() const { return job_->complete(); }
    // The page's size in twips.
    QSize pageTwips() const { return {int(job_->layout.pageWidth), int(job_->layout.pageHeight)}; }
    // The page's label of an index, nullptr when the page has none.
    const PreviewLabel* label(int pageNumber, int index) const;
    QColor labelColour(int pageNumber, int index) const;

    // The commands, under the names the window's buttons run.
    void command1_Click();  // print this page
    void PrintAllPages();
    // Prints the window's image (its inner area as shown, the buttons hidden), scaled
    // onto the printable area, as one document; the page's marks are cleared first.
    void Command11_Click();
    void Command2_Click();  // next page
    void Command4_Click();  // previous page
    void Command3_Click();  // end the report
    void cmdDraft_Click();
    void Command9_Click();
    void cmdcustrep_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void srch_Click();
    void Label0_Click(int index);
    void Label0_DblClick(int index);

    // Draws the chosen pages (1-based) on a printer the caller set up, as one job,
    // with the job's orientation and paper size on that printer only. Labels that
    // hold a caption print black.
    report::OutputResult printOn(QPrinter& printer, const std::vector<int>& pages);
    // The window's image on a printer the caller set up (Command11_Click's print).
    report::OutputResult printImageOn(QPrinter& printer);

    // The page shown is scrolled by the window's keys; the offset in twips.
    QPoint scrollTwips() const;
    PreviewCanvas* canvas() const { return canvas_; }

signals:
    void pageShown(int page);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void showPageAt(int index);
    bool buildNext();
    void buildAll();
    // Every page built, then the change applied to each of them.
    void walk(const std::function<void(int page)>& change);
    void relayPage(int page);
    void endReport();
    bool printWithRetry(const std::vector<int>& pages);
    ReportJob handOverJob() const;
    void scrollBy(int dxTwips, int dyTwips);

    std::unique_ptr<PreviewJob> job_;
    db::Recordset rs_;
    int current_ = 0;
    bool ended_ = false;
    QWidget* frame_;
    QLabel *labelquit_, *labelhlp_;
    QScrollArea* scroll_;
    PreviewCanvas* canvas_;
};

// The page of a preview on screen: draws the shown page of the window's layout,
// a click marks a label blue, a double click gives it a border (on screen only).
class PreviewCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PreviewCanvas(QWidget* parent = nullptr);
    void setPage(const report::Layout* layout, int page, const PreviewPage* model);
    double pixelsPerTwip() const;
    // The label index under a point of the canvas, -1 for none.
    int labelAt(QPoint pixels) const;
    QSize sizeHint() const override;

signals:
    void labelClicked(int index);
    void labelDoubleClicked(int index);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    const report::Layout* layout_ = nullptr;
    const PreviewPage* model_ = nullptr;
    int page_ = 0;
};

}  // namespace printing
