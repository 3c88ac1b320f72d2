#pragma once
#include <optional>

#include "ReportCells.h"
#include "ReportJob.h"
#include "clsReportPdf.h"

namespace printing {

// The PDF report of a job: the page chosen by the columns' width, the columns side
// by side (0.18 cm a character, 0.5 cm apart), one row a record with group headers,
// sub-group and group totals, the grand total, the footer lines and the closing
// line, written into Report.pdf in the program folder and then opened or mailed.
class clsReportWriter {
public:
    explicit clsReportWriter(RenderJob job) : r_(std::move(job)) {}

    bool isformail = false;
    // Where the file goes (Report.pdf in the program folder unless told) and the
    // document's clock, for tests.
    QString file;
    std::function<QDateTime()> clock;

    // Writes the file and opens it (documentOpener) or hands it to the mail dialog.
    void generateReport();
    // The page layer after the run, for its geometry.
    const clsReportPdf& layer() const { return pdf_; }
    const ReportColumns& columns() const { return r_.Coll; }

    // The text with the text printer's markings removed: "@#" and the codes of
    // double strike, condensed and enlarged print (entries 14 to 18 and 26).
    static QString replacesplchar(QString text);

private:
    clsPDFcaptionDefinition createPdfCaption(double left, const QString& text, double width,
                                             int characters, int align, bool bold, bool wrap) const;
    bool chkGrpCondition();
    void PrintGroupHeader();
    void printGrp();
    void printSubGrp();
    void PrintGroupFooter();
    void printReportFooter();
    void totalRow(int level);
    PdfRow dataRow();
    QString numberText(const prnclass& c, const ColumnPlan& p, const base::Value& v,
                       bool drcr) const;

    RenderJob r_;
    clsReportPdf pdf_;
    std::vector<ColumnPlan> plans_;
    MasterLookups lookups_;
    std::vector<CellTextCache> cellTexts_;  // per column of numbers or dates
    std::vector<bool> looksUp_;             // per column: shows a master's value
    QString codeStarts_;                    // the first characters of the printer codes
    bool allCodes_ = true;                  // false when one code is empty
    QString groupField_;
    bool hasGroup_ = false;
    QString subValue_;
    QString dbfld_, dbNormal_;
    std::optional<FieldText> groupText_;
    double reportWidth_ = 0;
    int PSNO = 0;
    int titleAlign_ = 2;
};

}  // namespace printing
