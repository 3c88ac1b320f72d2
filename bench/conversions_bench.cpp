// The program's conversions, which run for every field of every row read, beside
// calling the common-functions object directly: the difference is the hand-over
// of the program's state before each call.
#include "BenchRatio.h"
#include "app/core/AppState.h"
#include "app/core/CommonFunctions.h"
#include "app/core/Conversions.h"

namespace {

// A row as a recordset hands it over: texts, numbers, a date and a Null.
const std::vector<base::Value>& row() {
    static const std::vector<base::Value> r = {
        base::Value("LB0000001"), base::Value(120.5),
        base::Value(3),           base::Value::null(),
        base::Value("12.75"),     base::Value(base::DateTime::fromParts(2024, 5, 1)),
    };
    return r;
}

void setUpState() {
    auto& s = core::app();
    s.currentUserName = QStringLiteral("anita");
    s.errorLogFile = QStringLiteral("Error.txt");
    s.queryLogFile = QStringLiteral("Query.txt");
    core::SharedConnectionPtr();
    core::SettingsCachePtr();
}

void BM_ToStr_layer(benchmark::State& state) {
    setUpState();
    for (auto _ : state)
        for (const auto& v : row()) benchmark::DoNotOptimize(core::ToStr(v));
}
BENCHMARK(BM_ToStr_layer);

void BM_ToStr_direct(benchmark::State& state) {
    setUpState();
    const qorComm& c = core::EnsureCommonFunctions();
    for (auto _ : state)
        for (const auto& v : row()) benchmark::DoNotOptimize(c.mycstr(v));
}
BENCHMARK(BM_ToStr_direct);

void BM_ToDbl_layer(benchmark::State& state) {
    setUpState();
    for (auto _ : state)
        for (const auto& v : row()) benchmark::DoNotOptimize(core::ToDbl(v));
}
BENCHMARK(BM_ToDbl_layer);

void BM_ToDbl_direct(benchmark::State& state) {
    setUpState();
    const qorComm& c = core::EnsureCommonFunctions();
    for (auto _ : state)
        for (const auto& v : row()) benchmark::DoNotOptimize(c.myCdbl(v));
}
BENCHMARK(BM_ToDbl_direct);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::runWithRatios(argc, argv);
}
