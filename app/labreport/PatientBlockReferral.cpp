#include <cmath>

#include "PatientBlockStandard.h"
#include "ReportSettingValues.h"
#include "app/core/Settings.h"

namespace labreport {

namespace {

bool SystemOn(const char* key, SwitchTest test) {
    return SettingSwitch(QString::fromLatin1(key), test);
}

// The referring consultant and, under the same switch, the second and third
// referrers and the father's or husband's name.
void ReferrerItems(StandardBlock& b) {
    if (!BlockSwitch("lbrqreffby", SwitchTest::EqualsY)) return;
    const QString caption = BlockSetting("lbasreffby");
    // With the consultant's additional text the value has a second line; it grows,
    // and the rows after it move down instead of being covered.
    QString name = ReferrerName(b.p, b.lab.connection());
    const QString more = ReferrerAdditionalText(b.p, b.lab.connection());
    if (!more.isEmpty()) name += QStringLiteral("\r\n") + more;
    if (!name.trimmed().isEmpty()) b.pair(caption, b.caption, ReferrerWithPrefix(name), b.referrer);

    const TextStyle whole = ReferrerWholeStyle();
    for (const char* column : {"CONSNAME1", "CONSNAME2"}) {
        const QString other = b.p.bookingText(QString::fromLatin1(column)).trimmed();
        if (!other.isEmpty()) b.pair(caption, whole, other, whole);
    }
    if (BlockSwitch("lbrqfname", SwitchTest::EqualsY))
        b.pairUnlessBlank(BlockSetting("lbasfname"),
                          b.p.patientText(QStringLiteral("GName")).trimmed());
}

}  // namespace

void ReferralAndContactItems(StandardBlock& b) {
    const QString centre = b.p.bookingText(QStringLiteral("collcent")).trimmed();
    if (SystemOn("Iscolcentr", SwitchTest::ReadsTrue) && !centre.isEmpty()) {
        getlefttopwidth(b.cursor, b.lab.state);
        // The caption runs 50 twips into the value's cell.
        PlaceCell(b.section, b.cursor, QStringLiteral("Collect.Center"), b.caption)
            .setWidth(std::nearbyint(b.cursor.width) + 50);
        getlefttopwidth(b.cursor, b.lab.state);
        PlaceCell(b.section, b.cursor, centre, b.referrer);
    }

    if (SystemOn("syspatdob", SwitchTest::ReadsTrue) && BlockSwitch("lbrqdob", SwitchTest::EqualsY))
        // A patient without a valid date of birth gets no item, never the zero date.
        b.pairUnlessBlank(QStringLiteral("DateOfBirth"),
                          ReportDateText(b.p.patient.value(QStringLiteral("DOB"))));

    ReferrerItems(b);

    if (BlockSwitch("lbrqnation", SwitchTest::EqualsY))
        b.pairUnlessBlank(BlockSetting("lbasnation"),
                          b.p.patientText(QStringLiteral("nation")).trimmed());
    if (BlockSwitch("lbrqtelno", SwitchTest::EqualsY))
        b.pairUnlessBlank(BlockSetting("lbastelno"),
                          b.p.patientText(QStringLiteral("phone1")).trimmed());
    if (BlockSwitch("ispriMobil", SwitchTest::ReadsTrue))
        b.pairUnlessBlank(BlockSetting("mobileas"),
                          b.p.patientText(QStringLiteral("mobile")).trimmed());

    const QString mrdno = b.p.bookingText(QStringLiteral("MRDNO")).trimmed();
    if (SystemOn("LBRQMRDNO", SwitchTest::TrimmedY) && !mrdno.isEmpty())
        // A blank record type still gives its (empty) caption.
        b.pair(b.p.bookingText(QStringLiteral("MRDTYPE")).trimmed(), mrdno);

    if (BlockSwitch("lbrqPatno", SwitchTest::EqualsY))
        b.pairUnlessBlank(BlockSetting("lbasPatno"),
                          b.p.patientText(QStringLiteral("code")).trimmed());
    if (BlockSwitch("lbrqrctno", SwitchTest::TrimmedY))
        b.pairUnlessBlank(BlockSetting("lbasrctno").trimmed(),
                          b.p.bookingText(QStringLiteral("RCTNO")).trimmed());
}

}  // namespace labreport
