/*
 * Runs the unrtf tool on RTF text and returns the body of its HTML, or its plain text without the
 * banner. Both give an empty string when the tool is not installed.
 */
#include "Unrtf.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

namespace {
QString unrtfOutput(const QString& rtfText, const char* mode) {
    // Deleted with the input file on return, so the tool must finish first.
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("in.rtf")));
    f.open(QIODevice::WriteOnly);
    f.write(rtfText.toLatin1());
    f.close();
    QProcess p;
    p.start(QStringLiteral("unrtf"), {QLatin1String(mode), f.fileName()});
    p.waitForFinished(30000);
    return QString::fromLatin1(p.readAllStandardOutput());
}
}  // namespace

QString UnrtfHtml(const QString& rtfText) {
    if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty()) return {};
    const QString html = unrtfOutput(rtfText, "--html");
    const qsizetype from = html.indexOf(QLatin1String("<body>"));
    const qsizetype to = html.lastIndexOf(QLatin1String("</body>"));
    if (from < 0 || to < from) return {};
    // Skips the 6 characters of the opening tag: "<body>Hi</body>" has from 0 and to 8, giving
    // mid(6, 2), "Hi".
    return html.mid(from + 6, to - from - 6);
}

QString UnrtfText(const QString& rtfText) {
    if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty()) return {};
    // Its banner lines start with "###"; a line of dashes ends the banner.
    QStringList body;
    bool inBody = false;
    for (const QString& l : unrtfOutput(rtfText, "--text").split(QLatin1Char('\n'))) {
        // Tested before the flag is set, so the dashes ending the banner are left out.
        if (inBody) body << l.trimmed();
        if (l.startsWith(QLatin1String("-----"))) inBody = true;
    }
    return body.join(QLatin1Char(' ')).simplified();
}

}  // namespace testsupport
