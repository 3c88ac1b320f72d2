/*
 * Gives the tabular renderers a fixed table of printer codes, heading lines unchanged, and
 * templates filled from the current row.
 */
#include "PagePrinterStandIns.h"

#include "app/core/Conversions.h"

namespace printing {

QString PrinterCodeStandIn(int entry) {
    switch (entry) {
        case 14:
            return QStringLiteral("\x1bG");
        case 15:
            return QStringLiteral("\x1bH");
        case 16:
            return QString(QChar(15));
        case 17:
            return QString(QChar(14));
        case 18:
            return QString(QChar(18));
        case 26:
            return QString(QChar(20));
        case 27:
            return QStringLiteral("\x1bM");
        default:
            return {};
    }
}

QString FormatHeaderLineStandIn(const QString& line) {
    return line;
}

QString EvalReportExpressionStandIn(const QString& templateText, const db::Recordset& rs) {
    QString out;
    int i = 0;
    while (i < templateText.size()) {
        const int open = templateText.indexOf(QLatin1Char('{'), i);
        const int close = open < 0 ? -1 : templateText.indexOf(QLatin1Char('}'), open);
        // Without a complete pair of braces ahead, the rest is copied as it stands: "Total {amt"
        // comes out whole.
        if (close < 0) {
            out += templateText.mid(i);
            break;
        }
        out += templateText.mid(i, open - i);
        const QString name = templateText.mid(open + 1, close - open - 1).trimmed();
        // Off any row no field is looked up, so references stay as written. The name was trimmed,
        // so { qty } finds the field qty.
        const int field = rs.eof() || rs.bof() ? -1 : rs.fieldIndex(name);
        out += field >= 0 ? core::ToStr(rs.value(field)) : templateText.mid(open, close - open + 1);
        i = close + 1;
    }
    return out;
}

}  // namespace printing
