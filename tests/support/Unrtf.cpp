#include "Unrtf.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

QString UnrtfText(const QString& rtfText) {
    if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty()) return {};
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("in.rtf")));
    f.open(QIODevice::WriteOnly);
    f.write(rtfText.toLatin1());
    f.close();
    QProcess p;
    p.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), f.fileName()});
    p.waitForFinished(30000);
    // Its banner lines start with "###"; a line of dashes ends the banner.
    QStringList body;
    bool inBody = false;
    for (const QString& l :
         QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (inBody) body << l.trimmed();
        if (l.startsWith(QLatin1String("-----"))) inBody = true;
    }
    return body.join(QLatin1Char(' ')).simplified();
}

}  // namespace testsupport
