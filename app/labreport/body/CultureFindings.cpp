/*
 * Lays out the header and footer of one culture test's sub-report: specimen, organism and dates,
 * the free-text findings, optional headings, and the caption band above the antibiotic columns. A
 * single running offset, top, places everything in the first header section from above to below,
 * so the order of the blocks is the printed order. The band goes into the second header section
 * and the closing text into the footer, neither of which moves the offset. Wording and some fonts
 * come from general settings, the switches from the report's own.
 */
#include <cmath>

#include "Body.h"
#include "app/core/Conversions.h"
#include "app/core/Settings.h"
#include "app/labreport/ReportSettingValues.h"
#include "platform/base/DateTime.h"

namespace labreport::body {

namespace {

QString General(const char* code) {
    return core::GetSetting(QString::fromLatin1(code));
}

report::ReportObject& Text(report::Section& s, const QString& text, double left, double top,
                           double height, double width, const BodyBuilder& b) {
    report::ReportObject& o = s.addText(text, left, top);
    o.setHeight(height);
    o.setWidth(width);
    o.setFontName(b.detailFont);
    o.setFontSize(b.detailSize);
    return o;
}

// A date up to the start of 31 December 1900 counts as not entered: the caller then leaves the
// caption empty and skips the row.
bool LaterThan1900(const QString& value) {
    return core::ToDate(base::Value(value)) > base::DateTime::fromParts(1900, 12, 31);
}

}  // namespace

// The caller must already have added the second report header section, because it is fetched here
// by number and not created.
void BuildCultureFindings(BodyBuilder& b, report::Report& sub, const QString& testCode,
                          const QString& gramStain, const QString& cultureReport,
                          const QString& colonyCount) {
    const double W = std::nearbyint(b.W);
    report::Section& rh1 = sub.reportHeader().section(1);
    report::Section& rh2 = sub.reportHeader().section(2);
    report::Section& rf1 = sub.reportFooter().section(1);

    QString medicine = General("shwmed");
    // A setting of blanks only also falls back to the built-in word. The headings below are tested
    // without trimming, so blanks there still take up a line.
    if (medicine.trimmed().isEmpty()) medicine = QStringLiteral("ANTIMICROBIAL");
    QString sensitivity = General("shwsens");
    if (sensitivity.trimmed().isEmpty()) sensitivity = QStringLiteral("SENSTIVITY");
    const QString footerText = General("shwfr");
    const QString upperHeading = General("shwuh");
    const QString heading1 = General("shwhd1").toUpper();
    const QString heading2 = General("shwhd2").toUpper();

    const bool captions = ReportSwitch(QStringLiteral("lbrqtname"), SwitchTest::EqualsY);
    const bool values = ReportSwitch(QStringLiteral("lbrqresult"), SwitchTest::EqualsY);
    const bool bold = ReportSwitch(QStringLiteral("lbrqbltst"), SwitchTest::EqualsY);
    const bool underline = ReportSwitch(QStringLiteral("luhname"), SwitchTest::EqualsY);

    double top = 60;
    db::Recordset rs = b.lab.connection().query(
        QStringLiteral("select cultfld, cultval from LabTestCult where tcode = ? and labno = ? "
                       "and cultfld in ('SPEC', 'RD', 'SD', 'ORG') order by cultsno"),
        {base::Value(testCode), base::Value(b.s.request.labno)});
    for (bool first = true; !rs.eof(); rs.moveNext(), first = false) {
        // The offset moves for each row read, even one that is skipped further down. With three
        // rows at 60, 360 and 660, an empty second row leaves its place at 360 blank.
        if (!first) top += 300;
        const QString kind = core::ToStr(rs.value(0)).trimmed().toUpper();
        const QString value = core::ToStr(rs.value(1));
        QString caption;
        if (kind == QLatin1String("SPEC"))
            caption = QStringLiteral("Specimen");
        else if (kind == QLatin1String("ORG"))
            caption = QStringLiteral("Organism Isolated");
        else if (LaterThan1900(value))
            caption = kind == QLatin1String("RD") ? QStringLiteral("Reporting Date")
                                                  : QStringLiteral("Sample Date");
        // Drops a row without a value as well as a date row whose date was not accepted above.
        if (caption.isEmpty() || value.trimmed().isEmpty()) continue;
        if (captions) {
            report::ReportObject& c = Text(rh1, caption, 100, top, 240, 3000, b);
            c.setBold(bold);
            c.setUnderline(underline);
            c.setCanGrow(true);
        }
        if (values) Text(rh1, value, 3200, top, 240, 5000, b).setCanGrow(true);
    }
    // Steps past the last row. After two rows (60 and 360) the next block starts at 660; with no
    // rows at all it starts at 360.
    top += 300;

    if (!upperHeading.isEmpty()) {
        report::ReportObject& o = Text(rh1, upperHeading, 100, top, 300, W - 100, b);
        o.setFontName(General("uhfont"));
        o.setFontSize(getFontsizeforTunning(QStringLiteral("uhsz")));
        o.setBold(true);
        top += 320;
    }
    struct FreeText {
        const char* caption;
        double width;
        // Refers to the function's own parameters, which outlive the loop, so the texts are not
        // copied.
        const QString& value;
    };
    for (const FreeText& t : {FreeText{"GRAM'S STAIN", 2000, gramStain},
                              FreeText{"CULTURE REPORT", 9000, cultureReport},
                              FreeText{"COLONY COUNT", 9000, colonyCount}}) {
        // Skipped before the offset moves, so unlike the rows above an empty finding leaves no
        // gap. The 9000 wide captions are cut to 2400: starting at 100 they end at 2500, where the
        // value begins.
        if (t.value.trimmed().isEmpty()) continue;
        // The caption's width is cut where the value begins, so the two never meet.
        Text(rh1, QString::fromLatin1(t.caption), 100, top, 240, qMin(t.width, 2400.0), b);
        report::ReportObject& v = Text(rh1, t.value, 2500, top, 260, W - 2500, b);
        v.setFontName(General("gsfont"));
        v.setFontSize(getFontsizeforTunning(QStringLiteral("gssize")));
        v.setCanGrow(true);
        top += 300;
    }
    if (!heading1.isEmpty()) {
        Text(rh1, heading1, 100, top, 240, W - 100, b).setBold(true);
        top += 300;
    }
    if (!footerText.isEmpty()) {
        report::ReportObject& o = Text(rf1, footerText, 0, 40, 240, W, b);
        o.setFontName(General("frfont"));
        o.setFontSize(getFontsizeforTunning(QStringLiteral("frsize")));
        o.setBold(true);
        o.setUnderline(false);
    }
    // Drawn with no height and stretched to the section's bottom, so the frame follows values that
    // grow while the report is laid out.
    rh1.addBox(0, 0, W, 0).setExtendToBottom(true);
    if (!heading2.isEmpty()) {
        Text(rh1, heading2, 3200, top, 260, W - 3200, b).setBold(true);
        top += 300;
    }
    rh2.addBox(0, 0, W, 350).setFillColourRgb(13160660);
    struct Caption {
        const QString& text;
        double left, width;
    };
    bool firstCaption = true;
    // The captions come in two pairs because each table row carries two medicines with their
    // results. The first pair ends at 3000 + 1700 = 4700, just short of the second, which starts
    // at 4750 like the second medicine column.
    for (const Caption& c : {Caption{medicine, 100, 2000}, Caption{sensitivity, 3000, 1700},
                             Caption{medicine, 4750, 2000}, Caption{sensitivity, 7500, 1700}}) {
        report::ReportObject& o = rh2.addText(c.text, c.left, 0);
        o.setWidth(c.width);
        o.setFontName(b.detailFont);
        o.setFontSize(b.detailSize);
        o.setBold(true);
        o.setUnderline(false);
        // Just the first caption gets an explicit height; the others keep the one addText gave
        // them.
        if (firstCaption) o.setHeight(240);
        firstCaption = false;
    }
}

}  // namespace labreport::body
