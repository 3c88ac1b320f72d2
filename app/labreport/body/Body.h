#pragma once
#include <QString>

#include "app/labreport/LabReport.h"

// The body of the lab report, built once per report by central() in steps:
// the frame (test head group, head name, group footer), the caption row, the
// result row and method line, the table grid, the image and comments, the
// culture section with its findings and antibiotic table, the interpretation and
// the closing sections. What varies by record is done by the sections' format
// handlers while the report is laid out.
namespace labreport::body {

// The layout values the body's steps share.
struct BodyBuilder {
    explicit BodyBuilder(LabReport& lab)
        : lab(lab), r(lab.labReport()), s(lab.state), W(lab.state.bodyWidth) {}

    LabReport& lab;
    report::Report& r;
    LabReportState& s;
    double W;  // the printable width

    QString detailFont;
    double detailSize = 0;
    double headNameTop = 0, investigationTop = 0, detailsTop = 0;
    // Advanced by each of the four columns' width and 100, printed or not.
    double columnCursor = 100;
    double sensitivityLeft = 0, sensitivityWidth = 0;

    report::Section* DETSECT = nullptr;
    report::Section* GROUP1SECT = nullptr;
    report::Section* GROUPSECT = nullptr;
    report::Group* headGroup = nullptr;
};

void BuildFrame(BodyBuilder& b);       // test head group, head name, group footer
void BuildCaptionRow(BodyBuilder& b);  // column captions under each head
void BuildResultRow(BodyBuilder& b);   // test name, result, units, range, method
void BuildTableGrid(BodyBuilder& b);   // the framed grid of table tests
void BuildImageAndComments(BodyBuilder& b);
void BuildCultureSection(BodyBuilder& b);  // inline antibiotics or the antibiotic table
// The findings of one culture test inside its culture sub-report.
void BuildCultureFindings(BodyBuilder& b, report::Report& subreport, const QString& testCode,
                          const QString& gramStain, const QString& cultureReport,
                          const QString& colonyCount);
void BuildClosing(BodyBuilder& b);  // interpretation, spacing, keep-together of heads

// The print-time styling of the result row (the detail section's handler).
void StyleResultRow(LabReportState& s, report::SectionInstance& row);

}  // namespace labreport::body
