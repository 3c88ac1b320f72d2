#pragma once
#include <QByteArray>
#include <QString>

class QTextCursor;
class QTextDocument;

namespace rtf {

// What a read found wrong with its input. Reading never fails outright: a
// damaged text gives whatever could be read of it, and `error` says why the
// rest may be missing.
struct ReadResult {
    bool isRtf = true;  // false: the input had no RTF header and was taken as plain text
    QString error;      // empty when the input was well formed
    bool ok() const { return error.isEmpty(); }
};

// Reads RTF into a QTextDocument: fonts, sizes, bold, italic, underline, strike,
// colours, super- and subscript, paragraph alignment, indents, spacing and tab
// stops, line breaks, tabs, the character escapes in the document's code page
// and in Unicode, and PNG and JPEG pictures. Everything else (style sheets,
// headers, fields' instructions, other picture kinds, unknown destinations) is
// passed over. Work is linear in the input's size, whatever the input holds.
class Reader {
public:
    // Replaces the whole content of the document.
    static ReadResult read(const QByteArray& rtf, QTextDocument& doc);
    // Puts the text in place of the cursor's selection, as pasting does; the
    // cursor ends behind what was inserted.
    static ReadResult insert(const QByteArray& rtf, QTextCursor& cursor);

    // Groups nested deeper than this share the state of the deepest one kept.
    static constexpr int MaxDepth = 256;
};

}  // namespace rtf
