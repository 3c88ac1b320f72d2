#include "CommonFunctions.h"

#include "AppState.h"

namespace core {

namespace {
std::shared_ptr<qorComm>& slot() {
    static std::shared_ptr<qorComm> object;
    return object;
}
}  // namespace

std::shared_ptr<qorComm> CommonFunctions() {
    return slot();
}

qorComm& EnsureCommonFunctions() {
    auto& object = slot();
    if (!object) object = std::make_shared<qorComm>();
    // This runs before every conversion of every field read, so the hand-over is
    // plain pointer and text assignments of the state itself, nothing more.
    AppState& s = app();
    if (!s.sharedConnection) s.sharedConnection = std::make_shared<db::Connection>();
    object->setConn(s.sharedConnection);
    object->setLogfile(s.errorLogFile);
    object->setUser(s.currentUserName);
    object->setDbtype(s.databaseType);
    object->setQueryfile(s.queryLogFile);
    if (!s.settingsCache) s.settingsCache = std::make_shared<base::Collection>();
    object->setSysvars(s.settingsCache);
    return *object;
}

const qorComm& StatelessCommonFunctions() {
    const auto& object = slot();
    return object ? *object : EnsureCommonFunctions();
}

void ResetCommonFunctions() {
    slot().reset();
    EnsureCommonFunctions();
}

}  // namespace core
