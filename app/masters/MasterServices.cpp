#include "MasterServices.h"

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
    const auto& get = masterServices().getSetting;
    return get ? get(code, defaultValue) : defaultValue;
}

}  // namespace masters
