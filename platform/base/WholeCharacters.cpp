#include "WholeCharacters.h"

#include <QTextBoundaryFinder>

#include "Error.h"

namespace base {

qsizetype textLength(const QString& text, bool pairCountsAsOne) {
    if (!pairCountsAsOne) return text.size();
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++n)
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    return n;
}

QString leftWhole(const QString& text, qsizetype width, bool pairCountsAsOne) {
    if (width <= 0) return {};
    qsizetype units = 0, counted = 0;
    while (units < text.size()) {
        const bool pair = text.at(units).isHighSurrogate() && units + 1 < text.size() &&
                          text.at(units + 1).isLowSurrogate();
        const qsizetype weight = pair && !pairCountsAsOne ? 2 : 1;
        if (counted + weight > width) break;
        counted += weight;
        units += pair ? 2 : 1;
    }
    return text.left(units);
}

QString leftWithinUtf8(const QString& text, qsizetype bytes) {
    if (text.toUtf8().size() <= bytes) return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0, used = 0;
    for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary()) {
        used += QStringView(text).mid(kept, at - kept).toUtf8().size();
        if (used > bytes) break;
        kept = at;
    }
    return text.left(kept);
}

void refuseNul(const QString& text) {
    if (!text.contains(QChar(0))) return;
    throw Error(5,
                QStringLiteral("A text holds the character NUL (code 0), which cannot be written "
                               "into a statement. Remove it and try again."),
                QStringLiteral("Database"));
}

}  // namespace base
