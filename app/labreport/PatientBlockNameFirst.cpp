/*
 * Fills the patient block by walking its pairs in number order and placing each one that is
 * switched on and, for most pairs, has something to show. The switches sit in a table that
 * NameFirstPairOn evaluates, apart from the code that fetches the values. The placing helpers
 * share one cursor, so the order of the calls in build() is the order on paper, and a skipped pair
 * leaves no gap because the next one takes its cells. FinishPatientBlock closes the block after
 * the last pair.
 */
#include "NameFirstBlock.h"

#include "LabReport.h"
#include "PatientBlocks.h"
#include "PatientGrid.h"
#include "PatientParticulars.h"
#include "ReportSettingValues.h"
#include "app/core/Settings.h"

namespace labreport {

namespace {

// The value styles of the block's pairs.
struct ValueStyles {
    TextStyle N, H, HB, R, RB, RS;
    // RB is copied from R before the body clears R's weight, so RB keeps the weight
    // ReferrerStyle() gives and R does not. HB and H differ in the same way. Moving the bold
    // resets ahead of the copies would make each two styles print alike.
    ValueStyles()
        : N(NameStyle()), H(CaptionStyle()), HB(CaptionStyle()), R(ReferrerStyle()), RB(R), RS() {
        // Styles whose weight the block does not set print in the engine's own.
        H.bold = false;
        R.bold = false;
        RS = ReferrerWholeStyle();
        RS.bold = false;
    }
};

// Builds one block for one report. It keeps references to the report and its section, so it must
// not outlive them, while the patient's particulars are its own.
class NameFirst {
public:
    NameFirst(LabReport& lab, PatientParticulars p)
        : lab_(lab),
          p_(std::move(p)),
          section_(PatientBlockSection(lab)),
          caption_(CaptionStyle()) {}

    void build() {
        const ValueStyles v;
        const auto sw = NameFirstPairOn;
        db::Connection& conn = lab_.connection();

        const bool name = sw(1);
        // With prefix and name both blank the joined text is a single blank, which unlessBlank
        // still treats as nothing to print.
        if (name)
            unlessBlank(ReportValue("lbasname"),
                        patient("pre").trimmed() + ' ' + patient("name").trimmed(), v.N);
        // Age and sex reuse the answer for pair 1; the table's row for pair 2 names the same
        // setting, so the two must be changed together.
        if (name) ageAndSex(v.H);
        if (sw(3))  // a patient without a date of birth leaves it out
            unlessBlank(QStringLiteral("DateOfBirth"),
                        ReportDateText(p_.patient.value(QStringLiteral("DOB"))), v.HB);
        if (sw(4)) referrer(v.R);
        if (sw(5))
            unlessBlank(ReportValue("lbasdate"),
                        ReportDateText(p_.booking.value(QStringLiteral("TDATE"))), v.H, true);
        if (sw(6)) unlessBlank(ReportValue("lbasqvpat"), booking("patno").trimmed(), v.RS);
        const QString dno = lab_.state.request.DNO.trimmed();
        // Shown only when the report was limited to a department, and then it prints that
        // request's DNO, not a value of the booking.
        if (!dno.isEmpty() && sw(7)) pair(ReportValue("lbasdptsno"), dno, v.HB);
        // Placed without a blank test, unlike most pairs: once switched on, the lab number takes
        // its cells whatever the text is.
        if (sw(8))
            pair(ReportValue("lbasregno"), LabNumberWithBalance(lab_.state.request.labno, p_),
                 v.HB);
        if (sw(9)) unlessBlank(lab_.state.sampleByCaption, booking("samcon").trimmed(), v.RB);
        const QString centre = booking("collcent").trimmed();
        if (sw(10) && !centre.isEmpty()) pair(QStringLiteral("Collect.Center"), centre, v.RB);
        if (sw(11)) unlessBlank(ReportValue("lbasfname"), patient("GName").trimmed(), v.H);
        if (sw(12)) unlessBlank(ReportValue("lbasnation"), patient("nation").trimmed(), v.HB);
        if (sw(13)) unlessBlank(ReportValue("lbastelno"), patient("phone1").trimmed(), v.H);
        // The caption comes from the booking too. Only the number is tested, so a blank MRDTYPE
        // gives a pair with an empty caption.
        if (sw(14)) unlessBlank(booking("MRDTYPE").trimmed(), booking("MRDNO").trimmed(), v.H);
        if (sw(15)) unlessBlank(ReportValue("lbaspatno"), patient("code").trimmed(), v.H);
        if (sw(16))
            unlessBlank(ReportValue("lbasrctno").trimmed(), booking("RCTNO").trimmed(), v.H);
        // Sample type and blood source follow the rule of every other pair: nothing
        // to show, no pair.
        if (sw(17))
            unlessBlank(ReportValue("typsampas"),
                        MasterColumn(QStringLiteral("LAB_Sample_type"), QStringLiteral("name"),
                                     booking("sampletype"), conn),
                        v.HB, true);
        if (sw(18))
            unlessBlank(ReportValue("bloodsoras"),
                        MasterColumn(QStringLiteral("LAB_Blood_Source"), QStringLiteral("name"),
                                     booking("Bloodsource"), conn),
                        v.HB, true);
        if (sw(19)) pair(ReportValue("pdateas"), PrintDateText(conn), v.HB, true);
        if (sw(20)) unlessBlank(ReportValue("LBaspanel"), BookingPanelName(p_, conn), v.H);
        if (sw(21)) unlessBlank(QStringLiteral("Status"), booking("CASHVAL").trimmed(), v.H);
        // Pairs 22 to 26 have no switch of their own.
        unlessBlank(QStringLiteral("Image No."), booking("imageno").trimmed(), v.H);
        unlessBlank(QStringLiteral("Perf. By"),
                    MasterColumn(QStringLiteral("consmast"), QStringLiteral("name"),
                                 booking("Performby"), conn)
                        .trimmed(),
                    v.H);
        // Caption and value are both read from the booking, and a blank value drops the pair even
        // if a caption is stored.
        unlessBlank(booking("RepoTimeCap"), booking("RepoTiMeVal"), v.H);
        unlessBlank(ReportValue("lbassamtme"), booking("sampledate"), v.H);
        unlessBlank(QStringLiteral("Room No."), booking("Roomno"), v.H);
        if (sw(27))
            unlessBlank(ReportValue("lbaspfl"), BookedProfileNames(lab_.state.request.labno, conn),
                        v.H);
        // Must stay last: pairs placed after it would not be covered by the closing step.
        FinishPatientBlock(lab_);
    }

private:
    QString booking(const char* column) const { return p_.bookingText(QLatin1String(column)); }
    QString patient(const char* column) const { return p_.patientText(QLatin1String(column)); }

    // Places caption and value at the shared cursor without looking at the value. Callers that
    // want blank values left out go through unlessBlank or test first.
    report::ReportObject& pair(const QString& caption, const QString& value, const TextStyle& style,
                               bool alignLeft = false) {
        report::ReportObject& o =
            PlacePair(section_, cursor_, lab_.state, caption, caption_, value, style);
        if (alignLeft) o.setHorizontalAlignment(1);
        return o;
    }
    void unlessBlank(const QString& caption, const QString& value, const TextStyle& style,
                     bool alignLeft = false) {
        // The trim serves the test only; the value is placed as passed, so callers trim where
        // outer blanks matter.
        if (!value.trimmed().isEmpty()) pair(caption, value, style, alignLeft);
    }

    // Placed even when both come out empty: the pair keeps its two cells.
    void ageAndSex(const TextStyle& style) {
        QString caption, value;
        if (ReportValue("lbrqage") == QLatin1String("Y")) {
            caption = ReportValue("lbasage").trimmed();
            value = PatientAgeText(p_);
            // Without an age its caption goes as well, so a report with both parts on shows just
            // the sex, with no leading " / ".
            if (value.trimmed().isEmpty()) caption.clear();
        }
        if (ReportValue("lbrqsex") == QLatin1String("Y")) {
            // The separator depends on the age text. With captions "Age" and "Sex", an age of "45"
            // and sex "M" give "Age / Sex" and "45 / M".
            if (!value.trimmed().isEmpty()) {
                caption += QStringLiteral(" / ");
                value += QStringLiteral(" / ");
            }
            caption += ReportValue("lbassex").trimmed();
            value += patient("sex").trimmed();
        }
        pair(caption, value, style);
    }

    void referrer(const TextStyle& style) {
        const QString name = ReferrerName(p_, lab_.connection());
        // Returns before the cursor is touched, so a missing referrer uses up no cells.
        if (name.isEmpty()) return;
        getlefttopwidth(cursor_, lab_.state);
        PlaceCell(section_, cursor_, ReportValue("lbasreffby"), caption_);
        // The cursor is advanced once for each cell, caption first and then value; PlaceText below
        // reads its left, top and width from this second step.
        getlefttopwidth(cursor_, lab_.state);
        // A long name wraps only when the laboratory asks for it; then the rows
        // after it move down instead of being covered.
        report::ReportObject& o = PlaceText(section_, ReferrerWithPrefix(name), cursor_.left,
                                            cursor_.top, cursor_.width, style);
        if (SettingSwitch(QStringLiteral("lbwrrefby"), SwitchTest::ReadsTrue)) {
            o.setCanGrow(true);
            // Growth is recorded on the cursor the later pairs use, which is how they learn to
            // move down.
            NoteGrowth(cursor_, o);
        }
    }

    LabReport& lab_;
    const PatientParticulars p_;
    report::Section& section_;
    TextStyle caption_;
    // The position shared by pair() and referrer(); it carries on from one call to the next
    // through the whole block.
    CellCursor cursor_;
};

}  // namespace

// A pair may have several rows, all of which must hold: pair 3 needs both syspatdob and lbrqdob.
// The fourth value marks a setting read through core::GetSetting instead of ReportValue. The list
// is built once, on the first call.
const std::vector<NameFirstSwitch>& NameFirstSwitches() {
    using T = SwitchTest;
    static const std::vector<NameFirstSwitch> switches{
        {1, "lbrqname", T::EqualsY},           // name
        {2, "lbrqname", T::EqualsY},           // age and sex, under the name's switch
        {3, "syspatdob", T::ReadsTrue, true},  // date of birth
        {3, "lbrqdob", T::EqualsY},
        {4, "lbrqreffby", T::EqualsY},           // referring doctor
        {5, "lbrqdate", T::ReadsTrue},           // booking date
        {6, "lbrqqvpat", T::EqualsY},            // hospital patient number
        {7, "lbrqdptsno", T::EqualsY},           // department serial number
        {8, "lbrqregno", T::EqualsY},            // lab number
        {9, "IsprSampby", T::ReadsTrue},         // sample collected by
        {10, "Iscolcentr", T::ReadsTrue, true},  // collection centre
        {11, "lbrqfname", T::EqualsY},           // father's name
        {12, "lbrqnation", T::EqualsY},          // nationality
        {13, "lbrqtelno", T::EqualsY},           // telephone
        {14, "LBRQMRDNO", T::TrimmedY, true},    // MRD number
        {15, "lbrqpatno", T::EqualsY},           // patient code
        {16, "lbrqrctno", T::TrimmedY},          // receipt number
        {17, "lbrqsamtyp", T::ReadsTrue},        // sample type
        {18, "lbrqBloSor", T::ReadsTrue},        // blood source
        {19, "lbrqpdate", T::ReadsTrue},         // print date
        {20, "LBrqpanel", T::EqualsY},           // panel
        {21, "lbcashval", T::ReadsTrue, true},   // pay status
        {27, "lbrqpfl", T::EqualsY},             // profiles
    };
    return switches;
}

// Scans the whole table and stops at the first row of the pair whose test fails. A pair with no
// rows, such as 22, falls through to true, so a mistyped pair number also counts as on.
bool NameFirstPairOn(int pair) {
    for (const NameFirstSwitch& s : NameFirstSwitches()) {
        if (s.pair != pair) continue;
        const QString value =
            s.general ? core::GetSetting(QLatin1String(s.key)) : ReportValue(s.key);
        if (!SwitchOn(value, s.test)) return false;
    }
    return true;
}

// The particulars are read once here, and the pairs take their patient and booking columns from
// that one reading.
void PatientBlockNameFirst(LabReport& lab) {
    NameFirst block(lab, ReadPatientParticulars(lab.state.request.labno, lab.connection()));
    block.build();
}

}  // namespace labreport
