#pragma once
#include <QByteArray>
#include <QString>
#include <QWidget>
#include <deque>
#include <functional>
#include <vector>

#include "LabelPageView.h"
#include "newlprn.h"

class QPushButton;
class QScrollArea;

namespace labels {

// The label preview: one window that swaps its pages. The job is laid out by the
// same plan as the print (PlanJobPages) and its pages' marks by the same routine
// (LabelPageMarks), so the preview shows the labels the printer gets; a page's marks
// are made when the page is first reached and kept until the window closes, and the
// one page widget paints the marks of the page shown. Text items are cut at their
// cell's edges, barcodes are drawn as the print draws them. Printing a page sends
// the same page as the engine's print (LabelPagePdf), one job a page. The window is
// the page's size, within the screen's free area; a larger page scrolls.
class newprn : public QWidget {
    Q_OBJECT
public:
    explicit newprn(LabelJob job, QWidget* parent = nullptr);
    ~newprn() override;

    QWidget* Frame1;
    QPushButton* Command4;  // previous page
    QPushButton* Command2;  // next page
    QPushButton* Command1;  // print this page
    QPushButton* Command5;  // print all pages
    QPushButton* Command3;  // close
    QPushButton* Command6;  // printer dialog

    // Where a printed page goes: by default a PDF job on the program's printer.
    std::function<bool(const QByteArray& pdf, QString* error)> sendPage;
    // The installed printers; the system's list by default.
    std::function<QStringList()> installedPrinters;

    LabelPageView* page;  // the page shown
    QScrollArea* pageArea;

    // 0-based page shown, and pages built so far.
    int pageShown() const { return shown_; }
    int pagesBuilt() const { return int(built_.size()); }
    int pageCount() const;
    // The marks of the page shown, in drawing order, and its texts alone.
    const std::vector<LabelMark>& marks() const;
    std::vector<const LabelMark*> captions() const;

    void Command2_Click();
    void Command4_Click();
    // Prints the page shown; false when nothing reached the printer.
    bool command1_Click();
    // Prints every page from the first, then closes the preview.
    void Command5_Click();
    void Command3_Click();
    void Command6_Click();
    // Marks red every caption holding `text` (without regard to case) on every page,
    // building the pages not yet reached; an empty text marks every caption.
    // Printing a page turns its captions black again.
    void searchText(const QString& text);

private:
    void buildPage(int index);
    void showPage(int index);
    bool printPage(int index);
    bool printerReady();
    void fitToScreen();
    int printerDpi();

    LabelJob job_;
    std::vector<LabelPagePlan> plan_;
    // The marks of each page reached; a deque, so the page widget's pointer to a
    // page stays good as pages are added.
    std::deque<std::vector<LabelMark>> built_;
    std::vector<bool> told_;  // its barcode problems logged
    int shown_ = 0;
    // The label printer's dots an inch, asked of its queue when first needed (a
    // page painted or printed) and again after the printer button.
    int dpi_ = 0;
};

// Opens the preview window of the job, modeless, deleted when closed.
newprn* ShowLabelPreview(const LabelJob& job);

}  // namespace labels
