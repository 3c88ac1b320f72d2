/*
 * Holds what the header and footer builders share: the switch table, rich-text fields, picture
 * loading and message texts. A builder asks for a switch by key, and the key's row decides which
 * test reads the stored value. Pictures come through the report's picture store, and one that
 * comes back null leaves its reason among the report's warnings.
 */
#include "ReportHeaderFooter.h"

#include "ReportSettingValues.h"
#include "app/core/Settings.h"

namespace labreport {

const std::vector<SwitchRule>& HeaderFooterSwitches() {
    using T = SwitchTest;
    static const std::vector<SwitchRule> rules{
        // The header.
        {QStringLiteral("lbrqhfpg"), T::TrimmedY, false, {}},
        {QStringLiteral("lbrqhd"), T::EqualsY, false, {}},
        {QStringLiteral("lbpnllftyp"), T::ReadsTrue, false, {}},
        {QStringLiteral("reqadhdr"), T::UpperY, false, {}},
        // The footer.
        {QStringLiteral("lbaspf"), T::ReadsTrue, false, {}},
        {QStringLiteral("lbrqft"), T::EqualsY, false, {}},
        {QStringLiteral("lbrqftbot"), T::EqualsY, false, {}},
        {QStringLiteral("lbrqpgno"), T::ReadsTrue, false, {}},
    };
    return rules;
}

bool HeaderFooterSwitch(const QString& key) {
    // Case is ignored in the match, but the setting is then read under the table's spelling of the
    // key.
    for (const SwitchRule& r : HeaderFooterSwitches())
        if (r.key.compare(key, Qt::CaseInsensitive) == 0)
            return r.general ? SettingSwitch(r.key, r.test, r.defaultValue)
                             : ReportSwitch(r.key, r.test);
    // A key without a row throws rather than reading as off, so a new switch needs its row first.
    throw base::Error(5, QStringLiteral("No header or footer switch ") + key);
}

report::ReportObject& AddRichField(report::Section& section, const QString& reference,
                                   double width) {
    report::ReportObject& f = section.addField(reference, 0, 0);
    f.setTextFormat(report::TextFormat::Rtf);
    f.setWidth(width);
    f.setCanGrow(true);
    return f;
}

QString UnapprovedMarkText() {
    return QStringLiteral("UNAPPROVED REPORT");
}

QString MissingLogoMessage() {
    return QStringLiteral("Logo defined in Report Settings doesnot exist");
}

QImage loadimageinBox(LabReport& lab, const QString& path) {
    // A blank path gives a null picture without a warning; callers test isNull() before placing
    // it.
    if (path.trimmed().isEmpty()) return {};
    QString error;
    QImage picture = lab.pictures().file(path, &error);
    if (picture.isNull()) lab.addWarning(error);
    return picture;
}

QString MissingSignatureMessage() {
    return QStringLiteral("Digital Signature doesnot exist");
}

QString LowSignatureMessage() {
    return QStringLiteral("Height Is Very Low So Signatory Image Is Not Display");
}

}  // namespace labreport
