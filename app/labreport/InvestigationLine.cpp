#include <algorithm>

#include "PatientBlockStandard.h"
#include "ReportSettingValues.h"

namespace labreport {

void printInvetigation(LabReport& lab, const QString& text, double top) {
    if (text.trimmed().isEmpty()) return;
    // The page header has always had an empty section for the line; it prints nothing.
    lab.labReport().area(QStringLiteral("PH")).addSection().setHeight(0);
    report::Section& section = PatientBlockSection(lab);
    const TextStyle style = CaptionStyle();
    const double left = lab.state.captionColumns[0];
    PlaceText(section, ReportValue(QStringLiteral("InvestiCap")), left, top, 1440, style);
    // The text runs from just right of the one-inch caption to 50 twips short of
    // the printable width, growing downwards as long as it needs.
    report::ReportObject& value =
        PlaceText(section, text, left + 1512, top, lab.state.bodyWidth - (left + 1512 + 50), style);
    value.setCanGrow(true);
    // Inside the frame the line keeps the frame's margin under it, as the last row
    // of pairs does.
    if (ReportSwitch(QStringLiteral("lbrqbrd"), SwitchTest::EqualsY))
        section.setHeight(std::max<double>(section.height(), top + value.grownHeight() + 50));
}

void InvestigationLine(StandardBlock& b) {
    if (!ReportSwitch(QStringLiteral("lbrqInv"), SwitchTest::UpperY)) return;
    // A row of its own: the cell step on a fresh counter always starts one.
    CellCursor row = b.cursor;
    row.counter = 0;
    getlefttopwidth(row, b.lab.state);
    printInvetigation(b.lab, b.p.bookingText(QStringLiteral("investigation")), row.top);
}

}  // namespace labreport
