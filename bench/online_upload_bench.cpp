// The online services' two heavy paths, on the local file and on MariaDB when
// CORV_MARIADB_SOCKET and CORV_MARIADB_DRIVER name a server:
//   upload    one day's 500 bookings (ten tests, a culture row and a payment each),
//             the last day of a history of 30,000 and of 300,000 bookings, sent to
//             a portal inside this process that answers at once and keeps each
//             connection open (each served by a thread of its own), the marks of what it accepted
//             included, beside as many bare posts: each an envelope as large as that booking's
//             query list, through a request made once. Goal 1.5x: reading the rows and building the
//             statements cost little beside the calls, at any size (growth goal 1.2).
//             CORV_BENCH_TRACE prints each statement of the last run, with what the server took for
//             it on MariaDB.
//   document  the online report document of the last 30 days (300 bookings a day,
//             ten tests each), beside the bare selects of its rows (the columns it
//             writes), as the database grows from 30,000 to 300,000 bookings. Goal
//             2x, and flat.
// CORV_BENCH_SIZES (comma-separated) replaces the sizes of both.
// Measured as medians of 9 (upload) or 5 (document) repetitions interleaved
// (--benchmark_enable_random_interleaving=true), the machine shared (load 3-10):
//   upload    The bare posts take 45-65 ms. The run reads 200 bookings at a time
//             (five selects); another thread makes each call's statements and
//             envelope, and the posts go from a thread of their own: the first
//             group's as they are made while the next group is read, each later
//             group's made while the marks of the group before are written. The
//             posts themselves go faster than the bare ones (their envelopes are
//             made already); what stays in the open on MariaDB is the first group's
//             reading (12-15 ms), the last group's marks (about 4 ms, two of them
//             change-mark readings) and three more of a run's seven readings (about
//             1 ms each, a statement kept compiled; 1.3-1.5 ms before). On a private
//             server, pairs of runs, the build before / this one: MariaDB 1.47 / 1.36,
//             1.40 / 1.37, 1.48 / 1.55; local 0.9-1.1. The run needs about 20 ms
//             beyond its posts, so a quiet machine, where the bare posts are fastest
//             (45 ms), gives the highest ratios. A first group of 50 or 100, groups
//             of 250, or the rows of each booking sorted out by the calls' thread
//             measured no better.
//             The marks' update names the bookings' key: MariaDB weighed every index
//             of labm for it (each holds the lab number), 2.4 ms of planning for 200
//             numbers against 0.7 ms; the last group's marks took 4.4 ms in place of
//             5.0 (medians of 3 x 15 runs, on a machine where the bare posts took
//             105-120 ms and both builds gave ratios of 0.86-1.05). The envelopes are
//             made UTF-8 by the thread that makes them, not by the posts' (too small a
//             change to show beside the machine's noise). Sending the marks and the two
//             change-mark readings around them as one text measured worse (5.2 ms):
//             the server parses the text each time where the statements stay compiled.
//             Those figures were taken over 5,000 bookings. Over 30,000 and 300,000
//             (load 12-16, medians of 3-5) the build before gave MariaDB 2.3-3.0x at
//             30,000 and 2.2x at 300,000 (6.5x while another session worked on the
//             server: each of its commits moves the change mark, so every group is
//             read again, locked, for its marks), local 1.2-1.8x. The run is the
//             database's work on MariaDB, its posts going meanwhile: a group's
//             reading took 29 ms, most of it the server planning and searching each
//             of 200 numbers of the tests' IN list (the optimizer's range tree and
//             one index search per number, 14% of the server's time). Read by the
//             range of the group's numbers the reading takes 20 ms, and a group read
//             ahead has its calls posted as they are made rather than once all are
//             (15 ms for 200 with ten tests each): MariaDB 1.8-1.96x at both sizes,
//             growth 0.84-1.04; local 1.0-1.3x, growth 0.98-1.08. What stays is the
//             server's own work: about 5 us a test row fetched through its index
//             (11 ms of a group's 20), the marks' three transactions (6-11 ms each,
//             two change-mark readings of 1.5 ms in each) and the first group's
//             reading before any post. A first group of 25, 50 or 100 measured worse
//             here too (2.3-2.8x against 2.1x): every group adds its marks.
//   document  local 5.2x, MariaDB 3.7x (30,000); 2.0-2.9x local and 1.65-2.2x
//             MariaDB once written in place, each date and amount formatted once
//             and the bookings sorted rather than their rows; growth 0.97-1.1.
//             Beside selects of the document's 22 columns of its bookings and
//             tests (the bench had selected 7): local 1.03-1.32x, growth 0.93-1.08.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <map>
#include <vector>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "app/core/Conversions.h"
#include "app/core/Settings.h"
#include "app/core/Statements.h"
#include "app/messaging/WebSettings.h"
#include "app/messaging/WhatsAppMessages.h"
#include "app/online/OnlineReportDocument.h"
#include "app/online/PortalClient.h"
#include "app/online/PortalUpload.h"
#include "tests/support/LoopbackHttpPeer.h"

namespace {

constexpr int kPerDay = 300;
constexpr int kUploadDay = 500;

// A portal on loopback that answers every post at once with "true", keeping each
// connection open for the next post as a web server does: the bare posts keep theirs
// open while the run posts from its own thread.
testsupport::LoopbackHttpPeer& portal() {
    static const QByteArray reply = testsupport::LoopbackHttpPeer::trueAnswer("updateDataonWeb");
    static testsupport::LoopbackHttpPeer p([](const QByteArray&, bool&) { return reply; });
    return p;
}

// Ten tests, a culture row for each booking, and the online settings.
void prepare(benchsupport::BulkBookings& b, bool server) {
    db::Connection& c = *b.conn;
    for (const core::TableDeclaration& t : core::PermanentTables())
        if (t.name.compare(QLatin1String("labtestcult"), Qt::CaseInsensitive) == 0 ||
            t.name.compare(QLatin1String("culturetest"), Qt::CaseInsensitive) == 0 ||
            t.name.compare(QLatin1String("WebReportSettings"), Qt::CaseInsensitive) == 0 ||
            t.name.compare(QLatin1String("AntiBiotics"), Qt::CaseInsensitive) == 0 ||
            t.name.compare(QLatin1String("reposettings"), Qt::CaseInsensitive) == 0 ||
            t.name.compare(QLatin1String("consmast"), Qt::CaseInsensitive) == 0 ||
            t.name.compare(QLatin1String("dept"), Qt::CaseInsensitive) == 0 ||
            t.name.compare(QLatin1String("testlibhead"), Qt::CaseInsensitive) == 0 ||
            t.name.compare(QLatin1String("systun"), Qt::CaseInsensitive) == 0)
            core::EnsureTable(t.fields, t.name);
    core::EnsureListIndexes();
    c.beginTransaction();
    const QString concat = server ? QStringLiteral("concat('T', 5 + right(tcode, 1))")
                                  : QStringLiteral("'T' || (5 + substr(tcode, 2))");
    c.execute(QStringLiteral("insert into labtest (labno, pcode, bcode, tcode, rate, tdate, "
                             "isperf, isuploaded, ismodified) select labno, pcode, bcode, ") +
              concat + QStringLiteral(", rate, tdate, isperf, 0, 0 from labtest"));
    c.execute(
        QStringLiteral("insert into labtestcult (labno, tcode, cultfld, cultval) select "
                       "labno, 'T1', 'ORG', 'E. coli' from labm"));
    c.commit();
    if (server) c.query(QStringLiteral("analyze table labtest, labtestcult"));
    b.use();
    core::EnsureSettings(online::OnlineSettingDefinitions());
    core::LoadSettings();
    core::SaveSetting(QLatin1String(online::kPortalNamespaceSetting),
                      QStringLiteral("http://portal.bench.test/"));
}

benchsupport::BulkBookings* database(bool server, int size, int perDay) {
    static std::map<std::tuple<bool, int, int>, std::unique_ptr<benchsupport::BulkBookings>> made;
    auto& slot = made[{server, size, perDay}];
    if (!slot) {
        slot = std::make_unique<benchsupport::BulkBookings>(server);
        if (slot->conn) {
            slot->fill(size, perDay);
            prepare(*slot, server);
        }
    }
    if (!slot->conn) return nullptr;
    slot->use();
    return slot.get();
}

// The size of each booking's query list, as the run sends it, read once for each
// database: the bare posts send as many characters for each booking.
const std::vector<qsizetype>& querySizes(bool server, const QStringList& day) {
    static std::map<bool, std::vector<qsizetype>> made;
    std::vector<qsizetype>& sizes = made[server];
    if (sizes.empty())
        for (const QString& labno : day)
            sizes.push_back(online::QueryList(online::BookingStatements(labno)).size());
    return sizes;
}

void upload(benchmark::State& state, bool server, int size, bool layer) {
    auto* db = database(server, size, kUploadDay);
    if (!db) return state.SkipWithError("no MariaDB server");
    online::PortalClient client;
    client.serviceUrl = portal().url(QStringLiteral("portal.asmx"));
    const QStringList day = online::BookingsOfDay(base::DateTime::today());
    const std::vector<qsizetype>& sizes = querySizes(server, day);
    const QString ns = QStringLiteral("http://portal.bench.test/");
    // With CORV_BENCH_TRACE set, every statement of the last run in its order, each
    // with the time up to the next, and on MariaDB what the server took for each.
    const bool trace = layer && qEnvironmentVariableIsSet("CORV_BENCH_TRACE");
    std::vector<std::pair<double, QString>> sequence;
    QElapsedTimer clock;
    if (trace) {
        if (server) {
            db->conn->execute(QStringLiteral("set profiling_history_size = 100"));
            db->conn->execute(QStringLiteral("set profiling = 1"));
        }
        db->conn->setStatementObserver([&](const QString& sql, const db::Params&) {
            if (!sequence.empty()) sequence.back().first = clock.nsecsElapsed() / 1e6;
            sequence.emplace_back(0, sql);
            clock.start();
        });
    }
    for (auto _ : state) {
        sequence.clear();
        int accepted = 0;
        if (layer) {
            // The run as the screen makes it, the marks of what was accepted included.
            online::BookingRunTold told;
            told.after = [&](const QString&, bool ok, const QString&) { accepted += ok ? 1 : 0; };
            online::UploadBookings(client, day, true, told);
        } else {
            // Bare posts: the request made once, as a run makes it, then for each
            // booking an envelope of its size posted and its reply read.
            const net::HttpRequest request = messaging::WebRequest(client.serviceUrl, "POST");
            for (const qsizetype size : sizes) {
                const QString reply = messaging::PostSoapEnvelope(
                    request, ns + QStringLiteral("updateDataonWeb"),
                    online::SoapEnvelope(
                        ns, QStringLiteral("updateDataonWeb"),
                        {{QStringLiteral("ipXML"), QString(size, QLatin1Char('x')), true},
                         {QStringLiteral("stDataName"), QStringLiteral("aa")}}));
                accepted += reply.contains(QLatin1String(">true<")) ? 1 : 0;
            }
        }
        if (!sequence.empty()) sequence.back().first = clock.nsecsElapsed() / 1e6;
        if (accepted != int(day.size())) state.SkipWithError("save failed: a call was refused");
    }
    if (trace) {
        db->conn->setStatementObserver(nullptr);
        for (const auto& [ms, sql] : sequence)
            std::fprintf(stderr, "%8.2f ms  %s\n", ms, qPrintable(sql.left(160)));
        if (server) {
            db::Recordset p = db->conn->query(QStringLiteral("show profiles"));
            for (int r = 0; r < p.recordCount(); ++r)
                std::fprintf(stderr, "  server %.2f ms  %s\n", p.cell(r, 1).toDouble() * 1000,
                             qPrintable(p.cell(r, 2).toText().left(160)));
            db->conn->execute(QStringLiteral("set profiling = 0"));
        }
    }
    state.counters["bookings"] = double(day.size());
}

size_t cells(db::Recordset rs) {
    size_t n = 0;
    for (; !rs.eof(); rs.moveNext())
        for (int c = 0; c < rs.fieldCount(); ++c) n += size_t(core::ToStr(rs.value(c)).size());
    return n;
}

void document(benchmark::State& state, bool server, int size, bool layer) {
    auto* db = database(server, size, kPerDay);
    if (!db) return state.SkipWithError("no MariaDB server");
    db::Connection& c = *db->conn;
    const base::DateTime to = base::DateTime::today();
    const base::DateTime from = to.addDays(-29);
    size_t length = 0;
    for (auto _ : state) {
        if (layer) {
            length = size_t(online::BuildOnlineReportDocument(from, to).request.size());
        } else {
            const db::Params range{from, to.addDays(1)};
            // The document's own columns of its bookings and tests.
            length = cells(c.query(
                QStringLiteral(
                    "select labm.labno, labm.pcode, labm.refcon, labm.tdate, labm.consname, "
                    "labm.ramt, labm.patno, labm.sampledate, labm.isuploaded, labm.approvedby, "
                    "labm.approvaldate, labtest.pcode as tpcode, labtest.bcode, labtest.tcode, "
                    "labtest.tval, labtest.rate, labtest.isperf, labtest.isprnt, "
                    "labtest.booksno, labtest.imageaddress, labtest.remarks, labtest.comments "
                    "from labm left outer join labtest on labm.labno = labtest.labno "
                    "where labm.tdate >= ? and labm.tdate < ?"),
                range));
            length += cells(c.query(
                QStringLiteral("select patient.* from patient inner join labm on patient.code = "
                               "labm.pcode where labm.tdate >= ? and labm.tdate < ?"),
                range));
            length += cells(
                c.query(QStringLiteral("select labtestcult.* from labtestcult inner join labm on "
                                       "labtestcult.labno = labm.labno where labm.tdate >= ? and "
                                       "labm.tdate < ?"),
                        range));
        }
        benchmark::DoNotOptimize(length);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::vector<int> sizes = benchsupport::sizes({30000, 300000});
    // The upload's pairs warm up first: the first posts of a run meet cold caches on
    // both sides of the loopback.
    for (bool server : {false, true})
        for (int size : sizes)
            for (bool layer : {true, false})
                benchmark::RegisterBenchmark(
                    benchsupport::familyLabel("upload", server, size, layer).c_str(),
                    [=](benchmark::State& s) { upload(s, server, size, layer); })
                    ->Unit(benchmark::kMillisecond)
                    ->MinWarmUpTime(benchsupport::quick() ? 0 : 0.2);
    benchsupport::registerFamily("document", document, sizes);
    benchsupport::setGoal("upload", {1.5, 1.2});
    benchsupport::setGoal("document", {2.0, 1.2});
    return benchsupport::runWithGrowth(argc, argv);
}
