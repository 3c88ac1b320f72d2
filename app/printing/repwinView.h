#pragma once
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class QPushButton;
class QScrollArea;
class zvTextBox;

namespace printing {

struct GraphicReport;
class RolePrinting;

// The window of a previewed report: one page at a time, drawn by the report
// engine's page renderer, with Back and Next; Exit and Esc close the report.
class repwinView : public QWidget {
    Q_OBJECT
public:
    repwinView(std::shared_ptr<GraphicReport> report, int copies, QWidget* parent = nullptr);

    int page() const { return page_; }
    int pageCount() const;
    void showPage(int page);
    void Command2_Click();  // Next
    void Command4_Click();  // Back
    // "Show Printers": the printer dialog; the printer chosen there becomes the
    // program's printer, or, for a kind of print with a printer of its own
    // (receipts, reports), the printer of this window's prints.
    void Command6_Click();
    void cmdDraftPrev_Click();
    // This page on the program's printer, once per copy in the copies box (none
    // below 1), each copy a job of its own; a failure may be tried again.
    void command1_Click();
    // This page once, when the print hooks allow it; throws base::Error when the
    // printer refuses the job.
    void PrintCurrentForm();
    // Every page as by Print Page with its own copies (more than one holds for
    // the pages after it), then the window closes.
    void prntall_Click();
    // Every collected line once as plain text, to the port or file the print
    // options name, or through the spooler; the pages stay open.
    void cmdDraft_Click();
    // Writes "Report.pdf" in the program folder, its fonts in it, and says where
    // before opening it, or hands it to the mail window; the file's path ("" when
    // it could not be written, which is said).
    QString convertToPDF(bool forMail);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // While it lives, the program's printer is the one this window prints on: the
    // printer of the report's kind, or the one Show Printers chose for it.
    std::unique_ptr<RolePrinting> printingOn() const;
    // Whether the program's printer can print pages; says why not.
    bool printerTakesPages();
    // False when the print hooks refused the page (said).
    bool printOnce(const QByteArray& page);
    // True, once said, when the report may not leave the window.
    bool outputRefused();
    // The report's own work once its pages left (GraphicReport::whenOutput).
    void leftTheWindow();
    void scrollBy(int twipsAcross, int twipsDown);
    // The copies box as a whole number of copies, halves to even; 0 below 1.
    int copiesAsked() const;
    static int copiesOf(const QString& text);
    std::vector<QString> pageCopies_;  // each page's copies box
    bool windowKey(QKeyEvent* event);
    QScrollArea* scroll_;
    std::shared_ptr<GraphicReport> report_;
    QWidget* canvas_;
    QWidget* Frame1_;
    QPushButton* next_;
    QPushButton* back_;
    zvTextBox* copies_;
    int page_ = 0;
    QString chosenPrinter_;  // Show Printers' choice for a report of a printer role
};

}  // namespace printing
