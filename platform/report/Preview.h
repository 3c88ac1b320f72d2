#pragma once
#include <QDialog>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace report {

class Report;
class Layout;

namespace detail {
class PageCanvas;
}

// Shows a report's laid-out pages one at a time, at a zoom (100 % at open: one
// inch of paper is 96 pixels), with first, previous, next and last page buttons.
// Keys: Home, Page Up, Page Down, End move through the pages; Ctrl++ and Ctrl+-
// zoom. It draws the report's one layout, the pages printing and PDF give.
//
// Controls: cmdFirstPage, cmdPreviousPage, cmdNextPage, cmdLastPage, lblPage,
// cboZoom, and the page itself, pageCanvas, inside scrPages.
class ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    // Lays the report out (once; the report keeps its layout) and shows page 1.
    // The report must outlive the viewer or be replaced first.
    void setReport(Report* report);
    Report* report() const { return report_; }

    int pageCount() const;
    int currentPage() const { return page_; }  // 1-based, 0 without a report
    void showPage(int page);
    void firstPage() { showPage(1); }
    void previousPage() { showPage(page_ - 1); }
    void nextPage() { showPage(page_ + 1); }
    void lastPage() { showPage(pageCount()); }

    int zoom() const { return zoom_; }  // percent
    void setZoom(int percent);
    // Zooms so that the page's width, or the whole page, fits the view.
    void fitWidth();
    void fitPage();

    // Where the page is drawn inside pageCanvas, in pixels.
    QRect pageArea() const;

signals:
    void pageChanged(int page);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void zoomChosen();

    Report* report_ = nullptr;
    int page_ = 0;
    int zoom_ = 100;
    QPushButton *first_, *previous_, *next_, *last_;
    QLabel* pageLabel_;
    QComboBox* zoomBox_;
    QScrollArea* scroll_;
    detail::PageCanvas* canvas_;
};

// A window of its own around the viewer, for documents that are only previewed,
// printed and exported: "&Print" (F2) asks for the printer through the prompter,
// "Export P&DF" asks for the file, "&Close" (Esc) closes. A failed output is shown
// once, through the prompter.
//
// Controls: the viewer (CRViewer1), cmdPrint, cmdExportPdf, cmdClose.
class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit PreviewWindow(Report* report, QWidget* parent = nullptr);

    ReportViewer* viewer() const { return viewer_; }
    // The outputs the buttons run; true when the output was made.
    bool print();
    bool exportToPdf();
    // Whether the report was printed from this window.
    bool printed() const { return printed_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Report* report_;
    ReportViewer* viewer_;
    bool printed_ = false;
};

}  // namespace report
