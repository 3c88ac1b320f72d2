#pragma once
// What the benches of the report screens share: one BulkBookings database per
// backend and size with the masters the screens read, a renderer's stand-in that
// walks every job, and a bare read of a statement to its end.
#include <benchmark/benchmark.h>

#include <functional>

#include "BulkBookings.h"
#include "SavedBookings.h"
#include "app/core/Conversions.h"
#include "app/core/TableDeclarations.h"
#include "app/core/schema/PermanentTables.h"
#include "app/printing/tabular/prnclass.h"
#include "app/reports/ReportScreen.h"

namespace benchsupport {

// Made once per backend and size, its bookings as the booking save writes them
// (SavedBookings.h); `extra` adds what a bench's screens read, once.
inline BulkBookings* reportDatabase(bool server, int size,
                                    const std::function<void(BulkBookings&)>& extra = {}) {
    return FilledOnce(
        server, size,
        [&extra](BulkBookings& made) {
            if (extra) extra(made);
        },
        [](BulkBookings& made, int count) {
            // The masters and the remembered values the screens read.
            for (const core::TableDeclaration& t : core::PermanentTables())
                core::EnsureTable(t.fields, t.name);
            // With the indexes of the tables made just now.
            core::EnsureListIndexes();
            AddReportMasters(*made.conn);
            SavedFill fill;
            fill.count = count;
            FillSavedBookings(*made.conn, fill);
            made.setCount(count);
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
    benchmark::DoNotOptimize(textCells(rs));
}

}  // namespace benchsupport
