#pragma once
// What the benches of the report screens share: one BulkBookings database per
// backend and size with the masters the screens read, a renderer's stand-in that
// walks every job, and a bare read of a statement to its end.
#include <benchmark/benchmark.h>

#include <functional>

#include "BulkBookings.h"
#include "app/core/Conversions.h"
#include "app/core/TableDeclarations.h"
#include "app/core/schema/PermanentTables.h"
#include "app/printing/tabular/prnclass.h"
#include "app/reports/ReportScreen.h"

namespace benchsupport {

// Made once per backend and size; `extra` adds what a bench's screens read, once.
inline BulkBookings* reportDatabase(bool server, int size,
                                    const std::function<void(BulkBookings&)>& extra = {}) {
    return FilledOnce(server, size, [&extra](BulkBookings& made) {
        // The masters and the remembered values the screens read.
        for (const core::TableDeclaration& t : core::PermanentTables())
            core::EnsureTable(t.fields, t.name);
        if (extra) extra(made);
    });
}

// The renderer's stand-in: every field of every row read once.
inline void walkJobs() {
    reports::reportServices().runJob = [](int, const printing::ReportColumns& cols,
                                          const printing::ReportJob& job) {
        db::Recordset& rs = *job.rs;
        std::size_t n = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            for (const printing::prnclass& c : cols) n += core::ToStr(rs.value(c.varname)).size();
        benchmark::DoNotOptimize(n);
    };
}

inline void readAll(db::Recordset rs) {
    std::size_t n = 0;
    for (; !rs.eof(); rs.moveNext())
        for (int i = 0; i < rs.fieldCount(); ++i) n += core::ToStr(rs.value(i)).size();
    benchmark::DoNotOptimize(n);
}

}  // namespace benchsupport
