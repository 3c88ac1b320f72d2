// SaveRecord beside prepared statements on the data layer: 10,000 rows inserted,
// then each updated by its key, on the local file, each phase in one transaction.
#include <QCoreApplication>
#include <QTemporaryDir>

#include "BenchRatio.h"
#include "app/core/AppState.h"
#include "app/core/RowSave.h"
#include "platform/db/Connection.h"

namespace {

// Times the same work done through core::SaveRecord and through prepared statements: 10,000
// inserts in one transaction, then 10,000 updates by key in a second. For each iteration bench
// makes a new database with an empty patient table while the clock is stopped, then hands its
// connection to runLayer or runDirect. Both take their rows from the one inputs() object, so the
// values written are the same on either side.
constexpr int kRows = 10000;
const char* kCreate =
    "create table patient (code varchar(12) not null primary key, pname varchar(50), age integer, "
    "rate float, regdate datetime, remarks memo)";

// The code is padded to seven digits, so row 42 gets P0000042, eight characters and unique as the
// primary key needs. The apostrophe in each name makes text that has to be escaped if it is
// written as an SQL literal.
struct Inputs {
    std::vector<QString> code, name;
    Inputs() {
        for (int i = 0; i < kRows; ++i) {
            code.push_back(QStringLiteral("P%1").arg(i, 7, 10, QLatin1Char('0')));
            name.push_back(QStringLiteral("Patient O'Name %1").arg(i));
        }
    }
};
const Inputs& inputs() {
    static const Inputs in;
    return in;
}
const base::DateTime kWhen = base::DateTime::fromParts(2024, 5, 1, 10, 30, 15);

void runLayer(db::Connection& c) {
    const Inputs& in = inputs();
    // The connection is passed to SaveRecord explicitly, while the database type is set in the
    // application state, which outlives this run.
    core::app().sharedConnection.reset();
    core::app().databaseType = QStringLiteral("ACCESS");
    core::ColumnValues cols;
    c.beginTransaction();
    for (int i = 0; i < kRows; ++i) {
        core::SetColumnValue(cols, QStringLiteral("code"), in.code[size_t(i)]);
        core::SetColumnValue(cols, QStringLiteral("pname"), in.name[size_t(i)]);
        core::SetColumnValue(cols, QStringLiteral("age"), i % 90);
        core::SetColumnValue(cols, QStringLiteral("rate"), 120.5);
        core::SetColumnValue(cols, QStringLiteral("regdate"), kWhen);
        core::SetColumnValue(cols, QStringLiteral("remarks"), QStringLiteral("none"));
        core::SaveRecord(QStringLiteral("patient"), QStringLiteral("I"), cols, {}, &c);
    }
    c.commit();
    core::ColumnValues upd;
    c.beginTransaction();
    for (int i = 0; i < kRows; ++i) {
        core::SetColumnValue(upd, QStringLiteral("pname"), in.name[size_t(i)]);
        // Modulo 80 instead of the insert's 90 changes part of the ages: row 85 goes from 85 to 5,
        // row 10 keeps 10.
        core::SetColumnValue(upd, QStringLiteral("age"), i % 80);
        // The key travels inside the condition text as a quoted literal, a new text for every row;
        // runDirect binds it as a parameter.
        core::SaveRecord(
            QStringLiteral("patient"), QStringLiteral("U"), upd,
            QStringLiteral("code = ") + db::Connection::quoteLiteral(in.code[size_t(i)]), &c);
    }
    c.commit();
}

void runDirect(db::Connection& c) {
    const Inputs& in = inputs();
    c.beginTransaction();
    // Prepared once for the whole phase, so the loop only fills in values and executes.
    db::Statement ins =
        c.prepare("insert into patient (code,pname,age,rate,regdate,remarks) values (?,?,?,?,?,?)");
    // Slots are matched to the question marks by position, so their order must follow the column
    // list above.
    db::Params row(6);
    for (int i = 0; i < kRows; ++i) {
        row[0] = in.code[size_t(i)];
        row[1] = in.name[size_t(i)];
        row[2] = i % 90;
        row[3] = 120.5;
        row[4] = kWhen;
        row[5] = QStringLiteral("none");
        ins.execute(row);
    }
    c.commit();
    c.beginTransaction();
    db::Statement up = c.prepare("update patient set pname = ?, age = ? where code = ?");
    db::Params u(3);
    for (int i = 0; i < kRows; ++i) {
        u[0] = in.name[size_t(i)];
        u[1] = i % 80;
        // The key comes last because its question mark stands in the where clause.
        u[2] = in.code[size_t(i)];
        up.execute(u);
    }
    c.commit();
}

template <void (*Run)(db::Connection&)>
void bench(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        // Declared after the folder, so the connection is destroyed before the folder and its file
        // are removed.
        db::Connection c;
        c.openLocalFile(dir.filePath("b.mdb"));
        c.execute(kCreate);
        state.ResumeTiming();
        Run(c);
    }
}

}  // namespace

BENCHMARK(bench<runLayer>)
    ->Name("saverecord10k/layer")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(bench<runDirect>)
    ->Name("saverecord10k/direct")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return benchsupport::runWithRatios(argc, argv);
}
