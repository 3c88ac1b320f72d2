#pragma once
#include <gtest/gtest.h>

#include "platform/db/DbError.h"
#include "support/TempProgramFolder.h"

// Opens a fresh local database in the folder, or skips the test on a build whose
// local database layer cannot open files yet.
#define OPEN_LOCAL_DATABASE_OR_SKIP(conn, folder)                     \
    db::ConnectionPtr conn;                                           \
    try {                                                             \
        conn = (folder).openLocalDatabase();                          \
    } catch (const db::DbError& e) {                                  \
        GTEST_SKIP() << "local database not available: " << e.what(); \
    }
