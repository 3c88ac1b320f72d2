#pragma once
// The pieces every receipt and slip writes its lines with.
#include <QString>

#include "app/core/Formatting.h"
#include "app/core/ReportValues.h"
#include "app/core/TextUtilities.h"
#include "app/labreport/ReceiptPage.h"
#include "platform/base/Value.h"

namespace receipts {

// A text cut or filled with blanks to its width, on the left or on the right.
inline QString LeftText(const QString& text, int width) {
    return core::LeftJustify(base::Value(text), width);
}
inline QString RightText(const QString& text, int width) {
    return core::RightJustify(base::Value(text), width);
}
// A text in lines of at most `width` characters, broken at blanks (a word longer
// than the width at the width): a detail that does not fit its column goes on in
// the line below rather than being cut.
inline QStringList WrappedToWidth(const QString& text, int width) {
    QStringList lines;
    QString rest = text.trimmed();
    while (rest.size() > width) {
        qsizetype cut = rest.lastIndexOf(QLatin1Char(' '), width);
        if (cut <= 0) cut = width;
        lines << rest.left(cut).trimmed();
        rest = rest.mid(cut).trimmed();
    }
    if (!rest.isEmpty() || lines.isEmpty()) lines << rest;
    return lines;
}

// Parts of one printed line after `firstIndent` blanks, as many as fit in `width`
// columns; the others go on in lines of their own under them after `indent`
// blanks, a part too long for a line wrapped at blanks.
inline QStringList LinesOfParts(const QStringList& parts, int width, int firstIndent, int indent) {
    QStringList lines;
    QString line = core::Spaces(firstIndent);
    bool empty = true;
    for (const QString& part : parts) {
        if (!empty && line.size() + part.size() > width) {
            lines << line;
            line = core::Spaces(indent);
            empty = true;
        }
        // A part that begins a line below the first one loses its leading blanks.
        const QString piece = empty && !lines.isEmpty() ? part.trimmed() : part;
        if (line.size() + piece.size() <= width) {
            line += piece;
            empty = false;
            continue;
        }
        const QStringList wrapped = WrappedToWidth(piece, width - indent);
        for (qsizetype i = 0; i + 1 < wrapped.size(); ++i)
            lines << core::Spaces(indent) + wrapped[i];
        line = core::Spaces(indent) + wrapped.last();
        empty = false;
    }
    lines << line;
    return lines;
}

// A number with only the decimals it has (150, 99.5).
inline QString PlainNumber(double value) {
    return base::Value(value).toText();
}
// An amount with two decimals and digit grouping, as the receipts print money.
inline QString ReceiptMoney(double value) {
    return core::FormatAmount(base::Value(value), core::DecimalForm, false, true, 0);
}
// A length of the page in inches, stored in a report setting, as twips.
inline int ReceiptSettingTwips(const char* code, double factoryInches) {
    return labreport::ReceiptLengthTwips(core::GetReportValue(QString::fromLatin1(code)),
                                         factoryInches);
}

}  // namespace receipts
