#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

#include "app/printing/PrinterRoles.h"
#include "app/printing/ReportTemplate.h"
#include "platform/base/Collection.h"
#include "platform/base/Error.h"

namespace printing {

// A member that the page printer in hand does not have, asked for by a caller
// written for the other kind (error 438, as a call by name would fail).
class MemberNotFound : public base::Error {
public:
    explicit MemberNotFound(const QString& member);
};

// setrepheader's 33 heading lines and the collection of further lines, in the
// order the system passes them (the collection comes before line 33).
struct ReportHeading {
    std::array<QString, 33> lines;  // repline1 .. repline33
    std::optional<QStringList> colladdheader;

    ReportHeading() = default;
    // The first lines in order; the others empty.
    ReportHeading(std::initializer_list<QString> first);
};

// setpagefooter's arguments: the twelve footer lines (Line1 .. Line12), and
// whether they are a report footer of RepFtLines reserved lines.
struct PageFooterLines {
    int pgftlines = 0;  // not used: the count is worked out from the lines
    std::array<QString, 12> lines;
    bool IsReportFooter = false;
    int RepFtLines = -1;
};

// The line-at-a-time output of every text report: receipts, slips, the text-mode
// lab report and the tabular text reports hand their lines one by one to a page
// printer, which counts them into pages, prints the heading and footer of every
// page and delivers the report. Two kinds: the text page printer (printclass), which
// writes the lines with their printer codes to a port, a file or the spooler, and
// the page window (repwin), which lays them out on pages for preview, printing and
// PDF. Callers written for both use only the members here; a member one kind lacks
// throws MemberNotFound there.
class PagePrinter {
public:
    virtual ~PagePrinter() = default;

    // Fields both kinds have, by the system's names (flags as bool).
    QString REPORTTYPE;
    QString REPORTKEY;
    std::shared_ptr<base::Collection> valcoll = std::make_shared<base::Collection>();
    bool setdynamicprin = false;
    bool breakpage = true;
    bool haspagefooter = false;
    int pagefooterlines = 0;
    std::array<QString, 12> pgft;  // pgft1 .. pgft12
    std::optional<QStringList> Collrepheader;
    bool ISPRINTERPAGELEN = false;
    int PRINTERPAGELEN = 0;
    int bottommargin = 2;
    int centreForHeaderCharacters = 0;
    int chagePrinterOrientation = 0;
    int chagePrinterPaperSize = 0;
    bool skippage = true;
    int skipline = 4;
    int pglen = 72;
    int syleft = 0;
    int sytop = 0;
    bool PRINHEADER = true;
    bool customhead = false;
    std::array<QString, 33> repline;  // repline1 .. repline33
    std::array<QString, 25> custhd;   // custhd1 .. custhd25
    int pageno = 1;
    int currline = 1;
    bool PrintPgFTOnLastPage = false;
    bool RFexist = false;
    int Rflines = -1;
    bool dontissuePagebreakinbetweenPAges = false;
    int pageNoindontbreakpage = 0;
    int maxNoLinesinPageforNotBreak = 0;
    bool isEveryThinginBold = false;
    bool reqContinuedtoNextPAge = false;
    bool repeatLineCollectionatPageBreak = false;
    QStringList LineCollectionToRepeat;
    int RepeatLineToStartAfter = 0;
    // What the report's templates have reported, once per report.
    TemplateNotices templateNotices;
    // The printer Printer Configuration names for this kind of print (receipts,
    // reports), which the print goes to (RolePrinting); none: the program's printer.
    std::optional<PrinterRole> printerRole;

    // Opens the output and prints the first page heading. False when the user
    // abandoned the print: later lines are dropped and endrepo returns false.
    virtual bool startReport() = 0;
    // One report line with paging, as a caller that passes the line alone gets it.
    virtual void printline(const QString& line) = 0;
    virtual void Printhead() = 0;
    virtual void printPageFooter() = 0;
    // Finishes and delivers the report. False when nothing reached a printer or a
    // file (cancelled, no such printer, a failure: already shown), so a caller that
    // marks what it printed marks nothing.
    [[nodiscard]] virtual bool endrepo(bool printreportatend = false) = 0;
    virtual void printheaderpart() = 0;
    virtual QString calldynfunc(const QString& ipstr) = 0;
    // The text page printer only.
    virtual void setpageno(int pgn);

    void setdontissuePagebreakinbetweenPAges(bool optval) {
        dontissuePagebreakinbetweenPAges = optval;
    }
    void RequireContinuedtoNextPage() { reqContinuedtoNextPAge = true; }
    void setBreakpage(bool breakPageonPagechange = true) { breakpage = breakPageonPagechange; }
    void setrepheader(const ReportHeading& heading);
    // 1 to 32 set that line; any other number line 33.
    void setheaderLine(int lineno, const QString& linedesc);
    // 1 to 19 only; any other number changes nothing.
    void ReplaceHeaderLine(int lineno, const QString& strcaption);
    // Up to 25 lines; the others empty. customhead becomes true.
    void setcustheader(const QStringList& lines);
    void setpagefooter(const PageFooterLines& footer);
    virtual void setpagelen(int cglen);
    void setdynamic(bool isdyn) { setdynamicprin = isdyn; }
    // Stores the value under the key in valcoll, replacing an item of that key.
    void changecollitem(const QString& iname, const QString& ival);
    int getcurrline() const { return currline; }
    int getpageno() const { return pageno; }
    void SETPRINTERPAGELEN(int PRINTERPGLINES);
    virtual void setPrintableLines(int synlpp) { pglen = synlpp; }
    // The page being filled: none on the text printer; the page window's page
    // number from 0.
    virtual std::optional<int> getcurrform() const { return std::nullopt; }
    void setbottommargin(int bmargin) { bottommargin = bmargin; }
    virtual void printBarcode(const QString& barcap, double rightininches, double barwidth);
    virtual void SetLogoDetails(double logoleft, double logotop, double logoht, double logowd,
                                const QString& path, bool isLogo = true);
    void SetReportKeyandReportType(const QString& sReportKey, const QString& sReportType) {
        REPORTKEY = sReportKey;
        REPORTTYPE = sReportType;
    }
    void SetcentreForHeaderCharacters(int n) { centreForHeaderCharacters = n; }
    void SetPrintPaperSize(int intPaperSize) { chagePrinterPaperSize = intPaperSize; }
    void SetPrintPaperOrientation(int o) { chagePrinterOrientation = o; }

    // The page count when a printer page-length command is asked for: ESC C takes 1
    // to 127 lines, and any other byte would set a length in inches or nothing.
    static int PrinterPageLengthInRange(int lines);
};

}  // namespace printing
