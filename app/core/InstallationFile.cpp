#include "InstallationFile.h"

#include <QFile>

#include "platform/base/Error.h"
#include "platform/base/ProgramFolder.h"
#include "platform/crypto/PrivateFile.h"

namespace core {

QString InstallationFileName() {
    return base::ProgramFolder::file(QStringLiteral("Corvantis.conf"));
}

InstallationValues ReadInstallationFile() {
    const QString path = InstallationFileName();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw base::Error(
            75, QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + f.errorString(),
            QStringLiteral("InstallationConfig"));
    InstallationValues values;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('[')) ||
            line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) &&
            value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        values.insert(line.left(eq).trimmed(), value);
    }
    return values;
}

void WriteInstallationFile(const InstallationValues& values) {
    QByteArray out = "[General]\n";
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        out += it.key().toUtf8() + '=' + it.value().toUtf8() + '\n';
    crypto::writePrivateFile(InstallationFileName(), out, true);
}

}  // namespace core
