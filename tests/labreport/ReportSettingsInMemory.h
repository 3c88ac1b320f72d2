#pragma once
// One report setting changed in memory only, as a reader sees it after a reload.
#include <QString>
#include <memory>

#include "app/core/ReportValues.h"

namespace labreporttest {

inline void SetReportSetting(const QString& code, const QString& value) {
    auto& cache = core::ReportSettingsCache();
    if (!cache) cache = std::make_shared<base::Collection>();
    if (cache->contains(code)) cache->remove(code);
    auto v = std::make_shared<core::clsrepoValue>();
    v->code = code;
    v->codevalue = value;
    cache->add(base::Value(v), code);
}

}  // namespace labreporttest
