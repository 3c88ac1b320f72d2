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
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "DeskProcesses.h"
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

// One workstation: saves as many bookings as each line of its input asks ("t" and
// a number of milliseconds: as many as it can in that time), and answers each line
// with "saves run-again refused".
class SavingDesk {
public:
    explicit SavingDesk(db::Connection& conn) {
        // Each try of a save's transaction begins with the read that takes the save lock.
        conn.setStatementObserver([this](const QString& sql, const db::Params&) {
            const QString head = sql.trimmed().left(7).toLower();
            if ((head.startsWith(QLatin1String("select")) ||
                 head.startsWith(QLatin1String("(select"))) &&
                sql.contains(QLatin1String("corvantis_savelock"), Qt::CaseInsensitive))
                ++tries_;
        });
    }
    QByteArray answer(const QString& line) {
        const bool timed = line.startsWith(QLatin1Char('t'));
        const int asked = timed ? line.mid(1).toInt() : line.toInt();
        QElapsedTimer clock;
        clock.start();
        int again = 0, refused = 0, saves = 0;
        for (; timed ? clock.elapsed() < asked : saves < asked; ++saves) {
            booking::BookingEntry e = benchsupport::NewCounterBooking(
                QStringLiteral("Desk %1 patient %2").arg(benchsupport::DeskNumber()).arg(++n_),
                kTests);
            tries_ = 0;
            booking::SaveBtn(e, host_);
            if (tries_ > 1) ++again;
            if (!e.entrySaved) ++refused;
        }
        return QStringLiteral("%1 %2 %3").arg(saves).arg(again).arg(refused).toLatin1();
    }

private:
    benchsupport::CountingHost host_;
    int tries_ = 0, n_ = 0;
};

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

using Place = benchsupport::DeskPlace;

Place& place(bool cluster, int size) {
    Place& p = benchsupport::DeskPlaces()[{cluster, size}];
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
    benchsupport::ReadyForNewBookings(*p.db->conn, kTests);
    // The history is one large change that the other nodes apply a while after its
    // commit: a workstation's first read there would wait for it past the server's
    // time-out.
    if (cluster) waitUntilApplied(nodes);
    const QString driver = qEnvironmentVariable("CORV_MARIADB_DRIVER");
    for (int desk = 1; desk <= kDesks; ++desk) {
        const QString socket = cluster ? nodes.at((desk - 1) % nodes.size())
                                       : qEnvironmentVariable("CORV_MARIADB_SOCKET");
        p.desks.addOnServer(QStringLiteral("DRIVER={%1};SOCKET=%2;UID=root;DATABASE=%3;")
                                .arg(driver, socket, p.db->name()));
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
    const QByteArray ask = QByteArray::number(savesEachRound());
    const long conflictsBefore = serverConflicts(cluster);
    for (auto _ : state) {
        p.desks.tell(kDesks, ask);
        std::vector<QByteArray> answers;
        if (!p.desks.answers(kDesks, answers)) {
            state.SkipWithError("a workstation did not answer");
            return;
        }
        for (const QByteArray& answer : answers) {
            const QList<QByteArray> told = answer.split(' ');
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
    const QByteArray ask = "t" + QByteArray::number(milliseconds);
    long saves = 0, refused = 0;
    double fewestShare = 1;
    for (auto _ : state) {
        p.desks.tell(desks, ask);
        std::vector<QByteArray> answers;
        if (!p.desks.answers(desks, answers)) {
            state.SkipWithError("a workstation did not answer");
            return;
        }
        long fewest = -1, most = 0;
        for (const QByteArray& answer : answers) {
            const QList<QByteArray> told = answer.split(' ');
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
    if (benchsupport::IsDesk()) return benchsupport::RunDesk<SavingDesk>(argc, argv);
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
    benchsupport::CloseDeskPlaces();
    return rc;
}
