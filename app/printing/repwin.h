#pragma once
#include <QImage>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "app/printing/PagePrinter.h"
#include "app/printing/repwinView.h"
#include "platform/barcode/Barcode.h"
#include "platform/report/Layout.h"

namespace printing {

class repwinView;

// The pages of a previewed report, shared by the page printer that fills them and
// the window that shows them after endrepo.
struct GraphicReport {
    report::Layout layout;
    std::vector<QString> captions;  // one window title per page
    QStringList collline;           // the report as text-printer lines, for draft output
    QString reportType, reportKey;  // for the print hooks
    // Why the pages may be looked at but not printed, exported or mailed; empty
    // when they may.
    QString outputRefused;
    // Run each time the pages leave the window (printed, drafted, written to a
    // PDF file, mailed): the report marks its tests printed.
    std::function<void()> whenOutput;
    // The printer the pages print on: that of this kind of print (receipts,
    // reports), else the program's printer.
    std::optional<PrinterRole> printerRole;

    // A page is a sheet tall, or taller when its rows reach further down (a long
    // page length, or printed pages kept together on one window page).
    int pageHeight(int page) const;
    int tallestPage() const;
};

// The graphic page printer: every report line becomes text runs on a page of a
// report::Layout (twips; row r at r x 240 + 100, left 600), cut at the bold and
// double-width codes into runs of their own size and weight; pages break by
// rows with the page heading and footer of every page. endrepo shows the pages
// in one window (repwinView), which stays open after the printer is gone.
class repwin : public PagePrinter {
public:
    repwin();
    ~repwin() override;
    repwin(const repwin&) = delete;
    repwin& operator=(const repwin&) = delete;

    // Fields of the page window alone.
    int definedfontsize = 0;
    int numcopies = 1;
    bool showDosView = false;
    bool setpglen = false;
    QString newpgcoll;
    // The laboratory logo on every page and the patient photograph under the
    // heading, in twips.
    bool isLogowithReport = false;
    double logo_LeftinInches = 0, logo_TopinInches = 0, logo_widthinInches = 0,
           logo_Height_inInches = 0;
    QString logo_picture_path;
    int photoLeft = 0, phototop = 0, photowidth = 0, photoheight = 0;
    QString photofilename;

    bool startReport() override;
    void printline(const QString& txt) override { printline(txt, false); }
    void printline(const QString& txt, bool fbold, int fsz = 10, bool undrline = false,
                   bool prinifempty = true, bool startnxtrep = true);
    void Printhead() override { Printhead(currentPage_); }
    void Printhead(int page);
    void printPageFooter() override { printPageFooter(currentPage_); }
    void printPageFooter(int page);
    [[nodiscard]] bool endrepo(bool printreportatend = false) override;
    void printheaderpart() override;
    QString calldynfunc(const QString& ipstr) override;
    void setpagelen(int cglen) override;
    void setReportFontSize(int size);
    void setPrintableLines(int synlpp) override {
        setpglen = true;
        pglen = synlpp;
    }
    std::optional<int> getcurrform() const override { return currentPage_; }
    // The symbology of the window's barcodes: Code 128 unless the caller sets
    // another of the barcode control's.
    barcode::Symbology barcodeSymbology = barcode::Symbology::Code128;
    // A barcode picture of the value on the row being filled, `rightininches`
    // from the left, 2200 twips wide and one row tall; the width given is not used.
    // Throws base::Error for a value the symbology cannot hold.
    void printBarcode(const QString& barcap, double rightininches, double barwidth) override;
    // The logo at the place given in inches, on this page and every later one. The
    // window works from a copy of the file of its own, which endrepo deletes; the
    // file given is never changed.
    void SetLogoDetails(double logoleft, double logotop, double logoht, double logowd,
                        const QString& path, bool isLogo = true) override;
    void showLogoonForm() { showLogoonForm(currentPage_); }
    void showLogoonForm(int page);
    // The photograph of photofilename on the page, when that file is there.
    void showIMAGEADDPHOTO(int page);
    // Deletes the window's own copy of the logo.
    void deleteFile();
    // The file the logo is drawn from: the window's own copy ("" when none).
    QString logoCopy() const { return logoCopy_; }

    // One line drawn on a page, its row advanced.
    void printLineForm(int page, QString txt, bool fbold = false, int fsz = 10,
                       bool undrline = false, bool calldyn = false, bool callfline = false,
                       bool mainHeaderLine = false);
    // A ruled line on the page being filled (printGLine) or on a page: from
    // (x1, y1) to (x2, y2) in twips, or with `nochar` other than 0 under the text of
    // the row drawn last, 10 twips below it. Ruled lines are shown, not printed
    // and not in the PDF.
    void printGLine(int nochar, int x1, int y1, int x2, int y2) {
        printGLineForm(currentPage_, nochar, x1, y1, x2, y2);
    }
    void printGLineForm(int page, int nochar, int x1, int y1, int x2, int y2);
    // The text of a run without the printer codes.
    static QString replacesplchar(const QString& ntxt);
    // The size of the window's pages in twips: the printer's paper, in the paper
    // size (a Windows paper number, as the callers give it) and orientation (1
    // portrait, 2 landscape) the report asks for, on the printer's default where it
    // asks nothing (-1); 8 x 11 inches without a printer.
    static QSize pageSizeFor(const QString& printer, int paperSize, int orientation);

    // The window title of a page: "Report for <line 1>  Pageno (n)".
    QString captionFor(int pageNumber) const;

    const std::shared_ptr<GraphicReport>& pages() const { return report_; }
    int currentPage() const { return currentPage_; }
    // The window showing the pages once endrepo has run (nullptr before).
    repwinView* view() const { return view_; }

    static constexpr int kRowPitch = 240;
    static constexpr int kRowOffset = 100;
    static constexpr int kLeft = 600;

private:
    void newPage(bool startnxtrep);
    void place(int page, const QString& text, int left, int top, int size, bool bold,
               bool underline, int* right);

    std::shared_ptr<GraphicReport> report_ = std::make_shared<GraphicReport>();
    bool keepTogether(bool formFeed);
    void placePicture(int page, const char* name, const QImage& picture, const QRect& rect);
    void pictureError(const QString& message, const QString& why);

    QString logoCopy_;
    QImage logo_;

    std::vector<int> currlines_;      // the next row of every page
    std::vector<int> repeatRows_{0};  // the repeat row of every page
    int currentPage_ = 0;
    QPointer<repwinView> view_;  // gone once the pages are closed
};

}  // namespace printing
