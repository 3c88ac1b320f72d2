#include "ProgramFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace base {

namespace {
struct Resolved {
    QString folder;
    // Named by CORVANTIS_HOME or setPath: its own mode bounds the files' modes.
    bool named = false;
};

Resolved& stored() {
    static Resolved r;
    return r;
}

// The mask the user's other programs make files with, as it was before the
// program first made its own private.
mode_t& usersMask() {
    static mode_t mask = [] {
        const mode_t m = ::umask(077);
        ::umask(m);
        return m;
    }();
    return mask;
}

// A folder the program makes for itself, or its own per-user folder that an
// earlier version made open to every account: its user's alone.
QString ownFolder(const QString& path) {
    QDir().mkpath(path);
    const QString absolute = QDir(path).absolutePath();
    ::chmod(QFile::encodeName(absolute).constData(), S_IRWXU);
    return absolute;
}

Resolved resolve() {
    const QString env = qEnvironmentVariable("CORVANTIS_HOME");
    if (!env.isEmpty()) {
        // A folder the user names keeps the mode it has; one the program makes for
        // it is private.
        if (!QFileInfo::exists(env)) return {ownFolder(env), true};
        return {QDir(env).absolutePath(), true};
    }
    if (QCoreApplication::instance()) {
        const QString exe = QCoreApplication::applicationFilePath();
        if (ProgramFolder::servesAsProgramFolder(exe))
            return {QFileInfo(exe).absolutePath(), false};
    }
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.corvantis");
    return {ownFolder(data), false};
}

const Resolved& resolved() {
    Resolved& r = stored();
    if (r.folder.isEmpty()) r = resolve();
    return r;
}
}  // namespace

QString ProgramFolder::path() {
    return resolved().folder;
}

void ProgramFolder::setPath(const QString& folder) {
    QDir().mkpath(folder);
    stored() = {QDir(folder).absolutePath(), true};
}

void ProgramFolder::reset() {
    stored() = {};
}

QString ProgramFolder::file(const QString& name) {
    QString clean = name;
    // Names are often written with a leading backslash, as "\Error.txt".
    while (clean.startsWith(QLatin1Char('\\')) || clean.startsWith(QLatin1Char('/')))
        clean.remove(0, 1);
    clean.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QDir dir(path());
    if (dir.exists(clean)) return dir.filePath(clean);
    const QString base = QFileInfo(clean).fileName();
    const QString sub = QFileInfo(clean).path();
    const QDir where(sub == QLatin1String(".") ? dir.path() : dir.filePath(sub));
    const auto entries = where.entryList(QDir::Files | QDir::Hidden);
    for (const QString& e : entries)
        if (e.compare(base, Qt::CaseInsensitive) == 0) return where.filePath(e);
    return dir.filePath(clean);
}

bool ProgramFolder::exists(const QString& name) {
    return QFileInfo::exists(file(name));
}

bool ProgramFolder::holds(const QString& path) {
    // The folder a file would be made in, as the file system names it (a link to
    // the program folder is the program folder).
    const QFileInfo fi(path);
    QString dir = QFileInfo(fi.absolutePath()).canonicalFilePath();
    if (dir.isEmpty()) dir = fi.absolutePath();
    QString own = QFileInfo(ProgramFolder::path()).canonicalFilePath();
    if (own.isEmpty()) own = ProgramFolder::path();
    return dir == own || dir.startsWith(own + QLatin1Char('/'));
}

bool ProgramFolder::servesAsProgramFolder(const QString& executable) {
    const QFileInfo exe(executable);
    const QString canonical = exe.canonicalFilePath();
    if (canonical.isEmpty()) return false;
    const QString folder = QFileInfo(canonical).absolutePath();
    struct stat file {};
    struct stat dir {};
    if (::stat(QFile::encodeName(canonical).constData(), &file) != 0 ||
        ::stat(QFile::encodeName(folder).constData(), &dir) != 0)
        return false;
    const bool writable = ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
    return servesAsProgramFolder(canonical, file.st_uid, dir.st_uid, writable, ::geteuid());
}

bool ProgramFolder::servesAsProgramFolder(const QString& canonicalExecutable, uint fileOwner,
                                          uint folderOwner, bool folderWritable, uint user) {
    // The system's own prefixes (/usr/local lies under /usr): a package or an
    // administrator put the program there for every account.
    for (const char* prefix : {"/usr", "/opt"}) {
        const QLatin1String p(prefix);
        if (canonicalExecutable == p || canonicalExecutable.startsWith(p + QLatin1Char('/')))
            return false;
    }
    return folderWritable && fileOwner == user && folderOwner == user;
}

void ProgramFolder::keepFilesPrivate() {
    const mode_t users = usersMask();
    mode_t mask = users | 077;
    const Resolved& r = resolved();
    struct stat st {};
    if (r.named && ::stat(QFile::encodeName(r.folder).constData(), &st) == 0)
        mask = users | (077 & ~(st.st_mode & 077));
    ::umask(mask);
}

UsualFileMode::UsualFileMode(const QString& path) {
    if (ProgramFolder::holds(path)) return;
    kept_ = int(::umask(usersMask()));
}

UsualFileMode::~UsualFileMode() {
    if (kept_ >= 0) ::umask(mode_t(kept_));
}

}  // namespace base
