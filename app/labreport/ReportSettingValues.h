#pragma once
#include <QString>
#include <array>

// How the lab report reads its settings: report settings (reposettings, from
// memory through GetReportValue) and general settings (systun, through
// GetSetting), each key found without regard to letter case.
namespace labreport {

// The four ways a report tests a switch. Each reader names the one it uses.
enum class SwitchTest {
    EqualsY,   // exactly "Y"
    TrimmedY,  // "Y" once trimmed and upper-cased
    UpperY,    // "Y" once upper-cased, blanks counting
    ReadsTrue  // "Y", "YES" or "TRUE" once trimmed and upper-cased
};
bool SwitchOn(const QString& value, SwitchTest test);

QString ReportValue(const QString& code);
bool ReportSwitch(const QString& code, SwitchTest test);
inline QString ReportValue(const char* code) {
    return ReportValue(QString::fromLatin1(code));
}
// A report setting that is exactly "Y".
inline bool ReportIsY(const char* code) {
    return ReportSwitch(QString::fromLatin1(code), SwitchTest::EqualsY);
}
bool SettingSwitch(const QString& code, SwitchTest test, const QString& defaultValue = {});
// A report setting in inches as twips, not rounded.
double ReportInches(const QString& code);
// A report setting's number taken to the nearest whole number, a half to the even one.
double ReportWhole(const QString& code);
// A stored colour number (red + 256 * green + 65536 * blue).
qint64 ReportColour(const QString& code);
// A font size from a report setting or a general setting: whole points, and 9
// for anything below 6 (blank, not a number, 0, negative) or too large to be one.
int getFontsizeforRepoTun(const QString& code);

// The words of the sensitivity classes (Culture Settings): highly, moderately,
// slightly sensitive, resistant.
using SensitivityCaptions = std::array<QString, 4>;
SensitivityCaptions ReportSensitivityCaptions();
int getFontsizeforTunning(const QString& code);

}  // namespace labreport
