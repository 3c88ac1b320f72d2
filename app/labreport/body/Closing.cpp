/*
 * Adds the last detail sections, the interpretation and the spacing after a test, and finishes the
 * head's header.
 */
#include "Body.h"
#include "app/core/Conversions.h"
#include "app/labreport/ReportSettingValues.h"

namespace labreport::body {

void BuildClosing(BodyBuilder& b) {
    report::Area& d = b.r.details();
    report::Section& interpretation = d.addSection();
    report::ReportObject& text = interpretation.addField(QStringLiteral("{ADO.INTP}"), 0, 0);
    text.setLeft(100);
    text.setTop(0);
    text.setWidth(b.W - 100);
    text.setTextFormat(report::TextFormat::Rtf);
    text.setCanGrow(true);
    text.setFontName(ReportValue(QStringLiteral("lbfntint")));
    // Sizes below 6 print at 9, as every size of the report does.
    text.setFontSizeText(ReportValue(QStringLiteral("lbszeint")));

    b.DETSECT->addField(QStringLiteral("{ADO.TESTCODE}"), 0, 0).setSuppress(true);
    // Runs before the spacing section is added: that section holds no object, so marked like the
    // others it would count as blank and its gap would vanish.
    for (int i = 1; i <= d.count(); ++i) d.section(i).setSuppressIfBlank(true);

    d.addSection().setHeight(ReportInches(QStringLiteral("LBDISBETTS")));
    if (ReportSwitch(QStringLiteral("lbrqexrp"), SwitchTest::EqualsY))
        b.headGroup->header().setKeepGroupTogether(true);
    // Added last, so this gap lies below the head name and the captions.
    b.headGroup->header().addSection().setHeight(b.detailsTop);
}

}  // namespace labreport::body
