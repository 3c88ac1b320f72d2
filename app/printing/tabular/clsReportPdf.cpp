/*
 * Lays report rows out on PDF pages, lowering y_ from the top and starting a new page near the
 * bottom. startReport opens the file and prints the first page header at once, so the header
 * bands, margins and rule line must be set before it. printReportRow then takes the rows, and
 * endReport closes the page and the file. Each page break prints the header again from the bands
 * as they stand at that moment. Header rows go through printReportRow too, and inHeader_ keeps
 * them from starting a page themselves.
 */
#include "clsReportPdf.h"

#include <QRegularExpression>
#include <cfenv>
#include <cmath>
#include <vector>

#include "platform/base/Error.h"
#include "platform/base/ProgramFolder.h"

namespace printing {

namespace {

// Rounds a half to the even neighbour: 27.5 gives 28 and 26.5 gives 26. nearbyint follows the
// current rounding mode, so the mode is set for this one call and then put back.
int halfEven(double v) {
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(saved);
    return int(r);
}

const QString arial = QStringLiteral("FontArial");
const QString arialBold = QStringLiteral("FontArialBold");

}  // namespace

void clsReportPdf::setPageHeight(double height) {
    pageHeight_ = halfEven(height);
}

void clsReportPdf::setPagewidth(double width) {
    pageWidth_ = halfEven(width);
}

void clsReportPdf::setStandardPageHeight() {
    pageHeight_ = halfEven(27.5);
}

// Sizes 0 and 1 overwrite what setPageHeight and setPagewidth stored; other values use the stored
// numbers.
void clsReportPdf::setPapersize() {
    if (reportPageSize == 0) {
        pdf_->setPaperSize(PaperA4);
        pdf_->setOrientation(0);
        pageHeight_ = 28;
        pageWidth_ = 20;
    } else if (reportPageSize == 1) {
        pdf_->setOrientation(0);
        pdf_->setPaperHeight(20.0f);
        pdf_->setPaperWidth(27.5f);
        pageHeight_ = 20;
        pageWidth_ = 28;
    } else {
        pdf_->setPaperHeight(float(pageHeight_));
        pdf_->setPaperWidth(float(pageWidth_));
    }
}

void clsReportPdf::startReport() {
    // The default path is kept, so a later report from the same object writes to the same file
    // unless setFile changes it.
    if (file_.isEmpty()) file_ = base::ProgramFolder::file(QStringLiteral("Report.pdf"));
    pdf_ = std::make_unique<clsPDFCreator>();
    if (clock_) pdf_->setClock(clock_);
    pdf_->setScaleMode(ScaleCentimetres);
    // Must run before y_ is worked out, as it settles pageHeight_: for A4 without a top margin, y_
    // starts at 28 - 0.4 = 27.6.
    setPapersize();
    // The top margin holds on every page, the first one too.
    y_ = float(pageHeight_) - lineHeight_ - topmargin;
    pdf_->setMargin(0);
    pdf_->setEncodeASCII85(true);
    QString name = file_;
    pdf_->InitPDFFile(name);
    // The fonts are loaded before printPageHeader draws its first text with them.
    pdf_->LoadFont(arial, QStringLiteral("Arial"), FontRegular);
    pdf_->LoadFont(arialBold, QStringLiteral("Arial"), FontBold);
    pdf_->LoadFont(QStringLiteral("FontCourierBold"), QStringLiteral("Courier New"), FontBold);
    pdf_->LoadFont(QStringLiteral("FontCourier"), QStringLiteral("Courier New"), FontRegular);
    pdf_->LoadFontStandard(QStringLiteral("Fnt4"), QStringLiteral("Courier New"), FontBoldItalic);
    printPageHeader();
}

// The caller sets y_ to the top of the page first; this method only moves down from there.
void clsReportPdf::printPageHeader() {
    inHeader_ = true;
    pageNo_ = pdf_->BeginPage();
    // Drawing the number leaves y_ alone, so the first heading row shares its line.
    pdf_->DrawText(float(pageWidth_ - 3), y_, QStringLiteral("Page No. %1").arg(pageNo_), arial, 8);
    for (PdfRow& row : collcompanyHeader) printReportRow(row);
    y_ -= 0.3f;
    for (PdfRow& row : collPageHeader) printReportRow(row);
    if (standLine) DrawLine(*standLine);
    for (PdfRow& row : collCaptionheader) printReportRow(row);
    if (standLine) DrawLine(*standLine);
    PrintGroupHeader();
    PrintSubGroupHeader();
    inHeader_ = false;
    // A page whose header leaves no room for one row would break for ever.
    if (y_ - 3 * lineHeight_ <= 0)
        throw base::Error(base::err::InvalidCall,
                          QStringLiteral("The report's heading does not fit on one page"));
}

void clsReportPdf::printPageFooter() {
    pdf_->EndPage();
}

QStringList clsReportPdf::pieces(const clsPDFcaptionDefinition& cell) const {
    if (!cell.m_wrap) return {cell.m_text};
    // "\r\n" stands first in the pattern, so the pair makes one break and not an empty line in
    // between.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    const bool broken =
        cell.m_text.contains(QLatin1Char('\n')) || cell.m_text.contains(QLatin1Char('\r'));
    QStringList out;
    for (const QString& line : broken ? cell.m_text.split(breaks) : QStringList{cell.m_text}) {
        const int n = cell.m_lengthinchar;
        // Without a piece length the line stays whole, which also avoids dividing by zero below.
        if (n <= 0) {
            out << line;
            continue;
        }
        // Rounds up: 25 characters in pieces of 10 give 3, the last padded with five spaces. An
        // empty line gives 0, raised to 1, so it still takes up its height.
        const int count = qMax(1, int((line.size() + n - 1) / n));
        for (int p = 0; p < count; ++p)
            out << line.mid(p * n, n).leftJustified(n, QLatin1Char(' '));
    }
    return out;
}

// Works in two passes: the first cuts the texts and finds the tallest cell, the second draws. The
// texts are trimmed in place, so the caller's row changes.
void clsReportPdf::printReportRow(PdfRow& row) {
    // A row that would reach below the bottom starts the next page first (unless it
    // is part of the page header, which must stay on its page).
    int tallest = 1;
    std::vector<QStringList> cellPieces;
    cellPieces.reserve(row.size());
    for (clsPDFcaptionDefinition& cell : row) {
        cell.m_text = cell.m_text.trimmed();
        // An unwrapped cell is its one text, drawn as it stands.
        cellPieces.push_back(cell.m_wrap ? pieces(cell) : QStringList());
        tallest = qMax(tallest, int(cellPieces.back().size()));
    }
    // A row of four lines needs y_ of at least 3 * 0.4 + 0.4 = 1.6, or it moves to the next page.
    // A row of one line is not tested, because the check after the previous row has left room for
    // it.
    if (!inHeader_ && tallest > 1 && y_ - float(tallest - 1) * lineHeight_ < lineHeight_) {
        printPageFooter();
        y_ = float(pageHeight_) - lineHeight_ - topmargin;
        printPageHeader();
    }
    float lowest = y_;
    for (size_t c = 0; c < row.size(); ++c) {
        const clsPDFcaptionDefinition& cell = row[c];
        float cellY = y_;
        const QString& font = cell.m_isbold ? arialBold : arial;
        // For a cell at 2 with width 3 and a text 1 wide, right alignment gives 4 and centring
        // gives 3, before the left margin is added.
        auto xOf = [&](const QString& measured) {
            double x = cell.m_left;
            if (cell.m_align == 1)
                x = cell.m_left + cell.m_width - pdf_->length(measured, font, cell.m_fontsize);
            else if (cell.m_align == 2)
                x = cell.m_left +
                    (cell.m_width - pdf_->length(measured, font, cell.m_fontsize)) / 2;
            return float(x) + leftMargin;
        };
        if (!cell.m_wrap) {
            pdf_->DrawText(xOf(cell.m_text), cellY, cell.m_text, font, cell.m_fontsize);
            continue;
        }
        for (const QString& piece : cellPieces[c]) {
            // Right alignment measures without the padding, whose spaces would otherwise hold the
            // visible text away from the right edge.
            const float x = xOf(cell.m_align == 1 ? piece.trimmed() : piece);
            pdf_->DrawText(x, cellY, piece, font, cell.m_fontsize);
            cellY -= lineHeight_;
            lowest = qMin(lowest, cellY);
        }
    }
    // Unwrapped cells do not lower this value, so a row made only of them, or an empty row, moves
    // down by one line here.
    if (lowest == y_) lowest -= lineHeight_;
    y_ = lowest;
    // Breaks once no more than three line heights, about 1.2, are left below the row.
    if (!inHeader_ && y_ - 3 * lineHeight_ <= 0) {
        printPageFooter();
        y_ = float(pageHeight_) - lineHeight_ - topmargin;
        printPageHeader();
    }
}

void clsReportPdf::DrawLine(const clsPDFcaptionDefinition& line) {
    pdf_->MoveTo(line.m_lineleft + leftMargin, y_);
    pdf_->LineTo(line.m_lineWidth + leftMargin, y_, PathStroke);
    y_ -= 0.3f;
}

void clsReportPdf::PrintGroupHeader() {
    // An unset header prints nothing; one that is set but empty still prints the rule line.
    if (!collGrpHeader) return;
    if (!collGrpHeader->empty()) printReportRow(*collGrpHeader);
    if (standLine) DrawLine(*standLine);
}

void clsReportPdf::PrintSubGroupHeader() {
    if (!collSubGrpHeader) return;
    if (!collSubGrpHeader->empty()) printReportRow(*collSubGrpHeader);
    if (standLine) DrawLine(*standLine);
}

void clsReportPdf::endReport() {
    printPageFooter();
    pdf_->ClosePDFFile();
    // The creator is gone after this, so nothing can be drawn until startReport makes a new one.
    pdf_.reset();
}

}  // namespace printing
