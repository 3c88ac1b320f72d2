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

// The first free name "tmpW<n>.doc" (n from 1 to 1000) of the program folder, or
// "" when all are taken. No file is made.
QString NewTempWordFileName();

// Writes the stored document wordFile<n> (n 1 to 10) of the test into the file, or
// leaves it empty when there is none.
void WriteTestWordTemplate(const QString& path, const QString& testCode, int n,
                           db::Connection* conn = nullptr);

// How a document file is handed to the word processor: the desktop's application
// for its type. True when it could be started.
using DocumentOpener = std::function<bool(const QString& path)>;
DocumentOpener& documentOpener();

// Shows frmLinkWord modally on the file under the caption, with up to six format
// files to switch to; the path edited last.
QString OpenWordDocumentEditor(const QString& path, const QString& caption,
                               const QString& testCode = {}, const QStringList& formatFiles = {},
                               QWidget* parent = nullptr);

}  // namespace printing
