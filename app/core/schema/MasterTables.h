#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace core {

// A permanent table whose rows are a master's: what the masters' editors keep
// (codes, their rates and cuts, the library, the users, the settings the tuning
// editor lists). Its rows are written only by the records routines named here,
// below the screens; an editor hands its routine what it showed and what its user
// typed (core::RecordEdit), and the routine writes what changed through
// core::ShownRecord. A screen writes none of them itself.
struct MasterTable {
    QString table;  // as PermanentTables() declares it
    // The source files, from the repository's top ("app/testlib/DepartmentRecords.cpp"),
    // that may write its rows. The schema step's own files (its seed rows and
    // repairs, app/core/schema) and the database tools (app/dbtools: conversion,
    // import, repair, clearing of data, whole tables at a time) write them besides.
    QStringList writers;
};

// Every master table, each with its writers.
const std::vector<MasterTable>& MasterTables();

}  // namespace core
