#include <QFileInfo>

#include "PatientBlocks.h"
#include "ReportHeaderFooter.h"
#include "ReportSettingValues.h"
#include "app/core/Conversions.h"
#include "app/core/Settings.h"

namespace labreport {

namespace {

const QString kInHeader = QStringLiteral("in header");

void HeaderText(LabReport& lab) {
    report::Report& r = lab.labReport();
    const double width = lab.state.bodyWidth;
    // Printed on the first page only, whatever lbrqhd says.
    if (HeaderFooterSwitch(QStringLiteral("lbrqhfpg"))) {
        lab.state.headerPrinted = true;
        AddRichField(r.reportHeader().section(1), QStringLiteral("{ADO.REPWNHD}"), width);
    } else if (HeaderFooterSwitch(QStringLiteral("lbrqhd")) || lab.state.request.forceheader) {
        lab.state.headerPrinted = true;
        AddRichField(r.pageHeader().section(1), QStringLiteral("{ADO.REPWNHD}"), width);
    }
}

void PanelLine(LabReport& lab) {
    const QString& line = lab.state.reportPanelLine;
    if (line.trimmed().isEmpty()) return;
    report::ReportObject& t = lab.labReport().pageHeader().section(2).addText(line, 0, 0);
    t.setWidth(lab.state.bodyWidth);
    t.setCanGrow(true);
    t.setFontName(ReportValue(QStringLiteral("lbpnllfn")));
    t.setFontSize(getFontsizeforRepoTun(QStringLiteral("lbpnllfsz")));
    t.setBold(HeaderFooterSwitch(QStringLiteral("lbpnllftyp")));
    t.setTextColourRgb(ReportColour(QStringLiteral("lbpnllfcol")));
}

void UnapprovedMark(LabReport& lab) {
    // Without a required approval the report counts as approved: no mark then.
    if (!lab.state.unapprovedMark) return;
    report::ReportObject& t =
        lab.labReport().pageHeader().section(3).addText(UnapprovedMarkText(), 0, 0);
    t.setWidth(lab.state.bodyWidth);
    t.setCanGrow(true);
    t.setFontSize(15);
    t.setBold(true);
    t.setTextColourRgb(192);
    t.setHorizontalAlignment(2);
}

void Logo(LabReport& lab) {
    if (!lab.state.logoInHeader) return;
    const std::optional<PicturePlace> row =
        lab.pictures().layoutRow(QStringLiteral("LogoSettings"), lab.connection());
    if (!row || row->file.isEmpty()) return;
    if (!QFileInfo::exists(row->file)) {
        lab.addWarning(MissingLogoMessage());
        return;
    }
    const QImage picture = loadimageinBox(lab, row->file);
    if (picture.isNull()) return;
    report::Section& first = lab.labReport().pageHeader().section(1);
    report::ReportObject& p = first.addPicture(picture, row->lft * 1440, row->tp * 1440);
    // A size left at 0 prints the picture at its own size rather than not at all.
    if (row->ht > 0) p.setHeight(row->ht * 1440);
    if (row->wid > 0) p.setWidth(row->wid * 1440);
    first.setHeight(lab.state.headerHeight);
}

void PatientBlock(LabReport& lab) {
    // A patient block stops the report when it cannot print the patient: the
    // error is logged and goes on to the opener, who shows it.
    try {
        switch (HeaderTypeOf(core::GetSetting(QStringLiteral("lbHeadtype"), QStringLiteral("1")))) {
            case PatientBlockKind::NameFirst:
                PatientBlockNameFirst(lab);
                break;
            case PatientBlockKind::CustomGrid:
                customheadernew(lab);
                break;
            case PatientBlockKind::Standard:
                PatientBlockStandard(lab);
                break;
        }
    } catch (const base::Error& e) {
        core::LogError(kInHeader, false, 1, &e);
        throw;
    }
}

void AdditionalHeader(LabReport& lab) {
    if (!HeaderFooterSwitch(QStringLiteral("reqadhdr"))) return;
    report::Section& s = lab.labReport().pageHeader().addSection();
    AddRichField(s, QStringLiteral("{ADO.REPWNADHD}"), lab.state.bodyWidth).setHeight(0);
}

}  // namespace

PatientBlockKind HeaderTypeOf(const QString& lbHeadtype) {
    // Compared as a number: "4.0" is the custom grid, a letter or a blank reads as 0.
    const double type = core::ToDbl(base::Value(lbHeadtype));
    if (type == 2) return PatientBlockKind::NameFirst;
    if (type == 4) return PatientBlockKind::CustomGrid;
    return PatientBlockKind::Standard;
}

void header(LabReport& lab) {
    report::Area& ph = lab.labReport().pageHeader();
    // Sections 2 to 4: the panel line, the unapproved mark and the patient block.
    for (int i = 0; i < 3; ++i) ph.addSection().setHeight(0);
    RunStep(lab, kInHeader, [&] { HeaderText(lab); });
    RunStep(lab, kInHeader, [&] { PanelLine(lab); });
    RunStep(lab, kInHeader, [&] { UnapprovedMark(lab); });
    RunStep(lab, kInHeader, [&] { Logo(lab); });
    PatientBlock(lab);
    RunStep(lab, kInHeader, [&] { AdditionalHeader(lab); });
}

}  // namespace labreport
