#pragma once
#include <QString>
#include <QStringList>

#include "platform/base/DateTime.h"
#include "platform/base/Value.h"

namespace core {

// Fixed-width layout and quoting.
QString Spaces(int count);
// The value's text at the left of a field of the width, cut to it; Null gives blanks.
QString LeftJustify(const base::Value& value, int width);
// The value's text at the right of a field of the width; a longer text loses its beginning.
QString RightJustify(const base::Value& value, int width);
// The text centred in exactly width characters; Null raises error 94.
QString CentreJustify(const base::Value& value, int width);
// Every single quote doubled, for SQL text literals.
QString EscapeQuotes(const QString& text);

QString Replicate(const QString& text, int count);
QString QuoteToBacktick(const QString& text);

// The n-th field of a separated text; past the last field, the last one.
QString Token(int n, const QString& text, QChar separator);
QString TokenMulti(int n, const QString& text, const QString& separator);
// The n-th field only when a separator follows it; otherwise "".
QString TokenAt(int n, const QString& text, const QString& separator);

int CountLines(const base::Value& value);
QString LineOfText(const base::Value& value, int n);
QString RemoveLineBreaks(const QString& text);
int TrimLen(const base::Value& value);

// Lines of a text in fixed-width lines, for text-mode reports.
int CountWrappedLines(int textLength, int width, const QString& text, bool wordWrap);
QString WrappedLine(const QString& text, int n, int width, bool wordWrap);

// The characters after the first (case-sensitive) occurrence of a two-character
// switch, up to the next blank.
QString OptionValue(const QString& text, const QString& optionSwitch);
// ESC "G": the bold-on code of the text printer.
QString DefaultBoldOnCode();
int CountPrinterBoldCodes(const QString& line, const QString& boldOnCode = DefaultBoldOnCode());

// The code with the number at its end increased by one, prefix and width kept.
// A run of nines wraps to zeros and a code without digits comes back unchanged:
// in both cases the result is not greater than the code, which tells callers that
// the series is exhausted.
QString NextCode(const QString& code);
QString JoinWrapped(const QStringList& items);
QString CompactUpperText(const QString& text);
// A code or flag as the system compares it: trimmed, in capitals.
inline QString TrimUpper(const QString& text) {
    return text.trimmed().toUpper();
}
// The plain text of a rich text, with its line breaks.
QString RtfToText(const QString& richText);
// "05/Jan/2024 09:07": the date as the program writes it into statements.
QString DateTimeText(const base::DateTime& date);

// The value encoding of the documents built as text: trimmed, "&", "'", "<" and
// ">" as entities, a double quote and each CR LF as one blank; what XML cannot
// carry left out as base::xmlCarriable leaves it.
QString HtmlDataText(const QString& text);
// The same, appended to `out`: a document of many values is written without a text
// of its own for each.
void AppendHtmlDataText(QString& out, QStringView text);

}  // namespace core
