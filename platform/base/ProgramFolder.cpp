#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace base {

namespace {
QString& stored() {
    static QString folder;
    return folder;
}

QString resolve() {
    const QString env = qEnvironmentVariable("CORVANTIS_HOME");
    if (!env.isEmpty()) {
        QDir().mkpath(env);
        return QDir(env).absolutePath();
    }
    if (QCoreApplication::instance()) {
        const QString exe = QCoreApplication::applicationDirPath();
        if (QFileInfo(exe).isWritable()) return exe;
    }
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.corvantis");
    QDir().mkpath(data);
    return data;
}
}  // namespace

QString ProgramFolder::path() {
    QString& f = stored();
    if (f.isEmpty()) f = resolve();
    return f;
}

void ProgramFolder::setPath(const QString& folder) {
    QDir().mkpath(folder);
    stored() = QDir(folder).absolutePath();
}

void ProgramFolder::reset() { stored().clear(); }

QString ProgramFolder::file(const QString& name) {
    QString clean = name;
    // Names are often written with a leading backslash, as "\Error.txt".
    while (clean.startsWith(QLatin1Char('\\')) || clean.startsWith(QLatin1Char('/'))) clean.remove(0, 1);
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

bool ProgramFolder::exists(const QString& name) { return QFileInfo::exists(file(name)); }

}  // namespace base
