/*
 * Answers report setting lookups from one shared in-memory collection, so none of them costs a
 * query, and shapes two currency texts from the general settings. The holder is handed out by
 * reference: whoever loads the settings puts a new collection in it, and the next lookup reads
 * that one.
 */
#include "ReportValues.h"

#include "Settings.h"
#include "ValueTests.h"

namespace core {

base::Value clsrepoValue::member(const QString& name) const {
    if (name.compare(QLatin1String("code"), Qt::CaseInsensitive) == 0) return code;
    if (name.compare(QLatin1String("tooltiptext"), Qt::CaseInsensitive) == 0) return tooltiptext;
    if (name.compare(QLatin1String("codevalue"), Qt::CaseInsensitive) == 0) return codevalue;
    return Object::member(name);
}

void clsrepoValue::setMember(const QString& name, const base::Value& value) {
    // Null and empty values both become an empty text here; only the base class gets the value
    // unconverted.
    const QString text = value.isNullOrEmpty() ? QString() : value.toText();
    if (name.compare(QLatin1String("code"), Qt::CaseInsensitive) == 0)
        code = text;
    else if (name.compare(QLatin1String("tooltiptext"), Qt::CaseInsensitive) == 0)
        tooltiptext = text;
    else if (name.compare(QLatin1String("codevalue"), Qt::CaseInsensitive) == 0)
        codevalue = text;
    else
        Object::setMember(name, value);
}

base::CollectionPtr& ReportSettingsCache() {
    static base::CollectionPtr cache;
    return cache;
}

QString GetReportValue(const QString& code, QString* tooltip) {
    const base::CollectionPtr& cache = ReportSettingsCache();
    // Tested before the fetch, so a missing code gives an empty text and the caller's tooltip
    // keeps what it held.
    if (!cache || !CollHasObjectKey(*cache, code)) return QString();
    auto item = cache->object<clsrepoValue>(code);
    if (!item)
        throw base::Error::standard(base::err::TypeMismatch, QStringLiteral("GetReportValue"));
    if (tooltip) *tooltip = item->tooltiptext;
    return item->codevalue;
}

QString CurrencyName() {
    const QString name = GetSetting(QStringLiteral("sycurrsname"));
    // Tested trimmed but returned as stored: "Euro" gives "Euro ", while a name of blanks counts
    // as none.
    return name.trimmed().isEmpty() ? QStringLiteral("   ") : name + QLatin1Char(' ');
}

QString CurrencySymbol() {
    return GetSetting(QStringLiteral("sycurrsymb")).trimmed();
}

}  // namespace core
