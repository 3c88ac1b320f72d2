#include "Body.h"
#include "app/core/Conversions.h"
#include "app/core/SqlDialect.h"
#include "app/labreport/ReportHeaderFooter.h"
#include "app/labreport/ReportSettingValues.h"
#include "platform/base/NumberText.h"

namespace labreport {

void central(LabReport& lab) {
    // A step that fails is reported and logged, and the body goes on with the
    // next: one bad setting costs its own objects, not the rest of the report.
    const QString inCentral = QStringLiteral("inside Central of PrintTest");
    body::BodyBuilder b(lab);
    RunStep(lab, inCentral, [&] { body::BuildFrame(b); });
    // The later steps hang their objects on the frame's sections; without them
    // each is reported in turn, as an object that was never set.
    auto onFrame = [&](void (*step)(body::BodyBuilder&)) {
        RunStep(lab, inCentral, [&] {
            if (!b.DETSECT || !b.headGroup || !b.GROUP1SECT)
                throw base::Error(91, base::Error::standardText(91), QStringLiteral("central"));
            step(b);
        });
    };
    onFrame(body::BuildCaptionRow);
    onFrame(body::BuildResultRow);
    onFrame(body::BuildTableGrid);
    onFrame(body::BuildImageAndComments);
    onFrame(body::BuildCultureSection);
    onFrame(body::BuildClosing);
}

namespace body {

namespace {}  // namespace

void BuildFrame(BodyBuilder& b) {
    report::Report& r = b.r;
    b.detailFont = ReportValue("lbfntdt");
    const QString sizeText = ReportValue("lbszedt");
    if (const auto size = base::parseNumber(sizeText.trimmed())) {
        b.detailSize = *size;
    } else {
        // Said once; the rows print at the size every unreadable size prints at.
        b.lab.addWarning(QStringLiteral("The detail font size \"%1\" is not a number; the report "
                                        "is printed at 9 points.")
                             .arg(sizeText));
        b.detailSize = 9;
    }
    b.DETSECT = &r.details().section(1);
    b.headGroup = &r.addGroup(QStringLiteral("{ADO.") + r.fieldNames().value(0) + "}");
    report::Area& gh = b.headGroup->header();
    gh.section(1).setHeight(0);
    b.headNameTop = ReportInches(QStringLiteral("lbhntop"));
    b.detailsTop = ReportInches(QStringLiteral("lbdettop"));
    b.DETSECT->setHeight(0);

    report::Section& head = gh.section(1);
    for (const char* f : {"{ADO.SNO}", "{ADO.HEADVAL}", "{ADO.TYP}", "{ADO.ABNORMAL}"})
        head.addField(QString::fromLatin1(f), 0, 0).setSuppress(true);
    b.GROUP1SECT = &head;
    report::ReportObject& name = head.addField(QStringLiteral("{ADO.HNAME}"), 0, 0);
    name.setBold(ReportIsY("lbrqbltst"));
    name.setFontName(ReportValue("lbfnttname"));
    name.setFontSize(getFontsizeforRepoTun(QStringLiteral("lbszetname")));
    name.setTextColourRgb(ReportColour(QStringLiteral("lbclthname")));
    name.setUnderline(ReportIsY("luhname"));
    name.setTop(b.headNameTop);
    name.setHeight(400);
    name.setWidth(b.W);
    name.setHorizontalAlignment(2);
    const QString key = core::IsOracle() ? QStringLiteral("{ADO.HCODEPOSORACLE}")
                                         : QStringLiteral("{ADO.HCODEPOS}");
    report::ReportObject& hidden = head.addField(key, 0, 0);
    hidden.setName(QStringLiteral("HCODEPOS"));
    hidden.setSuppress(true);
    head.setSuppressIfBlank(true);

    b.investigationTop = ReportInches(QStringLiteral("lbinvbtop"));
    gh.addSection().setHeight(b.investigationTop);
    gh.addSection().setHeight(450);

    report::Area& gf = b.headGroup->footer();
    gf.section(1).setHeight(0);
    report::ReportObject& remarks = gf.section(1).addField(QStringLiteral("{ADO.REMARKS}"), 0, 0);
    remarks.setCanGrow(true);
    remarks.setWidth(b.W);
    report::Section& after = gf.addSection();
    after.setHeight(0);
    report::ReportObject& line = after.addText(ReportValue("lbprnthd"), 0, 0);
    line.setCanGrow(true);
    line.setWidth(b.W);
    for (int i = 1; i <= gf.count(); ++i) gf.section(i).setSuppressIfBlank(true);

    b.s.resultWidth = ReportInches(QStringLiteral("lbreswd"));
    b.columnCursor = 100;

    // Each head after the first starts a page of its own when asked, whatever the
    // antibiotics' layout.
    LabReportState* s = &b.s;
    head.setFormatHandler([s](report::SectionInstance& i) {
        const QString current = core::ToStr(i.fieldValue(QStringLiteral("HCODEPOS")));
        if (s->firstHeadKey.trimmed().isEmpty()) {
            s->firstHeadKey = current;
            return;
        }
        if (current.trimmed().toUpper() != s->firstHeadKey.trimmed().toUpper() &&
            s->headOnNewPage == QLatin1String("Y"))
            i.setNewPageBefore(true);
    });
}

}  // namespace body
}  // namespace labreport
