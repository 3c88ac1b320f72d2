#include "WordDocuments.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "app/core/AppState.h"
#include "app/core/Logs.h"
#include "frmLinkWord.h"
#include "platform/base/Error.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/Prompter.h"

namespace printing {

QString NewTempWordFileName() {
    for (int n = 1; n <= 1000; ++n) {
        const QString path = base::ProgramFolder::path() + QStringLiteral("/tmpW%1.doc").arg(n);
        if (!QFileInfo::exists(path)) return path;
    }
    return {};
}

void WriteTestWordTemplate(const QString& path, const QString& testCode, int n,
                           db::Connection* conn) {
    if (n < 1 || n > 10) throw base::Error::standard(base::err::InvalidCall);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw base::Error(base::err::PathFileAccess,
                          QStringLiteral("Cannot write the document file ") + path);
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral("select wordFile%1 from testlib where code = ?").arg(n),
        {base::Value(testCode)});
    if (rs.eof()) return;
    const base::Value& v = rs.value(0);
    const QByteArray bytes = v.isBytes()  ? v.asBytes()
                             : v.isText() ? v.asText().toUtf8()
                                          : QByteArray();
    if (out.write(bytes) != bytes.size())
        throw base::Error(base::err::PathFileAccess,
                          QStringLiteral("Cannot write the document file ") + path);
}

DocumentOpener& documentOpener() {
    static DocumentOpener open = [](const QString& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return open;
}

QString OpenWordDocumentEditor(const QString& path, const QString& caption, const QString& testCode,
                               const QStringList& formatFiles, QWidget* parent) {
    frmLinkWord w(parent);
    w.wordfilename = path;
    w.repcap = caption;
    w.TESTCODE = testCode;
    for (int i = 0; i < 6 && i < formatFiles.size(); ++i) w.file[size_t(i)] = formatFiles[i];
    w.exec();
    return w.wordfilename;
}

}  // namespace printing
