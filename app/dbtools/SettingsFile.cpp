#include "SettingsFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include "platform/base/CodePage.h"

namespace dbtools {

namespace {

// Stands in for a carriage return while the parser reads the text: a parser folds
// CR LF into LF even inside CDATA, and the stored values need their CRs.
constexpr QChar kCarriageReturn = QChar(0xE00D);

QString decoded(const QByteArray& bytes) {
    static const QRegularExpression declaration(
        QStringLiteral("^\\s*<\\?xml[^>]*?encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
    const QString head = QString::fromLatin1(bytes.left(200));
    const QRegularExpressionMatch m = declaration.match(head);
    QString text;
    if (m.hasMatch()) {
        QStringDecoder decoder(m.captured(1).toUtf8().constData());
        text = decoder.isValid() ? decoder.decode(bytes) : base::CodePage::decode(bytes, 1252);
    } else if (head.trimmed().startsWith(QLatin1String("<?xml"))) {
        text = QString::fromUtf8(bytes);  // XML's own default
    } else {
        text = base::CodePage::decode(bytes, 1252);
    }
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    // The text is decoded already: its declaration must not make the parser decode again.
    static const QRegularExpression anyDeclaration(QStringLiteral("^\\s*<\\?xml[^>]*\\?>"));
    text.remove(anyDeclaration);
    // Outside the root element only true blanks may stand.
    text = text.trimmed();
    text.replace(QLatin1Char('\r'), kCarriageReturn);
    return text;
}

QString restored(QString text) {
    text.replace(kCarriageReturn, QLatin1Char('\r'));
    return text;
}

bool blank(const QString& text) {
    for (QChar c : text)
        if (!c.isSpace() && c != kCarriageReturn) return false;
    return true;
}

}  // namespace

std::optional<std::vector<SettingsTable>> ParseSettingsText(const QByteArray& bytes) {
    QXmlStreamReader xml(decoded(bytes));
    std::vector<SettingsTable> tables;
    // Depth below the element "Tables": 1 a table, 2 a row, 3 a field.
    int depth = -1;
    SettingsField* field = nullptr;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                if (depth < 0) {
                    if (xml.name() == QLatin1String("Tables")) depth = 0;
                    break;
                }
                ++depth;
                if (depth == 1) {
                    tables.push_back(
                        {restored(xml.attributes().value(QLatin1String("Name")).toString()), {}});
                } else if (depth == 2 && !tables.empty()) {
                    tables.back().rows.emplace_back();
                } else if (depth == 3 && !tables.empty() && !tables.back().rows.empty()) {
                    SettingsField f;
                    f.name = restored(xml.attributes().value(QLatin1String("Name")).toString());
                    f.type = int(qint16(
                        xml.attributes().value(QLatin1String("Type")).toString().toDouble()));
                    tables.back().rows.back().push_back(f);
                    field = &tables.back().rows.back().back();
                }
                break;
            case QXmlStreamReader::EndElement:
                if (depth == 3) field = nullptr;
                if (depth >= 0) --depth;
                break;
            case QXmlStreamReader::Characters:
                if (field && (xml.isCDATA() || !blank(xml.text().toString())))
                    field->value += restored(xml.text().toString());
                break;
            default:
                break;
        }
    }
    if (xml.hasError()) return std::nullopt;
    return tables;
}

std::optional<std::vector<SettingsTable>> ReadSettingsFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return ParseSettingsText(file.readAll());
}

}  // namespace dbtools
