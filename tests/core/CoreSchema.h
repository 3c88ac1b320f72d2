#pragma once
#include "platform/db/Connection.h"

namespace coretest {

// The tables of the settings store and the counters as the schema step declares
// them, for tests that run before that step exists in their binary.
inline void createSettingsTables(db::Connection& conn) {
    conn.execute(
        QStringLiteral("create table systun (code varchar(12) not null primary key, descr "
                       "varchar(50), type varchar(1), "
                       "pos integer, isUploaded integer, value varchar(100), remarks memo)"));
}

inline void createCounterTables(db::Connection& conn) {
    conn.execute(
        QStringLiteral("create table ccounter (code char(3) null, cvalue varchar(10) null)"));
    conn.execute(
        QStringLiteral("create table counter (NAME char(3) not null, VALUE varchar(10) not null)"));
}

}  // namespace coretest
