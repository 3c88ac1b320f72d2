// The report settings as a report reads them: the cache built from the stored
// rows and about 300 reads of one lab report, beside a bare case-folded hash of
// the same pairs; every later start's check of the catalogue beside one bare
// select of the codes; and the settings window's "&OK" with one changed value
// beside one that rewrites every row shown.
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include "BenchRatio.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/ReportCatalogue.h"
#include "app/core/ReportValues.h"
#include "platform/base/ProgramFolder.h"

namespace {

constexpr int kReadsPerReport = 300;

struct Settings {
    QTemporaryDir dir;
    db::ConnectionPtr conn = std::make_shared<db::Connection>();
    QStringList keys;  // in the mixed case the readers write them

    Settings() {
        base::ProgramFolder::setPath(dir.path());
        conn->openLocalFile(dir.filePath(QStringLiteral("Corvantis.mdb")));
        core::app().sharedConnection = conn;
        conn->execute(QStringLiteral(
            "create table reposettings (code varchar(15) null, descr varchar(50) null, "
            "isUploaded int null, val varchar(2000) null)"));
        core::DefineReportSettings();
        for (const core::ReportSettingRow& r : core::ReportSettingCatalogue())
            keys << QString::fromUtf8(r.code);
    }
};

Settings& settings() {
    static Settings s;
    return s;
}

QHash<QString, QString> bareHash() {
    QHash<QString, QString> h;
    db::Recordset rs =
        settings().conn->query(QStringLiteral("select code,descr,val from reposettings "));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString key = core::ToStr(rs.value(0)).trimmed().toCaseFolded();
        if (!h.contains(key)) h.insert(key, core::ToStr(rs.value(2)));
    }
    return h;
}

void BM_BuildCache_layer(benchmark::State& state) {
    settings();
    for (auto _ : state) core::LoadReportSettings();
}
BENCHMARK(BM_BuildCache_layer)->Name("BuildCache/layer");

void BM_BuildCache_direct(benchmark::State& state) {
    settings();
    for (auto _ : state) benchmark::DoNotOptimize(bareHash());
}
BENCHMARK(BM_BuildCache_direct)->Name("BuildCache/direct");

void BM_ReportReads_layer(benchmark::State& state) {
    const QStringList& keys = settings().keys;
    core::LoadReportSettings();
    for (auto _ : state)
        for (int i = 0; i < kReadsPerReport; ++i)
            benchmark::DoNotOptimize(core::GetReportValue(keys[i % keys.size()]));
}
BENCHMARK(BM_ReportReads_layer)->Name("ReportReads/layer");

void BM_ReportReads_direct(benchmark::State& state) {
    const QStringList& keys = settings().keys;
    const QHash<QString, QString> h = bareHash();
    for (auto _ : state)
        for (int i = 0; i < kReadsPerReport; ++i)
            benchmark::DoNotOptimize(h.value(keys[i % keys.size()].toCaseFolded()));
}
BENCHMARK(BM_ReportReads_direct)->Name("ReportReads/direct");

// A later start: every catalogue row is there already, so the check reads the
// stored codes once (and finds the unique index made), where one count per
// catalogue row would cost 192 selects.
void BM_LaterStart_layer(benchmark::State& state) {
    settings();
    for (auto _ : state) core::DefineReportSettings();
}
BENCHMARK(BM_LaterStart_layer)->Name("LaterStart/layer");

void BM_LaterStart_direct(benchmark::State& state) {
    settings();
    for (auto _ : state) {
        QSet<QString> codes;
        db::Recordset rs = settings().conn->query(QStringLiteral("select code from reposettings"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            codes.insert(core::ToStr(rs.value(0)).trimmed().toUpper());
        benchmark::DoNotOptimize(codes);
    }
}
BENCHMARK(BM_LaterStart_direct)->Name("LaterStart/direct");

// What "&OK" of the settings window writes: one changed value, against every
// setting the window shows written back (190 rows), both with the reload.
QList<QPair<QString, QString>> allRows() {
    QList<QPair<QString, QString>> rows;
    for (const core::ReportSettingRow& r : core::ReportSettingCatalogue())
        rows.append({QString::fromUtf8(r.code), core::ReportFactoryValue(r)});
    return rows.mid(0, 190);
}

void BM_OkSave_layer(benchmark::State& state) {
    settings();
    int n = 0;
    for (auto _ : state)
        core::SaveReportSettingValues({{QStringLiteral("lbasname"), QString::number(++n)}});
}
BENCHMARK(BM_OkSave_layer)->Name("OkSave/layer");

void BM_OkSave_direct(benchmark::State& state) {
    settings();
    const auto rows = allRows();
    for (auto _ : state) core::SaveReportSettingValues(rows);
}
BENCHMARK(BM_OkSave_direct)->Name("OkSave/direct");

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::runWithRatios(argc, argv);
}
