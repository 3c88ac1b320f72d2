/*
 * Maps rows and columns of a table result to field numbers counted from 1.
 */
#include "TableTexts.h"

#include "app/core/TextUtilities.h"

namespace results {

QString TableRowCaption(const QString& layout, int r) {
    return core::Token(r, layout, kTableSeparator);
}

QString TableColumnCaption(const QString& layout, int c) {
    // Fields 1 to 6 are the row captions, so column 1 is field 7.
    return core::Token(6 + c, layout, kTableSeparator);
}

QString TableCellValue(const QString& values, int r, int c) {
    // Row 2, column 3 is field (2 - 1) * 6 + 3 = 9.
    return core::Token((r - 1) * 6 + c, values, kTableSeparator).trimmed();
}

QString JoinTableText(const QStringList& fields) {
    return fields.join(kTableSeparator);
}

}  // namespace results
