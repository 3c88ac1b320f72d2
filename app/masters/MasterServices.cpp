/*
 * Holds the single MasterServices the start-up fills, created empty on first use, so the rights
 * check allows an operation until one is set.
 */
#include "MasterServices.h"

#include "app/core/Settings.h"

namespace masters {

MasterServices& masterServices() {
    static MasterServices services;
    return services;
}

bool MasterActionAllowed(int operation) {
    const auto& check = masterServices().isActionAllowed;
    return check ? check(3, operation) : true;
}

QString MasterSetting(const QString& code, const QString& defaultValue) {
    return core::GetSetting(base::Value(code), defaultValue);
}

}  // namespace masters
