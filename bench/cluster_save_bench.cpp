// The booking save of six workstations at once on the test cluster's three nodes
// (two workstations a node) beside the same six on one MariaDB server, on a
// laboratory's history of 300,000 bookings on each: a round is each workstation
// saving its share of new bookings of five tests (numbers drawn by the counters),
// timed from the first save's start to the last one's end. "X/layer" is the
// round on the cluster, "X/direct" the same round on the one server, so the ratio
// printed is the cluster's time over the one server's. Each run also counts, per
// save, the share run again after a conflict (the save took the save lock more
// than once), the share refused in the end, and the transactions the servers
// ended for a conflict (certification, aborts for another node's change,
// deadlocks).
//   rush_N  the same six at machine rates for three seconds, each saving as many
//           bookings as it can: the saves a second of all, and the fewest one
//           workstation stored as a share of the most another stored (fewest_pct:
//           each try waits its turn for the save lock, so no workstation is left
//           behind by one that saves again at once); on the one server also the
//           first workstation alone (rush_N_one_desk), for the saves a second six
//           desks store beside one.
// Measured (10,000 bookings, the machine at a load of about 50 from other builds,
// three rounds): on one server six desks 77.1 saves a second, the fewest desk 60%
// of the most, none refused; the first desk alone 77.8 saves a second: every save
// of every desk still takes the save lock, so six store what one does. Before, at
// machine rates two desks of six on one node made one booking each in a minute
// while the third made over a thousand.
//
// The cluster is the one scripts/mariadb-cluster starts (CORV_CLUSTER_SOCKETS), the
// server the tests' own (CORV_MARIADB_SOCKET, CORV_MARIADB_DRIVER). Each
// workstation is a process of this bench of its own (the program keeps one shared
// connection), started once for its database and told each round's share on its
// input. CORV_BENCH_SIZES replaces the size.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "QuietPrompter.h"
#include "app/booking/BookingSave.h"
#include "app/core/Conversions.h"
#include "app/core/Settings.h"

namespace {

constexpr int kDesks = 6;
constexpr int kTests = 5;

int savesEachRound() {
    return benchsupport::quick() ? 2 : 10;
}

QStringList clusterSockets() {
    return qEnvironmentVariable("CORV_CLUSTER_SOCKETS").split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// A refusal is what the round counts, not a failure of the bench: on a cluster a
// save may lose its conflicts every time it is run again.
class CountingHost : public booking::BookingSaveHost {
public:
    void showErrorDetails(const QString& description) override {
        std::fprintf(stderr, "refused: %s\n", qPrintable(description.left(300)));
    }
};

// One workstation: saves as many bookings as each line of its input asks ("t" and
// a number of milliseconds: as many as it can in that time), and answers each line
// with "saves run-again refused".
int runDeskSaves();

int runDesk() {
    try {
        return runDeskSaves();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ERROR OCCURRED: a workstation stopped: %s\n", e.what());
        return 1;
    }
}

int runDeskSaves() {
    benchsupport::QuietPrompter prompter;
    auto conn = std::make_shared<db::Connection>();
    conn->openOdbc(qEnvironmentVariable("CORV_BENCH_DESK"), db::Dialect::MySql);
    const int desk = qEnvironmentVariableIntValue("CORV_BENCH_DESK_ID");
    core::app().sharedConnection = conn;
    core::app().databaseType = QStringLiteral("MYSQL");
    core::app().currentUserName = QStringLiteral("desk%1").arg(desk);
    core::app().currentUserRole = QStringLiteral("MANAGER");
    core::LoadSettings();
    // Each try of a save's transaction begins with the read that takes the save lock.
    int tries = 0;
    conn->setStatementObserver([&](const QString& sql, const db::Params&) {
        const QString head = sql.trimmed().left(7).toLower();
        if ((head.startsWith(QLatin1String("select")) ||
             head.startsWith(QLatin1String("(select"))) &&
            sql.contains(QLatin1String("corvantis_savelock"), Qt::CaseInsensitive))
            ++tries;
    });
    CountingHost host;
    QTextStream in(stdin);
    int n = 0;
    for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
        const bool timed = line.startsWith(QLatin1Char('t'));
        const int asked = timed ? line.mid(1).toInt() : line.toInt();
        if (asked <= 0) break;
        QElapsedTimer clock;
        clock.start();
        int again = 0, refused = 0, saves = 0;
        for (; timed ? clock.elapsed() < asked : saves < asked; ++saves) {
            booking::BookingEntry e = benchsupport::NewCounterBooking(
                QStringLiteral("Desk %1 patient %2").arg(desk).arg(++n), kTests);
            tries = 0;
            booking::SaveBtn(e, host);
            if (tries > 1) ++again;
            if (!e.entrySaved) ++refused;
        }
        std::printf("%d %d %d\n", saves, again, refused);
        std::fflush(stdout);
    }
    return 0;
}

// A status value of the server on the socket.
QString serverStatus(const QString& socket, const QString& variable) {
    db::Connection c;
    c.openOdbc(QStringLiteral("DRIVER={%1};SOCKET=%2;UID=root;")
                   .arg(qEnvironmentVariable("CORV_MARIADB_DRIVER"), socket),
               db::Dialect::MySql);
    db::Recordset rs = c.query(QStringLiteral("select variable_value from "
                                              "information_schema.global_status where "
                                              "variable_name = ?"),
                               {variable});
    return rs.eof() ? QString() : core::ToStr(rs.value(0));
}

// Waits until every node has applied what the cluster committed.
void waitUntilApplied(const QStringList& nodes) {
    for (int tries = 0; tries < 3000; ++tries) {
        QSet<QString> seen;
        for (const QString& socket : nodes)
            seen << serverStatus(socket, QStringLiteral("WSREP_LAST_COMMITTED"));
        if (seen.size() == 1) return;
        QThread::msleep(200);
    }
}

// A history and its six workstations, made once for the place and size.
struct Place {
    std::unique_ptr<benchsupport::BulkBookings> db;
    std::vector<std::unique_ptr<QProcess>> desks;
    QString missing;  // why there is none
};

std::map<std::pair<bool, int>, Place>& places() {
    static std::map<std::pair<bool, int>, Place> made;
    return made;
}

// The workstations end at the end of their input; then their databases go.
void closePlaces() {
    for (auto& [key, p] : places())
        for (auto& desk : p.desks) desk->closeWriteChannel();
    for (auto& [key, p] : places())
        for (auto& desk : p.desks)
            if (!desk->waitForFinished(60000)) desk->kill();
    places().clear();
}

Place& place(bool cluster, int size) {
    Place& p = places()[{cluster, size}];
    if (p.db || !p.missing.isEmpty()) return p;
    const QStringList nodes = clusterSockets();
    if (cluster && nodes.isEmpty()) {
        p.missing = QStringLiteral("no MariaDB test cluster (CORV_CLUSTER_SOCKETS)");
        return p;
    }
    p.db = std::make_unique<benchsupport::BulkBookings>(true, cluster ? nodes.first() : QString());
    if (!p.db->conn) {
        p.db.reset();
        p.missing = QStringLiteral("no MariaDB server");
        return p;
    }
    p.db->fill(size);
    // Each test is its own only component.
    for (int i = 1; i <= kTests; ++i)
        p.db->conn->execute(
            QStringLiteral("insert into testlibtr (mcode, scode, sno) values (?, ?, 1)"),
            {QStringLiteral("T%1").arg(i), QStringLiteral("T%1").arg(i)});
    benchsupport::DrawFromCounters(*p.db->conn);
    // The history is one large change that the other nodes apply a while after its
    // commit: a workstation's first read there would wait for it past the server's
    // time-out.
    if (cluster) waitUntilApplied(nodes);
    const QString driver = qEnvironmentVariable("CORV_MARIADB_DRIVER");
    for (int desk = 1; desk <= kDesks; ++desk) {
        const QString socket = cluster ? nodes.at((desk - 1) % nodes.size())
                                       : qEnvironmentVariable("CORV_MARIADB_SOCKET");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CORV_BENCH_DESK"),
                   QStringLiteral("DRIVER={%1};SOCKET=%2;UID=root;DATABASE=%3;")
                       .arg(driver, socket, p.db->name()));
        env.insert(QStringLiteral("CORV_BENCH_DESK_ID"), QString::number(desk));
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(), {});
        p.desks.push_back(std::move(process));
    }
    return p;
}

// The transactions the servers ended for a conflict so far: on the cluster's
// nodes those that lost certification or were aborted for a change another node
// committed first, on the one server its deadlocks.
long serverConflicts(bool cluster) {
    const QString driver = qEnvironmentVariable("CORV_MARIADB_DRIVER");
    const QStringList sockets =
        cluster ? clusterSockets() : QStringList{qEnvironmentVariable("CORV_MARIADB_SOCKET")};
    long conflicts = 0;
    for (const QString& socket : sockets) {
        db::Connection c;
        c.openOdbc(QStringLiteral("DRIVER={%1};SOCKET=%2;UID=root;").arg(driver, socket),
                   db::Dialect::MySql);
        db::Recordset rs = c.query(QStringLiteral(
            "select sum(variable_value) from information_schema.global_status where "
            "variable_name in ('WSREP_LOCAL_CERT_FAILURES', 'WSREP_LOCAL_BF_ABORTS', "
            "'INNODB_DEADLOCKS')"));
        if (!rs.eof()) conflicts += core::ToStr(rs.value(0)).toLong();
    }
    return conflicts;
}

void round(benchmark::State& state, bool cluster, int size) {
    Place& p = place(cluster, size);
    if (!p.db) {
        state.SkipWithError(qPrintable(p.missing));
        return;
    }
    long saves = 0, again = 0, refused = 0;
    const QByteArray ask = QByteArray::number(savesEachRound()) + '\n';
    const long conflictsBefore = serverConflicts(cluster);
    for (auto _ : state) {
        // Each line sent before any answer is awaited: a process's input goes out
        // only while that process is waited on.
        for (auto& desk : p.desks) {
            desk->write(ask);
            desk->waitForBytesWritten(10000);
        }
        for (auto& desk : p.desks) {
            while (!desk->canReadLine())
                if (!desk->waitForReadyRead(300000)) {
                    state.SkipWithError("a workstation did not answer");
                    return;
                }
            const QList<QByteArray> told = desk->readLine().trimmed().split(' ');
            saves += told.value(0).toLong();
            again += told.value(1).toLong();
            refused += told.value(2).toLong();
        }
    }
    if (saves == 0) return;
    state.counters["conflicts_pct"] =
        100.0 * double(serverConflicts(cluster) - conflictsBefore) / double(saves);
    state.counters["run_again_pct"] = 100.0 * double(again) / double(saves);
    state.counters["refused_pct"] = 100.0 * double(refused) / double(saves);
}

// Every workstation saving at once for a while, as fast as it can.
void rush(benchmark::State& state, bool cluster, int size, size_t desks) {
    Place& p = place(cluster, size);
    if (!p.db) {
        state.SkipWithError(qPrintable(p.missing));
        return;
    }
    const int milliseconds = benchsupport::quick() ? 300 : 3000;
    const QByteArray ask = "t" + QByteArray::number(milliseconds) + '\n';
    long saves = 0, refused = 0;
    double fewestShare = 1;
    for (auto _ : state) {
        for (size_t d = 0; d < desks; ++d) {
            p.desks[d]->write(ask);
            p.desks[d]->waitForBytesWritten(10000);
        }
        long fewest = -1, most = 0;
        for (size_t d = 0; d < desks; ++d) {
            QProcess* desk = p.desks[d].get();
            while (!desk->canReadLine())
                if (!desk->waitForReadyRead(300000)) {
                    state.SkipWithError("a workstation did not answer");
                    return;
                }
            const QList<QByteArray> told = desk->readLine().trimmed().split(' ');
            const long stored = told.value(0).toLong() - told.value(2).toLong();
            saves += stored;
            refused += told.value(2).toLong();
            fewest = fewest < 0 ? stored : std::min(fewest, stored);
            most = std::max(most, stored);
        }
        if (most > 0) fewestShare = std::min(fewestShare, double(fewest) / double(most));
    }
    state.counters["saves_per_s"] =
        double(saves) / (double(state.iterations()) * milliseconds / 1000.0);
    state.counters["fewest_pct"] = 100.0 * fewestShare;
    state.counters["refused"] = double(refused);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("CORV_BENCH_DESK")) {
        // A save's failure may open the error details window, as in the program.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return runDesk();
    }
    QCoreApplication app(argc, argv);
    benchsupport::QuietPrompter prompter;
    benchsupport::steadyByDefault(argc, argv);
    for (int size : benchsupport::sizes({300000}))
        for (bool cluster : {true, false}) {
            const std::string name =
                "six_desks_" + std::to_string(size) + (cluster ? "/layer" : "/direct");
            benchmark::RegisterBenchmark(name.c_str(),
                                         [=](benchmark::State& s) { round(s, cluster, size); })
                ->Iterations(benchsupport::quick() ? 1 : 10)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
            for (size_t desks : {size_t(kDesks), size_t(1)}) {
                if (cluster && desks == 1) continue;
                benchmark::RegisterBenchmark(
                    ("rush_" + std::to_string(size) + (cluster ? "_cluster" : "_server") +
                     (desks == 1 ? "_one_desk" : ""))
                        .c_str(),
                    [=](benchmark::State& s) { rush(s, cluster, size, desks); })
                    ->Iterations(benchsupport::quick() ? 1 : 3)
                    ->UseRealTime()
                    ->Unit(benchmark::kMillisecond);
            }
        }
    const int rc = benchsupport::runWithRatios(argc, argv);
    closePlaces();
    return rc;
}
