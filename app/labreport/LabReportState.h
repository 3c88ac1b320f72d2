#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <utility>
#include <vector>

#include "app/core/ApprovalScheme.h"
#include "app/testlib/clsTableFontSettings.h"

namespace labreport {

// What the opener asks of one lab report.
struct LabReportRequest {
    QString labno;
    // True: preview in the window; false: print at once.
    bool prev = true;
    // The codes the report is limited to (test codes when SelectiveTests, test
    // head codes otherwise); empty for every performed test. Codes, never SQL.
    QStringList retStr;
    bool SelectiveTests = false;
    // A department code: only booked tests of that department; blank for all.
    QString DNO;
    // The header prints even when the header setting is off.
    bool forceheader = false;
};

// One approver of the report: the upper-cased user name and the name printed.
struct Approver {
    QString key;
    QString displayName;
};

// The state of one lab report that the row stage, the body, the header and the
// footer read and set. Where the system's two descriptions name one item
// differently, the other name is given beside it.
struct LabReportState {
    LabReportRequest request;
    QString frmCAPTION;  // "Test Report Of " and the lab number as passed

    // Approval, by the scheme in force when the report was opened.
    core::ApprovalScheme approvalScheme;
    std::vector<Approver> approvers;  // in the order found, each user once
    bool reportApproved = false;
    // False when the report is unapproved and the setting "Allow To Print Report
    // Without Apporovals" (apprepprit) does not allow printing it: it is then
    // shown, but not printed, exported or mailed.
    bool outputAllowed = true;
    // The header's "UNAPPROVED REPORT": an unapproved report the setting lets out.
    bool unapprovedMark = false;

    // Set by the rows.
    bool allSignatoriesSet = true;
    bool otherDeptFound = false;  // nonLabTestPresent
    bool hasTableTest = false;    // tableTestPresent
    int tableColCount = 0;        // tableColumnCount: value columns of the first table test
    testlib::clsTableFontSettings tableFontSet;  // tablePrintSettings: of the last table test
    QString reportImage;                         // imageFilePath: of the last image test found
    QString firstDeptCode;
    bool multiDept = false;
    QString reportPanelLine;
    // Culture tests in the order met, each printing its own findings and
    // antibiotics; cultureTestCode and cultureLabNo are the last one's.
    QStringList cultureTests;
    QString cultureTestCode, cultureLabNo;

    // "not shwsdc": antibiotics as rows of names under the results; false puts them
    // in a table of their own. The body sets it true when no culture test of the
    // report has culture result rows. (sensitivityInline)
    bool sensitivitySameColumn = true;

    // Report settings, read when the report is opened.
    bool abnormalStar = false;            // lbabast
    QString subHeadFont;                  // lbFNTSh
    int subHeadSize = 0;                  // lbszeSh
    bool subHeadUnderline = false;        // lbrqulsh
    qint64 subHeadColour = 0;             // lbclsh
    QString headOnNewPage;                // lbrqhdsppg, trimmed and upper-cased (separateHeadPages)
    bool removeRangeBrackets = false;     // rembrnorm
    QString resultFont;                   // lbFNTps
    int resultSize = 0;                   // lbszeps
    bool printSampleBy = false;           // IsprSampby
    QString sampleByCaption;              // SamplCap, trimmed
    qint64 normalColour = 0;              // lbnoclr
    QString normalUnderline, normalBold;  // lbnoul, lbnobold: on when exactly "Y"
    qint64 abnormalColour = 0;            // lbabclr
    QString abnormalUnderline, abnormalBold;                   // lbabul, lbabbold
    QString xrayOnNewPage;                                     // lbrqXrPg
    bool logoInHeader = false;                                 // lbrqlogo
    bool digitalSignatures = false;                            // lbrqdifgsi
    double testNameWidth = 0, unitsWidth = 0, rangeWidth = 0;  // twips, not rounded
    // Left and width of the patient block's four caption columns, whole twips.
    std::array<int, 8> captionColumns{};

    // The page, in twips.
    double headerHeight = 0, footerHeight = 0;
    double bodyWidth = 0;    // the printable width
    double resultWidth = 0;  // lbreswd; set by the body
    bool deptDigitalSignature = false;

    // PDF export.
    QString pdfFolder;
    QString patientFileName;  // the patient's name, blanks as "_"
    QString pdfFileName;

    // Set by the header when it places the header text.
    bool headerPrinted = false;
    // The body's head key of the first head and first test code met while the
    // report is laid out (laid out once, so they never drift).
    QString firstHeadKey;
    QString firstest;
    QString lastTestCode;  // of the row laid out last
};

}  // namespace labreport
