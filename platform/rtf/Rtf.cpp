/*
 * Tells RTF from plain text and converts stored strings to RTF bytes and documents to plain text.
 * Both toPlainText forms fill a temporary document and take its text through plainTextOf, so the
 * rules for line ends lie in one place.
 */
#include "Rtf.h"

#include <QTextBlock>

#include "Reader.h"

namespace rtf {

bool isRtf(const QByteArray& text) {
    // Blanks and control bytes are skipped. The comparison is unsigned, so that bytes from 0x80 up
    // do not count as negative and pass for blanks.
    qsizetype i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
    return text.mid(i, 5) == "{\\rtf";
}

QByteArray bytesOf(const QString& storedText) {
    QByteArray out;
    out.reserve(storedText.size());
    for (QChar c : storedText) {
        char16_t u = c.unicode();
        if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u";
            out += QByteArray::number(int(qint16(u)));
            out += '?';
        }
    }
    return out;
}

QString plainTextOf(const QTextDocument& doc) {
    QString out;
    out.reserve(doc.characterCount() + doc.blockCount());
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b != doc.begin()) out += QLatin1String("\r\n");
        for (QChar c : b.text()) {
            if (c == QChar::LineSeparator)
                out += QLatin1String("\r\n");
            else if (c != QChar::ObjectReplacementCharacter)
                out += c;
        }
    }
    return out;
}

QString toPlainText(const QByteArray& rtf, QString* error) {
    QTextDocument doc;
    ReadResult r = Reader::read(rtf, doc);
    if (error) *error = r.error;
    return plainTextOf(doc);
}

QString toPlainText(const QString& rtf, QString* error) {
    QByteArray bytes = bytesOf(rtf);
    if (!isRtf(bytes)) {
        // Plain text stays as it is, but for its line ends.
        QTextDocument doc;
        // Taken from the string and not from bytes, where any character above 0x7F is already an
        // escape.
        QString s = rtf;
        s.replace(QLatin1String("\r\n"), QLatin1String("\n"))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        doc.setPlainText(s);
        if (error) error->clear();
        return plainTextOf(doc);
    }
    return toPlainText(bytes, error);
}

}  // namespace rtf
