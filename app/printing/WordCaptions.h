#pragma once
#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace printing {

// Word-processor documents are zip packages of XML (Office Open XML and
// OpenDocument); their caption words ("XCAPNAME") are replaced in the XML
// itself, since the desktop's word processor offers no automation here.

enum class DocumentKind { Empty, OfficeOpenXml, OpenDocument, OldBinary, Other };

// The kind of a document by its bytes.
DocumentKind DocumentKindOf(const QByteArray& bytes);
DocumentKind DocumentKindOfFile(const QString& path);
// ".docx", ".odt" or ".doc" (the old binary format and whatever is not known).
QString DocumentExtension(DocumentKind kind);

// Caption texts and their values, replaced in this order.
using CaptionValues = std::vector<std::pair<QString, QString>>;

// Every occurrence of each caption in the texts of the XML, in any letter case
// and inside words, also where the word processor split the caption over
// several runs of differing format; values are escaped for XML.
// openDocument: the texts are every character run of a paragraph; otherwise
// those of the text elements (w:t) only.
QByteArray ReplaceCaptionsInXml(const QByteArray& xml, bool openDocument,
                                const CaptionValues& values);

// Fills the captions in the document file, in its main text and its page
// headers and footers, leaving every other member of the package as it was.
// The kind found: only OfficeOpenXml and OpenDocument are filled, any other
// file is left unchanged. A damaged package raises an error.
DocumentKind FillDocumentCaptions(const QString& path, const CaptionValues& values);

// The captions a document may hold, in the order of the list shown to users,
// with the words of that list ("for Lab Date ").
struct CaptionField {
    const char* caption;
    const char* description;
};
const std::vector<CaptionField>& WordCaptionFields();

// The program's own starting document (Office Open XML) with a line for each
// caption, used when the laboratory has no "sample.doc" of its own.
QByteArray StartingDocument();

}  // namespace printing
