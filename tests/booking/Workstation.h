#pragma once
#include "app/core/Settings.h"
#include "support/LabDatabase.h"
#include "syprop.h"

namespace bookingtest {

// The program's state of one workstation run in a process of its own (the
// concurrency tests): a connection of its own to the database the environment
// names (CORV_WORKER_TYPE, CORV_WORKER_DATABASE), user "desk" + CORV_WORKER_ID,
// and the settings read from that database.
inline void OpenWorkstation() {
    const QString type = qEnvironmentVariable("CORV_WORKER_TYPE");
    auto conn = std::make_shared<db::Connection>();
    if (type == "MYSQL")
        conn->openOdbc(qEnvironmentVariable("CORV_WORKER_DATABASE"), db::Dialect::MySql);
    else
        conn->openLocalFile(qEnvironmentVariable("CORV_WORKER_DATABASE"), false);
    core::app().sharedConnection = conn;
    core::app().databaseType = type;
    core::app().currentUserName = "desk" + qEnvironmentVariable("CORV_WORKER_ID");
    core::app().currentUserRole = "MANAGER";
    auto cache = core::SettingsCachePtr();
    for (db::Recordset rs = conn->query("select code, value from systun"); !rs.eof(); rs.moveNext())
        cache->add(std::make_shared<syprop>(core::ToStr(rs.value(0)), core::ToStr(rs.value(1))),
                   core::ToStr(rs.value(0)));
}

}  // namespace bookingtest
