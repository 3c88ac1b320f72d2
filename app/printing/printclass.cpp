/*
 * Builds a text report line by line, counts lines to break pages, and sends the result to a
 * device, a file, or a work file that is then spooled raw or previewed. A report runs as
 * startReport, then printline for its body, then endrepo, which closes the output and delivers it.
 * Headings, body lines and footers all go through printline, whose flags and INHEADERPRINT keep a
 * heading or footer from starting a page break of its own. One file and buffer are shared by the
 * whole program, and the owner pointer decides which report may write to them. A page range holds
 * back only the writing: lines and pages are counted all the same.
 */
#include "app/printing/printclass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <string>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/ProgramValues.h"
#include "app/core/Settings.h"
#include "app/core/TextUtilities.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/ReportTemplate.h"
#include "app/printing/fileName.h"
#include "app/printing/frmDosEDit.h"
#include "platform/base/CodePage.h"
#include "platform/base/NumberText.h"
#include "platform/base/ProgramFolder.h"
#include "platform/print/RawPrint.h"
#include "platform/ui/ProgramPrinter.h"
#include "platform/ui/Prompter.h"

namespace printing {

namespace {

// The program's one text output channel.
struct TextChannel {
    QFile file;
    std::string buffer;
    // The report that opened the file. write and closeOutput compare it with themselves, so a
    // report that has lost the channel can neither write into nor close another report's output.
    const printclass* owner = nullptr;
};
TextChannel& channel() {
    static TextChannel c;
    return c;
}

// The buffer is emptied even when no file is open, so text left over from one report cannot run
// into the next one's file.
void flushChannel() {
    TextChannel& c = channel();
    if (!c.buffer.empty() && c.file.isOpen())
        c.file.write(c.buffer.data(), qint64(c.buffer.size()));
    c.buffer.clear();
}

int settingInteger(const char* code, const char* fallback) {
    return int(base::roundHalfEven(core::ToDbl(
        base::Value(core::GetSetting(QString::fromLatin1(code), QString::fromLatin1(fallback))))));
}

// printline compares its whole text with this string, so a caller that passes exactly this
// character ends the page instead of printing a line.
const QString kFormFeed = QString(QChar(12));

}  // namespace

// Returns a reference, so assigning to it replaces the question for later reports. With an empty
// asker startReport acts as if the user had cancelled.
TextPrintOptionsAsker& textPrintOptionsAsker() {
    static TextPrintOptionsAsker asker = &fileName::ask;
    return asker;
}

TextPrintOptionsAsker& draftPrintOptionsAsker() {
    static TextPrintOptionsAsker asker = &fileName::askForDraft;
    return asker;
}

// The default runs the preview modally, so endrepo does not go on until the window is closed.
TextPreviewShower& textPreviewShower() {
    static TextPreviewShower shower = [](const QString& workFile) {
        frmDosEDit preview;
        preview.FLNAME = workFile;
        preview.load();
        preview.exec();
    };
    return shower;
}

printclass::printclass() {
    noOfCopies = 1;
    RFexist = false;
    breakpage = true;
    Rflines = -1;
    bottommargin = 2;
    PrintPgFTOnLastPage = false;
    ISPRINTERPAGELEN = false;
    PRINTERPAGELEN = 0;
    alternatefile = false;
    printall = true;
    WRAPREPORT = true;
    confirmpage = false;
    skippage = true;
    skipline = 4;
    currline = 1;
    pglen = settingInteger("synolpp", "72");
    sytop = settingInteger("sytop", "0");
    syleft = settingInteger("syleft", "0");
    SHOWPREVONLY = false;
    pageno = 1;
    setpageno(1);
    PRINHEADER = true;
}

printclass::~printclass() {
    // A report left unfinished (an error on the caller's way) must not keep the
    // program's channel: the next text report would find it taken.
    if (opened_) closeOutput();
}

// One fixed name serves both the preview and the spooled report, and opening it truncates it, so
// it holds only the latest report.
QString printclass::workFile() {
    return base::ProgramFolder::file(QStringLiteral("report.txt"));
}

QString printclass::documentName() {
    return core::app().productCode + QStringLiteral("..Report");
}

// Maps a port name, in any case, to its device; other names give an empty string. For example
// "LPT2 " reads the setting sylpt2 and falls back to /dev/usb/lp1, as devices count from 0 and
// ports from 1.
QString printclass::portDevice(const QString& name) {
    const QString n = name.trimmed().toLower();
    int port = 0;
    if (n == QLatin1String("lpt1") || n == QLatin1String("prn"))
        port = 1;
    else if (n == QLatin1String("lpt2"))
        port = 2;
    else if (n == QLatin1String("lpt3"))
        port = 3;
    if (port == 0) return {};
    return core::GetSetting(QStringLiteral("sylpt%1").arg(port),
                            QStringLiteral("/dev/usb/lp%1").arg(port - 1))
        .trimmed();
}

// A relative name is placed in the program's folder, whatever the current directory is. A port
// whose device comes back empty is treated as a file name too.
QString printclass::outputPathFor(const QString& name) {
    const QString device = portDevice(name);
    if (!device.isEmpty()) return device;
    const QString typed = name.trimmed();
    if (QFileInfo(typed).isAbsolute()) return typed;
    return QDir(base::ProgramFolder::path()).filePath(typed);
}

bool printclass::channelOpen() {
    return channel().file.isOpen();
}

// The field and the "pageno" item must change together; printline and pageBreak keep the same pair
// in step when they advance the page.
void printclass::setpageno(int pgn) {
    pageno = pgn;
    changecollitem(QStringLiteral("pageno"), QString::number(pgn));
}

bool printclass::openOutput(const QString& path) {
    TextChannel& c = channel();
    if (c.file.isOpen()) {
        // Another report never finished: its channel is closed, and this report
        // asks again where it goes.
        flushChannel();
        // The earlier report still believes it is open, but with the owner cleared its later
        // writes are dropped. This call still fails; the next attempt finds the channel free.
        c.file.close();
        c.owner = nullptr;
        const QString text = QStringLiteral("File already open");
        core::LogError(text, true);
        ui::msgBox(QStringLiteral("NO FILE NAME ") + text);
        return false;
    }
    c.file.setFileName(path);
    if (!c.file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QString text = c.file.errorString();
        core::LogError(QStringLiteral("Text report output ") + path + QStringLiteral(": ") + text,
                       true);
        ui::msgBox(QStringLiteral("NO FILE NAME ") + text);
        return false;
    }
    // Ownership is taken only after the open has succeeded, so a failed open leaves the channel
    // free for the retry in startReport.
    c.owner = this;
    c.buffer.clear();
    opened_ = true;
    outputPath_ = path;
    return true;
}

void printclass::closeOutput() {
    TextChannel& c = channel();
    if (c.owner == this) {
        flushChannel();
        c.file.close();
        c.owner = nullptr;
    }
    opened_ = false;
}

// Repeats until an output opens, and returns false only when the options are abandoned. The role's
// printer is taken before the options are asked and is kept until endrepo, or released at once on
// abandoning.
bool printclass::startReport(bool printhd, bool showPrev) {
    abandoned_ = false;
    if (printerRole && !rolePrinting_) rolePrinting_ = std::make_unique<RolePrinting>(*printerRole);
    for (;;) {
        QString path;
        if (showPrev) {
            path = workFile();
            SHOWPREVONLY = true;
        } else {
            SHOWPREVONLY = false;
            std::optional<TextPrintOptions> options;
            if (textPrintOptionsAsker()) options = textPrintOptionsAsker()();
            if (!options) {
                abandoned_ = true;
                rolePrinting_.reset();
                return false;
            }
            path = outputPathFor(options->filname.isEmpty() ? QStringLiteral("lpt1")
                                                            : options->filname);
            // The report goes to the work file instead of the chosen path, and endrepo later
            // submits that file to the printer queue, once per copy.
            if (options->alternatefile) {
                path = workFile();
                alternatefile = true;
            }
            printall = options->printAll;
            if (!printall) {
                stpgno = options->pageFrom;
                enpageno = options->pageTo;
            }
            if (options->copies >= 1) noOfCopies = options->copies;
            confirmpage = options->confirmPage;
            // The setting is saved and the settings reloaded only when the answer differs from the
            // stored one.
            const QString stored = core::GetSetting(QStringLiteral("sypg12inch"));
            if (options->pageLength12) {
                if (!ISPRINTERPAGELEN) SETPRINTERPAGELEN(72);
                if (stored != QLatin1String("Y")) {
                    core::SaveSetting(QStringLiteral("sypg12inch"),
                                      base::Value(QStringLiteral("Y")));
                    core::LoadSettings();
                }
            } else if (stored != QLatin1String("N")) {
                core::SaveSetting(QStringLiteral("sypg12inch"), base::Value(QStringLiteral("N")));
                core::LoadSettings();
            }
        }
        if (openOutput(path)) break;
        // As a failed open does: the options are asked again, so the user may
        // pick another output or abandon the print.
        printhd = true;
        showPrev = false;
    }
    currline = 1;
    if (printhd) Printhead();
    return true;
}

// Both ends count: with pages 2 to 3 chosen, pages 1 and 4 are laid out and numbered but not
// written.
bool printclass::pageInRange() const {
    return printall || (stpgno <= pageno && pageno <= enpageno);
}

// Text is gathered in code page 1252 and reaches the file once 65536 bytes are waiting, or when
// the channel is closed.
void printclass::write(const QString& text, bool lineEnd) {
    TextChannel& c = channel();
    if (c.owner != this) return;
    base::CodePage::appendEncoded1252(text, c.buffer);
    if (lineEnd) c.buffer.append("\r\n", 2);
    if (c.buffer.size() >= (1u << 16)) flushChannel();
}

// Blank text is dropped unless pl is set, and a dropped line takes no place on the page. calldyn
// fills in template values, callfline applies the header formatting, and insidefooter stops the
// line from breaking the page. A lone form feed moves to the next page without printing a heading,
// unlike pageBreak.
void printclass::printline(const QString& pri, bool pl, bool calldyn, bool insidefooter,
                           bool callfline) {
    if (!opened_) return;
    const bool inRange = pageInRange();
    if (pri == kFormFeed) {
        AfterPrintDocumentHook(REPORTTYPE, REPORTKEY);
        if (inRange) write(kFormFeed);
        ++pageno;
        currline = 1;
        changecollitem(QStringLiteral("pageno"), QString::number(pageno));
        return;
    }
    QString line = pri;
    if (syleft > 0) line = core::Spaces(syleft) + line;
    if (!pl && line.trimmed().isEmpty()) return;
    if (calldyn || setdynamicprin) line = calldynfunc(line);
    if (callfline) line = FormatHeaderLine(base::Value(line));
    QString lengthCommand;
    // ESC C n sets the page length in lines on ESC/P printers. It goes out once, ahead of the
    // first line in range; pages outside the range leave it pending.
    if (ISPRINTERPAGELEN && inRange) {
        lengthCommand = QString(QChar(27)) + QLatin1Char('C') + QChar(PRINTERPAGELEN);
        ISPRINTERPAGELEN = false;
    }
    if (inRange) {
        // The text of a line holding "@#" is not written, yet the line still counts and still
        // carries a pending length command.
        if (line.contains(QLatin1String("@#")))
            write(lengthCommand);
        else
            write(lengthCommand + line);
    }
    ++currline;
    // A heading longer than a page would otherwise break the page it is being
    // printed on, and print itself again, without end.
    if (!breakpage || INHEADERPRINT || insidefooter) return;
    const int printable = pglen - bottommargin;
    if (haspagefooter) {
        if (currline <= printable - pagefooterlines) return;
        printPageFooter();
    } else if (currline <= printable) {
        return;
    }
    pageBreak();
}

// The form feed belongs to the page being left, so the range is tested before pageno moves on. The
// number and line count must be updated before Printhead, which prints the number and counts its
// own lines.
void printclass::pageBreak() {
    if (pageInRange()) {
        write(kFormFeed);
        if (confirmpage) ui::msgBox(QStringLiteral("Please insert next Page"));
    }
    ++pageno;
    currline = 1;
    changecollitem(QStringLiteral("pageno"), QString::number(pageno));
    Printhead();
}

bool printclass::endrepo(bool) {
    // The role's printer holds until the report is delivered (or previewed).
    const std::unique_ptr<RolePrinting> printing = std::move(rolePrinting_);
    if (!opened_) return false;
    // The filling below needs pl true, because a dropped blank line would not advance currline and
    // the loop would never end; insidefooter true keeps it from breaking the page.
    const int printable = pglen - bottommargin;
    // The last page's footer sits where every other page has it: on the lines
    // just above the bottom margin.
    if (PrintPgFTOnLastPage && (haspagefooter || RFexist) &&
        currline <= printable - pagefooterlines) {
        while (currline <= printable - pagefooterlines) printline(QString(), true, false, true);
        printPageFooter();
    }
    // The form feed is sent without a line end, which would otherwise move the paper one line
    // below the top of the new page.
    if (skippage)
        write(kFormFeed, false);
    else
        for (int i = 0; i < skipline; ++i) printline(QString());
    // Closing flushes the buffer, so it has to come before the work file is read for spooling or
    // shown in the preview.
    closeOutput();
    AfterPrintDocumentHook(REPORTTYPE, REPORTKEY);
    if (alternatefile) {
        QFile f(workFile());
        if (!f.open(QIODevice::ReadOnly)) {
            ui::msgBox(QStringLiteral("There is some error in Communicating with Printer. Please "
                                      "set the default printer to Print. Error Description ") +
                       f.errorString());
            return false;
        }
        return spoolRaw(f.readAll(), noOfCopies, documentName());
    }
    if (SHOWPREVONLY) {
        try {
            textPreviewShower()(workFile());
        } catch (const base::Error& e) {
            core::LogError(QStringLiteral("Text preview: ") + e.description(), true);
            ui::msgBox(QStringLiteral("There is some error in Communicating with Printer. Please "
                                      "set the default printer to Print. Error Description ") +
                       e.description());
            return false;
        }
        return true;
    }
    // The text went straight to the chosen device or file, so closing it has already delivered the
    // report.
    return true;
}

// Each copy is a separate job, and a count below 1 still prints one. A failure stops the loop, but
// copies already submitted stay in the queue.
bool printclass::spoolRaw(const QByteArray& bytes, int copies, const QString& title) {
    const QString queue = ui::ProgramPrinter::effectiveName();
    if (queue.isEmpty()) {
        ui::msgBox(RolePrinting::noPrinterMessage());
        return false;
    }
    for (int copy = 1; copy <= std::max(1, copies); ++copy) {
        const rawprint::Result r = rawprint::submitRaw(queue, title, bytes);
        if (r.status == rawprint::Status::NoSuchPrinter) {
            ui::msgBox(QStringLiteral("The Printer Name you typed wasn't recognized."));
            return false;
        }
        if (r.status != rawprint::Status::Done) {
            core::LogError(QStringLiteral("Raw print to ") + queue + QStringLiteral(": ") + r.error,
                           true);
            ui::msgBox(QStringLiteral("There is some error in Communicating with Printer. Please "
                                      "set the default printer to Print. Error Description ") +
                       r.error);
            return false;
        }
    }
    return true;
}

QString printclass::calldynfunc(const QString& ipstr) {
    return EvalPrinterTemplate(ipstr, valcoll, &templateNotices);
}

// Starts the line count again and prints the heading with the page number unchanged and no form
// feed.
void printclass::printheaderpart() {
    currline = 1;
    Printhead();
}

void printclass::Printhead() {
    INHEADERPRINT = true;
    for (int i = 0; i < sytop; ++i) printline(QString());
    if (customhead)
        for (const QString& line : custhd)
            if (!line.trimmed().isEmpty()) printline(line, true, true, false, true);
    if (PRINHEADER) {
        const auto& heading = core::programValues().ReportHeaderLines;
        // SO starts double-width printing on ESC/P printers, so 39 columns take the room of 78,
        // the width used for the later heading lines.
        const QString so(QChar(14));
        printline(so + core::CentreJustify(base::Value(heading[0]), 39) + so);
        printline(core::CentreJustify(base::Value(heading[1]), 75) + QLatin1Char(' ') +
                  QString::number(pageno));
        for (int i : {2, 3})
            if (!heading[size_t(i)].trimmed().isEmpty())
                printline(core::CentreJustify(base::Value(heading[size_t(i)]), 78));
    }
    // One blank line separates the report's own header lines from the heading above. It is printed
    // before the first line that has text, whichever list that comes from, and left out when there
    // is none.
    bool first = true;
    const auto reportLine = [&](const QString& line) {
        if (line.trimmed().isEmpty()) return;
        if (first) printline(QString());
        first = false;
        printline(line, true, true);
    };
    for (const QString& line : repline) reportLine(line);
    if (Collrepheader)
        for (const QString& line : *Collrepheader) reportLine(line);
    for (const QString* extra : {&EXTRALINE1, &EXTRALINE2})
        if (!extra->trimmed().isEmpty()) printline(*extra);
    INHEADERPRINT = false;
}

// insidefooter is true because these lines run past the limit that called for the footer, and each
// would otherwise start another break. Blank entries are skipped and take up none of the room
// reserved by pagefooterlines.
void printclass::printPageFooter() {
    for (const QString& line : pgft)
        if (!line.trimmed().isEmpty()) printline(line, true, true, true, false);
}

}  // namespace printing
