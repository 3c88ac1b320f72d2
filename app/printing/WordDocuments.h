#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "platform/db/Connection.h"

namespace printing {

// Word-processor documents of tests travel between their blob columns and
// temporary files of the program folder; the desktop's own application edits
// the files. The bytes stay as the word processor wrote them.

struct WordPatientDetails;

// The first free name "tmpW<n>.doc" (n from 1 to 1000) of the program folder, or
// "" when all are taken; a name is taken while a file of it exists with any of
// the documents' extensions. No file is made.
QString NewTempWordFileName();
// What a screen says when no temporary name is free.
QString NoTempWordNameText();

// Writes the bytes to the temporary name, its extension changed to that of the
// content's kind (tmpW3.docx, tmpW4.odt) so that the desktop opens it with the
// right application; readable by its owner only, as it holds a patient's report.
// The path written.
QString WriteTempDocument(const QString& path, const QByteArray& bytes);
// A new document at the temporary name: a copy of the program folder's
// "sample.doc", or the program's own starting document when there is none. The
// path written (its extension by content).
QString WriteStartingDocument(const QString& path);

// Writes the stored document wordFile<n> (n 1 to 10) of the test into the file, or
// leaves it empty when there is none; the path written (its extension by content).
QString WriteTestWordTemplate(const QString& path, const QString& testCode, int n,
                              db::Connection* conn = nullptr);

// The booked test's own document (labtest.PWordFile) written to a new temporary
// file, whose name is returned ("" when the row holds none; an empty document
// gives the name without making a file), and each of the test's templates
// wordFile1 .. wordFile6 that has content written to a file of its own, its name
// put in templates[i] (others are left as they were). Errors reach the caller.
QString LoadLabTestWordDocument(const QString& testCode, const QString& labNo,
                                std::array<QString, 6>& templates, db::Connection* conn = nullptr);
// Stores the file's bytes as the booked test's document, replacing what was
// there, and deletes the file; nothing happens when there is no file. An empty
// file keeps the stored document. Alone it is a save of its own, whose commit's lost
// answer is found out (core::InTransactionFindingOut).
void SaveLabTestWordDocument(const QString& path, const QString& labNo, const QString& testCode,
                             db::Connection* conn = nullptr);
// The store alone, leaving the file: a caller whose transaction may still roll
// back deletes its files only after the commit.
void StoreLabTestWordDocument(const QString& path, const QString& labNo, const QString& testCode,
                              db::Connection* conn = nullptr);

// How a document file is handed to the word processor: the desktop's application
// for its type. True when it could be started.
using DocumentOpener = std::function<bool(const QString& path)>;
DocumentOpener& documentOpener();

// Reads the captions' values of a lab number's booking and patient; false, after
// telling the user why, when they cannot be read. The lab report's layer sets it
// at start-up.
using PatientDetailsReader = std::function<bool(const QString& labno, WordPatientDetails& details)>;
PatientDetailsReader& patientDetailsReader();

// Shows frmLinkWord modally on the file under the caption, with up to six format
// files to switch to; with fillPatientDetails the captions of the documents
// opened get the lab number's patient's details. The path edited last.
QString OpenWordDocumentEditor(const QString& path, const QString& caption,
                               const QString& labno = {}, bool fillPatientDetails = false,
                               const QString& testCode = {}, const QStringList& formatFiles = {},
                               QWidget* parent = nullptr);

}  // namespace printing
