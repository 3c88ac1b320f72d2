#pragma once
#include <QByteArray>
#include <QString>
#include <QTextDocument>

// The RTF layer: stored formatted texts in and out of QTextDocument.
//   rtf::Reader / rtf::Writer   RTF bytes <-> QTextDocument
//   rtf::RichTextBox            the rich-text box (TextRTF, Text, Sel...)
//   rtf::toPlainText            the plain text of an RTF text, as the box gives it
namespace rtf {

// Twips (1/1440 inch) to the document's units, pixels at 96 to the inch.
inline constexpr double kTwipsPerPixel = 15.0;

// The resource kind under which the reader keeps a picture's original bytes, so
// that the writer stores them again as they came (a JPEG is not recompressed).
// The displayable image is kept as QTextDocument::ImageResource under the same name.
constexpr int PictureResource = QTextDocument::UserResource + 1;

// True when the text starts (after blanks) with the RTF header "{\rtf".
bool isRtf(const QByteArray& text);

// Stored texts are 16-bit strings, RTF is bytes: characters up to 0x7F pass as
// they are and any other character becomes a \uN escape, so that no character
// of the string is lost.
QByteArray bytesOf(const QString& storedText);

// The plain text of a document as the rich-text box gives it: paragraphs and
// line breaks end with CR LF (the last paragraph only when an empty paragraph
// follows it, as after a final \par), pictures leave nothing.
QString plainTextOf(const QTextDocument& doc);

// The plain text of an RTF text, as reading it into the rich-text box and taking
// its Text gives: paragraphs end with CR LF, a text without an RTF header is
// taken as plain text. Damaged input gives whatever text could be read of it;
// `error` (when given) receives the reason, or "" when the text was well formed.
QString toPlainText(const QByteArray& rtf, QString* error = nullptr);
QString toPlainText(const QString& rtf, QString* error = nullptr);

}  // namespace rtf
