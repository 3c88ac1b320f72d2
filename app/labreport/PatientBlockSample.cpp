#include "PatientBlockStandard.h"
#include "ReportSettingValues.h"

namespace labreport {

namespace {

// An item whose value is the name of a master row, by the booking's code.
QString MasterName(StandardBlock& b, const char* table, const char* field, const char* column) {
    return MasterColumn(QString::fromLatin1(table), QString::fromLatin1(field),
                        b.p.bookingText(QString::fromLatin1(column)).trimmed(), b.lab.connection())
        .trimmed();
}

void LeftAlignedUnlessBlank(StandardBlock& b, const QString& caption, const QString& value) {
    if (!value.trimmed().isEmpty()) b.pair(caption, value).setAlignment(report::Alignment::Left);
}

}  // namespace

void SampleAndReportItems(StandardBlock& b) {
    // Sample type and blood source follow the rule of every other item: an empty
    // value leaves the item out instead of printing a caption with nothing beside it.
    if (BlockSwitch("lbrqsamtyp", SwitchTest::ReadsTrue))
        LeftAlignedUnlessBlank(b, BlockSetting("typsampas"),
                               MasterName(b, "LAB_Sample_type", "name", "sampletype"));
    if (BlockSwitch("lbrqBloSor", SwitchTest::ReadsTrue))
        LeftAlignedUnlessBlank(b, BlockSetting("bloodsoras"),
                               MasterName(b, "LAB_Blood_Source", "name", "Bloodsource"));
    if (BlockSwitch("lbrqPanel", SwitchTest::EqualsY))
        b.pairUnlessBlank(BlockSetting("lbasPanel"),
                          BookingPanelName(b.p, b.lab.connection()).trimmed());
    if (SettingSwitch(QStringLiteral("lbcashval"), SwitchTest::ReadsTrue))
        b.pairUnlessBlank(QStringLiteral("Status"),
                          b.p.bookingText(QStringLiteral("CASHVAL")).trimmed());
    b.pairUnlessBlank(QStringLiteral("Image No."),
                      b.p.bookingText(QStringLiteral("imageno")).trimmed());
    b.pairUnlessBlank(QStringLiteral("Perf. By"), MasterName(b, "CONSMAST", "Name", "Performby"));
    // These three print as the booking holds them.
    b.pairUnlessBlank(b.p.bookingText(QStringLiteral("RepoTimeCap")),
                      b.p.bookingText(QStringLiteral("RepoTiMeVal")));
    b.pairUnlessBlank(BlockSetting("lbassamtme"), b.p.bookingText(QStringLiteral("sampledate")));
    b.pairUnlessBlank(QStringLiteral("Room No."), b.p.bookingText(QStringLiteral("Roomno")));

    const QString& labno = b.lab.state.request.labno;
    if (BlockSwitch("lbrqpfl", SwitchTest::EqualsY))
        b.pairUnlessBlank(BlockSetting("lbASpfl"), BookedProfileNames(labno, b.lab.connection()));
    if (BlockSwitch("lbreqtotal", SwitchTest::ReadsTrue))
        b.pair(BlockSetting("lbastotal"),
               QString::number(BookedCodeCount(labno, b.lab.connection())))
            .setAlignment(report::Alignment::Left);

    if (BlockSwitch("lbrqpdate", SwitchTest::ReadsTrue)) {
        // An empty section after the block, as the page header has always had it
        // with a print date; it never prints.
        b.lab.labReport().area(QStringLiteral("PH")).addSection().setHeight(0);
        b.pair(BlockSetting("pdateas"), PrintDateText(b.lab.connection()));
    }
}

}  // namespace labreport
