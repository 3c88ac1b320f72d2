#include <QFileInfo>
#include <QSet>
#include <cmath>

#include "LabReport.h"
#include "ReportHeaderFooter.h"
#include "ReportSettingValues.h"
#include "app/core/Settings.h"
#include "app/core/TextUtilities.h"
#include "platform/report/SectionInstance.h"

namespace labreport {

namespace {

const QString kInFooter = QStringLiteral("IN FOOTER");

// The footer's own font: end of report, approvers and signatory.
void FooterFont(report::ReportObject& o) {
    o.setFontName(ReportValue(QStringLiteral("lbfntft")));
    o.setFontSize(getFontsizeforRepoTun(QStringLiteral("lbszeft")));
}

class FooterBuilder {
public:
    explicit FooterBuilder(LabReport& lab)
        : lab_(lab), r_(lab.labReport()), width_(lab.state.bodyWidth) {}

    void run() {
        step([&] {
            AddRichField(r_.reportFooter().section(1), QStringLiteral("{ADO.REMREP}"), width_);
        });
        step([&] { endOfReport(); });
        step([&] { approvers(); });
        const bool inPageFooter = HeaderFooterSwitch(QStringLiteral("lbaspf"));
        step([&] { inPageFooter ? signatoryInPageFooter() : signatoryInReportFooter(); });
        step([&] { signaturePicture(); });
        step([&] { pageNumbers(); });
        // A report-footer section with nothing to print takes no room, also the
        // sections the body made.
        report::Area& rf = r_.reportFooter();
        for (int s = 1; s <= rf.count(); ++s) rf.section(s).setSuppressIfBlank(true);
    }

private:
    template <class Step>
    void step(Step&& s) {
        RunStep(lab_, kInFooter, std::forward<Step>(s));
    }

    void endOfReport() {
        report::Section& s = r_.reportFooter().addSection();
        s.setHeight(0);
        FooterFont(AddRichField(s, QStringLiteral("{ADO.EOR}"), width_));
    }

    void approvers() {
        const LabReportState& st = lab_.state;
        // Only a fully approved report names its approvers: the names of a partly
        // approved one would read as an approval it does not have.
        if (st.approvers.empty() || !st.reportApproved) return;
        const core::ApprovalScheme& scheme = st.approvalScheme;
        if (!scheme.approverSignature || !(scheme.required || scheme.completeReport)) return;
        QStringList names;
        for (const Approver& a : st.approvers) names << a.displayName;
        const QString text = core::GetSetting(QStringLiteral("reqappas")) + QLatin1Char(' ') +
                             core::JoinWrapped(names);
        report::Section& s = r_.reportFooter().addSection();
        s.setHeight(0);
        report::ReportObject& t = s.addText(text, 0, 0);
        t.setWidth(width_);
        t.setHorizontalAlignment(2);
        t.setCanGrow(true);
        FooterFont(t);
    }

    void signatoryInPageFooter() {
        report::Section& first = r_.pageFooter().section(1);
        FooterFont(AddRichField(first, QStringLiteral("{ADO.SIGN}"), width_));
        signatureSection_ = &first;
        if (HeaderFooterSwitch(QStringLiteral("lbrqft")))
            AddRichField(r_.pageFooter().addSection(), QStringLiteral("{ADO.REPWNFT}"), width_);
    }

    void signatoryInReportFooter() {
        if (lab_.state.allSignatoriesSet) {
            report::Section& s = signatorySection();
            FooterFont(AddRichField(s, QStringLiteral("{ADO.SIGN}"), width_));
        }
        departmentSignatories();
        if (HeaderFooterSwitch(QStringLiteral("lbrqft")))
            AddRichField(r_.pageFooter().section(1), QStringLiteral("{ADO.REPWNFT}"), width_);
    }

    // A report of several departments: the report footer signs for the last
    // department only, so each earlier department's signatory follows its own
    // results, under the last head it prints.
    void departmentSignatories() {
        if (r_.groupCount() < 1) return;
        auto endsDepartment = std::make_shared<QSet<QString>>();
        QString headKey, headSign;
        bool first = true;
        for (const LabReportRow& row : lab_.rows) {
            if (row.isGroupRow()) continue;
            const QString key = row.text(Col::hcodepos);
            if (!first && key == headKey) continue;
            const QString sign = row.text(Col::SIGN);
            if (!first && sign != headSign && !core::RtfToText(headSign).trimmed().isEmpty())
                endsDepartment->insert(headKey);
            first = false;
            headKey = key;
            headSign = sign;
        }
        if (endsDepartment->isEmpty()) return;
        report::Section& s = r_.group(1).footer().addSection();
        s.setHeight(0);
        s.setSuppressIfBlank(true);
        FooterFont(AddRichField(s, QStringLiteral("{ADO.SIGN}"), width_));
        s.setFormatHandler([endsDepartment](report::SectionInstance& i) {
            if (!endsDepartment->contains(i.text(QStringLiteral("HCODEPOS")))) i.setSuppress(true);
        });
    }

    // The signatory's place in the report footer: a section of its own, at the
    // foot of the last page when lbrqftbot asks for it.
    report::Section& signatorySection() {
        if (!signatureSection_) {
            report::Section& s = r_.reportFooter().addSection();
            s.setHeight(0);
            s.setSuppressIfBlank(true);
            if (HeaderFooterSwitch(QStringLiteral("lbrqftbot"))) s.setPrintAtBottomOfPage(true);
            signatureSection_ = &s;
        }
        return *signatureSection_;
    }

    void signaturePicture() {
        const LabReportState& st = lab_.state;
        if (!st.digitalSignatures) return;
        // No signature on a report whose required approval is missing: the
        // unapproved mark would be the only thing saying it is not signed off.
        if (!st.reportApproved) return;
        PicturePlace place;
        QImage picture;
        if (st.deptDigitalSignature) {
            const std::optional<DepartmentSignaturePicture>& sign =
                lab_.pictures().departmentSignature(st.firstDeptCode, lab_.connection());
            if (!sign) {
                lab_.addWarning(MissingSignatureMessage());
                return;
            }
            if (sign->picture.isNull()) {
                lab_.addWarning(QStringLiteral("Digital signature of department ") +
                                st.firstDeptCode.trimmed() + QStringLiteral(": ") + sign->error);
                return;
            }
            place = sign->place;
            picture = sign->picture;
        } else {
            const std::optional<PicturePlace> row =
                lab_.pictures().layoutRow(QStringLiteral("LogoSettingsFooter"), lab_.connection());
            if (!row) return;
            place = *row;
            if (place.file.trimmed().isEmpty() || !QFileInfo::exists(place.file)) {
                lab_.addWarning(MissingSignatureMessage());
                return;
            }
            picture = loadimageinBox(lab_, place.file);
            if (picture.isNull()) return;
        }
        const double height = place.ht * 1440;
        report::Section& s = signatorySectionForPicture();
        if (height <= 200) {
            lab_.addWarning(LowSignatureMessage());
        } else {
            report::ReportObject& p = s.addPicture(picture, place.lft * 1440, place.tp * 1440);
            p.setHeight(height);
            p.setWidth(place.wid * 1440);
        }
        s.setHeight(std::max(double(report::toTwips(height)), st.footerHeight));
    }

    // Where the signature goes: the signatory's section, or with no signatory
    // printed a section in its place rather than beside the remarks.
    report::Section& signatorySectionForPicture() {
        if (signatureSection_) return *signatureSection_;
        return signatorySection();
    }

    void pageNumbers() {
        if (!HeaderFooterSwitch(QStringLiteral("lbrqpgno"))) return;
        r_.pageFooter().addSection().addSpecial(report::SpecialKind::PageNofM,
                                                ReportInches(QStringLiteral("PageNofM")), 0);
    }

    LabReport& lab_;
    report::Report& r_;
    double width_;
    report::Section* signatureSection_ = nullptr;
};

}  // namespace

void footer(LabReport& lab) {
    FooterBuilder(lab).run();
}

}  // namespace labreport
