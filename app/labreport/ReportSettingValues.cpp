/*
 * Reads report settings and general settings as text, switches, measures, colours and font sizes.
 * The text is fetched through core::GetReportValue or core::GetSetting at the moment of the call
 * and nothing is kept here. The switch readers end in SwitchOn and the font readers in FontSize,
 * so a change to either rule reaches both kinds of setting.
 */
#include "ReportSettingValues.h"

#include <cmath>

#include "app/core/Conversions.h"
#include "app/core/ReportValues.h"
#include "app/core/Settings.h"
#include "app/core/StoredColour.h"

namespace labreport {

namespace {
int FontSize(const QString& text) {
    // Rounds before the range is tested, a half to the even number: 5.5 becomes 6 and is kept, 5.4
    // becomes 5 and gives 9. The test also keeps the cast below within the range of int.
    const double size = std::nearbyint(core::ToDbl(base::Value(text)));
    // A size past any font's is no more a size than a blank one.
    if (size < 6 || size > 32767) return 9;
    return int(size);
}
}  // namespace

bool SwitchOn(const QString& value, SwitchTest test) {
    switch (test) {
        case SwitchTest::EqualsY:
            return value == QLatin1String("Y");
        case SwitchTest::TrimmedY:
            return value.trimmed().toUpper() == QLatin1String("Y");
        case SwitchTest::UpperY:
            return value.toUpper() == QLatin1String("Y");
        case SwitchTest::ReadsTrue: {
            QString v = value;
            return core::ToBool(v);
        }
    }
    return false;
}

QString ReportValue(const QString& code) {
    return core::GetReportValue(code);
}

bool ReportSwitch(const QString& code, SwitchTest test) {
    return SwitchOn(ReportValue(code), test);
}

bool SettingSwitch(const QString& code, SwitchTest test, const QString& defaultValue) {
    return SwitchOn(core::GetSetting(code, defaultValue), test);
}

double ReportInches(const QString& code) {
    // 1440 twips to the inch: 0.5 gives 720.
    return core::ToDbl(base::Value(ReportValue(code))) * 1440;
}

double ReportWhole(const QString& code) {
    return std::nearbyint(core::ToDbl(base::Value(ReportValue(code))));
}

qint64 ReportColour(const QString& code) {
    // A number no colour control would take prints black, as a blank one does.
    return core::ColourNumberFromSetting(ReportValue(code)).value_or(0);
}

int getFontsizeforRepoTun(const QString& code) {
    return FontSize(ReportValue(code));
}

SensitivityCaptions ReportSensitivityCaptions() {
    return {ReportValue(QStringLiteral("lbshowhias")), ReportValue(QStringLiteral("lshowmodas")),
            ReportValue(QStringLiteral("lshowsenas")), ReportValue(QStringLiteral("lshowresas"))};
}

int getFontsizeforTunning(const QString& code) {
    return FontSize(core::GetSetting(code));
}

}  // namespace labreport
