#pragma once
#include <QImage>
#include <QString>
#include <utility>
#include <vector>

#include "LabReport.h"
#include "ReportSettingValues.h"
#include "app/core/Logs.h"
#include "platform/base/Error.h"

// What the report header and footer share: each of their steps runs on its own,
// and pictures reach the report from memory.
namespace labreport {

// The patient block a header type (lbHeadtype) prints: 2 the name-first block,
// 4 the custom grid, any other value (1, 3, blank, text) the standard block.
enum class PatientBlockKind { Standard, NameFirst, CustomGrid };
PatientBlockKind HeaderTypeOf(const QString& lbHeadtype);

// The switches of the header and footer, each with the test it is read by; a
// general setting (systun) reads its default when it has no row.
struct SwitchRule {
    QString key;
    SwitchTest test;
    bool general;
    QString defaultValue;
};
const std::vector<SwitchRule>& HeaderFooterSwitches();
// A switch of that table, read by its test. A key outside it raises error 5.
bool HeaderFooterSwitch(const QString& key);

// Runs one step of the header or footer. A step that fails is logged with
// `logMessage` and its description joins the report's warnings, which are shown
// once after the build; the next step runs all the same.
template <class Step>
void RunStep(LabReport& lab, const QString& logMessage, Step&& step) {
    try {
        std::forward<Step>(step)();
    } catch (const base::Error& e) {
        core::LogError(logMessage, false, 1, &e);
        lab.addWarning(e.description());
    }
}

// A field of rich text at the top left of the section, across `width`, growing
// with its text.
report::ReportObject& AddRichField(report::Section& section, const QString& reference,
                                   double width);

// The picture of a logo or footer image file, decoded once per run of reports: a
// null image for a blank path (nothing said) or for a file that cannot be
// decoded (the reason joins the report's warnings).
QImage loadimageinBox(LabReport& lab, const QString& path);

// The texts the header and footer print or warn with.
QString UnapprovedMarkText();  // "UNAPPROVED REPORT"
QString MissingLogoMessage();
QString MissingSignatureMessage();
QString LowSignatureMessage();

}  // namespace labreport
