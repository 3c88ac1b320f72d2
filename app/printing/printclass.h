#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "app/printing/PagePrinter.h"

namespace printing {

// What the print options dialog settles for a text print: where the text goes
// (through the spooler, or straight to a port or file), the pages, copies, the
// pause after each page and the 12-inch page length.
struct TextPrintOptions {
    QString filname = QStringLiteral("lpt1");
    bool alternatefile = false;
    bool printAll = true;
    int pageFrom = 0;
    int pageTo = 0;
    int copies = 1;
    bool confirmPage = false;
    bool pageLength12 = false;
};

// Asks where a text report goes; nothing when the user abandons the print. The
// program shows the print options dialog (fileName); tests may put another here.
using TextPrintOptionsAsker = std::function<std::optional<TextPrintOptions>()>;
TextPrintOptionsAsker& textPrintOptionsAsker();
// The same question for the page window's draft printing (fileName::askForDraft).
TextPrintOptionsAsker& draftPrintOptionsAsker();

// Shows the work file in the text preview window until it is closed.
using TextPreviewShower = std::function<void(const QString& workFile)>;
TextPreviewShower& textPreviewShower();

// The text page printer: every report line becomes one line of Windows-1252 text
// with its printer codes and CR LF, counted into pages with a heading and footer.
// The text goes to the work file "report.txt" (then spooled raw to the program's
// printer once per copy, or shown in the text preview; a print of a printerRole
// goes to that role's printer) or straight to a port or a
// named file. The output channel is one for the whole program: one text report is
// open at a time, and a printer dropped before endrepo closes it.
class printclass : public PagePrinter {
public:
    printclass();
    ~printclass() override;
    printclass(const printclass&) = delete;
    printclass& operator=(const printclass&) = delete;

    // Fields of the text page printer alone.
    bool printall = true;
    bool SHOWPREVONLY = false;
    bool INHEADERPRINT = false;
    int stpgno = 0;
    int enpageno = 0;
    bool confirmpage = false;
    bool alternatefile = false;
    int noOfCopies = 1;
    bool WRAPREPORT = true;
    QString EXTRALINE1;
    QString EXTRALINE2;

    bool startReport() override { return startReport(true, false); }
    bool startReport(bool printhd, bool showPrev = false);
    void printline(const QString& line) override { printline(line, true, false, false, false); }
    void printline(const QString& pri, bool pl, bool calldyn = false, bool insidefooter = false,
                   bool callfline = false);
    void Printhead() override;
    void printPageFooter() override;
    void printheaderpart() override;
    [[nodiscard]] bool endrepo(bool printreportatend = false) override;
    QString calldynfunc(const QString& ipstr) override;
    void setpageno(int pgn) override;

    // The work file of the spooler and the preview.
    static QString workFile();
    // The document name of the spooled jobs: the product code + "..Report".
    static QString documentName();
    // Where a port name ("lpt1", "lpt2", "lpt3", "prn") goes: the device the
    // setting sylpt<n> names; "" for any other name.
    static QString portDevice(const QString& name);
    // The file a typed name means: a port's device, or a name relative to the
    // program folder.
    static QString outputPathFor(const QString& name);
    // Whether a text report holds the program's text channel.
    static bool channelOpen();

    // Sends the bytes raw to the program's printer as `copies` jobs (one at least);
    // the failure shown (no printer at all in RolePrinting's words), false when
    // nothing printed.
    static bool spoolRaw(const QByteArray& bytes, int copies, const QString& title);

private:
    bool pageInRange() const;
    void write(const QString& text, bool lineEnd = true);
    void pageBreak();
    bool openOutput(const QString& path);
    void closeOutput();

    QString outputPath_;
    bool opened_ = false;
    bool abandoned_ = false;
    // From the options dialog to the delivered job: the printer of printerRole.
    std::unique_ptr<RolePrinting> rolePrinting_;
};

}  // namespace printing
