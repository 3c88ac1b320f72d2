/*
 * Cuts, pads, joins and encodes text for fixed-width reports, SQL statements and marked-up
 * documents. Looking up a field goes through one template, tokenWalk; Token, TokenMulti and
 * TokenAt differ in the separator they pass and in what they give when the field is missing, and
 * LineOfText builds on TokenAt. Word wrapping rests on wrapStep, which CountWrappedLines and
 * WrappedLine both drive, so the count and the lines break at the same places. Padding and quote
 * doubling are handed to the object that EnsureCommonFunctions returns. No state is kept here
 * between calls.
 */
#include "TextUtilities.h"

#include <cmath>

#include "CommonFunctions.h"
#include "Conversions.h"
#include "detail/Blanks.h"
#include "platform/base/Error.h"
#include "platform/base/XmlCharacters.h"
#include "platform/rtf/Rtf.h"

namespace core {

namespace {

constexpr int kMaxShortText = 32767;

// A text of exactly 32767 characters still passes; one more raises the overflow error.
void refuseLong(const QString& text) {
    if (text.size() > kMaxShortText) throw base::Error::standard(base::err::Overflow);
}

// With "a,b,c" and n = 2 the first comma makes count 1 and start 2, the second makes count 2, and
// field(2, 3) gives "b". With n = 5 the commas run out, and lastFieldAtEnd decides between "c" and
// an empty text. An n below 1 never equals count, so it ends the same way.
template <class Separator>
QString tokenWalk(int n, const QString& text, const Separator& sep, qsizetype sepSize,
                  bool lastFieldAtEnd) {
    // Field by field, each taken whole; a walk that passes the longest short
    // text's length overflows, as a walk character by character would.
    // An empty field is a null text, as the walk's own empty text always was.
    const auto field = [&text](qsizetype from, qsizetype to) {
        return to > from ? text.mid(from, to - from) : QString();
    };
    const qsizetype len = text.size();
    qsizetype start = 0;
    int count = 0;
    for (;;) {
        // An empty separator would be found at start again and again without moving on; taking it
        // as not found makes the whole text one field.
        const qsizetype at = sepSize == 0 ? -1 : text.indexOf(sep, start);
        if (at < 0) {
            // The length is checked just when the walk has to read on to the end, so a long text
            // still gives a field that closes before position 32767.
            if (start < len && len > kMaxShortText)
                throw base::Error::standard(base::err::Overflow);
            return lastFieldAtEnd ? field(start, len) : QString();
        }
        if (at >= kMaxShortText) throw base::Error::standard(base::err::Overflow);
        if (++count == n) return field(start, at);
        start = at + sepSize;
    }
}

// One step of the word-wrap walk: the line taken at pos (0-based) and the next
// position; false when the walk ends.
struct WrapStep {
    QString line;
    int next = 0;
    bool last = false;
};

// Takes "one two three" at width 6 as "one ", "two " and "three": the chunk "one tw" is cut after
// its last blank, and the next step starts at position 4. A chunk of nothing but blanks ends the
// walk, as does the empty chunk past the end of the text.
bool wrapStep(const QString& text, int pos, int width, WrapStep& out) {
    const QString chunk = text.mid(pos, width);
    if (detail::trimBlanks(chunk).isEmpty()) return false;
    // The caller reuses one WrapStep for the whole walk, so the flag is set anew in each step.
    out.last = false;
    if (chunk.size() < width) {
        out.line = chunk;
        out.next = pos + int(chunk.size());
        return true;
    }
    // A full chunk that reaches the end of the text fits as it stands; without this case it would
    // be split at its last blank.
    if (pos + chunk.size() >= text.size()) {
        out.line = chunk;
        out.next = int(text.size());
        out.last = true;
        return true;
    }
    // Searching from the right finds the longest line that ends in a separator. The separator
    // stays on the line, so no character is lost between two steps.
    for (int k = int(chunk.size()) - 1; k >= 0; --k) {
        const QChar c = chunk[k];
        if (c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char(';')) {
            out.line = chunk.left(k + 1);
            out.next = pos + k + 1;
            return true;
        }
    }
    // A word longer than the width has no place to break and is cut at the width, which also keeps
    // the walk moving.
    out.line = chunk;
    out.next = pos + width;
    return true;
}

}  // namespace

QString Spaces(int count) {
    return EnsureCommonFunctions().Spac(count);
}

QString LeftJustify(const base::Value& value, int width) {
    return EnsureCommonFunctions().padl(value, width);
}

// The value is made text here first, while LeftJustify and CentreJustify hand the value itself on.
QString RightJustify(const base::Value& value, int width) {
    const QString text = ToStr(value);
    return EnsureCommonFunctions().padr(text, width);
}

QString CentreJustify(const base::Value& value, int width) {
    return EnsureCommonFunctions().padc(value, width);
}

QString EscapeQuotes(const QString& text) {
    return EnsureCommonFunctions().replapwithap(text);
}

// A zero or negative count gives an empty text.
QString Replicate(const QString& text, int count) {
    return count > 0 ? text.repeated(count) : QString();
}

QString QuoteToBacktick(const QString& text) {
    refuseLong(text);
    QString s = text;
    return s.replace(QLatin1Char('\''), QLatin1Char('`'));
}

QString Token(int n, const QString& text, QChar separator) {
    // A character needs no text made of it, which would cost more than the walk of
    // a short line (a booked test line is read field by field).
    return tokenWalk(n, text, separator, 1, true);
}

QString TokenMulti(int n, const QString& text, const QString& separator) {
    return tokenWalk(n, text, separator, separator.size(), true);
}

QString TokenAt(int n, const QString& text, const QString& separator) {
    return tokenWalk(n, text, separator, separator.size(), false);
}

// Carriage returns are counted, not line feeds, so an empty text has 1 line and "a\r\nb" has 2.
int CountLines(const base::Value& value) {
    const QString t = ToStr(value);
    refuseLong(t);
    return 1 + int(t.count(QLatin1Char('\r')));
}

QString LineOfText(const base::Value& value, int n) {
    return TokenAt(n, ToStr(value) + QLatin1String("\r\n"), QStringLiteral("\r\n"));
}

QString RemoveLineBreaks(const QString& text) {
    QString s = text;
    return s.remove(QLatin1String("\r\n"));
}

int TrimLen(const base::Value& value) {
    return int(detail::trimBlanks(ToStr(value)).size());
}

// Without word wrap textLength alone counts: 81 characters at width 80 make 2 lines, and none make
// 0. With word wrap textLength is ignored and the text itself is walked.
int CountWrappedLines(int textLength, int width, const QString& text, bool wordWrap) {
    if (!wordWrap) {
        if (width == 0) return 1;
        return int(std::ceil(double(textLength) / double(width)));
    }
    if (width <= 0) return 0;
    int count = 0;
    int pos = 0;
    WrapStep step;
    while (wrapStep(text, pos, width, step)) {
        ++count;
        if (step.last) break;
        pos = step.next;
    }
    return count;
}

// The result is padded to the width in every case, so a line past the end comes back as blanks and
// a report column keeps its place.
QString WrappedLine(const QString& text, int n, int width, bool wordWrap) {
    if (!wordWrap) {
        if (n < 1) return LeftJustify(QString(), width);
        // The widening to qsizetype comes before the multiplication, so a high line number cannot
        // overflow an int.
        return LeftJustify(text.mid(qsizetype(n - 1) * width, width), width);
    }
    if (width <= 0 || n < 1) return LeftJustify(QString(), width);
    int count = 0;
    int pos = 0;
    WrapStep step;
    while (wrapStep(text, pos, width, step)) {
        if (++count == n) return LeftJustify(step.line, width);
        if (step.last) break;
        pos = step.next;
    }
    return LeftJustify(QString(), width);
}

// With the switch "/P", the text "/Dabc /Pxyz" gives "xyz". A missing switch and one followed
// directly by a blank both give an empty text, so a caller cannot tell them apart.
QString OptionValue(const QString& text, const QString& optionSwitch) {
    const qsizetype p = text.indexOf(optionSwitch, 0, Qt::CaseSensitive);
    if (p < 0 || optionSwitch.isEmpty()) return QString();
    QString out;
    for (qsizetype i = p + 2; i < text.size() && text[i] != QLatin1Char(' '); ++i) out += text[i];
    return out;
}

QString DefaultBoldOnCode() {
    return QString(QChar(27)) + QLatin1Char('G');
}

// Compares the code with the two characters at each position, the length of the default code.
int CountPrinterBoldCodes(const QString& line, const QString& boldOnCode) {
    refuseLong(line);
    if (boldOnCode.isEmpty()) return 0;
    int n = 0;
    for (qsizetype i = 0; i < line.size(); ++i)
        if (QStringView(line).mid(i, 2) == boldOnCode) ++n;
    return n;
}

// "AB099" becomes "AB100" and "AB999" becomes "AB000". Digits of other scripts do not belong to
// the number, because the step below adds one to the character code and tests for '9'.
QString NextCode(const QString& code) {
    qsizetype start = code.size();
    while (start > 0 && code[start - 1].isDigit() && code[start - 1].unicode() < 128) --start;
    QString digits = code.mid(start);
    if (digits.isEmpty()) return code;
    // Adding one on the fixed width keeps leading zeros and drops a carry out of
    // the leftmost digit, which is the documented wrap of a series.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
            continue;
        }
        digits[i] = QChar(digits[i].unicode() + 1);
        break;
    }
    return code.left(start) + digits;
}

// Blank items before the first filled one leave no comma, later ones do: "", "a", "", "b" gives
// "a,,b".
QString JoinWrapped(const QStringList& items) {
    QString text;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString item = detail::trimBlanks(items[i]);
        if (detail::trimBlanks(text).isEmpty())
            text = item;
        else
            text += QLatin1Char(',') + item;
        // The last item is never followed by a break, so the text does not end in an empty line.
        if (detail::trimBlanks(text).size() > 72 && i + 1 < items.size())
            text += QLatin1String("\r\n");
    }
    return text;
}

// Blanks, slashes, dots, underscores, commas and line breaks go, other signs stay: "ab-1/2 c."
// becomes "AB-12C".
QString CompactUpperText(const QString& text) {
    QString s = detail::trimBlanks(text.toUpper());
    static const QString drop = QStringLiteral(" /\\._,\r\n");
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (!drop.contains(c)) out += c;
    return out;
}

QString RtfToText(const QString& richText) {
    return rtf::toPlainText(richText);
}

QString DateTimeText(const base::DateTime& date) {
    const QDate d = date.date();
    const QTime t = date.time();
    return QStringLiteral("%1/%2/%3 %4:%5")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(base::monthAbbrev(d.month()))
        .arg(d.year())
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'));
}

QString HtmlDataText(const QString& text) {
    QString s;
    AppendHtmlDataText(s, text);
    return s;
}

// The text must not be a view into out, since appending may move out's characters.
void AppendHtmlDataText(QString& out, QStringView text) {
    // One pass: no replacement brings in a character another one replaces.
    text = text.trimmed();
    // Start of the run not yet copied. For "a<b" the "<" at 1 writes "a" and the entity and moves
    // from to 2; the last append writes "b".
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QLatin1StringView with;
        switch (text[i].unicode()) {
            case '&':
                with = QLatin1StringView("&amp;");
                break;
            case '\'':
                with = QLatin1StringView("&apos;");
                break;
            case '<':
                with = QLatin1StringView("&lt;");
                break;
            case '>':
                with = QLatin1StringView("&gt;");
                break;
            case '"':
                with = QLatin1StringView(" ");
                break;
            case '\r':
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
                    out += text.mid(from, i - from);
                    out += QLatin1Char(' ');
                    // Steps over the line feed too, so that the pair gives one blank.
                    from = ++i + 1;
                }
                // A carriage return without a line feed stays in the run and is copied as it is.
                continue;
            default: {
                // What XML cannot carry is left out, so the document stays well-formed;
                // a vertical tab or form feed parted words, and becomes a blank.
                const char16_t c = text[i].unicode();
                // The first test looks at the character alone; just those it flags are judged
                // again by their place in the text.
                if (!base::xmlMayNotCarry(c) || !base::xmlCannotCarryAt(text, i)) continue;
                with = c == u'\v' || c == u'\f' ? QLatin1StringView(" ") : QLatin1StringView();
                break;
            }
        }
        out += text.mid(from, i - from);
        out += with;
        from = i + 1;
    }
    out += text.mid(from);
}

}  // namespace core
