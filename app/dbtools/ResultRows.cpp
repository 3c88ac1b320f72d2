/*
 * Serves a query's rows to a Qt view as a flat table, read from a cursor or recordset in blocks.
 * The constructor reads the first block; later ones arrive through fetchMore as the view asks, or
 * together through fetchAll. Both paths store cells with pull and then make them visible with
 * announce, so a pull without its announce leaves rows unseen.
 */
#include "ResultRows.h"

#include "app/core/Conversions.h"

namespace dbtools {

namespace {
constexpr int kBlock = 256;
}

ResultRows::ResultRows(std::vector<db::Field> fields, Fetch fetch)
    : fields_(std::move(fields)), fetch_(std::move(fetch)) {
    // No view is attached during construction, so this block needs no insert signals.
    rows_ = pull(kBlock);
}

std::shared_ptr<ResultRows> ResultRows::fromCursor(db::Cursor cursor) {
    auto held = std::make_shared<db::Cursor>(std::move(cursor));
    std::vector<db::Field> fields = held->fields();
    return std::make_shared<ResultRows>(
        std::move(fields),
        [held](int rows, std::vector<base::Value>& cells) { return held->fetch(rows, cells); });
}

std::shared_ptr<ResultRows> ResultRows::fromRecordset(db::Recordset rs) {
    auto held = std::make_shared<db::Recordset>(std::move(rs));
    // Shared by pointer because the lambda cannot change a captured copy; it keeps the place
    // between blocks.
    auto next = std::make_shared<int>(0);
    std::vector<db::Field> fields = held->fields();
    return std::make_shared<ResultRows>(
        std::move(fields), [held, next](int rows, std::vector<base::Value>& cells) {
            int n = 0;
            for (; n < rows && *next < held->recordCount(); ++n, ++*next)
                for (int f = 0; f < held->fieldCount(); ++f) cells.push_back(held->cell(*next, f));
            return n;
        });
}

int ResultRows::pull(int rows) {
    if (atEnd_ || fields_.empty()) {
        atEnd_ = true;
        return 0;
    }
    // A short count marks the end: 600 rows come as 256, 256 and 88, while 512 need a third pull
    // returning 0.
    const int got = fetch_(rows, cells_);
    if (got < rows) {
        atEnd_ = true;
        // What is read is all there is: the source goes with it.
        fetch_ = nullptr;
    }
    return got;
}

void ResultRows::announce(int got) {
    // The insert range is inclusive: 40 rows after 256 are 256 to 295, and zero rows would invert
    // it.
    if (got <= 0) return;
    // The rows are read before the grid is told, so they count only from here.
    beginInsertRows({}, rows_, rows_ + got - 1);
    rows_ += got;
    endInsertRows();
}

const base::Value& ResultRows::value(int row, int field) const {
    // Cells lie row by row: with 5 fields, row 2 field 3 is cell 13. Both indexes must be in
    // range.
    return cells_[size_t(row) * fields_.size() + size_t(field)];
}

QString ResultRows::text(int row, int field) const {
    return core::ToStr(value(row, field));
}

void ResultRows::fetchAll() {
    int got = 0;
    while (!atEnd_) got += pull(4096);
    // One insert covers every block read above.
    announce(got);
}

int ResultRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int ResultRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(fields_.size());
}

QVariant ResultRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    return text(index.row(), index.column());
}

QVariant ResultRows::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal && section >= 0 && section < int(fields_.size()))
        return fields_[size_t(section)].name;
    return {};
}

bool ResultRows::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !atEnd_;
}

void ResultRows::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || atEnd_) return;
    announce(pull(kBlock));
}

}  // namespace dbtools
