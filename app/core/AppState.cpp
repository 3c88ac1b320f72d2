/*
 * Keeps the single program-wide state, built on the first call of app(), and puts unopened or
 * empty shared objects into it when they are first asked for.
 */
#include "AppState.h"

namespace core {

AppState& app() {
    static AppState state;
    return state;
}

db::ConnectionPtr SharedConnectionPtr() {
    auto& s = app();
    if (!s.sharedConnection) s.sharedConnection = std::make_shared<db::Connection>();
    return s.sharedConnection;
}

db::Connection& SharedConnection() {
    return *SharedConnectionPtr();
}

base::CollectionPtr SettingsCachePtr() {
    auto& s = app();
    if (!s.settingsCache) s.settingsCache = std::make_shared<base::Collection>();
    return s.settingsCache;
}

}  // namespace core
