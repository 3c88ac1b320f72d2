/*
 * Converts between 8-bit code pages and Unicode text, and writes text as ASCII-only HTML.
 * Windows-1252 is handled in both directions by one table of 32 entries, so reading and writing
 * cannot drift apart. decode() sends other pages to a Qt converter found by name and kept for
 * later calls. The encoders append to a caller's buffer, and the two functions returning a
 * QByteArray are thin wrappers over them.
 */
#include "CodePage.h"

#include <QHash>
#include <QStringDecoder>
#include <array>
#include <memory>
#include <string>

namespace base {

namespace {

// 0x80..0x9F of Windows-1252; the rest of the page is Latin-1. 0 marks the five
// bytes the page leaves undefined, which are read as the C1 controls they are in
// Latin-1.
constexpr std::array<char16_t, 32> k1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QString decode1252(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        auto b = static_cast<unsigned char>(ch);
        char16_t c = b;
        // Byte 0x80 becomes U+20AC, the euro sign, while 0x81 has a 0 in the table and stays
        // U+0081.
        if (b >= 0x80 && b <= 0x9F && k1252High[b - 0x80] != 0) c = k1252High[b - 0x80];
        out.append(QChar(c));
    }
    return out;
}

// Gives the converter name decode() looks up; null for a page not listed, which makes decode()
// fall back to 1252.
const char* nameOf(int codePage) {
    switch (codePage) {
        case 437:
            return "IBM437";
        case 850:
            return "IBM850";
        case 874:
            return "windows-874";
        case 932:
            return "Shift_JIS";
        case 936:
            return "GBK";
        case 949:
            return "windows-949";
        case 950:
            return "Big5";
        case 1250:
            return "windows-1250";
        case 1251:
            return "windows-1251";
        case 1253:
            return "windows-1253";
        case 1254:
            return "windows-1254";
        case 1255:
            return "windows-1255";
        case 1256:
            return "windows-1256";
        case 1257:
            return "windows-1257";
        case 1258:
            return "windows-1258";
        case 10000:
            return "macintosh";
        default:
            return nullptr;
    }
}

}  // namespace

// The numbers are the Windows font charsets: 238, Eastern European, gives page 1250. A 0 handed on
// to decode() as it stands is read as 1252.
int CodePage::ofCharset(int charset) {
    switch (charset) {
        case 77:
            return 10000;
        case 128:
            return 932;
        case 129:
            return 949;
        case 134:
            return 936;
        case 136:
            return 950;
        case 161:
            return 1253;
        case 162:
            return 1254;
        case 163:
            return 1258;
        case 177:
            return 1255;
        case 178:
            return 1256;
        case 186:
            return 1257;
        case 204:
            return 1251;
        case 222:
            return 874;
        case 238:
            return 1250;
        case 254:
            return 437;
        case 255:
            return 850;
        default:
            return 0;
    }
}

QString CodePage::decode(const QByteArray& bytes, int codePage) {
    if (codePage == 1252 || codePage == 0) return decode1252(bytes);
    // One converter per page for the life of the program: building one costs far
    // more than a short run of text.
    static QHash<int, std::shared_ptr<QStringDecoder>> decoders;
    auto it = decoders.find(codePage);
    if (it == decoders.end()) {
        // A page without a name or a working converter is stored as a null pointer, so the failed
        // search is made once and later calls go straight to the 1252 table.
        std::shared_ptr<QStringDecoder> d;
        if (const char* name = nameOf(codePage)) {
            // Stateless because unrelated texts share the converter: a double-byte character cut
            // off at the end of one text must not swallow the first byte of the next.
            d = std::make_shared<QStringDecoder>(name, QStringConverter::Flag::Stateless);
            if (!d->isValid()) d.reset();
        }
        it = decoders.insert(codePage, d);
    }
    if (!*it) return decode1252(bytes);
    return (**it).decode(bytes);
}

int CodePage::encode1252(char32_t c) {
    // These characters have the same number in Unicode and in the page. U+0080 to U+009F are left
    // to the search, which finds none of them and gives -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i) {
        if (k1252High[i] == c && c != 0) return 0x80 + i;
    }
    return -1;
}

void CodePage::appendEncoded1252(QStringView text, std::string& out, char replacement) {
    const qsizetype n = text.size();
    const char16_t* u = text.utf16();
    // One byte a character at most: the room is made once, then cut to what was written.
    const size_t start = out.size();
    // `o` points into this buffer, so it must not grow during the loop. One byte for each UTF-16
    // unit is enough, as no unit writes more than one.
    out.resize(start + static_cast<size_t>(n));
    char* o = out.data() + start;
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = u[i];
        if (c < 0x80) {  // the common case first: plain ASCII
            *o++ = static_cast<char>(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(u[i + 1])) {
            *o++ = replacement;  // no 1252 byte lies outside the basic plane
            // The second half of the pair is skipped so that the pair gives one byte: a letter
            // followed by an emoji is three units but two bytes, and the last resize cuts off the
            // spare one.
            ++i;
            continue;
        }
        // Half a surrogate pair standing alone also ends here and becomes the replacement, since
        // the table holds no surrogates.
        const int b = encode1252(c);
        *o++ = b < 0 ? replacement : static_cast<char>(b);
    }
    out.resize(static_cast<size_t>(o - out.data()));
}

void CodePage::appendHtml(QStringView text, std::string& out) {
    const qsizetype n = text.size();
    const char16_t* u = text.utf16();
    out.reserve(out.size() + static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = u[i];
        // ASCII includes & and <, which pass unchanged, so the text must already be HTML; a plain
        // text needs its escaping done before the call.
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(u[i + 1])) {
            // The pair is joined first so that one reference stands for one character: 0xD83D and
            // 0xDE00 give U+1F600, written as the number 128512.
            c = QChar::surrogateToUcs4(u[i], u[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(c))
            c = 0xFFFD;  // half a pair is no character: the replacement character shows it
        out += "&#";
        out += std::to_string(static_cast<unsigned>(c));
        out += ';';
    }
}

QByteArray CodePage::htmlBytes(QStringView text) {
    std::string out;
    appendHtml(text, out);
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

QByteArray CodePage::encode1252Text(QStringView text, char replacement) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    appendEncoded1252(text, out, replacement);
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

}  // namespace base
