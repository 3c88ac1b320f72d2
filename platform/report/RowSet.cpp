/*
 * Keeps all rows in one flat list of cells and finds columns through an index of trimmed,
 * upper-cased names. RowView only pairs a row number with a borrowed row set, so that set must
 * outlive it. Reads that miss end in one shared Empty value instead of an error.
 */
#include "RowSet.h"

#include "platform/base/NumberText.h"

namespace report {

namespace {
const base::Value& emptyValue() {
    // Static, so the reference returned for a miss stays valid after the call.
    static const base::Value v;
    return v;
}
QString key(const QString& name) {
    return name.trimmed().toUpper();
}
}  // namespace

RowSet::RowSet(QStringList columns) : columns_(std::move(columns)) {
    // The first of two equal names wins, as a lookup by name finds the first.
    for (int i = 0; i < columns_.size(); ++i)
        if (!index_.contains(key(columns_[i]))) index_.insert(key(columns_[i]), i);
}

int RowSet::columnIndex(const QString& name) const {
    return index_.value(key(columnOfReference(name)), -1);
}

void RowSet::addRow(std::vector<base::Value> values) {
    // Every row must fill exactly one cell per column, because value() finds cells by arithmetic:
    // with 3 columns, row 2, column 1 is cell 7.
    values.resize(columns_.size());
    for (auto& v : values) cells_.push_back(std::move(v));
    ++rows_;
}

const base::Value& RowSet::value(int row, int column) const {
    if (row < 0 || row >= rows_ || column < 0 || column >= columnCount()) return emptyValue();
    return cells_[size_t(row) * columns_.size() + size_t(column)];
}

const base::Value& RowView::value(int position) const {
    if (!rows_) return emptyValue();
    // Position 0 becomes column -1, which reads as Empty.
    return rows_->value(row_, position - 1);
}

const base::Value& RowView::value(const QString& name) const {
    if (!rows_) return emptyValue();
    return rows_->value(row_, rows_->columnIndex(name));
}

QString RowView::text(int position) const {
    return valueText(value(position));
}

QString RowView::text(const QString& name) const {
    return valueText(value(name));
}

QString valueText(const base::Value& v) {
    switch (v.kind()) {
        case base::Value::Kind::Empty:
        case base::Value::Kind::Null:
        case base::Value::Kind::Bytes:
        case base::Value::Kind::Object:
            return {};
        case base::Value::Kind::Text:
            return v.asText();
        default:
            return v.toText();
    }
}

QString columnOfReference(const QString& reference) {
    QString s = reference.trimmed();
    if (s.startsWith(QLatin1Char('{')) && s.endsWith(QLatin1Char('}'))) s = s.mid(1, s.size() - 2);
    const int dot = s.indexOf(QLatin1Char('.'));
    // Cuts at the first point only, so "{ADO.A.B}" gives "A.B".
    if (dot >= 0) s = s.mid(dot + 1);
    return s.trimmed();
}

}  // namespace report
