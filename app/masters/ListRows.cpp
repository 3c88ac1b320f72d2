#include "ListRows.h"

namespace masters {

db::Recordset ListRows::rowAsRecordset(int row) {
    std::vector<base::Value> cells;
    if (row >= 0 && row < rowCount())
        for (int f = 0; f < fieldCount(); ++f) cells.push_back(cell(row, f));
    db::Recordset rs(fields(), std::move(cells));
    if (rs.recordCount() > 0) rs.moveFirst();
    return rs;
}

BufferedRows::BufferedRows(std::shared_ptr<db::Recordset> rs)
    : rs_(rs ? std::move(rs) : std::make_shared<db::Recordset>()) {}

const std::vector<db::Field>& BufferedRows::fields() const {
    static const std::vector<db::Field> none;
    return rs_->isOpen() ? rs_->fields() : none;
}

int BufferedRows::findPrefix(int field, const QString& text) {
    // The column's folded texts are made once and kept for the next letters.
    if (!search_.isValid() || search_.field() != field) search_ = ColumnSearch(*rs_, field);
    return search_.find(text);
}

int BufferedRows::scan(int from, int to, int field,
                       const std::function<bool(const base::Value&)>& test) {
    const int end = to < 0 ? rowCount() : qMin(to, rowCount());
    for (int r = qMax(0, from); r < end; ++r)
        if (test(rs_->cell(r, field))) return r;
    return -1;
}

std::shared_ptr<ListRows> RowsOf(const std::shared_ptr<db::ListQuery>& list,
                                 const std::shared_ptr<db::Recordset>& rs) {
    if (list) return std::make_shared<QueryRows>(list);
    return std::make_shared<BufferedRows>(rs);
}

}  // namespace masters
