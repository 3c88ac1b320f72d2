#include "PatientBlockStandard.h"

#include "PatientBlocks.h"
#include "ReportSettingValues.h"
#include "app/core/Conversions.h"
#include "app/core/Settings.h"

namespace labreport {

namespace {

void DateItem(StandardBlock& b) {
    if (!BlockSwitch("lbrqdate", SwitchTest::ReadsTrue)) return;
    // A booking without a valid date leaves the item out rather than print the zero date.
    const QString date = ReportDateText(b.p.booking.value(QStringLiteral("TDATE")));
    if (date.isEmpty()) return;
    b.pair(BlockSetting("lbasdate"), date).setAlignment(report::Alignment::Left);
}

void DepartmentNumberItem(StandardBlock& b) {
    const QString dno = b.lab.state.request.DNO.trimmed();
    if (dno.isEmpty() || !BlockSwitch("lbrqdptsno", SwitchTest::EqualsY)) return;
    b.pair(BlockSetting("lbasdptsno"), dno);
}

void LabNumberItem(StandardBlock& b) {
    if (!BlockSwitch("lbrqregno", SwitchTest::EqualsY)) return;
    b.pair(BlockSetting("lbasregno"), LabNumberWithBalance(b.lab.state.request.labno, b.p));
}

void NameItems(StandardBlock& b) {
    if (!BlockSwitch("lbrqname", SwitchTest::EqualsY)) return;
    const QString name = b.p.patientText(QStringLiteral("pre")).trimmed() + QLatin1Char(' ') +
                         b.p.patientText(QStringLiteral("Name")).trimmed();
    if (!name.trimmed().isEmpty()) b.pair(BlockSetting("lbasname"), b.caption, name, b.name);

    // Age and sex share one pair, placed even when both come out empty.
    QString caption, value;
    if (BlockSwitch("lbrqage", SwitchTest::EqualsY)) {
        caption = BlockSetting("lbasage").trimmed();
        value = PatientAgeText(b.p);
        if (value.trimmed().isEmpty()) caption.clear();
    }
    if (BlockSwitch("lbrqsex", SwitchTest::EqualsY)) {
        if (!value.trimmed().isEmpty()) {
            caption += QStringLiteral(" / ");
            value += QStringLiteral(" / ");
        }
        caption += BlockSetting("lbassex").trimmed();
        value += b.p.patientText(QStringLiteral("sex")).trimmed();
    }
    b.pair(caption, value);
}

}  // namespace

StandardBlock::StandardBlock(LabReport& lab, PatientParticulars particulars)
    : lab(lab),
      section(PatientBlockSection(lab)),
      p(std::move(particulars)),
      caption(CaptionStyle()),
      name(NameStyle()),
      referrer(ReferrerStyle()) {}

report::ReportObject& StandardBlock::pair(const QString& captionText, const TextStyle& captionStyle,
                                          const QString& value, const TextStyle& valueStyle) {
    return PlacePair(section, cursor, lab.state, captionText, captionStyle, value, valueStyle);
}

void VisitAndPatientItems(StandardBlock& b) {
    if (core::ToDbl(base::Value(core::GetSetting(QStringLiteral("lbHeadtype")))) == 3) {
        DateItem(b);
        DepartmentNumberItem(b);
        LabNumberItem(b);
    } else {
        DepartmentNumberItem(b);
        LabNumberItem(b);
        DateItem(b);
    }
    if (SettingSwitch(QStringLiteral("lbnmnxtline"), SwitchTest::ReadsTrue)) {
        // One pair position is left empty before the name.
        getlefttopwidth(b.cursor, b.lab.state);
        getlefttopwidth(b.cursor, b.lab.state);
    }
    NameItems(b);

    const QString patno = b.p.bookingText(QStringLiteral("patno")).trimmed();
    if (BlockSwitch("lbrqQVPAT", SwitchTest::EqualsY) && !patno.isEmpty())
        b.pair(BlockSetting("lbASQVPAT"), b.caption, patno, b.referrer);

    const QString samcon = b.p.bookingText(QStringLiteral("samcon")).trimmed();
    if (b.lab.state.printSampleBy && !samcon.isEmpty())
        b.pair(b.lab.state.sampleByCaption, b.caption, samcon, b.referrer);
}

// The patient block of header types 1 and 3. It raises, and so stops the report,
// when the booking or its patient cannot be read: a report must not go out
// without the patient's name.
void PatientBlockStandard(LabReport& lab) {
    StandardBlock b(lab, ReadPatientParticulars(lab.state.request.labno, lab.connection()));
    VisitAndPatientItems(b);
    ReferralAndContactItems(b);
    SampleAndReportItems(b);
    FinishPatientBlock(lab);
    InvestigationLine(b);
}

}  // namespace labreport
