#pragma once
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "app/printing/pdf/clsPDFCreator.h"

namespace printing {

// One positioned cell of a PDF report row, or a rule line; lengths in centimetres.
struct clsPDFcaptionDefinition {
    QString m_fontname = QStringLiteral("Arial");  // measures the text for alignment
    qint16 m_fontsize = 9;
    bool m_isbold = false;
    qint32 m_align = 0;  // 0 left, 1 right, 2 centred (any other: left)
    QString m_text;
    double m_width = 0;
    bool m_wrap = false;
    qint16 m_lengthinchar = 0;  // characters per piece of a wrapped text
    double m_left = 0;
    float m_lineleft = 0;   // rule line: where it starts
    float m_lineWidth = 0;  // and where it ends (a position, not a length)
    float m_linethickness = 0;
    float m_linecolor = 0;
};

using PdfRow = std::vector<clsPDFcaptionDefinition>;
using PdfBand = std::vector<PdfRow>;

// The pages of a PDF report: the page size, the page header repeated on every page
// (page number, heading, titles, rules, captions, the current group headers), the
// rows and the page breaks. y runs upwards from the bottom edge, in centimetres.
class clsReportPdf {
public:
    PdfBand collPageHeader;
    PdfBand collcompanyHeader;
    PdfBand collCaptionheader;
    std::optional<PdfRow> collGrpHeader;
    std::optional<PdfRow> collSubGrpHeader;
    float topmargin = 0;
    float leftMargin = 0;
    int reportPageSize = 0;  // 0 A4 upright, 1 landscape, other: the size set
    std::optional<clsPDFcaptionDefinition> standLine;

    // Writes into the file (Report.pdf in the program folder unless told).
    void setFile(const QString& path) { file_ = path; }
    const QString& file() const { return file_; }
    // Fixes the document's date (tests).
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

    void startReport();
    void printPageHeader();
    void printPageFooter();
    void printReportRow(PdfRow& row);
    void DrawLine(const clsPDFcaptionDefinition& line);
    void setPageHeight(double height);
    void setPagewidth(double width);
    void setStandardPageHeight();
    void PrintGroupHeader();
    void PrintSubGroupHeader();
    // Ends the last page and puts the file in place; the caller opens or mails it.
    void endReport();

    int pageWidth() const { return pageWidth_; }
    int pageHeight() const { return pageHeight_; }
    float currentY() const { return y_; }
    int pageNumber() const { return pageNo_; }

private:
    void setPapersize();
    // The pieces a cell draws: one for an unwrapped cell.
    QStringList pieces(const clsPDFcaptionDefinition& cell) const;

    std::unique_ptr<clsPDFCreator> pdf_;
    std::function<QDateTime()> clock_;
    QString file_;
    int pageHeight_ = 28;
    int pageWidth_ = 20;
    float lineHeight_ = 0.4f;
    float y_ = 0;
    int pageNo_ = 0;
    bool inHeader_ = false;
};

}  // namespace printing
