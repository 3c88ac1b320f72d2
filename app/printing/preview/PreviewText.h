#pragma once
#include <QString>
#include <QStringList>
#include <cmath>

#include "app/core/ValueTests.h"
#include "app/printing/tabular/prnclass.h"

// Small text and number rules the preview's layout steps share.
namespace printing::previewtext {

// The layout's conversions to whole numbers round halves to the even neighbour.
inline qint64 even(double v) {
    return qint64(std::nearbyint(v));
}

// Texts typed here or read from the local file may end their lines with LF alone.
inline QStringList textLines(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

inline QString rtrim(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace()) --n;
    return s.left(n);
}

inline QString leftJustify(const QString& t, int w) {
    if (w <= 0) return {};
    return t.size() >= w ? t.left(w) : t + QString(w - t.size(), QLatin1Char(' '));
}

inline QString rightJustify(const QString& t, int w) {
    if (w < 1) return {};
    return t.size() >= w ? t.right(w) : QString(w - t.size(), QLatin1Char(' ')) + t;
}

// The k-th run of w characters (from 1), padded with blanks to w.
inline QString piece(const QString& line, int k, int w) {
    return leftJustify(line.mid(qsizetype(k - 1) * w, w), w);
}

inline int pieces(qsizetype length, int w) {
    if (w <= 0) return 1;
    return int((length + w - 1) / w);
}

// The amount form of a column: its amount type, else its decimals flag.
inline int numberForm(const prnclass& c) {
    return c.amttype != 0 ? core::MapAlignment(c.amttype) : core::AlignCode(c.showdecimal);
}

inline bool flagY(const QString& s) {
    return s == QLatin1String("Y");
}

}  // namespace printing::previewtext
