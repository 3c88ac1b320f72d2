/*
 * Moves word-processor documents between the database and temporary files in the program's folder,
 * and opens the editor form on one. Loading picks a free name, writes the stored bytes under the
 * extension their content calls for and returns the final path, which the caller must use from
 * then on. Saving reads the file back into the lab test's row and then removes it. The opener and
 * the patient reader are replaceable hooks held in function statics.
 */
#include "WordDocuments.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "WordCaptions.h"
#include "app/core/AppState.h"
#include "app/core/Logs.h"
#include "app/core/LostCommit.h"
#include "frmLinkWord.h"
#include "platform/base/Error.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/Prompter.h"

namespace printing {

namespace {

const char* const extensions[] = {".doc", ".docx", ".odt"};

QByteArray bytesOf(const base::Value& v) {
    return v.isBytes() ? v.asBytes() : v.isText() ? v.asText().toUtf8() : QByteArray();
}

QString newTempFile() {
    const QString path = NewTempWordFileName();
    if (path.isEmpty()) throw base::Error(base::err::PathFileAccess, NoTempWordNameText());
    return path;
}

}  // namespace

QString NewTempWordFileName() {
    // A name is free when none of the three extensions exists for its stem, since
    // WriteTempDocument may change the extension later. Nothing is reserved: the same name comes
    // back until a file is written under it.
    for (int n = 1; n <= 1000; ++n) {
        const QString stem = base::ProgramFolder::path() + QStringLiteral("/tmpW%1").arg(n);
        bool taken = false;
        for (const char* ext : extensions)
            taken = taken || QFileInfo::exists(stem + QLatin1String(ext));
        if (!taken) return stem + QStringLiteral(".doc");
    }
    return {};
}

QString NoTempWordNameText() {
    return QStringLiteral("No name for a temporary document is free in ") +
           base::ProgramFolder::path();
}

QString WriteTempDocument(const QString& path, const QByteArray& bytes) {
    QString target = path;
    // A known extension gives way to the one for the content's kind: tmpW3.doc with Office Open
    // XML bytes is written as tmpW3.docx. A path with another ending is used as given.
    for (const char* ext : extensions)
        if (target.endsWith(QLatin1String(ext), Qt::CaseInsensitive)) {
            target.chop(int(qstrlen(ext)));
            target += DocumentExtension(DocumentKindOf(bytes));
            break;
        }
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw base::Error(base::err::PathFileAccess,
                          QStringLiteral("Cannot write the document file ") + target);
    out.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (out.write(bytes) != bytes.size())
        throw base::Error(base::err::PathFileAccess,
                          QStringLiteral("Cannot write the document file ") + target);
    return target;
}

QString WriteStartingDocument(const QString& path) {
    QFile sample(base::ProgramFolder::file(QStringLiteral("sample.doc")));
    // A sample that is missing or cannot be opened gives way to the built-in document.
    if (sample.exists() && sample.open(QIODevice::ReadOnly))
        return WriteTempDocument(path, sample.readAll());
    return WriteTempDocument(path, StartingDocument());
}

QString WriteTestWordTemplate(const QString& path, const QString& testCode, int n,
                              db::Connection* conn) {
    // The number becomes part of the column's name, which a bound parameter cannot supply, so it
    // is held to 1 to 10 first.
    if (n < 1 || n > 10) throw base::Error::standard(base::err::InvalidCall);
    db::Recordset rs = core::ConnOr(conn).query(
        QStringLiteral("select wordFile%1 from testlib where code = ?").arg(n),
        {base::Value(testCode)});
    return WriteTempDocument(path, rs.eof() ? QByteArray() : bytesOf(rs.value(0)));
}

QString LoadLabTestWordDocument(const QString& testCode, const QString& labNo,
                                std::array<QString, 6>& templates, db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    QString document;
    db::Recordset rs =
        c.query(QStringLiteral("select PWordFile from labtest where labno = ? and tcode = ?"),
                {base::Value(labNo), base::Value(testCode)});
    if (!rs.eof() && !rs.value(0).isNull()) {
        document = newTempFile();
        const QByteArray bytes = bytesOf(rs.value(0));
        if (!bytes.isEmpty()) document = WriteTempDocument(document, bytes);
    }
    db::Recordset t = c.query(QStringLiteral("select wordFile1, wordFile2, wordFile3, wordFile4, "
                                             "wordFile5, wordFile6 from testlib where code = ?"),
                              {base::Value(testCode)});
    if (!t.eof())
        for (int i = 0; i < 6; ++i) {
            const QByteArray bytes = bytesOf(t.value(i));
            // An empty template leaves its place in templates as the caller passed it; the others
            // are written at once, so the next free name differs.
            if (bytes.isEmpty()) continue;
            templates[size_t(i)] = WriteTempDocument(newTempFile(), bytes);
        }
    return document;
}

void SaveLabTestWordDocument(const QString& path, const QString& labNo, const QString& testCode,
                             db::Connection* conn) {
    db::Connection& c = core::ConnOr(conn);
    // Alone, a save of its own whose lost commit is found out as every save's is;
    // inside a caller's transaction, part of it.
    core::InTransactionFindingOut(c,
                                  {QStringLiteral("the test's document"),
                                   [&] { return QStringLiteral("lab no. ") + labNo.trimmed(); }},
                                  [&] { StoreLabTestWordDocument(path, labNo, testCode, &c); });
    // Reached only if the save did not throw; after a failure the file stays on disk.
    if (!path.trimmed().isEmpty()) QFile::remove(path);
}

void StoreLabTestWordDocument(const QString& path, const QString& labNo, const QString& testCode,
                              db::Connection* conn) {
    QFile in(path);
    // No file means nothing to store, not an error, and the row keeps its document; an empty file
    // is treated alike below.
    if (path.trimmed().isEmpty() || !in.exists()) return;
    if (!in.open(QIODevice::ReadOnly))
        throw base::Error(base::err::PathFileAccess,
                          QStringLiteral("Cannot read the document file ") + path);
    const QByteArray bytes = in.readAll();
    in.close();
    if (!bytes.isEmpty())
        core::ConnOr(conn).execute(
            QStringLiteral("update labtest set PWordFile = ? where labno = ? and tcode = ?"),
            {base::Value(bytes), base::Value(labNo), base::Value(testCode)});
}

DocumentOpener& documentOpener() {
    // Returned by reference, so assigning to the result replaces the opener for later calls.
    static DocumentOpener open = [](const QString& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return open;
}

PatientDetailsReader& patientDetailsReader() {
    // Starts out unset; the editor below tests it before the call.
    static PatientDetailsReader read;
    return read;
}

QString OpenWordDocumentEditor(const QString& path, const QString& caption, const QString& labno,
                               bool fillPatientDetails, const QString& testCode,
                               const QStringList& formatFiles, QWidget* parent) {
    frmLinkWord w(parent);
    w.wordfilename = path;
    w.repcap = caption;
    w.TESTCODE = testCode;
    for (int i = 0; i < 6 && i < formatFiles.size(); ++i) w.file[size_t(i)] = formatFiles[i];
    if (fillPatientDetails) {
        WordPatientDetails d;
        // Without a reader, or when it returns false, the form keeps its own details, yet the flag
        // for the standard captions is still set.
        if (patientDetailsReader() && patientDetailsReader()(labno, d)) w.details = d;
        w.replacestandardcaptions = true;
    }
    w.exec();
    // Read back from the form, as the name may differ from the path passed in.
    return w.wordfilename;
}

}  // namespace printing
