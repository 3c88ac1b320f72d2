/*
 * Runs pieces of work in a second process of the same binary. The parent passes a marker with the
 * work's name as first argument; the child's main finds it, looks the name up in the registry and
 * returns the work's exit code. Works must therefore be registered before main asks.
 */
#include "ChildWork.h"

#include <QCoreApplication>
#include <QThread>
#include <map>
#include <string>

namespace testsupport {
namespace {

const char kMarker[] = "--corv-child-work=";

// A static inside the function exists from the first call, so registrations made during static
// initialization in other files find it ready.
std::map<std::string, ChildWork>& works() {
    static std::map<std::string, ChildWork> w;
    return w;
}

}  // namespace

bool registerChildWork(const char* name, ChildWork work) {
    works()[name] = std::move(work);
    return true;
}

std::optional<int> runChildWorkIfAsked(int argc, char** argv) {
    if (argc < 2) return std::nullopt;
    const std::string first = argv[1];
    if (first.rfind(kMarker, 0) != 0) return std::nullopt;
    const auto it = works().find(first.substr(sizeof(kMarker) - 1));
    // An unknown name ends with an exit code; returning nothing would make the child run the
    // tests.
    if (it == works().end()) return 64;
    QStringList args;
    for (int i = 2; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    return it->second(args);
}

void startChildWork(QProcess& process, const char* name, const QStringList& args) {
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QCoreApplication::applicationFilePath(),
                  QStringList{QLatin1String(kMarker) + QLatin1String(name)} + args);
}

QByteArray runChildWorkKilledAfter(const char* name, const QStringList& args, int killAfterMs,
                                   bool* ranToEnd) {
    QProcess p;
    startChildWork(p, name, args);
    p.waitForStarted(30000);
    QByteArray out;
    while (!out.contains("go\n") && p.waitForReadyRead(30000)) out += p.readAllStandardOutput();
    if (killAfterMs >= 0) {
        QThread::msleep(ulong(killAfterMs));
        p.kill();
    }
    p.waitForFinished(120000);
    out += p.readAllStandardOutput();
    // A killed child counts as a crash exit, so this is false for it.
    if (ranToEnd) *ranToEnd = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return out;
}

}  // namespace testsupport
