#include "PatientGrid.h"

#include <algorithm>
#include <cmath>

#include "LabReport.h"
#include "ReportSettingValues.h"

namespace labreport {

namespace {

TextStyle Style(const char* font, const char* size, const char* colour, const char* bold) {
    TextStyle s;
    s.font = ReportValue(QString::fromLatin1(font));
    s.size =
        report::effectiveFontSize(report::fontSizeFromText(ReportValue(QString::fromLatin1(size))));
    s.colour = ReportColour(QString::fromLatin1(colour));
    s.bold = ReportSwitch(QString::fromLatin1(bold), SwitchTest::ReadsTrue);
    return s;
}

}  // namespace

TextStyle CaptionStyle() {
    return Style("lbfnthd", "lbszehd", "lbclhd", "lbrqblhdr");
}

TextStyle NameStyle() {
    return Style("lbfntpname", "lbszepname", "lbclpname", "lbnamebold");
}

TextStyle ReferrerStyle() {
    return Style("lbfntRB", "lbszeRB", "lbclrb", "lbrqblhdr");
}

TextStyle ReferrerWholeStyle() {
    TextStyle s = ReferrerStyle();
    s.size = getFontsizeforRepoTun(QStringLiteral("lbszeRB"));
    return s;
}

void getlefttopwidth(CellCursor& cursor, const LabReportState& state) {
    if (cursor.counter == 4) cursor.counter = 0;
    const auto& c = state.captionColumns;
    const size_t column = size_t(cursor.counter);
    cursor.left = c[column * 2];
    cursor.width = c[column * 2 + 1];
    // The factory's fourth column runs past the printable width of the factory
    // page; a cell ends at the printable width, and a longer text wraps there.
    if (state.bodyWidth > 0 && cursor.left + cursor.width > state.bodyWidth)
        cursor.width = std::max(0.0, state.bodyWidth - cursor.left);
    if (cursor.counter == 0) {
        cursor.top = cursor.top == 0 ? 50 : cursor.top + kCellHeight + cursor.rowGrowth;
        cursor.rowGrowth = 0;
    }
    ++cursor.counter;
}

void NoteGrowth(CellCursor& cursor, const report::ReportObject& object) {
    cursor.rowGrowth = std::max(cursor.rowGrowth, double(object.grownHeight()) - object.height());
}

report::ReportObject& PlaceText(report::Section& section, const QString& text, double left,
                                double top, double width, const TextStyle& style) {
    report::ReportObject& o = section.addText(text, 0, 0);
    o.setLeft(std::nearbyint(left));
    o.setWidth(std::nearbyint(width));
    o.setTop(std::nearbyint(top));
    o.setHeight(kCellHeight);
    o.setFontName(style.font);
    o.setFontSize(style.size);
    o.setBold(style.bold);
    o.setTextColourRgb(style.colour);
    return o;
}

report::ReportObject& PlaceCell(report::Section& section, CellCursor& cursor, const QString& text,
                                const TextStyle& style) {
    report::ReportObject& o =
        PlaceText(section, text, cursor.left, cursor.top, cursor.width, style);
    // A text longer than its cell wraps and grows rather than being cut; the rows
    // after it move down by as much.
    o.setCanGrow(true);
    NoteGrowth(cursor, o);
    return o;
}

report::ReportObject& PlacePair(report::Section& section, CellCursor& cursor,
                                const LabReportState& state, const QString& caption,
                                const TextStyle& captionStyle, const QString& value,
                                const TextStyle& valueStyle) {
    getlefttopwidth(cursor, state);
    PlaceCell(section, cursor, caption, captionStyle);
    getlefttopwidth(cursor, state);
    return PlaceCell(section, cursor, value, valueStyle);
}

report::Section& PatientBlockSection(LabReport& lab) {
    return lab.labReport().area(QStringLiteral("PH")).section(4);
}

void FinishPatientBlock(LabReport& lab) {
    report::Area& ph = lab.labReport().area(QStringLiteral("PH"));
    const int count = ph.count();
    for (int i = 1; i <= count; ++i) ph.section(i).setSuppressIfBlank(true);
    // The frame ends in the patient-block section itself, also when an empty
    // print-date section follows it: that section never prints, and the frame is
    // to run from the top to the bottom of the block.
    PatientBlockBorder(lab, PatientBlockSection(lab));
}

void PatientBlockBorder(LabReport& lab, report::Section& end) {
    if (!ReportSwitch(QStringLiteral("lbrqbrd"), SwitchTest::EqualsY)) return;
    report::Section& block = PatientBlockSection(lab);
    block.setHeight(block.contentHeight() + 50);
    report::ReportObject& frame = block.addBox(0, 0, lab.state.bodyWidth, 0, &end);
    frame.setExtendToBottom(true);
    frame.setLineThickness(30);
    frame.setLineStyle(report::LineStyle::Single);
    frame.setDropShadow(ReportSwitch(QStringLiteral("lbrqbrdsha"), SwitchTest::ReadsTrue));
    frame.setLineColourRgb(ReportColour(QStringLiteral("lbbrdclr")));
}

}  // namespace labreport
