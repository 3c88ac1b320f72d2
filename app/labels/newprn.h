#pragma once
#include <QByteArray>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "LabelLayout.h"
#include "newlprn.h"

class QLabel;
class QPushButton;
class QStackedWidget;

namespace labels {

// The label preview: one window that swaps its pages. The job is laid out by the
// same plan as the print (PlanLabelPages), so the preview shows the labels the
// printer gets; a page's controls are built when the page is first reached and kept
// until the window closes. Text items are cut at their cell's edges, barcodes are
// drawn as the print draws them. Printing a page sends the same page as the engine's
// print (LabelPagePdf), one job a page.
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

    // 0-based page shown, and pages built so far.
    int pageShown() const { return shown_; }
    int pagesBuilt() const { return int(built_.size()); }
    int pageCount() const;
    // The text items' labels of the page shown, in the order they were placed.
    QList<QLabel*> captions() const;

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
    void searchText(const QString& text);

private:
    void buildPage(int index);
    void showPage(int index);
    bool printPage(int index);
    bool printerInstalled();

    LabelJob job_;
    std::vector<LabelPagePlan> plan_;
    QStackedWidget* pages_;
    std::vector<QWidget*> built_;
    int shown_ = 0;
    // The label printer's dots an inch, asked once a printer is known.
    int dpi_ = 0;
};

// Opens the preview window of the job, modeless, deleted when closed.
newprn* ShowLabelPreview(const LabelJob& job);

}  // namespace labels
