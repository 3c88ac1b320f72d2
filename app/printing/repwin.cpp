/*
 * Turns report lines into placed items on pages measured in twips and hands those pages to a
 * window at the end. printline draws a row through printLineForm and place, then checks the row
 * limit; newPage adds the next page and, when asked, its heading through startReport. The layout
 * pages, the captions, currlines_ and repeatRows_ share one page index and must grow together.
 * Alongside the pages, collline gathers the same rows as text with their printer codes, for draft
 * output. Fields that shape the page are set before startReport, and endrepo comes last, passing
 * the shared GraphicReport to repwinView.
 */
#include "app/printing/repwin.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QPageSize>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "app/core/ProgramValues.h"
#include "app/core/Settings.h"
#include "app/core/TextUtilities.h"
#include "app/core/frmDetailError.h"
#include "app/masters/HookRegistry.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/repwinView.h"
#include "platform/barcode/Barcode.h"
#include "platform/base/NumberText.h"
#include "platform/report/PlacedText.h"
#include "platform/ui/ProgramPrinter.h"
#include "platform/ui/Prompter.h"

namespace printing {

namespace {

const QString kContinued = QStringLiteral("                Continued to Next Page.... ");

// Rounding comes before the test for zero, so a setting of "0.3" also gives the fallback. A
// negative number is passed through as it is.
int settingLines(const char* code, int fallback) {
    const QString text = core::GetSetting(QString::fromLatin1(code)).trimmed();
    const std::optional<double> n = base::parseNumber(text);
    const int v = n ? int(base::roundHalfEven(*n)) : 0;
    return v == 0 ? fallback : v;
}

}  // namespace

// Starts from the sheet and only grows. On a sheet of 15840 twips, row 65 begins at 65 x 240 + 100
// = 15700 and adds nothing, while row 66 begins at 15940 and stretches the page to its bottom edge
// plus kRowOffset. `page` must be an existing index.
int GraphicReport::pageHeight(int page) const {
    // Only what begins below the sheet makes it taller: a row the sheet's edge cuts
    // is cut on paper too.
    int bottom = layout.pageHeight;
    for (const report::PlacedItem& item : layout.pages[size_t(page)].items)
        if (item.rect.top() >= layout.pageHeight)
            bottom = std::max(bottom, item.rect.bottom() + 1 + repwin::kRowOffset);
    return bottom;
}

int GraphicReport::tallestPage() const {
    int tallest = layout.pageHeight;
    for (int page = 0; page < layout.pageCount(); ++page)
        tallest = std::max(tallest, pageHeight(page));
    return tallest;
}

// Runs before the caller can set any field, so what depends on the caller, such as the paper size
// and the first repeat row, is settled later in startReport.
repwin::repwin() {
    numcopies = 1;
    chagePrinterPaperSize = -1;
    chagePrinterOrientation = -1;
    Rflines = -1;
    breakpage = true;
    skippage = true;
    RFexist = false;
    PrintPgFTOnLastPage = false;
    ISPRINTERPAGELEN = false;
    PRINTERPAGELEN = 0;
    bottommargin = 2;
    // The window's own defaults: 65 rows (also for 0, blank or not a number) and
    // one blank row at the top.
    pglen = settingLines("synolpp", 65);
    const QString top = core::GetSetting(QStringLiteral("sytop"), QStringLiteral("1"));
    sytop = int(base::roundHalfEven(core::ToDbl(base::Value(top))));
    // The number of blanks printLineForm puts before every line.
    syleft = int(base::roundHalfEven(
        core::ToDbl(base::Value(core::GetSetting(QStringLiteral("syleft"), QStringLiteral("0"))))));
    pageno = 1;
    // Templates read "pageno" on the first page as on every later one.
    changecollitem(QStringLiteral("pageno"), QString::number(pageno));
    currline = 1;
    // 8 x 11 inches at 1440 twips to the inch, until startReport puts the printer's paper here.
    report_->layout.pageWidth = 11520;
    report_->layout.pageHeight = 15840;
    report_->layout.pages.emplace_back();
    report_->captions.emplace_back();
    // Rows count from 1, so the first row lies at 240 + 100 = 340 twips. repeatRows_ already has
    // its entry for this page from its initializer.
    currlines_.push_back(1);
    pageNoindontbreakpage = 1;
}

repwin::~repwin() {
    // A report dropped before endrepo leaves no copy of the logo behind.
    if (!logoCopy_.isEmpty()) QFile::remove(logoCopy_);
}

QString repwin::captionFor(int pageNumber) const {
    const QString first = repline[0].trimmed();
    if (!first.isEmpty())
        return QStringLiteral("Report for ") + first + QStringLiteral(" Pageno (") +
               QString::number(pageNumber) + QLatin1Char(')');
    return QStringLiteral("Report..........  Pageno (") + QString::number(pageNumber) +
           QLatin1Char(')');
}

// The printer's default paper is taken first, then the asked size, then the orientation. A4 is
// defined as 210 x 297 mm and gives 11906 x 16838 twips; Letter, 8.5 x 11 inches, gives 12240 x
// 15840.
QSize repwin::pageSizeFor(const QString& printer, int paperSize, int orientation) {
    QSize twips(11520, 15840);
    if (printer.isEmpty()) return twips;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    if (info.isNull()) return twips;
    // The paper of this report's jobs only: the printer's own settings stay.
    QPageSize paper = info.defaultPageSize();
    if (paperSize > 0) {
        // A number Qt does not know becomes a custom size, which is not valid, so the printer's
        // default paper stays.
        const QPageSize asked(QPageSize::id(paperSize));
        if (asked.isValid()) paper = asked;
    }
    if (paper.isValid()) {
        // From the size as the paper is defined (millimetres for A4, inches for
        // Letter), not from a rounded conversion.
        const QSizeF defined = paper.definitionSize();
        double perUnit = 0;
        switch (paper.definitionUnits()) {
            case QPageSize::Millimeter:
                perUnit = 1440.0 / 25.4;
                break;
            case QPageSize::Inch:
                perUnit = 1440.0;
                break;
            case QPageSize::Point:
                perUnit = 20.0;
                break;
            default:
                break;
        }
        // sizePoints is in whole points, so this way is coarser; it serves only units without a
        // factor above.
        twips = perUnit > 0 ? QSize(int(base::roundHalfEven(defined.width() * perUnit)),
                                    int(base::roundHalfEven(defined.height() * perUnit)))
                            : paper.sizePoints() * 20;
    }
    // Turns the sheet only when its shape contradicts the orientation asked. Any value other than
    // 1 or 2 leaves it as the paper is defined.
    if ((orientation == 2 && twips.width() < twips.height()) ||
        (orientation == 1 && twips.width() > twips.height()))
        twips.transpose();
    return twips;
}

// Also called by newPage for the heading of later pages. The sheet is measured only while the
// first page is still empty, so a paper size or orientation set after rows are drawn no longer
// changes the layout.
bool repwin::startReport() {
    if (currentPage_ == 0 && currlines_[0] == 1) {
        // Loading the first page: it takes the size of the printer's paper, that of
        // the printer it will print on.
        std::optional<RolePrinting> on;
        // The role has to be set up before effectiveName is asked, and it is held only to the end
        // of this block.
        if (printerRole) on.emplace(*printerRole);
        const QSize page = pageSizeFor(ui::ProgramPrinter::effectiveName(), chagePrinterPaperSize,
                                       chagePrinterOrientation);
        report_->layout.pageWidth = page.width();
        report_->layout.pageHeight = page.height();
    }
    // The repeat row of the first page starts where the caller set it.
    if (currentPage_ == 0 && currlines_[0] == 1) repeatRows_[0] = RepeatLineToStartAfter;
    report_->captions[size_t(currentPage_)] = captionFor(pageno);
    Printhead(currentPage_);
    return true;
}

void repwin::printheaderpart() {
    report_->captions[size_t(currentPage_)] = captionFor(pageno);
    Printhead(currentPage_);
}

QString repwin::calldynfunc(const QString& ipstr) {
    return EvalPrinterTemplate(ipstr, valcoll, &templateNotices);
}

void repwin::setpagelen(int cglen) {
    SETPRINTERPAGELEN(cglen);
    setpglen = true;
    pglen = cglen;
}

// A size outside 6 to 20 is ignored and the earlier one stays, so passing 0 does not bring back
// the sizes given by the callers.
void repwin::setReportFontSize(int size) {
    if (size >= 6 && size <= 20) definedfontsize = size;
}

// The codes are meant for a text printer and would show as stray characters in the window. Only
// the placed text is stripped; collline keeps them.
QString repwin::replacesplchar(const QString& ntxt) {
    QString s = ntxt;
    for (int slot : {14, 15, 12, 13, 16, 17, 18, 26, 27, 19, 20, 21, 22, 23, 24, 25})
        s.remove(PrinterCode(slot));
    return s;
}

// Adds one run of text to the page. `right`, when given, receives the run's right edge, where the
// next run of the same row has to start.
void repwin::place(int page, const QString& text, int left, int top, int size, bool bold,
                   bool underline, int* right) {
    report::FontSpec font;
    font.name = QStringLiteral("Courier New");
    font.size = size;
    font.bold = bold || isEveryThinginBold;
    font.underline = underline;
    // The double-height command ESC w n of the large-print codes is in no slot of
    // its own: it is taken out with the others, so no control byte reaches a label.
    static const QRegularExpression doubleHeight(QStringLiteral("\x1bw."),
                                                 QRegularExpression::DotMatchesEverythingOption);
    // Underlined text loses its padding, the syleft blanks included, so the rule does not run
    // under blanks and the text starts at `left` itself.
    const QString shown = replacesplchar(underline ? text.trimmed() : text).remove(doubleHeight);
    report::PlacedItem item = report::placedText(shown, font, QPoint(left, top));
    if (right) *right = left + item.rect.width();
    auto& items = report_->layout.pages[size_t(page)].items;
    if (repeatLineCollectionatPageBreak) {
        // The same text once more on the repeat row, at the same left and size.
        report::PlacedItem copy = item;
        // With the repeat row at 30 the copy lies at 30 x 240 + 100 = 7300 twips. It must be taken
        // before the original is moved into the list.
        copy.rect.moveTop(repeatRows_[size_t(page)] * kRowPitch + kRowOffset);
        items.push_back(std::move(item));
        items.push_back(std::move(copy));
    } else {
        items.push_back(std::move(item));
    }
}

// Prepares the text, adds it to collline, draws it and moves the page's row on by one. It does not
// look at the page limit; that is printline's work, so headings, footers and filler rows can be
// drawn here without starting another page break.
void repwin::printLineForm(int page, QString txt, bool fbold, int fsz, bool undrline, bool calldyn,
                           bool callfline, bool mainHeaderLine) {
    int lineSize = fsz;
    if (!mainHeaderLine && definedfontsize > 0) lineSize = definedfontsize;
    // A line with this mark is blanked but still takes up its row.
    if (txt.contains(QLatin1String("@#"))) txt.clear();
    txt.remove(QStringLiteral("\r\n"));
    // The order matters: the template is filled in first, FormatHeaderLine then sees the finished
    // text, and the left margin goes on last so that it is no part of either.
    if (calldyn || setdynamicprin) txt = calldynfunc(txt);
    if (callfline) txt = FormatHeaderLine(base::Value(txt));
    txt = core::Spaces(syleft) + txt;
    QString prefix;
    if (ISPRINTERPAGELEN) {
        // ESC C n sets the page length of a text printer in lines. It goes into collline only,
        // ahead of the first line drawn after the length was set, and the flag is cleared so that
        // it is sent once.
        prefix = QString(QChar(27)) + QLatin1Char('C') + QChar(PRINTERPAGELEN);
        ISPRINTERPAGELEN = false;
    }
    report_->collline.append(prefix + txt);

    int& row = currlines_[size_t(page)];
    const int top = row * kRowPitch + kRowOffset;
    const QString boldOn = PrinterCode(14), boldOff = PrinterCode(15);
    const QChar so(14), dc4(20), si(15);
    // A bold line, or one with neither the bold-on code nor SO, is placed as a single run; place
    // strips whatever codes are left in it. A condensed code alone therefore does not change the
    // size in the window.
    if (fbold || !(txt.contains(boldOn) || txt.contains(so))) {
        place(page, txt, kLeft, top, lineSize, fbold, undrline, nullptr);
    } else {
        // Runs end at a code; the code that ends a run sets its weight, and once
        // enlarged or condensed the rest of the line stays so.
        QString run;
        // Example: AB, bold on, CD, bold off, EF. Bold on ends AB, which is placed light; bold off
        // ends CD, which is placed bold; EF is left over and placed light after the loop.
        bool enlarged = false, condensed = false, drawn = false, bold = false;
        int left = kLeft;
        for (qsizetype i = 0; i < txt.size(); ++i) {
            bool ends = false;
            int skip = 0;
            bold = false;
            const QChar c = txt.at(i);
            // The bold codes are compared as two characters, and `skip` steps over the second one
            // so that it does not start the next run.
            if (txt.mid(i, 2) == boldOn) {
                ends = true;
                skip = 1;
            } else if (c == so) {
                ends = true;
                enlarged = true;
            } else if (c == dc4) {
                ends = true;
                bold = true;
                enlarged = true;
            } else if (txt.mid(i, 2) == boldOff) {
                ends = true;
                bold = true;
                skip = 1;
            } else if (c == si) {
                // Does not end the run. The run it stands in is condensed as a whole, and the
                // character itself is stripped later by place.
                condensed = true;
            }
            if (!ends) {
                run += c;
                continue;
            }
            if (!run.isEmpty()) {
                // The flags are read after the ending code has set them, so a run ended by SO or
                // DC4 is already enlarged. If both flags are set, condensed wins for the first run
                // drawn and enlarged for the later ones.
                const int size = !drawn ? (condensed  ? 7
                                           : enlarged ? 18
                                                      : lineSize)
                                        : (enlarged    ? 18
                                           : condensed ? 7
                                                       : lineSize);
                place(page, run, left, top, size, bold, undrline, &left);
                drawn = true;
            }
            i += skip;
            run.clear();
        }
        // The rest of the line goes down even when it is empty, so a line that ends in a code
        // still closes with an item. Enlarged text is 16 points here, not 18, and the condensed
        // flag is not used.
        place(page, run, left, top, enlarged ? 16 : lineSize, bold, undrline, nullptr);
    }
    ++row;
    // The repeat row moves down with every row drawn, so successive repeated lines do not land on
    // each other.
    ++repeatRows_[size_t(page)];
    // currline mirrors the current page only; drawing on another page must leave it alone.
    if (page == currentPage_) currline = row;
}

void repwin::printGLineForm(int page, int nochar, int x1, int y1, int x2, int y2) {
    report::PlacedItem item;
    item.kind = report::PlacedItem::Kind::Line;
    item.name = QStringLiteral("Line0");
    item.colour = Qt::black;
    item.thickness = 15;  // one screen pixel
    if (nochar == 0) {
        item.line = QLine(x1, y1, x2, y2);
    } else {
        // Under the row drawn last: from its first text's left to its last's right.
        const int top = (currlines_[size_t(page)] - 1) * kRowPitch + kRowOffset;
        // currlines_ holds the next free row, so with 6 there the row searched is 5, at 5 x 240 +
        // 100 = 1300 twips. -1 stands for no text found yet.
        int left = -1, right = -1, bottom = -1;
        for (const report::PlacedItem& it : report_->layout.pages[size_t(page)].items) {
            if (it.kind != report::PlacedItem::Kind::Text || it.rect.top() != top) continue;
            left = left < 0 ? it.rect.left() : std::min(left, it.rect.left());
            right = std::max(right, it.rect.left() + it.rect.width());
            bottom = std::max(bottom, it.rect.top() + it.rect.height());
        }
        // Without text on that row there is nothing to measure, and no line is added.
        if (left < 0) return;
        item.line = QLine(left, bottom + 10, right, bottom + 10);
    }
    // pageHeight reads the rect of every item, so a ruled line needs one too.
    item.rect = QRect(item.line.p1(), item.line.p2()).normalized();
    report_->layout.pages[size_t(page)].items.push_back(std::move(item));
}

// Draws the line first and checks the limit afterwards, so the page breaks as soon as its last row
// is filled, not when the next line arrives. A form feed draws no row and breaks without printing
// the footer.
void repwin::printline(const QString& txt, bool fbold, int fsz, bool undrline, bool prinifempty,
                       bool startnxtrep) {
    const bool formFeed = txt == QString(QChar(12));
    bool breakMark = formFeed;
    // A form feed counts as white space for trimmed(), so it is dropped here as well when
    // prinifempty is false.
    if (!prinifempty && txt.trimmed().isEmpty()) return;
    if (!formFeed) printLineForm(currentPage_, txt, fbold, fsz, undrline);
    const int c = reqContinuedtoNextPAge ? 1 : 0;
    const int row = currlines_[size_t(currentPage_)];
    // With pglen 65, a footer of 3 rows and a bottom margin of 2 the limit is 60: once row 60 is
    // drawn the next row is 61 and the page ends. The continued line lowers the limit to 59 and
    // then takes row 60 itself.
    const int limit =
        haspagefooter ? pglen - pagefooterlines - bottommargin - c : pglen - bottommargin - c;
    if (!formFeed && breakpage && row > limit) {
        if (reqContinuedtoNextPAge)
            printLineForm(currentPage_, kContinued, true,
                          definedfontsize > 0 ? definedfontsize : 7);
        if (haspagefooter) printPageFooter(currentPage_);
        breakMark = true;
    }
    if (breakMark && dontissuePagebreakinbetweenPAges) breakMark = keepTogether(formFeed);
    if (breakMark) newPage(startnxtrep);
}

// Returns true when a new window page is needed after all. With pglen 65 and room for 200 rows, a
// second printed page (130 rows) and a third (195) still fit; a fourth (260) does not, so the
// window page breaks.
bool repwin::keepTogether(bool formFeed) {
    // Several printed pages of pglen rows on one window page, up to
    // maxNoLinesinPageforNotBreak rows: a printed page is filled with blank rows
    // instead of breaking, as long as the next one still fits.
    const int p = pageNoindontbreakpage;
    const int row = currlines_[size_t(currentPage_)];
    if (row >= maxNoLinesinPageforNotBreak) return true;
    if (!formFeed && row < pglen * p) return false;
    if ((p + 1) * pglen > maxNoLinesinPageforNotBreak) return true;
    // Fills up to and including the last row of the printed page, so the next one starts at row
    // pglen x p + 1, for instance 66. printline would check the limit again on each blank row.
    for (int r = row; r <= pglen * p; ++r) printLineForm(currentPage_, QString());
    ++pageNoindontbreakpage;
    if (!formFeed) Printhead(currentPage_);
    return false;
}

// The row is not advanced, so the next printline writes on the same row. Nothing is added to
// collline, which leaves the barcode out of the draft text.
void repwin::printBarcode(const QString& barcap, double rightininches, double) {
    QString why;
    const QImage picture = barcode::render(barcap, barcodeSymbology, 2, 40, &why);
    if (picture.isNull())
        throw base::Error(5,
                          QStringLiteral("Barcode of \"") + barcap + QStringLiteral("\": ") + why);
    report::PlacedItem item;
    item.kind = report::PlacedItem::Kind::Picture;
    item.name = QStringLiteral("Image1");
    item.rect = QRect(int(base::roundHalfEven(rightininches * 1440)),
                      currlines_[size_t(currentPage_)] * kRowPitch + kRowOffset, 2200, kRowPitch);
    item.picture = picture;
    item.pictureHeight = kRowPitch;
    report_->layout.pages[size_t(currentPage_)].items.push_back(std::move(item));
}

// Logs and shows the failure but does not throw, so the report goes on without the picture.
void repwin::pictureError(const QString& message, const QString& why) {
    core::LogError(message + why, true);
    ui::msgBox(message + why);
    core::ShowErrorDetails(why, QString(), nullptr);
}

void repwin::placePicture(int page, const char* name, const QImage& picture, const QRect& rect) {
    report::PlacedItem item;
    item.kind = report::PlacedItem::Kind::Picture;
    item.name = QLatin1String(name);
    item.rect = rect;
    item.picture = picture;
    item.pictureHeight = rect.height();
    report_->layout.pages[size_t(page)].items.push_back(std::move(item));
}

// Replaces any earlier logo: its copy and image go first, so an empty path or a failed load leaves
// the report without one. With isLogo false the logo is drawn on the current page only.
void repwin::SetLogoDetails(double logoleft, double logotop, double logoht, double logowd,
                            const QString& path, bool isLogo) {
    isLogowithReport = isLogo;
    // From here on these fields hold twips whatever their names say: 1.5 inches become 2160.
    logo_LeftinInches = logoleft * 1440;
    logo_TopinInches = logotop * 1440;
    logo_widthinInches = logowd * 1440;
    logo_Height_inInches = logoht * 1440;
    logo_picture_path = path;
    if (!logoCopy_.isEmpty()) QFile::remove(logoCopy_);
    logoCopy_.clear();
    logo_ = QImage();
    // The window's own copy: what endrepo deletes is never the laboratory's file.
    if (!path.trimmed().isEmpty() && QFileInfo(path).isFile()) {
        // The suffix is kept because QImage takes it as a hint to the format.
        QTemporaryFile copy(
            QDir(QDir::tempPath())
                .filePath(QStringLiteral("corv-logo-XXXXXX.") + QFileInfo(path).suffix()));
        // The copy has to outlive this local object; from here on the file must be removed by
        // hand, also on failure.
        copy.setAutoRemove(false);
        QFile original(path);
        if (!copy.open() || !original.open(QIODevice::ReadOnly) ||
            copy.write(original.readAll()) < 0) {
            const QString why = original.isOpen() ? copy.errorString() : original.errorString();
            if (!copy.fileName().isEmpty()) QFile::remove(copy.fileName());
            pictureError(QStringLiteral("Error while showing Logo "), why);
        } else {
            logoCopy_ = copy.fileName();
            // Closed before loading, so that everything written has reached the file.
            copy.close();
            logo_.load(logoCopy_);
            if (logo_.isNull())
                pictureError(QStringLiteral("Error while showing Logo "),
                             QStringLiteral("Invalid picture"));
        }
    }
    showLogoonForm(currentPage_);
}

void repwin::showLogoonForm(int page) {
    // A logo file that is not there leaves its place on the page empty.
    if (logo_.isNull()) return;
    placePicture(page, "IMAGELOGO", logo_,
                 QRect(int(base::roundHalfEven(logo_LeftinInches)),
                       int(base::roundHalfEven(logo_TopinInches)),
                       int(base::roundHalfEven(logo_widthinInches)),
                       int(base::roundHalfEven(logo_Height_inInches))));
}

// Printhead calls this for each heading, so the file is read anew each time. A missing file is
// passed over silently, while one that cannot be read as a picture is reported every time.
void repwin::showIMAGEADDPHOTO(int page) {
    if (!QFileInfo(photofilename).isFile()) return;
    QImage photo(photofilename);
    if (photo.isNull()) {
        pictureError(QStringLiteral("Error while showing Logo "),
                     QStringLiteral("Invalid picture"));
        return;
    }
    placePicture(page, "IMAGEADDPHOTO", photo, QRect(photoLeft, phototop, photowidth, photoheight));
}

// When the removal fails the name is kept, so the destructor tries once more. The pages are not
// affected, as they hold the image and not the file.
void repwin::deleteFile() {
    if (logoCopy_.isEmpty()) return;
    QFile copy(logoCopy_);
    if (copy.exists() && !copy.remove()) {
        pictureError(QStringLiteral("Error while cleaning logo "), copy.errorString());
        return;
    }
    logoCopy_.clear();
}

// Adds one entry to each of the per-page lists and makes the new page current before anything is
// drawn on it. With startnxtrep false the page gets no heading, and its caption stays empty.
void repwin::newPage(bool startnxtrep) {
    report_->collline.append(QString(QChar(12)));
    report_->layout.pages.emplace_back();
    report_->captions.emplace_back();
    currlines_.push_back(1);
    repeatRows_.push_back(RepeatLineToStartAfter);
    currentPage_ = int(currlines_.size()) - 1;
    // pageno is the number shown in captions and templates; currentPage_ is the index into the
    // lists and counts from 0.
    ++pageno;
    currline = 1;
    pageNoindontbreakpage = 1;
    if (isLogowithReport) showLogoonForm(currentPage_);
    // Must come before startReport, whose heading lines may show the page number.
    changecollitem(QStringLiteral("PAGENO"), QString::number(pageno));
    if (startnxtrep) startReport();
    // A page hook runs only when a function of that name was registered.
    if (!newpgcoll.trimmed().isEmpty()) {
        masters::HookArgs args;
        if (!masters::HookRegistry::globalfn().call(newpgcoll, args)) {
            // Kept for the whole run of the program and compared in lower case, so a missing hook
            // is logged once per name and not on every page.
            static QSet<QString> logged;
            if (!logged.contains(newpgcoll.trimmed().toLower())) {
                logged.insert(newpgcoll.trimmed().toLower());
                core::LogError(QStringLiteral("No page hook is registered as ") + newpgcoll, true);
            }
        }
    }
}

// Draws top to bottom: the blank top rows, the program's heading, the custom heading, the report
// lines. Each takes rows from the page, so a longer heading leaves fewer for the report.
void repwin::Printhead(int page) {
    for (int i = 0; i < sytop; ++i) printLineForm(page, QString());
    if (PRINHEADER) {
        int firstWidth = 60, otherWidth = 78;
        if (centreForHeaderCharacters != 0) {
            otherWidth = centreForHeaderCharacters;
            // Keeps the proportion of the default widths, 60 to 78, because the first line is
            // printed larger: a width of 100 gives 77 for it.
            firstWidth = int(base::roundHalfEven(centreForHeaderCharacters * 60.0 / 78.0));
        }
        // Also overrides a width worked out from centreForHeaderCharacters.
        if (definedfontsize > 0) firstWidth = 78;
        const auto& heading = core::programValues().ReportHeaderLines;
        printLineForm(page, core::CentreJustify(base::Value(heading[0]), firstWidth), true, 12,
                      false, false, false, true);
        for (int i = 1; i < 4; ++i)
            printLineForm(page, core::CentreJustify(base::Value(heading[size_t(i)]), otherWidth));
    }
    if (customhead)
        for (const QString& line : custhd)  // all 25 lines, on every page
            if (!line.trimmed().isEmpty()) printLineForm(page, line, false, 10, false, true, true);
    // Shared by repline and Collrepheader, so one blank row is set before the first line that has
    // text, and none when all are blank.
    bool first = true;
    const auto reportLine = [&](const QString& line) {
        if (line.trimmed().isEmpty()) return;
        if (first) printLineForm(page, QString());
        first = false;
        printLineForm(page, line, false, 10, false, true);
    };
    for (const QString& line : repline) reportLine(line);
    if (Collrepheader)
        for (const QString& line : *Collrepheader) reportLine(line);
    // The photograph sits at its own fixed place and moves no row.
    if (!photofilename.trimmed().isEmpty()) showIMAGEADDPHOTO(page);
}

// Blank footer lines take no row, so the footer can be shorter than pagefooterlines.
void repwin::printPageFooter(int page) {
    for (const QString& line : pgft)
        if (!line.trimmed().isEmpty()) printLineForm(page, line, false, 10, false, true);
}

// Closes the last page and gives the pages to a new window; every path here returns true.
bool repwin::endrepo(bool printreportatend) {
    if (isLogowithReport) deleteFile();
    if (PrintPgFTOnLastPage && (haspagefooter || RFexist)) {
        // With pglen 65, pagefooterlines 3, bottommargin 2 and no continued line, blank rows are
        // added until the next row is 60, where the footer starts. A page already past that row
        // gets no footer here.
        const int footerLine = pglen - pagefooterlines - bottommargin;
        if (currlines_[size_t(currentPage_)] <= footerLine) {
            while (currlines_[size_t(currentPage_)] < footerLine)
                printline(QString(), false, 10, false, true, true);
            printPageFooter(currentPage_);
        }
    }
    // The form feed ejects the sheet after a draft print; two empty lines leave the paper where it
    // is, so a following print can continue on it.
    if (skippage)
        report_->collline.append(QString(QChar(12)));
    else
        report_->collline << QString() << QString();
    QWidget* main = nullptr;
    // The last visible main window found becomes the parent; with none the view has no parent.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible()) main = w;
    // Copied into the shared report because the window can still need them after this printer is
    // gone.
    report_->reportType = REPORTTYPE;
    report_->reportKey = REPORTKEY;
    report_->printerRole = printerRole;
    view_ = new repwinView(report_, numcopies, main);
    if (printreportatend) {
        view_->show();
        view_->prntall_Click();
        return true;
    }
    if (showDosView) {
        // The text alone: once its preview is closed, the pages close as by Exit.
        view_->cmdDraftPrev_Click();
        view_->close();
        return true;
    }
    view_->show();
    return true;
}

}  // namespace printing
