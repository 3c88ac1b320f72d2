#include "ColumnSearch.h"

#include "Conversions.h"

namespace masters {

ColumnSearch::ColumnSearch(const db::Recordset& rs, int field) : field_(field) {
    if (field < 0 || field >= rs.fieldCount()) {
        field_ = -1;
        return;
    }
    folded_.reserve(size_t(rs.recordCount()));
    for (int r = 0; r < rs.recordCount(); ++r)
        folded_.push_back(fold(core::ToStr(rs.cell(r, field))));
}

int ColumnSearch::find(const QString& text, int from) const {
    if (field_ < 0) return -1;
    const QString t = fold(text);
    for (int r = qMax(0, from); r < int(folded_.size()); ++r)
        if (folded_[size_t(r)].startsWith(t)) return r;
    return -1;
}

bool FindInRecordset(const QString& column, const QString& text, db::Recordset& rs) {
    if (!rs.isOpen()) return false;
    const int field = rs.fieldIndex(column.trimmed());
    if (field < 0) return false;
    const QString t = ColumnSearch::fold(text);
    for (int r = 0; r < rs.recordCount(); ++r) {
        if (ColumnSearch::fold(core::ToStr(rs.cell(r, field))).startsWith(t)) {
            rs.setAbsolutePosition(r + 1);
            return true;
        }
    }
    return false;
}

QString SearchColumnOfOrder(const QString& expression) {
    QString col = expression.trimmed();
    if (col.contains(QLatin1Char(','))) return QString();
    if (col.contains(QLatin1Char('.'))) col = col.section(QLatin1Char('.'), 1, 1);
    return col.trimmed();
}

std::optional<QChar> TypeAheadChar(const QKeyEvent* key) {
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return std::nullopt;
    if (key->key() == Qt::Key_Backspace) return QLatin1Char('\b');
    const QString text = key->text();
    if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() <= 126) return text[0];
    return std::nullopt;
}

}  // namespace masters
