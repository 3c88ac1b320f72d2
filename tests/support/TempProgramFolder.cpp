/*
 * Points the program's folder at a temporary directory while the object lives, and reads, writes
 * and opens databases inside it.
 */
#include "TempProgramFolder.h"

#include <QFile>

#include "platform/base/ProgramFolder.h"

namespace testsupport {

TempProgramFolder::TempProgramFolder() { base::ProgramFolder::setPath(dir_.path()); }

// This body runs before dir_ is destroyed, so the program's folder is reset before the directory
// is removed.
TempProgramFolder::~TempProgramFolder() { base::ProgramFolder::reset(); }

QString TempProgramFolder::read(const QString& name) const {
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

void TempProgramFolder::write(const QString& name, const QByteArray& bytes) const {
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

db::ConnectionPtr TempProgramFolder::openLocalDatabase(const QString& name) const {
    auto c = std::make_shared<db::Connection>();
    c->openLocalFile(file(name), true);
    return c;
}

}  // namespace testsupport
