/*
 * Runs a print scheduler of the test program's own, with its settings, spool and socket in one
 * folder under /tmp, and queues whose device writes each job to a file. The constructor writes the
 * settings, starts the scheduler and waits for its answer; after that the methods steer it through
 * the usual CUPS commands, which find it by CUPS_SERVER. A printed job passes from the scheduler
 * to the device script and into the queue's folder, where jobs() picks it up. Since the
 * constructor sets CUPS_SERVER, instance() has to be called before anything prints.
 */
#include "PrivateCups.h"

#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <algorithm>

#include "platform/print/RawPrint.h"

namespace testsupport {

namespace {

// Permissions are set only when some are given; otherwise the file keeps those it was created
// with.
bool writeFile(const QString& path, const QByteArray& text, QFileDevice::Permissions perms = {}) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.write(text);
    f.close();
    if (perms) f.setPermissions(perms);
    return true;
}

// The device of the queues: each job's bytes go to job-<id>.bytes in the queue's
// folder untouched, its title beside them. The scheduler's own file device
// passes nothing to a file when no filter runs, which is exactly what a raw job is.
const char* kBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct corvfile "Unknown" "Test file queue"'; exit 0; fi
dir="${DEVICE_URI#corvfile:}"
out="$dir/job-$1"
if [ -n "$6" ]; then cat "$6" > "$out.part"; else cat > "$out.part"; fi
printf '%s' "$3" > "$out.title"
mv "$out.part" "$out.bytes"
exit 0
)";

}  // namespace

// One scheduler serves the whole program: it starts at the first call and ends with the program's
// static objects.
PrivateCups& PrivateCups::instance() {
    static PrivateCups cups;
    return cups;
}

// Sets running_ only once the scheduler has answered; when a step before that fails, reason_ says
// which one, and addQueue() refuses to work.
PrivateCups::PrivateCups() {
    root_ = QStringLiteral("/tmp/corvcups-%1").arg(QCoreApplication::applicationPid());
    // An earlier process with the same id may have left its folder behind.
    QDir(root_).removeRecursively();
    QDir dir;
    for (const char* sub : {"spool", "cache", "state", "log", "tmp", "ppd", "queues", "serverbin",
                            "serverbin/backend"})
        dir.mkpath(root_ + QLatin1Char('/') + QLatin1String(sub));
    // Qt's permission values are hexadecimal digits, not octal: 0x7777 lets everybody read, write
    // and enter, so the device can store jobs here whichever user it runs as.
    QFile::setPermissions(root_ + QStringLiteral("/queues"), QFileDevice::Permissions(0x7777));
    // The system's filters and helpers, with the test device beside them.
    for (const char* sub : {"filter", "cgi-bin", "daemon", "notifier", "monitor"})
        QFile::link(QStringLiteral("/usr/lib/cups/") + QLatin1String(sub),
                    root_ + QStringLiteral("/serverbin/") + QLatin1String(sub));
    writeFile(root_ + QStringLiteral("/serverbin/backend/corvfile"), kBackend,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString r = root_;
    // CUPS takes its folders from this file and its behaviour from the next one, so both are
    // handed over at the start.
    const QByteArray files = QStringLiteral(
                                 "FileDevice Yes\nServerRoot %1\nRequestRoot %1/spool\nTempDir "
                                 "%1/tmp\nCacheDir %1/cache\nStateDir %1/state\nAccessLog "
                                 "%1/log/access_log\nErrorLog %1/log/error_log\nPageLog "
                                 "%1/log/page_log\nServerBin %1/serverbin\nDataDir "
                                 "/usr/share/cups\n")
                                 .arg(r)
                                 .toUtf8();
    // With no authentication and everything allowed, lpadmin and the other commands work without a
    // password. The kept job history is what completedJobIds() reads later.
    const QByteArray conf = QStringLiteral(
                                "Listen %1/cups.sock\nLogLevel info\nBrowsing No\nWebInterface "
                                "No\nDefaultAuthType None\nMaxJobs 0\nPreserveJobHistory Yes\n"
                                "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow "
                                "all\n</Limit>\n</Policy>\n")
                                .arg(r)
                                .toUtf8();
    writeFile(root_ + QStringLiteral("/cups-files.conf"), files);
    writeFile(root_ + QStringLiteral("/cupsd.conf"), conf);
    if (!QFileInfo::exists(QStringLiteral("/usr/sbin/cupsd"))) {
        reason_ = QStringLiteral("cupsd is not installed (cups-daemon)");
        return;
    }
    // Must come before the first command: lpstat and lpadmin inherit it, and would otherwise speak
    // to the system's own scheduler.
    qputenv("CUPS_SERVER", (root_ + QStringLiteral("/cups.sock")).toUtf8());
    // With -f the scheduler stays in the foreground, so pid_ is the process that the destructor
    // has to end.
    if (!QProcess::startDetached(
            QStringLiteral("/usr/sbin/cupsd"),
            {QStringLiteral("-f"), QStringLiteral("-c"), root_ + QStringLiteral("/cupsd.conf"),
             QStringLiteral("-s"), root_ + QStringLiteral("/cups-files.conf")},
            root_, &pid_)) {
        reason_ = QStringLiteral("cupsd did not start");
        return;
    }
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        QString state;
        // The socket is looked for first, which spares starting lpstat in vain. The text is
        // checked as well: "scheduler is not running" does not contain "is running".
        if (QFileInfo::exists(root_ + QStringLiteral("/cups.sock")) &&
            run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &state) &&
            state.contains(QLatin1String("is running"))) {
            running_ = true;
            // Printers may have been listed before: the next call finds this one.
            rawprint::reconnect();
            return;
        }
        QThread::msleep(20);
    }
    // The scheduler's own log goes into the reason, as it is the place where a refused setting is
    // explained.
    reason_ = QStringLiteral("cupsd did not open its socket: ") + QString::fromUtf8([&] {
                  QFile log(root_ + QStringLiteral("/log/error_log"));
                  return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
              }());
}

PrivateCups::~PrivateCups() {
    if (pid_ <= 0) return;
    ::kill(pid_t(pid_), SIGTERM);
    // The folder is removed only after the scheduler has gone or 5 s have passed, since it still
    // writes there while it shuts down.
    QDeadlineTimer deadline(5000);
    while (::kill(pid_t(pid_), 0) == 0 && !deadline.hasExpired()) QThread::msleep(10);
    QDir(root_).removeRecursively();
}

// Both output channels are merged, so the message of a failed command reaches the caller. After a
// timeout `output` is left as it was.
bool PrivateCups::run(const QString& program, const QStringList& args, QString* output) const {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(20000)) return false;
    if (output) *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString PrivateCups::queueFolder(const QString& queue) const {
    return root_ + QStringLiteral("/queues/") + queue;
}

// Creates the queue, or changes one of that name, and starts it without old job files. The folder
// must exist before the queue does, because the device script writes into it without creating it.
// `driver` holds the lpadmin options that choose a driver; when it is empty, lpadmin is given
// none.
bool PrivateCups::addQueue(const QString& name, const QStringList& driver) {
    if (!running_) return false;
    forgetJobs(name);
    QDir().mkpath(queueFolder(name));
    QFile::setPermissions(queueFolder(name), QFileDevice::Permissions(0x7777));
    QString out;
    if (!run(QStringLiteral("lpadmin"),
             QStringList{QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                         QStringLiteral("corvfile:") + queueFolder(name)} +
                 driver,
             &out)) {
        reason_ = QStringLiteral("lpadmin: ") + out;
        return false;
    }
    if (!queues_.contains(name)) queues_.append(name);
    return true;
}

// Three cases: a queue that is raw already only has its job files cleared, one with a driver is
// changed to the raw model, and an unknown one is created without a driver.
bool PrivateCups::addRawQueue(const QString& name) {
    if (queues_.contains(name) && !pageQueues_.contains(name)) {
        forgetJobs(name);
        return running_;
    }
    // A queue that had a driver loses it: "raw" is the print system's driverless model.
    if (!addQueue(name, pageQueues_.contains(name)
                            ? QStringList{QStringLiteral("-m"), QStringLiteral("raw")}
                            : QStringList{}))
        return false;
    // Only after success, so a queue whose change failed still counts as one with a driver and the
    // next call tries again.
    pageQueues_.remove(name);
    return true;
}

// Makes a queue that takes PDF pages, in Letter or A4 and printable up to the paper's edge. Sizes
// are in points, 612 by 792 for Letter.
bool PrivateCups::addPageQueue(const QString& name, int dpi) {
    // The driver's one filter rule: PDF goes to the device as it is.
    QByteArray ppd =
        "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
        "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n"
        "*PCFileName: \"CORVPAGE.PPD\"\n*Manufacturer: \"Corvantis\"\n"
        "*Product: \"(Test Page Printer)\"\n*ModelName: \"Corvantis Test Page Printer\"\n"
        "*ShortNickName: \"Corvantis Test Page Printer\"\n"
        "*NickName: \"Corvantis Test Page Printer\"\n*PSVersion: \"(3010.000) 0\"\n"
        "*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n"
        "*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n"
        "*TTRasterizer: Type42\n*cupsFilter2: \"application/pdf application/pdf 0 -\"\n"
        "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n"
        "*DefaultPageSize: Letter\n"
        "*PageSize Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
        "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
        "*CloseUI: *PageSize\n"
        "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n"
        "*DefaultPageRegion: Letter\n"
        "*PageRegion Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
        "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
        "*CloseUI: *PageRegion\n*DefaultImageableArea: Letter\n"
        "*ImageableArea Letter/Letter: \"0 0 612 792\"\n*ImageableArea A4/A4: \"0 0 595 842\"\n"
        "*DefaultPaperDimension: Letter\n*PaperDimension Letter/Letter: \"612 792\"\n"
        "*PaperDimension A4/A4: \"595 842\"\n";
    // The resolution is offered only when one is asked for: 600 gives "*DefaultResolution: 600dpi"
    // and HWResolution[600 600]. With 0 or less the driver names none.
    if (dpi > 0)
        ppd += QStringLiteral(
                   "*OpenUI *Resolution/Resolution: PickOne\n*OrderDependency: 10 AnySetup "
                   "*Resolution\n*DefaultResolution: %1dpi\n*Resolution %1dpi/%1 dpi: "
                   "\"<</HWResolution[%1 %1]>>setpagedevice\"\n*CloseUI: *Resolution\n")
                   .arg(dpi)
                   .toLatin1();
    const QString file = root_ + QStringLiteral("/ppd-source-") + name + QStringLiteral(".ppd");
    if (!writeFile(file, ppd)) {
        reason_ = QStringLiteral("The driver file could not be written");
        return false;
    }
    if (!addQueue(name, {QStringLiteral("-P"), file})) return false;
    // Remembered so that addRawQueue() knows there is a driver to take away.
    pageQueues_.insert(name);
    return true;
}

// A stopped queue still accepts jobs and holds them until startQueue(), so jobs() sees nothing of
// them meanwhile; rejectJobs() is the one that turns new jobs away.
bool PrivateCups::stopQueue(const QString& queue) const {
    return run(QStringLiteral("cupsdisable"), {queue});
}

bool PrivateCups::startQueue(const QString& queue) const {
    return run(QStringLiteral("cupsenable"), {queue});
}

// Removes only the stored files. The scheduler keeps its history and goes on counting, so
// completedJobIds() still lists the old jobs.
void PrivateCups::forgetJobs(const QString& queue) const {
    QDir dir(queueFolder(queue));
    for (const QString& f : dir.entryList(QDir::Files)) dir.remove(f);
}

// Looks again every 20 ms until enough jobs are there or the time is up, and returns what it found
// either way; the caller has to check the number. With atLeast 0 it looks once and does not wait.
std::vector<PrivateCups::Job> PrivateCups::jobs(const QString& queue, int atLeast,
                                                int timeoutMs) const {
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        std::vector<Job> found;
        QDir dir(queueFolder(queue));
        // Only finished jobs match: the device writes to a .part file, then the title, and renames
        // to .bytes last, so bytes and title are complete here.
        for (const QString& f : dir.entryList({QStringLiteral("job-*.bytes")}, QDir::Files)) {
            Job j;
            // "job-" takes 4 characters and ".bytes" 6: job-12.bytes has 12, so 2 are read from
            // position 4, giving 12.
            j.id = f.mid(4, f.size() - 10).toInt();
            QFile bytes(dir.filePath(f));
            if (bytes.open(QIODevice::ReadOnly)) j.bytes = bytes.readAll();
            QFile title(dir.filePath(QStringLiteral("job-%1.title").arg(j.id)));
            if (title.open(QIODevice::ReadOnly)) j.title = QString::fromUtf8(title.readAll());
            found.push_back(j);
        }
        // By number, since the folder's order by name would put job-10 before job-9.
        std::sort(found.begin(), found.end(),
                  [](const Job& a, const Job& b) { return a.id < b.id; });
        if (int(found.size()) >= atLeast || deadline.hasExpired()) return found;
        QThread::msleep(20);
    }
}

// Asks the scheduler, not the folder: a job's file appears shortly before the scheduler counts the
// job as completed. After 15 s the list may be shorter than asked for.
QStringList PrivateCups::completedJobIds(const QString& queue, int atLeast) const {
    QDeadlineTimer deadline(15000);
    for (;;) {
        QString out;
        run(QStringLiteral("lpstat"),
            {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o"), queue}, &out);
        QStringList ids;
        for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            ids.append(line.section(QLatin1Char(' '), 0, 0));
        if (ids.size() >= atLeast || deadline.hasExpired()) return ids;
        QThread::msleep(20);
    }
}

bool PrivateCups::rejectJobs(const QString& queue) const {
    return run(QStringLiteral("cupsreject"), {queue});
}

}  // namespace testsupport
