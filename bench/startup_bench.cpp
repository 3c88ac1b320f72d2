// The program's start-up, from the start to its main window, on the local file of
// a laboratory of 10,000 and 1,000,000 bookings: a later start after a clean end
// (the file's header checked) beside a plain open of the file and a read of its
// table list, and a start after an unclean end (the whole file checked). Besides
// the times it prints the bytes each start read from the file (counted by the
// system, so a cold file cache would have to read them from the disk), and the
// growth from the smaller laboratory to the larger.
//
// CORV_BENCH_SIZES (comma-separated) replaces the sizes.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "BenchRatio.h"
#include "BulkBookings.h"
#include "QuietPrompter.h"
#include "app/core/schema/SeedValues.h"
#include "app/shell/LoginFrm.h"
#include "app/shell/MDIForm1.h"
#include "app/shell/ShellWindows.h"
#include "app/shell/Startup.h"
#include "platform/base/ProgramFolder.h"

namespace {

// The bytes this process has read through the system so far (cached or not).
qint64 bytesRead() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
    return 0;
}

// The manager's password in the laboratory being started: the seeded one until
// the first start's login gives him his own.
QString& managerPassword() {
    static QString password;
    return password;
}

struct Laboratory {
    int size = 0;
    std::unique_ptr<benchsupport::BulkBookings> db;
};

// One filled laboratory at a time, started once so that its first start (which
// makes the tables and settings the history lacks) is not measured.
Laboratory& laboratory(int size) {
    static Laboratory lab;
    if (lab.db && lab.size == size) return lab;
    lab.db.reset();
    lab.size = size;
    lab.db = std::make_unique<benchsupport::BulkBookings>(false);
    lab.db->fill(size, (size + 3 * 365 - 1) / (3 * 365));
    lab.db->conn->close();
    core::app().sharedConnection.reset();
    base::ProgramFolder::setPath(lab.db->folder());
    managerPassword() = core::seedValues().managerPassword;
    return lab;
}

// Types the manager's login as soon as the login window shows and, at the first
// login, gives him a password of his own in the window that asks for one.
void loginWhenShown() {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == QLatin1String("frmNewPassword")) {
            managerPassword() = core::seedValues().managerPassword + QStringLiteral("-bench");
            for (const char* box : {"Text1", "Text2"})
                modal->findChild<QLineEdit*>(QLatin1String(box))->setText(managerPassword());
            modal->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
            return;
        }
        if (shell::MainWindow()) {
            poll->stop();
            poll->deleteLater();
            return;
        }
        auto* login = qobject_cast<shell::LoginFrm*>(modal);
        if (!login || login->property("benchTyped").toBool()) return;
        login->setProperty("benchTyped", true);
        login->findChild<QLineEdit*>(QStringLiteral("Text1"))
            ->setText(core::seedValues().managerUser);
        login->findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(managerPassword());
        // Queued: the click opens the new password window in a loop of its own, and
        // this poll must have returned to be called again in that loop.
        QMetaObject::invokeMethod(login->findChild<QPushButton*>(QStringLiteral("Command1")),
                                  &QPushButton::click, Qt::QueuedConnection);
    });
    poll->start();
}

// One start to the main window and its clean end; false when it did not get there.
bool start() {
    core::app().sharedConnection.reset();
    loginWhenShown();
    const bool shown = shell::StartupMain(QString());
    if (QMainWindow* w = shell::MainWindow()) {
        auto keep = shell::MDIForm1::goodByeDialog();
        shell::MDIForm1::goodByeDialog() = nullptr;
        w->close();
        QApplication::processEvents();
        shell::MDIForm1::goodByeDialog() = keep;
    }
    shell::EndCleanly();
    core::app().sharedConnection.reset();
    return shown;
}

void startLayer(benchmark::State& state, int size, bool unclean) {
    Laboratory& lab = laboratory(size);
    const QString file = lab.db->folder() + QStringLiteral("/Corvantis.mdb");
    if (!start()) {
        state.SkipWithError("the start did not reach the main window");
        return;
    }
    qint64 read = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (unclean) {
            QFile marker(file + QStringLiteral(".inuse"));
            if (marker.open(QIODevice::WriteOnly)) marker.close();
        }
        const qint64 before = bytesRead();
        state.ResumeTiming();
        if (!start()) {
            state.SkipWithError("the start did not reach the main window");
            break;
        }
        read += bytesRead() - before;
    }
    state.counters["MB read"] = double(read) / double(state.iterations()) / 1e6;
}

// A plain open of the same file and a read of its table list.
void startDirect(benchmark::State& state, int size) {
    Laboratory& lab = laboratory(size);
    const QString file = lab.db->folder() + QStringLiteral("/Corvantis.mdb");
    qint64 read = 0;
    for (auto _ : state) {
        const qint64 before = bytesRead();
        db::Connection c;
        c.openLocalFile(file, false);
        benchmark::DoNotOptimize(c.tables().size());
        c.close();
        read += bytesRead() - before;
    }
    state.counters["MB read"] = double(read) / double(state.iterations()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::QuietPrompter prompter;
    prompter.answeredByTheBench(QStringLiteral("LoginFrm"));
    prompter.answeredByTheBench(QStringLiteral("frmNewPassword"));
    shell::RegisterShellWindows();
    const int rounds = benchsupport::quick() ? 1 : 5;
    for (int size : benchsupport::sizes({10000, 1000000})) {
        const std::string n = std::to_string(size);
        benchmark::RegisterBenchmark(("startup/layer/" + n).c_str(),
                                     [size](benchmark::State& s) { startLayer(s, size, false); })
            ->Iterations(rounds)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("startup/direct/" + n).c_str(),
                                     [size](benchmark::State& s) { startDirect(s, size); })
            ->Iterations(rounds)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("startup_unclean/layer/" + n).c_str(),
                                     [size](benchmark::State& s) { startLayer(s, size, true); })
            ->Iterations(rounds)
            ->Unit(benchmark::kMillisecond);
    }
    return benchsupport::runWithRatios(argc, argv);
}
