#pragma once
#include <QString>

#include "platform/base/Collection.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

namespace core {

// One cached report setting: its code, description and value.
class clsrepoValue : public base::Object {
public:
    QString code;
    QString tooltiptext;
    QString codevalue;
    base::Value member(const QString& name) const override;
    void setMember(const QString& name, const base::Value& value) override;
};

// The report settings in memory, keyed by code; none until the report settings
// are first loaded.
base::CollectionPtr& ReportSettingsCache();

// The value of one report setting from memory (no query); "" before the report
// settings are loaded or for a code they lack. The tooltip receives the setting's
// description when it is found.
QString GetReportValue(const QString& code, QString* tooltip = nullptr);

// The currency name of the settings followed by one blank (three blanks when
// none is set), and the currency symbol trimmed.
QString CurrencyName();
QString CurrencySymbol();

}  // namespace core
