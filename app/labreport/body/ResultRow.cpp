/*
 * Builds the column captions of each head and the row of test name, result, units and range
 * beneath them, then the method line. Both builders walk the same column cursor with the same
 * widths, which is what keeps captions and values aligned. Values that differ by record are
 * settled later: one handler hides captions by the head's flags, another styles each result row by
 * its type and abnormal mark. The row handler also remembers the first and the previous test code
 * in the shared state, so rows must reach it in print order.
 */
#include "Body.h"
#include "app/core/Conversions.h"
#include "app/labreport/ReportSettingValues.h"

namespace labreport::body {

namespace {
// Places the caption at the current cursor but does not advance it; the caller does that whether
// or not the caption is printed.
report::ReportObject& Caption(BodyBuilder& b, report::Section& s, const char* textCode,
                              const char* name, double width) {
    report::ReportObject& o = s.addText(ReportValue(textCode), 0, 0);
    o.setName(QString::fromLatin1(name));
    o.setLeft(b.columnCursor);
    o.setTop(100);
    o.setWidth(width);
    o.setCanGrow(true);
    o.setFontName(b.detailFont);
    o.setFontSize(b.detailSize);
    o.setBold(true);
    return o;
}

void SuppressIf(report::SectionInstance& i, const char* name, bool hidden) {
    // The object is absent when its column is switched off in the settings, and then there is
    // nothing to hide.
    if (report::ReportObject* o = i.object(QString::fromLatin1(name))) o->setSuppress(hidden);
}
}  // namespace

// With the captions switched off nothing is added here, GROUPSECT stays null and the header is not
// set to repeat.
void BuildCaptionRow(BodyBuilder& b) {
    if (!ReportIsY("lbrqinvest")) return;
    report::Area& gh = b.headGroup->header();
    gh.addSection().setHeight(0);
    // The captions use the third header section, which BuildFrame already made with a height of
    // 450; the one just added comes after it.
    report::Section& captions = gh.section(3);
    b.GROUPSECT = &captions;
    report::ReportObject& flags = captions.addField(QStringLiteral("{ADO.HEADVAL}"), 0, 0);
    flags.setName(QStringLiteral("HEADVALTEXT"));
    flags.setSuppress(true);
    if (ReportIsY("lbbdpname")) captions.addBox(0, 0, b.W, 0).setExtendToBottom(true);
    if (ReportIsY("lbrqtname")) Caption(b, captions, "lbastname", "TESTNAME", b.s.testNameWidth);
    // Advancing outside the condition keeps the later columns in place when this one is not
    // printed. With a name width of 3000 and a result width of 1500, results start at 3200 and
    // units at 4800.
    b.columnCursor += b.s.testNameWidth + 100;
    if (ReportIsY("lbrqresult")) Caption(b, captions, "lbasresult", "RESULT", b.s.resultWidth);
    b.columnCursor += b.s.resultWidth + 100;
    if (ReportIsY("lbrqunits")) Caption(b, captions, "lbasunits", "UNITS", b.s.unitsWidth);
    b.columnCursor += b.s.unitsWidth + 100;
    if (ReportIsY("lbrqnorng") && b.s.rangeWidth != 0)
        Caption(b, captions, "lbasnorng", "NORNG", b.s.rangeWidth);
    b.columnCursor += b.s.rangeWidth + 100;
    if (ReportIsY("headrepete")) gh.setRepeatGroupHeader(true);

    // Each head shows the captions of the columns its own flags print.
    captions.setFormatHandler([](report::SectionInstance& i) {
        const QString flags = core::ToStr(i.fieldValue(QStringLiteral("HEADVALTEXT")));
        // A position past the end of the flags counts as on, so an empty or short value hides no
        // caption.
        auto off = [&](int at) { return flags.size() > at && flags.at(at) == QLatin1Char('N'); };
        // The first flag governs the test name and the result together, the second the units, the
        // third the range: "YNY" hides just the units caption.
        SuppressIf(i, "TESTNAME", off(0));
        SuppressIf(i, "RESULT", off(0));
        SuppressIf(i, "UNITS", off(1));
        SuppressIf(i, "NORNG", off(2));
        if (flags == QLatin1String("NNN")) i.setSuppress(true);
    });
}

void BuildResultRow(BodyBuilder& b) {
    LabReportState& s = b.s;
    report::Section& row = *b.DETSECT;
    // The caption row may have moved the cursor, so it goes back to the same start of 100 before
    // the values are placed.
    b.columnCursor = 100;
    b.r.details().setKeepTogether(ReportSwitch(QStringLiteral("Chktestto"), SwitchTest::ReadsTrue));

    auto field = [&](const char* ref, const char* name, double width) -> report::ReportObject& {
        report::ReportObject& o = row.addField(QString::fromLatin1(ref), 0, 0);
        o.setName(QString::fromLatin1(name));
        o.setLeft(b.columnCursor);
        o.setWidth(width);
        o.setFontName(b.detailFont);
        o.setFontSize(b.detailSize);
        o.setCanGrow(true);
        return o;
    };
    if (ReportIsY("lbrqtname")) {
        // Remembers the test name's column for the sensitivity field further down, which is laid
        // over the same place.
        b.sensitivityLeft = report::toTwips(b.columnCursor);
        b.sensitivityWidth = report::toTwips(s.testNameWidth);
        report::ReportObject& o = field("{ADO.TNAME}", "DETTNAME", s.testNameWidth);
        o.setTextColourRgb(ReportColour(QStringLiteral("lbcltname")));
        o.setBold(ReportIsY("lbrqbltst"));
        o.setUnderline(ReportIsY("luhname"));
    }
    b.columnCursor += s.testNameWidth + 100;
    // Set to rich text here; StyleResultRow turns it to plain text for rows of type N.
    if (ReportIsY("lbrqresult"))
        field("{ADO.TVAL}", "DETRESULT", s.resultWidth).setTextFormat(report::TextFormat::Rtf);
    b.columnCursor += s.resultWidth + 100;
    if (ReportIsY("lbrqunits")) {
        report::ReportObject& o = field("{ADO.UNITS}", "DETUNITS", s.unitsWidth);
        o.setTextColourRgb(ReportColour(QStringLiteral("lbclunits")));
        o.setBold(ReportIsY("lbrqblunt"));
    }
    b.columnCursor += s.unitsWidth + 100;
    if (ReportIsY("lbrqnorng")) {
        report::ReportObject& o = field("{ADO.NORANGE}", "DETRANGE", s.rangeWidth);
        o.setTextColourRgb(ReportColour(QStringLiteral("lbclnorng")));
        o.setBold(ReportIsY("lbrqblnrg"));
    }
    b.columnCursor += s.rangeWidth + 100;
    if (s.sensitivitySameColumn) {
        report::ReportObject& o = row.addField(QStringLiteral("{ADO.SENST}"), 0, 0);
        o.setLeft(b.sensitivityLeft);
        o.setWidth(b.sensitivityWidth);
        o.setFontName(ReportValue("lculsenfnt"));
        o.setFontSize(core::ToDbl(base::Value(ReportValue("lculsensiz"))));
        o.setTextColourRgb(ReportColour(QStringLiteral("lculsencol")));
        o.setCanGrow(true);
    }

    report::Section& method = b.r.details().addSection();
    method.setHeight(0);
    if (ReportSwitch(QStringLiteral("lbreqmethd"), SwitchTest::UpperY)) {
        report::ReportObject& o = method.addField(QStringLiteral("{ADO.METHOD}"), 0, 0);
        o.setCanGrow(true);
        o.setLeft(100);
        o.setWidth(b.W - 100);
        o.setFontName(ReportValue("lbmthdfn"));
        o.setFontSize(getFontsizeforRepoTun(QStringLiteral("lbmthdfsz")));
        o.setBold(ReportSwitch(QStringLiteral("lbmthdftyp"), SwitchTest::ReadsTrue));
        o.setTextColourRgb(ReportColour(QStringLiteral("lbmthdfcol")));
    }

    LabReportState* state = &s;
    // The handler may read TESTCODE although BuildClosing adds that field later, because it runs
    // only once the report is laid out. It holds the state and not the builder, which does not
    // live that long.
    row.setFormatHandler([state](report::SectionInstance& i) { StyleResultRow(*state, i); });
}

void StyleResultRow(LabReportState& s, report::SectionInstance& i) {
    const QString code = i.text(QStringLiteral("TESTCODE")).trimmed();
    // The first code that is not empty becomes the reference for page breaks. Rows before it have
    // no code and return unstyled.
    if (s.firstest.trimmed().isEmpty()) {
        s.firstest = code;
        if (code.isEmpty()) return;
    }
    const QString type = i.text(QStringLiteral("TYP")).trimmed();
    // Either pointer is null when its column is switched off, hence the checks before each use.
    report::ReportObject* name = i.object(QStringLiteral("DETTNAME"));
    report::ReportObject* result = i.object(QStringLiteral("DETRESULT"));
    if (type == QLatin1String("S") && name) {
        name->setFontName(s.subHeadFont);
        name->setFontSize(s.subHeadSize);
        name->setBold(true);
        name->setUnderline(s.subHeadUnderline);
        name->setTextColourRgb(s.subHeadColour);
        name->setCanGrow(true);
        // A sub-heading has the result's column to run into: widths of 3000 and 1500 give it 4500.
        name->setWidth(s.testNameWidth + s.resultWidth);
    } else if (type == QLatin1String("N") && result) {
        result->setFontName(s.resultFont);
        result->setFontSize(s.resultSize);
        result->setTextFormat(report::TextFormat::Plain);
        result->setCanGrow(true);
    }
    if (result) {
        // Just an exact "N" counts as normal; any other mark, an empty one included, takes the
        // abnormal colour, underline and weight.
        const bool normal = i.text(QStringLiteral("ABNORMAL")).trimmed() == QLatin1String("N");
        result->setTextColourRgb(normal ? s.normalColour : s.abnormalColour);
        result->setUnderline((normal ? s.normalUnderline : s.abnormalUnderline) ==
                             QLatin1String("Y"));
        result->setBold((normal ? s.normalBold : s.abnormalBold) == QLatin1String("Y"));
    }
    // One test a page when the report holds tests of another department: a break
    // where the test changes, so a test of several rows stays on its page.
    if (s.otherDeptFound && s.xrayOnNewPage == QLatin1String("Y") &&
        code.compare(s.firstest.trimmed(), Qt::CaseInsensitive) != 0 &&
        code.compare(s.lastTestCode, Qt::CaseInsensitive) != 0)
        i.setNewPageBefore(true);
    // Must follow the comparison above; set earlier, each row would match itself and no break
    // would ever come.
    s.lastTestCode = code;
}

}  // namespace labreport::body
